/*
 * Checks the skin image filters on tiny 16-bit bitmaps whose pixels and alpha bytes are compared
 * after Apply. Row creates a bitmap at 32 bits, passes it through PrepareBitmapForFilters and
 * fills its raw buffers; PixelAt and AlphaAt read them back. The alpha buffer holds transparency,
 * so 255 is fully clear. Pixels are 5-6-5 red, green and blue: 0xF800 is full red, 0x001F full
 * blue. Preparing comes before the filters and finishing after them.
 */
#include "skin/PDAUIEngineImageFilter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "DibIG.h"

namespace {

// A prepared 16-bit bitmap of one row holding the pixels and transparencies.
std::unique_ptr<TDibIG> Row(const std::vector<uint16_t>& pixels, const std::vector<uint8_t>& alphas) {
  auto bitmap = std::make_unique<TDibIG>();
  EXPECT_TRUE(bitmap->Crea(static_cast<int>(pixels.size()), -1, 32));
  // The preparation reduces the bitmap to 16 bits and provides the separate alpha buffer; the raw
  // writes below rely on both.
  PrepareBitmapForFilters(bitmap.get(), "row");
  EXPECT_EQ(bitmap->BitsPerPixel(), 16);
  TGetTDibBits bits(*bitmap);
  auto* p = static_cast<uint16_t*>(bits.GetBits());
  uint8_t* a = bits.GetBitsAlpha();
  EXPECT_NE(a, nullptr);
  for (size_t i = 0; i < pixels.size(); ++i) {
    p[i] = pixels[i];
    a[i] = alphas[i];
  }
  return bitmap;
}

// The temporary bits object lives until the end of the return statement, so the buffer is still
// held while the pixel is copied out. The index is not checked.
uint16_t PixelAt(TDibIG& bitmap, int i) {
  return static_cast<uint16_t*>(TGetTDibBits(bitmap).GetBits())[i];
}

uint8_t AlphaAt(TDibIG& bitmap, int i) {
  return TGetTDibBits(bitmap).GetBitsAlpha()[i];
}

TEST(PDAUIEngineImageFilter, PerPixelFilters) {
  struct Case {
    const char* what;
    // Returns a new filter that the caller owns; the loop puts it in a unique_ptr.
    std::function<TPDAUIEngineImageFilter*()> make;
    uint16_t pixel;
    uint8_t alpha;
    uint16_t expectedPixel;
    uint8_t expectedAlpha;
  };
  // Opacity scales the distance from fully clear: 255 - (255 - 40) * 50 / 100 = 148 in whole
  // numbers. Saturation 200 on grey 0x4208, whose channels are 64, gives red 64 * 3 = 192
  // (0xC000), while green and blue reach -64 and are clamped to 0. Saturation -50 pushes the other
  // way: from 128, red drops to 64 and the others rise to 192, which is 0x4618.
  const Case kCases[] = {
      {"opacity 100 keeps alpha", [] { return new TPDAUIEngineImageFilterOpacity(100); }, 0x1234, 40, 0x1234, 40},
      {"opacity 0 clears every pixel", [] { return new TPDAUIEngineImageFilterOpacity(0); }, 0x1234, 40, 0x1234, 255},
      {"opacity 50", [] { return new TPDAUIEngineImageFilterOpacity(50); }, 0x1234, 40, 0x1234, 148},
      {"opacity is clamped", [] { return new TPDAUIEngineImageFilterOpacity(500); }, 0x1234, 40, 0x1234, 40},
      {"brightness and contrast 0 change nothing", [] { return new TPDAUIEngineImageFilterBrightnessContrast(0, 0); },
       0x8410, 7, 0x8410, 7},
      {"full brightness", [] { return new TPDAUIEngineImageFilterBrightnessContrast(100, 0); }, 0x8410, 7, 0xFFFF, 7},
      {"contrast -100 flattens to mid grey", [] { return new TPDAUIEngineImageFilterBrightnessContrast(0, -100); },
       0xF800, 7, 0x7BEF, 7},
      {"grayscale", [] { return new TPDAUIEngineImageFilterGrayscale; }, 0xF800, 9, 0x528A, 9},
      {"invert", [] { return new TPDAUIEngineImageFilterInvert; }, 0xF800, 9, 0x07FF, 9},
      {"fill keeping alpha", [] { return new TPDAUIEngineImageFilterFill(0, 0, 255, -1); }, 0xF800, 40, 0x001F, 40},
      {"fill with opacity", [] { return new TPDAUIEngineImageFilterFill(255, 0, 0, 128); }, 0x001F, 40, 0xF800, 148},
      {"hsl without saturation greys", [] { return new TPDAUIEngineImageFilterHSL(0, 0, 0); }, 0xF800, 3, 0x7BEF, 3},
      {"hsl hue 120 saturated is green", [] { return new TPDAUIEngineImageFilterHSL(120, 100, 0); }, 0x8410, 3,
       0x07E0, 3},
      {"hsl lightness +100 is white", [] { return new TPDAUIEngineImageFilterHSL(0, 0, 100); }, 0x8410, 3, 0xFFFF, 3},
      // The saturation is taken as it stands; only the channels are clamped.
      {"hsl saturation 200 is not clamped", [] { return new TPDAUIEngineImageFilterHSL(0, 200, 0); }, 0x4208, 3,
       0xC000, 3},
      {"hsl saturation -50 is not clamped", [] { return new TPDAUIEngineImageFilterHSL(0, -50, 0); }, 0x8410, 3,
       0x4618, 3},
      {"hsl largest saturation", [] { return new TPDAUIEngineImageFilterHSL(0, INT32_MAX, 0); }, 0x8410, 3, 0xF800, 3},
      {"hsl smallest saturation greys", [] { return new TPDAUIEngineImageFilterHSL(0, INT32_MIN, 0); }, 0x8410, 3,
       0x8410, 3},
      {"colorize red", [] { return new TPDAUIEngineImageFilterColorizeRed; }, 0xFFFF, 3, 0xF800, 3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Two equal pixels, so a filter that stopped after the first one would fail.
    auto bitmap = Row({c.pixel, c.pixel}, {c.alpha, c.alpha});
    std::unique_ptr<TPDAUIEngineImageFilter> filter(c.make());
    filter->Apply(bitmap.get());
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(PixelAt(*bitmap, i), c.expectedPixel);
      EXPECT_EQ(AlphaAt(*bitmap, i), c.expectedAlpha);
    }
    filter->Apply(nullptr);  // a null bitmap is left alone
  }
}

TEST(PDAUIEngineImageFilter, FlipMirrorsPixelsAndAlphaPerRow) {
  auto bitmap = Row({1, 2, 3}, {10, 20, 30});
  TPDAUIEngineImageFilterFlipH flip;
  flip.Apply(bitmap.get());
  EXPECT_EQ(PixelAt(*bitmap, 0), 3);
  EXPECT_EQ(PixelAt(*bitmap, 2), 1);
  EXPECT_EQ(AlphaAt(*bitmap, 0), 30);
  EXPECT_EQ(AlphaAt(*bitmap, 2), 10);
  // A row of one pixel has no partner to swap with and must stay as it is.
  auto single = Row({5}, {6});
  flip.Apply(single.get());
  EXPECT_EQ(PixelAt(*single, 0), 5);
  EXPECT_EQ(AlphaAt(*single, 0), 6);
}

TEST(PDAUIEngineImageFilter, PrepareAndFinish) {
  EXPECT_EQ(PrepareBitmapForFilters(nullptr, "x"), nullptr);
  FinishBitmapAfterFilters(nullptr);
  TDibIG bitmap;
  ASSERT_TRUE(bitmap.Crea(2, 2, 32));
  bitmap.SetTieneAlphas(true);
  bitmap.SetPixel(0, 0, TColorIG(255, 0, 0, 255));
  bitmap.SetPixel(1, 0, TColorIG(0, 0, 255, 0));
  EXPECT_EQ(PrepareBitmapForFilters(&bitmap, "x"), &bitmap);
  EXPECT_EQ(bitmap.BitsPerPixel(), 16);
  EXPECT_FALSE(bitmap.IsPreMultiplied());
  FinishBitmapAfterFilters(&bitmap);
  EXPECT_TRUE(bitmap.IsPreMultiplied());
  // The pixel with full alpha must still read red 255 after the reduction to 16 bits and the
  // premultiplying.
  EXPECT_EQ(bitmap.GetPixel(0, 0).red, 255);
}

TEST(PDAUIEngineImageFilter, HslConversionsRoundTripPrimaries) {
  struct Case {
    int r, g, b;
  };
  const Case kCases[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {128, 128, 128}};
  for (const Case& c : kCases) {
    int h = 0, s = 0, l = 0, r = 0, g = 0, b = 0;
    TPDAUIEngineImageFilterHSL::RgbToHsl(c.r, c.g, c.b, h, s, l);
    TPDAUIEngineImageFilterHSL::HslToRgb(h, s, l, r, g, b);
    // Hue, saturation and lightness are whole numbers, so the way there and back loses a little; 6
    // steps of 255 are allowed. Grey has no hue of its own and must come back grey within the same
    // margin.
    EXPECT_NEAR(r, c.r, 6);
    EXPECT_NEAR(g, c.g, 6);
    EXPECT_NEAR(b, c.b, 6);
  }
}

}  // namespace
