// The bitmap: creation, row order, planes, copies, conversions, the
// pre-multiplied state and the photo operations.
#include <gtest/gtest.h>

#include <cstring>

#include "DibIG.h"
#include "DrawPictures.h"

using draw_test::Picture;

namespace {

TEST(DibIG, CreaAcceptsOnlySensibleSizesAndDepths) {
  struct Case {
    int width, height, bpp;
    bool ok;
  };
  // A negative height asks for rows stored top-down, while a negative width is refused. A side of
  // 32768 is too long in either direction. 16384 x 16384 has sides below that but needs
  // 268,435,456 bytes at 8 bits, so the total size is limited too.
  const Case cases[] = {
      {4, 3, 32, true},  {4, -3, 8, true},     {5, 1, 16, true},      {3, 3, 24, true},
      {0, 3, 32, false}, {4, 0, 32, false},    {-4, 3, 32, false},    {4, 3, 15, false},
      {4, 3, 1, false},  {32768, 1, 8, false}, {1, -32768, 8, false}, {16384, 16384, 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bpp);
    TDibIG b;
    EXPECT_EQ(b.Crea(c.width, c.height, c.bpp), c.ok);
    EXPECT_EQ(b.IsEmpty(), !c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(b.Height(), c.height);
    // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits take 9 bytes, so the line
    // must have at least 12.
    EXPECT_EQ(b.LineBytes() % 4, 0);
    EXPECT_GE(b.LineBytes() * 8, c.width * c.bpp);
    EXPECT_EQ(b.BufferBytes(), b.LineBytes() * b.AbsHeight());
    EXPECT_FALSE(b.Tiene_Alphas());
  }
}

TEST(DibIG, RowsAreCountedFromTheTopInEitherOrder) {
  TDibIG bottomUp, topDown;
  bottomUp.Crea(2, 3, 32);
  topDown.Crea(2, -3, 32);
  for (TDibIG* b : {&bottomUp, &topDown}) b->SetPixel(1, 0, TColorIG(255, 0, 0));
  const uint8_t* bu = static_cast<uint8_t*>(TGetTDibBits(bottomUp).GetBits());
  const uint8_t* td = static_cast<uint8_t*>(TGetTDibBits(topDown).GetBits());
  // With a positive height the top row is stored last, here as row 2 of 0..2. The 4 skips one
  // 32-bit pixel, and the 2 picks red, since the bytes lie blue, green, red, alpha.
  EXPECT_EQ(bu[2 * bottomUp.LineBytes() + 4 + 2], 255);  // last stored row
  EXPECT_EQ(td[4 + 2], 255);                             // first stored row
  EXPECT_EQ(bottomUp.GetPixel(1, 0), TColorIG(255, 0, 0));
  EXPECT_EQ(bottomUp.GetPixel(2, 0), TColorIG(0, 0, 0, 0));  // outside
  bottomUp.SetPixel(-1, 5, TColorIG(1, 1, 1));               // outside: nothing
  EXPECT_EQ(bottomUp.Row(3), nullptr);
  // A 32-bit bitmap keeps its alpha inside the pixels, so there is no separate plane to point to.
  EXPECT_EQ(bottomUp.AlphaRow(0), nullptr);
}

TEST(DibIG, SixteenBitsKeepTransparencyInTheirPlane) {
  TDibIG b;
  b.Crea(3, -1, 32);
  b.SetTieneAlphas(true);
  b.SetPixel(0, 0, TColorIG(255, 0, 0, 255));
  b.SetPixel(1, 0, TColorIG(0, 255, 0, 55));
  b.SetPixel(2, 0, TColorIG(0, 0, 255, 0));
  ASSERT_TRUE(b.ConvertDIB_16xAlpha());
  EXPECT_EQ(b.BitsPerPixel(), 16);
  EXPECT_EQ(b.Height(), -1);
  TGetTDibBits bits(b);
  // The plane holds 255 minus the alpha, so a plane of zeros means wholly opaque. GetPixel turns
  // it back below: 255 - 200 = 55.
  const uint8_t* plane = bits.GetBitsAlpha();
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane[0], 0);    // opaque
  EXPECT_EQ(plane[1], 200);  // 255 - 55
  EXPECT_EQ(plane[2], 255);  // clear
  const uint16_t* px = static_cast<const uint16_t*>(bits.GetBits());
  EXPECT_EQ(px[0], 0xF800);  // RGB565 red
  EXPECT_EQ(px[1], 0x07E0);
  EXPECT_EQ(b.GetPixel(1, 0), TColorIG(0, 255, 0, 55));
  EXPECT_TRUE(b.Tiene_Alphas());
}

TEST(DibIG, ConversionsKeepThePicture) {
  const Picture picture = {"r#.", "hby"};
  struct Case {
    const char* name;
    // A pointer to member lets one loop run all four conversions, each on a freshly made picture
    // so that no loss carries over to the next.
    bool (TDibIG::*convert)();
    int bpp;
    Picture expected;
  };
  const Case cases[] = {
      {"to 24", &TDibIG::ConvertDIB_32_24, 24, picture},
      {"to 16 with alpha",
       &TDibIG::ConvertDIB_16xAlpha,
       16,
       {"r#.", "?by"}},  // grey 128 is not in 565
      {"to 32", &TDibIG::ConvertDIB_32, 32, picture},
      {"to grey", &TDibIG::ConvertDIB_Grises, 8, {"?#.", "h??"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDibIG b;
    draw_test::Make(b, picture, 32, false);
    ASSERT_TRUE((b.*c.convert)());
    EXPECT_EQ(b.BitsPerPixel(), c.bpp);
    EXPECT_EQ(b.Height(), 2);
    EXPECT_EQ(draw_test::Read(b), c.expected);
  }
  TDibIG b;
  draw_test::Make(b, picture, 32);
  b.ConvertDIB_Grises();
  // Red weighs 77 of 256, and the 128 rounds the quotient: (19635 + 128) / 256 = 77.
  EXPECT_EQ(b.GetPixel(0, 0).red, (77 * 255 + 128) / 256);
  TDibIG empty;
  EXPECT_FALSE(empty.ConvertDIB_16xAlpha());
}

TEST(DibIG, PreMultiplyingHappensOnce) {
  TDibIG b;
  b.Crea(2, 1, 32);
  b.SetTieneAlphas(true);
  b.SetPixel(0, 0, TColorIG(200, 100, 50, 128));
  b.SetPixel(1, 0, TColorIG(255, 255, 255, 0));
  // The second call must do nothing. Red 200 becomes 200 * 128 / 255 = 100, and multiplying again
  // would halve it to 50.
  b.Set_PreMultiplied();
  b.Set_PreMultiplied();
  EXPECT_TRUE(b.IsPreMultiplied());
  EXPECT_EQ(b.GetPixel(0, 0), TColorIG(100, 50, 25, 128));
  // Pre-multiplying by alpha 0 wipes the colour for good: the white pixel is now black, and
  // cancelling has nothing to recover it from.
  EXPECT_EQ(b.GetPixel(1, 0), TColorIG(0, 0, 0, 0));
  b.Cancel_PreMultiplied();
  b.Cancel_PreMultiplied();
  EXPECT_FALSE(b.IsPreMultiplied());
  EXPECT_EQ(b.GetPixel(0, 0), TColorIG(199, 100, 50, 128));  // 100 * 255 / 128, rounded
  // Without alpha only the state changes.
  TDibIG opaque;
  opaque.Crea(1, 1, 24);
  opaque.SetPixel(0, 0, TColorIG(10, 20, 30));
  opaque.Set_PreMultiplied();
  EXPECT_TRUE(opaque.IsPreMultiplied());
  EXPECT_EQ(opaque.GetPixel(0, 0), TColorIG(10, 20, 30));
}

TEST(DibIG, SwapAndAsignaExchangeAndCopyEverything) {
  TDibIG a, b;
  draw_test::Make(a, {"rg", "b#"}, 16);
  a.ConvertDIB_16xAlpha();
  // Rotation and alpha plane are set besides the pixels because Swap and Asigna must carry them as
  // well.
  a.SetRotacion(3);
  draw_test::Make(b, {"y"}, 32);
  a.Swap(b);
  EXPECT_EQ(draw_test::Read(a), (Picture{"y"}));
  EXPECT_EQ(b.BitsPerPixel(), 16);
  EXPECT_EQ(b.GetRotacion(), 3);
  EXPECT_NE(TGetTDibBits(b).GetBitsAlpha(), nullptr);
  TDibIG c;
  ASSERT_TRUE(c.Asigna(b));
  // Painting the original after the copy shows that c owns its pixels: its first one must stay
  // red.
  b.SetPixel(0, 0, TColorIG(255, 255, 0));
  EXPECT_EQ(draw_test::Read(c), (Picture{"rg", "b#"}));
  EXPECT_TRUE(c.Tiene_Alphas());
  EXPECT_EQ(c.GetRotacion(), 3);
  TDibIG empty;
  EXPECT_FALSE(c.Asigna(empty));
}

TEST(DibIG, StretchDIBitsCopiesACellOfAStrip) {
  TDibIG strip;
  draw_test::Make(strip, {"rrggbb", "rrggbb"}, 16, false);
  strip.ConvertDIB_16xAlpha();
  struct Case {
    const char* name;
    TRectIG src;
    Picture expected;
  };
  // The strip has three cells two pixels wide. Whatever part of the source lies outside it arrives
  // black: for columns 5 and 6 the first is the last blue column and the second is past the edge.
  // An inverted source copies nothing but still returns true.
  const Case cases[] = {
      {"cell 1", TRectIG(2, 0, 4, 2), {"gg", "gg"}},
      {"cell reaching past the strip", TRectIG(5, 0, 7, 2), {"b.", "b."}},
      {"cell above the strip", TRectIG(0, -1, 2, 1), {"..", "rr"}},
      {"inverted", TRectIG(4, 2, 2, 0), {"..", ".."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDibIG cell;
    cell.Crea(2, 2, 16);
    EXPECT_TRUE(cell.StretchDIBits(TRectIG(0, 0, 2, 2), c.src, strip));
    EXPECT_EQ(draw_test::Read(cell), c.expected);
    EXPECT_TRUE(cell.Tiene_Alphas());  // the plane came along
  }
  // A source without a plane is opaque where it lands.
  TDibIG clear;
  clear.Crea(2, 1, 32);
  clear.SetTieneAlphas(true);
  // Every pixel starts wholly clear, so after the copy only the pixel inside the target rectangle
  // may have become opaque.
  clear.SetAllPixels(TColorIG(0, 0, 0, 0));
  clear.ConvertDIB_16xAlpha();
  TDibIG plain;
  draw_test::Make(plain, {"r"}, 16);
  EXPECT_TRUE(clear.StretchDIBits(TRectIG(1, 0, 2, 1), TRectIG(0, 0, 1, 1), plain));
  EXPECT_EQ(clear.GetPixel(0, 0).alpha, 0);
  EXPECT_EQ(clear.GetPixel(1, 0), TColorIG(255, 0, 0, 255));
  TDibIG wide;
  wide.Crea(4, 1, 32);
  // Scaling takes the source column under each target pixel's centre: (x + 0.5) * 6 / 4 gives
  // columns 0, 2, 3 and 5, hence r, g, g, b. The target may also be 32 bits deep while the source
  // has 16.
  EXPECT_TRUE(wide.StretchDIBits(TRectIG(0, 0, 4, 1), TRectIG(0, 0, 6, 1), strip));
  EXPECT_EQ(draw_test::Read(wide), (Picture{"rggb"}));
  TDibIG grey;
  grey.Crea(2, 2, 8);
  // An 8-bit target does not take a 16-bit source; the call reports false.
  EXPECT_FALSE(grey.StretchDIBits(TRectIG(0, 0, 2, 2), TRectIG(0, 0, 2, 2), strip));
}

TEST(DibIG, PhotoRotationReductionAndMark) {
  TDibIG photo;
  photo.Crea(40, 20, 24);
  EXPECT_EQ(photo.RectRot(), TRectIG(0, 0, 40, 20));
  // Rotation counts quarter turns modulo 4, so 5 is kept as 1. An odd turn swaps the sides in
  // RectRot only; the stored pixels stay 40 x 20.
  photo.SetRotacion(5);
  EXPECT_EQ(photo.GetRotacion(), 1);
  EXPECT_EQ(photo.RectRot(), TRectIG(0, 0, 20, 40));
  photo.SetMarkPoint_Exif(30, 10);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x)
      photo.SetPixel(x, y, x % 2 ? TColorIG(255, 255, 255) : TColorIG(0, 0, 0));
  TDibIG nearest;
  nearest.Asigna(photo);
  // The longer side, 40, goes down to 10, so each result pixel stands for a 4 x 4 block. Averaging
  // two black and two white columns gives 127.5, rounded to 128. The mark shrinks by the same
  // factor and is cut to whole pixels: 30 / 4 = 7.5 becomes 7, and 10 / 4 = 2.5 becomes 2.
  ASSERT_TRUE(photo.ReduceImageSizeMax(10, true));
  ASSERT_TRUE(nearest.ReduceImageSizeMax(10, false));
  EXPECT_EQ(photo.Width(), 10);
  EXPECT_EQ(photo.Height(), 5);
  EXPECT_EQ(photo.GetPixel(3, 2).red, 128);  // averaged stripes
  EXPECT_EQ(nearest.GetPixel(3, 2).red, 0);  // the centre of its block: column 14
  TPointIG mark;
  ASSERT_TRUE(photo.GetMarkPoint_Exif(mark));
  EXPECT_EQ(mark, TPointIG(7, 2));
  photo.RemoveMarkPoint_Exif();
  EXPECT_FALSE(photo.GetMarkPoint_Exif(mark));
  EXPECT_TRUE(photo.ReduceImageSizeMax(10, true));  // already fits
  EXPECT_EQ(photo.Width(), 10);
  EXPECT_FALSE(photo.ReduceImageSizeMax(0, true));
}

TEST(DibIG, MemorySizeCountsPixelsAndPlane) {
  TDibIG b;
  // The size of an empty bitmap is measured first, so the checks hold whatever fixed part the
  // total includes.
  const int empty = b.GetMemorySize();
  b.Crea(10, 10, 16);
  // Ten 16-bit pixels make a 20-byte line, already a multiple of four, so ten lines take 200
  // bytes. The plane then adds one byte per pixel, 100 in all, with no padding of its lines to 12.
  EXPECT_EQ(b.GetMemorySize(), empty + 200);
  b.ConvertDIB_16xAlpha();
  EXPECT_EQ(b.GetMemorySize(), empty + 300);
}

}  // namespace
