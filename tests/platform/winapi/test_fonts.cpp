// Font resources and DrawTextW: registered files answer to their family
// and file names, text is measured, wrapped, placed and drawn in the text
// colour, and unknown faces fall back to the default font.
#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"
#include "windows.h"

namespace {

const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

HFONT MakeFont(const char16_t* face, int pixels, bool bold = false) {
  LOGFONTW lf{};
  lf.lfHeight = -pixels;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  std::u16string name(face);
  std::copy(name.begin(), name.end(), lf.lfFaceName);
  return CreateFontIndirectW(&lf);
}

struct MemoryCanvas {
  MemoryCanvas(int w, int h) : dc(CreateCompatibleDC(nullptr)), bitmap(CreateCompatibleBitmap(dc, w, h)) {
    SelectObject(dc, bitmap);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~MemoryCanvas() {
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  int Count(COLORREF colour, const RECT& r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) n += GetPixel(dc, x, y) == colour;
    }
    return n;
  }
  HDC dc;
  HBITMAP bitmap;
};

TEST(Fonts, RegisteredFilesMeasureAndDraw) {
  TempFolder folder;
  std::filesystem::copy_file(kDejaVuBold, folder.Native("MyBold.ttf"));
  folder.Write("junk.ttf", "no font");
  const std::u16string path = folder.Path(u"MyBold.ttf");
  EXPECT_EQ(AddFontResourceW(folder.Path(u"junk.ttf").c_str()), 0);
  ASSERT_EQ(AddFontResourceW(path.c_str()), 1);

  MemoryCanvas canvas(200, 60);
  RECT measure{0, 0, 1000, 1000};
  SelectObject(canvas.dc, MakeFont(u"mybold", 20));
  const int height = DrawTextW(canvas.dc, u"Wide", -1, &measure, DT_CALCRECT);
  EXPECT_EQ(measure.bottom, height);
  const LONG boldWidth = measure.right;
  // The family name finds the same file; an unknown face takes the regular default font.
  SelectObject(canvas.dc, MakeFont(u"DejaVu Sans", 20, true));
  RECT family{0, 0, 1000, 1000};
  DrawTextW(canvas.dc, u"Wide", -1, &family, DT_CALCRECT);
  EXPECT_EQ(family.right, boldWidth);
  SelectObject(canvas.dc, MakeFont(u"Nothing", 20));
  RECT fallback{0, 0, 1000, 1000};
  DrawTextW(canvas.dc, u"Wide", -1, &fallback, DT_CALCRECT);
  EXPECT_LT(fallback.right, boldWidth);
  // Wrapping makes lines, each as high as one.
  RECT wrapped{0, 0, 60, 1000};
  EXPECT_EQ(DrawTextW(canvas.dc, u"one two three", -1, &wrapped, DT_CALCRECT | DT_WORDBREAK), 3 * height);

  SetTextColor(canvas.dc, RGB(255, 0, 0));
  SetBkMode(canvas.dc, TRANSPARENT);
  RECT right{0, 0, 200, 60};
  ASSERT_GT(DrawTextW(canvas.dc, u"Wide", -1, &right, DT_RIGHT | DT_VCENTER | DT_SINGLELINE), 0);
  EXPECT_GT(canvas.Count(RGB(255, 0, 0), RECT{100, 0, 200, 60}), 20);
  EXPECT_EQ(canvas.Count(RGB(255, 0, 0), RECT{0, 0, 100, 60}), 0);

  EXPECT_TRUE(RemoveFontResourceW(path.c_str()));
  EXPECT_FALSE(RemoveFontResourceW(path.c_str()));
}

TEST(Fonts, WrappingPutsAnOverlongWordAloneAndScalesToLongTexts) {
  MemoryCanvas canvas(10, 10);
  SelectObject(canvas.dc, MakeFont(u"DejaVu Sans", 16));
  RECT one{0, 0, 1000, 1000};
  const int line = DrawTextW(canvas.dc, u"ab", -1, &one, DT_CALCRECT);
  RECT two{0, 0, 1000, 1000};
  DrawTextW(canvas.dc, u"ab ab", -1, &two, DT_CALCRECT);
  const LONG word = one.right, blank = two.right - 2 * one.right;
  // A word wider than the rectangle takes a line of its own; the rest still wraps.
  RECT narrow{0, 0, word * 3, 1000};
  EXPECT_EQ(DrawTextW(canvas.dc, u"abababababab ab ab ab", -1, &narrow, DT_CALCRECT | DT_WORDBREAK), 3 * line);
  // Three thousand words: as many per line as fit, found without measuring the text over and over.
  std::u16string text;
  for (int i = 0; i < 3000; ++i) text += i == 0 ? u"ab" : u" ab";
  const LONG width = 5 * word + 4 * blank + blank / 2;
  RECT wrapped{0, 0, width, 100000};
  EXPECT_EQ(DrawTextW(canvas.dc, text.c_str(), -1, &wrapped, DT_CALCRECT | DT_WORDBREAK), 600 * line);
  EXPECT_EQ(wrapped.right, 5 * word + 4 * blank);
}

// A bitmap font of one 8 x 8 glyph whose rows alternate between two patterns.
const char kMonoFont[] =
    "STARTFONT 2.1\nFONT -zw-mono-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
    "FONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 4\nFAMILY_NAME \"ZwMono\"\nPIXEL_SIZE 8\nFONT_ASCENT 8\n"
    "FONT_DESCENT 0\nENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 1000 0\nDWIDTH 8 0\n"
    "BBX 8 8 0 0\nBITMAP\nF0\n3C\nF0\n3C\nF0\n3C\nF0\n3C\nENDCHAR\nENDFONT\n";

TEST(Fonts, OneBitGlyphsDrawTheirBits) {
  TempFolder folder;
  folder.Write("zwmono.bdf", kMonoFont);
  const std::u16string path = folder.Path(u"zwmono.bdf");
  ASSERT_EQ(AddFontResourceW(path.c_str()), 1);
  MemoryCanvas canvas(20, 10);
  SelectObject(canvas.dc, MakeFont(u"zwmono", 8));
  SetTextColor(canvas.dc, RGB(0, 0, 0));
  SetBkMode(canvas.dc, TRANSPARENT);
  RECT rect{0, 0, 20, 10};
  ASSERT_GT(DrawTextW(canvas.dc, u"A", 1, &rect, DT_SINGLELINE), 0);
  for (int y = 0; y < 8; ++y) {
    const int bits = y % 2 == 0 ? 0xF0 : 0x3C;
    for (int x = 0; x < 8; ++x) {
      const bool ink = ((bits >> (7 - x)) & 1) != 0;
      EXPECT_EQ(GetPixel(canvas.dc, x, y), ink ? RGB(0, 0, 0) : RGB(255, 255, 255)) << x << "," << y;
    }
  }
  EXPECT_TRUE(RemoveFontResourceW(path.c_str()));
}

}  // namespace
