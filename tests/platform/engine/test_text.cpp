// Text, arrows and photo marks drawn by the drawing context.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "DibIG.h"
#include "DrawPictures.h"
#include "FotoMark.h"
#include "IDC.h"
#include "TempFolder.h"
#include "TextFaces.h"

namespace {

// The background colour doubles as the "nothing drawn here" marker, so no test may draw in it: the
// ink box counts just the pixels that differ from it.
const TColorIG kGrey(40, 40, 40);
const TColorIG kBlack(0, 0, 0);
const TColorIG kYellow(255, 255, 0);

// A fresh 200 x 120 canvas per test. Ink() sees everything drawn since the last grey fill, so a
// test that measures a second drawing must refill the bitmap first.
class TextCanvas : public ::testing::Test {
 protected:
  void SetUp() override {
    bitmap.Crea(200, 120, 32);
    bitmap.SetAllPixels(kGrey);
    dc.SetTarget(&bitmap);
    dc.SetTextColor(TColorIG(255, 255, 255));
    // With a transparent background just the glyphs leave ink. An opaque one would widen the ink
    // box to the filled line and the alignment checks would measure the fill.
    dc.SetBkMode(IDC::kBkTransparent);
  }
  // The box of pixels that differ from the background; empty when none.
  TRectIG Ink() const { return draw_test::InkBox(bitmap, kGrey); }
  int Count(const TColorIG& colour) const { return draw_test::CountColour(bitmap, colour); }

  // Declared before the context that points at it: members are destroyed in reverse order, so the
  // target outlives the context.
  TDibIG bitmap;
  IDC dc;
};

TEST_F(TextCanvas, TextIsDrawnInsideItsRectangleAndAligned) {
  // 160 x 50 pixels with its centre at (100, 35), the numbers the centred case below expects.
  TRectIG rect(20, 10, 180, 60);
  const int height = dc.DrawTextA("Hello", -1, rect, IDC::kDtLeft);
  ASSERT_GT(height, 8) << "the default font must be installed";
  const TRectIG left = Ink();
  EXPECT_GE(left.left, 20);
  // Three pixels of slack leave room for the blank column a glyph may carry on its left side.
  EXPECT_LE(left.left, 23);
  EXPECT_GE(left.top, 10);
  EXPECT_LE(left.bottom, 10 + height);

  bitmap.SetAllPixels(kGrey);
  dc.DrawTextA("Hello", -1, rect, IDC::kDtCenter | IDC::kDtVCenter | IDC::kDtSingleLine);
  const TRectIG centred = Ink();
  EXPECT_NEAR((centred.left + centred.right) / 2.0, 100, 3);
  EXPECT_NEAR((centred.top + centred.bottom) / 2.0, 35, 4);

  bitmap.SetAllPixels(kGrey);
  // Bottom alignment has to work here without the single-line flag. With a height of 16 the ink
  // must end between 45 and 60, while text left at the top would end by 26.
  dc.DrawTextA("Hello", -1, rect, IDC::kDtRight | IDC::kDtBottom);
  const TRectIG right = Ink();
  EXPECT_GE(right.right, 175);
  EXPECT_LE(right.right, 180);
  EXPECT_LE(right.bottom, 60);
  EXPECT_GT(right.bottom, 60 - height);
}

TEST_F(TextCanvas, ClippedToTheRectangleUnlessToldNotTo) {
  // Just 20 pixels wide, so the text cannot fit and must run past column 30 as soon as clipping is
  // off.
  TRectIG rect(10, 10, 30, 40);
  dc.DrawTextA("A wide line of text", -1, rect, 0);
  const TRectIG clipped = Ink();
  EXPECT_LE(clipped.right, 30);
  bitmap.SetAllPixels(kGrey);
  dc.DrawTextA("A wide line of text", -1, rect, IDC::kDtNoClip);
  EXPECT_GT(Ink().right, 60);
  bitmap.SetAllPixels(kGrey);
  // The clip ends at column 15, inside the text's rectangle, so it is the context's clip and not
  // the rectangle that cuts the line.
  dc.PushClipRect(TRectIG(0, 0, 15, 120));
  dc.DrawTextA("A wide line of text", -1, rect, IDC::kDtNoClip);
  EXPECT_LE(Ink().right, 15) << "the context's clip always holds";
}

TEST_F(TextCanvas, WordBreakAndMeasuringAgree) {
  const char* text = "one two three four five six";
  // The height starts at 0 because measuring fills it in: the width of 60 is the input, and the
  // bottom edge comes back as the text height.
  TRectIG measure(0, 0, 60, 0);
  const int height = dc.DrawTextA(text, -1, measure, IDC::kDtWordBreak | IDC::kDtCalcRect);
  EXPECT_EQ(Count(TColorIG(255, 255, 255)), 0) << "measuring draws nothing";
  TRectIG oneLine(0, 0, 60, 0);
  const int lineHeight = dc.DrawTextA("one", -1, oneLine, IDC::kDtCalcRect);
  EXPECT_GE(height, 3 * lineHeight);
  // The height must be a whole number of lines, with no extra spacing between or after them.
  EXPECT_EQ(height % lineHeight, 0);
  EXPECT_LE(measure.right, 60);
  EXPECT_EQ(measure.bottom, height);

  TRectIG rect(0, 0, 60, 120);
  EXPECT_EQ(dc.DrawTextA(text, -1, rect, IDC::kDtWordBreak), height);
  EXPECT_LE(Ink().right, 60);
  // Ink below two line heights proves that a third line was really drawn and not just counted.
  EXPECT_GT(Ink().bottom, 2 * lineHeight);

  TRectIG lines(0, 0, 200, 0);
  // CR LF counts as one break and a lone LF as another, giving three lines. The single-line flag
  // makes the same text one line high.
  EXPECT_EQ(dc.DrawTextA("a\r\nb\nc", -1, lines, IDC::kDtCalcRect), 3 * lineHeight);
  EXPECT_EQ(dc.DrawTextA("a\r\nb\nc", -1, lines, IDC::kDtCalcRect | IDC::kDtSingleLine), lineHeight);
}

TEST_F(TextCanvas, OpaqueModeFillsBehindTheLine) {
  dc.SetBkMode(IDC::kBkOpaque);
  dc.SetBkColor(kYellow);
  dc.SetTextColor(kBlack);
  TRectIG rect(10, 10, 50, 50);
  const int height = dc.DrawTextA("Ab", -1, rect, IDC::kDtWordBreak);
  const int yellow = Count(kYellow);
  // The rectangle is 40 x 40. At a line height of 16 the fill must exceed 80 pixels but, together
  // with the black, stay within 40 * 16 = 640. Filling the whole rectangle would give about 1600
  // and fail.
  EXPECT_GT(yellow, 10 * height / 2);
  EXPECT_LE(yellow + Count(kBlack), 40 * height);
  EXPECT_GT(Count(kBlack), 0);
}

TEST_F(TextCanvas, FontsChangeTheText) {
  TRectIG rect(0, 0, 200, 120);
  TFontIG small("Tahoma", 10);
  TFontIG large("Tahoma", 30);
  TFontIG bold("Tahoma", 30, true);
  dc.SetFont(&small);
  const int smallHeight = dc.DrawTextA("Hg", -1, rect, IDC::kDtCalcRect);
  // Measuring has overwritten the rectangle, so it is restored before the next font uses it.
  rect = TRectIG(0, 0, 200, 120);
  dc.SetFont(&large);
  const int largeHeight = dc.DrawTextA("Hg", -1, rect, IDC::kDtCalcRect);
  EXPECT_GT(largeHeight, 2 * smallHeight);
  rect = TRectIG(0, 0, 200, 120);
  dc.DrawTextA("Hg", -1, rect, 0);
  const int regularInk = Count(TColorIG(255, 255, 255));
  bitmap.SetAllPixels(kGrey);
  dc.SetFont(&bold);
  dc.DrawTextA("Hg", -1, rect, 0);
  // Same text, size and rectangle as the regular drawing, so more pure white pixels can come just
  // from the thicker strokes.
  EXPECT_GT(Count(TColorIG(255, 255, 255)), regularInk);
}

TEST_F(TextCanvas, CodePagesAndBrokenTextAreSafe) {
  // Byte B1 is the plus-minus sign in code page 1252. The space also ends the hex escape; a digit
  // straight after it would be read as part of the number.
  DString latin("\xB1 5");
  latin.SetCodepage(1252);
  TRectIG rect(0, 0, 100, 40);
  dc.DrawTextA(latin, rect, 0);
  const TRectIG fromLatin = Ink();
  bitmap.SetAllPixels(kGrey);
  // The same characters in UTF-8 must end at the same column, which fails if the code page is
  // ignored or the two bytes are drawn as two glyphs.
  dc.DrawTextA("\xC2\xB1 5", -1, rect, 0);
  EXPECT_EQ(Ink().right, fromLatin.right);
  EXPECT_GT(fromLatin.right, 0);

  // In order: a lead byte alone, a code point above U+10FFFF, an encoded surrogate, two bytes that
  // UTF-8 never uses, no text, and a three-byte sequence cut after two. There is no expectation on
  // the result; the calls just have to return.
  const char* const broken[] = {"\xC3", "\xF4\x90\x80\x80", "\xED\xA0\x80", "\xFF\xFE", "", "\xE2\x82"};
  for (const char* text : broken) {
    TRectIG r(0, 0, 100, 40);
    dc.DrawTextA(text, -1, r, IDC::kDtWordBreak);
  }
  // The width of this rectangle is 2^32 - 1, which does not fit an int, so centring and wrapping
  // must not subtract the edges in 32 bits.
  TRectIG huge(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  dc.DrawTextA("edge", -1, huge, IDC::kDtCenter | IDC::kDtVCenter | IDC::kDtWordBreak);
  // Only five units are left before INT_MAX, less than the text needs, so the right edge has to
  // stop at the limit instead of wrapping to a negative number.
  TRectIG calc(INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX);
  dc.DrawTextA("edge", -1, calc, IDC::kDtCalcRect);
  EXPECT_EQ(calc.right, INT_MAX);
  dc.DrawTextA(nullptr, 3, rect, 0);
  IDC nowhere;
  EXPECT_GT(nowhere.DrawTextA("x", -1, rect, 0), 0) << "no target: measured, not drawn";
}

TEST_F(TextCanvas, ArrowsPointAtTheirTip) {
  // Brush and pen share one colour so that the pixel counts below see fill and outline alike.
  dc.SetBrush(TColorIG(255, 0, 0));
  dc.SetPen(TColorIG(255, 0, 0), 1);
  // Drawn from (100, 100) up to (100, 20): 80 long, so a factor of 0.25 gives a head about 20
  // wide.
  dc.Flecha(TPointIG(100, 100), TPointIG(100, 20), 10, 10, true, 0, -1, 0.25);
  const TRectIG up = Ink();
  EXPECT_NEAR(up.top, 20, 1);
  EXPECT_NEAR(up.bottom, 101, 2);
  EXPECT_NEAR((up.left + up.right) / 2.0, 100, 1.5);
  EXPECT_GE(up.right - up.left, 18) << "the head is a quarter of the length wide";
  // The head is wider than the shaft.
  int headRow = 0, shaftRow = 0;
  for (int x = 0; x < 200; ++x) {
    // Row 35 lies 15 pixels below the tip and crosses the head; row 80 crosses the bare shaft.
    headRow += bitmap.GetPixel(x, 35).SameRGB(TColorIG(255, 0, 0)) ? 1 : 0;
    shaftRow += bitmap.GetPixel(x, 80).SameRGB(TColorIG(255, 0, 0)) ? 1 : 0;
  }
  EXPECT_GT(headRow, shaftRow);
  EXPECT_GT(shaftRow, 0);

  // Degenerate arrows: one without length stays at its point, one across
  // the whole coordinate range with an absurd head draws inside the bitmap
  // only, and neither spoils the drawing that follows.
  bitmap.SetAllPixels(kGrey);
  // Start and tip coincide, so there is no direction to derive the head from. Drawing nothing and
  // drawing a dot are both accepted.
  dc.Flecha(TPointIG(5, 5), TPointIG(5, 5), 10, 10, true, 0, -1, 0.25);
  const TRectIG dot = Ink();
  if (!dot.IsEmpty()) {
    EXPECT_EQ(dot.Intersect(TRectIG(0, 0, 16, 16)), dot) << "stays by its point";
  }
  // The length of 2^32 - 1 overflows an int and the factor of 1e300 overflows any coordinate. The
  // result is wiped; what counts is that the next arrow matches the first.
  dc.Flecha(TPointIG(INT_MIN, 0), TPointIG(INT_MAX, 0), 10, 10, false, 2, 3, 1e300);
  bitmap.SetAllPixels(kGrey);
  dc.Flecha(TPointIG(100, 100), TPointIG(100, 20), 10, 10, true, 0, -1, 0.25);
  EXPECT_EQ(Ink(), up) << "the arrow after them draws as before";
}

TEST_F(TextCanvas, PhotoMarksFollowThePhotoAndItsTurn) {
  TDibIG photo;
  photo.Crea(400, 200, 32);
  TFotoMark mark;
  TPointIG at;
  EXPECT_FALSE(mark.Pinta_Marca_Foto(dc, TRectIG(0, 0, 200, 100))) << "no photo";
  mark.SetImage(&photo);
  EXPECT_FALSE(mark.MarkPosition(TRectIG(0, 0, 200, 100), at)) << "no mark";
  // The photo is 400 x 200 and shown at half size, so (300, 50) lands at (150, 25).
  photo.SetMarkPoint_Exif(300, 50);
  ASSERT_TRUE(mark.MarkPosition(TRectIG(0, 0, 200, 100), at));
  EXPECT_EQ(at.x, 150);
  EXPECT_EQ(at.y, 25);
  photo.SetRotacion(1);  // shown turned a quarter clockwise: 200 x 400
  ASSERT_TRUE(mark.MarkPosition(TRectIG(0, 0, 100, 200), at));
  // A clockwise quarter turn moves (x, y) to (199 - y, x): (300, 50) becomes (149, 300), and half
  // of that is (74, 150) after dropping the fraction.
  EXPECT_EQ(at.x, 74);
  EXPECT_EQ(at.y, 150);
  photo.SetRotacion(0);
  EXPECT_TRUE(mark.Pinta_Marca_Foto(dc, TRectIG(0, 0, 200, 100)));
  const TRectIG ink = Ink();
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 150, 2);
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 25, 2);
  photo.RemoveMarkPoint_Exif();
  EXPECT_FALSE(mark.MarkPosition(TRectIG(0, 0, 200, 100), at));
  const TRectIG huge(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  // The view covers the whole coordinate range, so a mark can be refused just by comparing it with
  // the photo: column 400 is one past the last column, row -1 one above the first.
  for (const TPointIG& off : {TPointIG(INT_MAX, INT_MAX), TPointIG(400, 0), TPointIG(0, -1)}) {
    photo.SetMarkPoint_Exif(off.x, off.y);
    EXPECT_FALSE(mark.MarkPosition(huge, at)) << "a mark off the photo is not shown";
  }
}

}  // namespace

// The pictures' sizes of the glyphs of a line of text in a 10-pixel font.
std::vector<std::pair<int, int>> GlyphBoxes(zw_text::TFaceCache& cache) {
  const TFontIG font("DejaVu Sans", 10, false, false);
  std::vector<std::pair<int, int>> boxes;
  // An empty list means that no face was found, which the caller must rule out before it trusts a
  // loop over the boxes.
  if (!cache.Select(&font)) return boxes;
  for (char32_t code : std::u32string(U"Av Ta\u00E9 \u0416\u20AC end")) {
    const zw_text::TGlyph& glyph = cache.Glyph(code);
    boxes.emplace_back(glyph.width, glyph.height);
  }
  return boxes;
}

// A crafted font whose glyphs have boxes of millions of pixels: each glyph
// is refused before it is rendered (it used to cost seconds of CPU per
// character), while a sound font's glyphs keep their pictures.
TEST(TextFaces, GiantGlyphsOfACraftedFontAreRefused) {
  TempFolder folder;
  // Copied under the name of the real font file, so that a cache reading this folder picks the
  // crafted font for the same request.
  std::filesystem::copy_file(std::string(ZW_TEST_DATA) + "/huge_glyphs_font.ttf", folder.Native("DejaVuSans.ttf"));
  zw_text::TFaceCache crafted(folder.native());
  // 144 pixels, generous for a 10-pixel font and far below the boxes in the crafted file.
  const int bound = 8 * 10 + 64;
  const auto craftedBoxes = GlyphBoxes(crafted);
  ASSERT_FALSE(craftedBoxes.empty());
  for (const auto& [width, height] : craftedBoxes) {
    EXPECT_LE(width, bound);
    EXPECT_LE(height, bound);
  }
  int drawn = 0;
  for (const auto& [width, height] : GlyphBoxes(zw_text::TFaceCache::Global())) {
    EXPECT_LE(height, bound);
    drawn += width > 0 ? 1 : 0;
  }
  // The line has 13 characters, three of them spaces, so the ten others must each have a picture.
  EXPECT_GE(drawn, 10);
}
