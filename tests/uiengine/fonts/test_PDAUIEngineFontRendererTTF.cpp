// The TrueType renderer with DejaVu Sans: style variants, size records,
// fitting, extents and pixels drawn by the alignment flags.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "FontTesting.h"
#include "TempFolder.h"
#include "fonts/PDAUIEngineFontRendererTTF.h"
#include "fonts/PDAUIEngineTextFlags.h"

using namespace zw_fonttest;

namespace {

// Checks the TrueType renderer directly and through the font manager, comparing size records,
// extents and canvas pixels with values worked out from the rule that a line is one pixel higher
// than its font size. Most tests share a fixture whose engine loads one font first, so renderer 0
// is the one under test. Tests that need their own files, or a renderer that has answered nothing
// before, build a separate renderer or engine. What the renderer keeps between calls matters here:
// several tests ask the same thing twice and compare the second answer with a fresh one.
const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";

class TrueType : public ::testing::Test {
 protected:
  // A fatal failure here makes the framework skip the test body, so Renderer() is not reached with
  // an empty manager.
  void SetUp() override { ASSERT_TRUE(engine.fontManager.AddFont(DString(kDejaVu), DString(), DString())); }
  TPDAUIEngineFontRendererTTF& Renderer() {
    // The cast is unchecked: it holds because the font SetUp loads goes to a TrueType renderer.
    return *static_cast<TPDAUIEngineFontRendererTTF*>(engine.fontManager.RendererAt(0));
  }
  TPointIG Extent(const char* text, int size, int width = 0, int flags = 0) {
    TPointIG out;
    return engine.fontManager.GetTextExtent(out, Font("DejaVuSans", size), DString(text), width, flags);
  }
  zw_uitest::TestEngine engine;
};

TEST_F(TrueType, LoadsTheFileAndItsStyleVariants) {
  TPDAUIEngineFontRendererTTF& r = Renderer();
  EXPECT_STREQ(r.familyName.Get_str(), "DejaVuSans");
  ASSERT_EQ(r.fileNames.Count(), 3);  // no bold-italic suffix of the list matches "-BoldOblique"
  EXPECT_STREQ(r.fileNames.At(1)->Get_str(), "DejaVuSans-Bold.ttf");
  EXPECT_STREQ(r.fileNames.At(2)->Get_str(), "DejaVuSans-Oblique.ttf");
  TPDAUIEngineFontDescription font = Font("DejaVuSans", 12);
  font.bold = font.italic = true;
  // With no bold-italic file loaded, a request for both falls back to italic, not to bold.
  EXPECT_EQ(r.StyleFor(font), TPDAUIEngineFontRendererTTF::kItalic);
  font.italic = false;
  EXPECT_EQ(r.StyleFor(font), TPDAUIEngineFontRendererTTF::kBold);
  // The family is found whatever its letter case; the result is the renderer's index, so 0 means
  // the first one, not a miss.
  EXPECT_EQ(engine.fontManager.FindRenderer(DString("dejavusans")), 0);
}

TEST(TrueTypeFiles, RegularStemFindsItsBoldAndMissingFilesFail) {
  TempFolder folder;
  // Only a regular and a bold file stand in this folder, so the variants found can come from
  // nowhere else. The "-Regular" ending gives way to "-Bold" in the search, while the family name
  // keeps the whole stem.
  std::filesystem::copy_file(std::string(kDejaVuFolder) + "DejaVuSans.ttf", folder.Native("Test-Regular.ttf"));
  std::filesystem::copy_file(std::string(kDejaVuFolder) + "DejaVuSans-Bold.ttf", folder.Native("Test-Bold.ttf"));
  const DString path(zw_path::FromNative(folder.Native("Test-Regular.ttf")).c_str());
  TPDAUIEngineFontRendererTTF r(path, DString(), DString());
  ASSERT_TRUE(r.valid);
  EXPECT_STREQ(r.familyName.Get_str(), "Test-Regular");
  ASSERT_EQ(r.fileNames.Count(), 2);
  EXPECT_STREQ(r.fileNames.At(1)->Get_str(), "Test-Bold.ttf");
  TPDAUIEngineFontDescription italic = Font("x", 12);
  italic.italic = true;
  // No italic file lies beside this one, so the request falls back to the regular style.
  EXPECT_EQ(r.StyleFor(italic), TPDAUIEngineFontRendererTTF::kRegular);

  folder.Write("broken.ttf", "not a font at all");
  // The first name is a file with the wrong content, the second is never written: both must fail
  // the same way.
  for (const char* name : {"broken.ttf", "missing.ttf"}) {
    SCOPED_TRACE(name);
    TPDAUIEngineFontRendererTTF bad(DString(zw_path::FromNative(folder.Native(name)).c_str()), DString(), DString());
    EXPECT_FALSE(bad.valid);
    // Starting from (5, 5) shows that a renderer that failed to load writes zeros rather than
    // leaving the caller's value alone.
    TPointIG size(5, 5);
    bad.GetTextExtent(size, Font("x", 12), DString("abc"), 0, 0);
    EXPECT_EQ(size, TPointIG(0, 0));
  }
}

TEST_F(TrueType, SizeRecordsStopAt300AndHalveSmallUnderlines) {
  TPDAUIEngineFontRendererTTF& r = Renderer();
  EXPECT_EQ(r.GetSize(Font("DejaVuSans", 400))->pixelSize, 300);
  // The two sizes lie on either side of the limit for halving. Halves are whole numbers, so a
  // thickness of 1 becomes 0 at size 20 while size 21 keeps its 1.
  const auto* small = r.GetSize(Font("DejaVuSans", 20));
  const auto* large = r.GetSize(Font("DejaVuSans", 21));
  EXPECT_EQ(large->underlineThickness, 1);
  EXPECT_EQ(small->underlineThickness, 0);
  EXPECT_EQ(small->underlinePosition, large->underlinePosition / 2);
  EXPECT_EQ(large->lineHeight, 22);
  EXPECT_GE(large->ascender, 15);
  // Descenders are negative, below the baseline, so a font's height is ascender minus descender.
  EXPECT_LT(large->descender, 0);
  // Records are shared per requested size.
  EXPECT_EQ(r.GetSize(Font("DejaVuSans", 21)), large);
}

// A size record and the glyphs drawn at it come out the same whether the
// size is the renderer's first or follows larger and smaller ones (whose
// walks through the pixel sizes it may reuse).
TEST_F(TrueType, SizeRecordsDoNotDependOnTheOrderSizesAreAskedIn) {
  // Pixel size, ascender, descender, underline position and thickness; a
  // glyph's width, advance, top and rows.
  using Metrics = std::array<int, 9>;
  // Copies plain numbers out of the records, so results from two different renderers can be
  // compared with one ==. The letter g reaches below the baseline, which makes its top and its
  // rows differ.
  const auto measure = [](TPDAUIEngineFontRendererTTF& r, int size) {
    const TPDAUIEngineFontDescription font = Font("DejaVuSans", size);
    const auto* record = r.GetSize(font);
    const auto* glyph = r.GetChar(font, r.GetSize(font), 'g');
    return Metrics{record->pixelSize, record->ascender, record->descender, record->underlinePosition,
                   record->underlineThickness, glyph->width, glyph->advance, glyph->top, glyph->bitmapRows};
  };
  const int kSizes[] = {12, 21, 35, 150};
  for (const int size : kSizes) {
    SCOPED_TRACE(size);
    // This engine has been asked for no size yet, so its answer shows the size measured first.
    zw_uitest::TestEngine fresh;
    ASSERT_TRUE(fresh.fontManager.AddFont(DString(kDejaVu), DString(), DString()));
    auto& first = *static_cast<TPDAUIEngineFontRendererTTF*>(fresh.fontManager.RendererAt(0));
    const Metrics alone = measure(first, size);
    TPDAUIEngineFontRendererTTF& r = Renderer();
    // For size 12 the shared renderer is asked for 300, 9 and 19 first. It also lives through the
    // whole loop, so the later sizes follow all the earlier ones too.
    for (const int other : {300, 9, size + 7}) measure(r, other);
    EXPECT_EQ(measure(r, size), alone);
    // Ascender minus descender must be at least half the size, 75 for 150, so two equally empty
    // records cannot pass.
    EXPECT_GE(alone[1] - alone[2], size / 2);
  }
}

// A size past the largest a skin gives is drawn at that size: line heights,
// glyph tops and their sums stay far from overflowing.
TEST_F(TrueType, HugeSizesAreDrawnAtTheLargestSkinSize) {
  TPDAUIEngineFontRendererTTF& r = Renderer();
  const int kLine = TPDAUIEngineFontDescription::kMaxSize + 1;
  // The size has to be brought down before the one extra pixel is added, since INT32_MAX + 1 would
  // overflow.
  EXPECT_EQ(r.GetSize(Font("DejaVuSans", INT32_MAX))->lineHeight, kLine);
  EXPECT_EQ(Extent("ab\nab", INT32_MAX, 0, kTextWordBreak).y, 2 * kLine);
  // The text is far taller than the 20-pixel rectangle, so centring and bottom alignment place its
  // top above the rectangle. Each is tried with and without wrapping.
  const int kFlags[] = {0, kTextVCenter, kTextVCenter | kTextWordBreak, kTextBottom, kTextBottom | kTextWordBreak};
  for (const int flags : kFlags) {
    SCOPED_TRACE(flags);
    Canvas canvas(60, 20);
    TRectIG rect(0, 0, 60, 20);
    EXPECT_EQ(engine.fontManager.DrawText(&canvas.dc, Font("DejaVuSans", INT32_MAX), TColorIG(0, 0, 0), nullptr,
                                          DString("ab\nab"), &rect, flags, -1),
              1);
  }
}

TEST_F(TrueType, FittingSearchEndsWhereItsStepsLead) {
  const TPDAUIEngineFontDescription font = Font("DejaVuSans", 12);
  // A line is size + 1 high: up to 37 fits in 38 pixels, and the search ends at 35.
  EXPECT_EQ(engine.fontManager.GetFittingFontSize(font, DString("a"), TRectIG(0, 0, 1000, 38), 0, -1), 35);
  // A 400-pixel room would hold more, but the search stops at size 300. The width of 1000 leaves
  // the height to decide.
  EXPECT_EQ(engine.fontManager.GetFittingFontSize(font, DString("a"), TRectIG(0, 0, 1000, 400), 0, -1), 300);
  // The search must try its sizes without changing the caller's description.
  EXPECT_EQ(font.size, 12);
}

TEST_F(TrueType, ExtentsWrapAndTurn) {
  const TPointIG one = Extent("Hello", 20);
  EXPECT_GT(one.x, 40);
  EXPECT_EQ(one.y, 21);
  const TPointIG wrapped = Extent("Hello world and more words", 20, 80, kTextWordBreak);
  EXPECT_LE(wrapped.x, 80);
  // Wrapped height is a whole number of 21-pixel lines, and this text needs at least three of them
  // at width 80.
  EXPECT_EQ(wrapped.y % 21, 0);
  EXPECT_GE(wrapped.y, 3 * 21);
  // The count caps the lines: 2 of the 3 give 2 * 21 = 42, and -1 takes all three for 63.
  EXPECT_EQ(engine.fontManager.GetLinesHeight(Font("DejaVuSans", 20), DString("a\nb\nc"), 2, 200), 42);
  EXPECT_EQ(engine.fontManager.GetLinesHeight(Font("DejaVuSans", 20), DString("a\nb\nc"), -1, 200), 63);
  TPDAUIEngineFontDescription turned = Font("DejaVuSans", 20);
  turned.orientation = 90;
  TPointIG swapped;
  engine.fontManager.GetTextExtent(swapped, turned, DString("Hello"), 0, 0);
  // A quarter turn swaps the two measures: the line height of 21 becomes the width.
  EXPECT_EQ(swapped, TPointIG(one.y, one.x));
  // At or below the minimum size nothing is measured.
  EXPECT_EQ(Extent("Hello", 2), TPointIG(0, 0));
}

// Sizes are measured once per text, font, width, flags and direction: after
// each change the kept answer is the one a renderer that never measured
// anything gives. Rich texts, whose pictures may change, are not kept.
TEST_F(TrueType, KeptExtentsFollowEveryChangeOfWhatTheyDependOn) {
  struct Case {
    const char* name;
    const char* text;
    int size;
    bool bold;
    bool italic;
    int orientation;
    int width;
    int flags;
    int rightToLeft;
  };
  // Rows are built to differ from another in as little as one part: the last two share everything
  // but the direction. A kept answer looked up without that part would serve one row with the
  // other's size.
  const Case cases[] = {
      {"the first text", "Hello world", 20, false, false, 0, 0, 0, 0},
      {"another text", "Hello worlds", 20, false, false, 0, 0, 0, 0},
      {"another size", "Hello world", 26, false, false, 0, 0, 0, 0},
      {"bold", "Hello world", 20, true, false, 0, 0, 0, 0},
      {"italic", "Hello world", 20, false, true, 0, 0, 0, 0},
      {"turned", "Hello world", 20, false, false, 90, 0, 0, 0},
      {"a wrap width", "Hello world and more", 20, false, false, 0, 90, kTextWordBreak, 0},
      {"a narrower wrap width", "Hello world and more", 20, false, false, 0, 60, kTextWordBreak, 0},
      {"the same width without wrapping", "Hello world and more", 20, false, false, 0, 60, 0, 0},
      {"right to left", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d 12", 20, false, false, 0, 0, 0, 1},
      {"left to right again", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d 12", 20, false, false, 0, 0, 0, 0},
  };
  const auto fontOf = [](const Case& c) {
    TPDAUIEngineFontDescription font = Font("DejaVuSans", c.size);
    font.bold = c.bold;
    font.italic = c.italic;
    font.orientation = static_cast<int16_t>(c.orientation);
    return font;
  };
  const auto measure = [&fontOf](zw_uitest::TestEngine& on, const Case& c) {
    // The direction belongs to the engine's settings, not to the font or the flags, so it is set
    // before each measurement. The last row leaves it at 0 for the rich text below.
    on.skinSettings.rightToLeft = c.rightToLeft;
    TPointIG size;
    return on.fontManager.GetTextExtent(size, fontOf(c), DString(c.text), c.width, c.flags);
  };
  for (const Case& c : cases) measure(engine, c);
  const size_t kept = Renderer().TextExtentsKept();
  // One entry per row: two rows sharing an entry would make the count smaller.
  EXPECT_EQ(kept, std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zw_uitest::TestEngine fresh;
    ASSERT_TRUE(fresh.fontManager.AddFont(DString(kDejaVu), DString(), DString()));
    const TPointIG expected = measure(fresh, c);
    EXPECT_GT(expected.x, 0);
    // The shared engine measured this row in the first pass, so this is a repeated question,
    // checked against an engine that has measured nothing else.
    EXPECT_EQ(measure(engine, c), expected);
  }
  // The second pass added no entries, so its questions matched the ones already kept.
  EXPECT_EQ(Renderer().TextExtentsKept(), kept);
  TPointIG rich;
  engine.fontManager.GetTextExtent(rich, Font("DejaVuSans", 20), DString((std::string(kRichTextMarker) + "Hello").c_str()),
                                  0, 0);
  EXPECT_GT(rich.x, 0);
  EXPECT_EQ(Renderer().TextExtentsKept(), kept);
}

TEST_F(TrueType, AlignmentFlagsPlaceTheInk) {
  struct Case {
    int flags;
    bool right;
    bool centred;
  };
  const Case cases[] = {{0, false, false}, {kTextRight, true, false}, {kTextCenter, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    Canvas canvas(200, 40);
    TRectIG rect(0, 0, 200, 40);
    ASSERT_EQ(engine.fontManager.DrawText(&canvas.dc, Font("DejaVuSans", 20), TColorIG(0, 0, 0), nullptr,
                                          DString("Wxy"), &rect, c.flags | kTextVCenter, -1),
              1);
    const TRectIG ink = canvas.InkBox();
    ASSERT_FALSE(ink.IsEmpty());
    // A few pixels are allowed because a glyph's ink need not fill its advance up to the edge.
    if (c.right) EXPECT_GE(ink.right, 196);
    else if (c.centred) EXPECT_LE(std::abs((ink.left + ink.right) / 2 - 100), 3);
    else EXPECT_LE(ink.left, 2);
    // The tolerance is wider than for the horizontal middle: the line is centred, not the ink, and
    // the y hangs below the baseline.
    EXPECT_LE(std::abs((ink.top + ink.bottom) / 2 - 20), 5);
  }
}

TEST_F(TrueType, DrawsStylesAndClipsToTheRectangle) {
  Canvas regular(200, 40), bold(200, 40), framed(200, 40);
  TRectIG rect(0, 0, 200, 40);
  engine.fontManager.DrawText(&regular.dc, Font("DejaVuSans", 24), TColorIG(0, 0, 0), nullptr, DString("Wide"),
                              &rect, 0, -1);
  engine.fontManager.DrawText(&bold.dc, Font("DejaVuSans", 24, true), TColorIG(0, 0, 0), nullptr, DString("Wide"),
                              &rect, 0, -1);
  // Multiplying before dividing keeps the whole-number rounding small: bold needs over a quarter
  // more ink.
  EXPECT_GT(bold.Ink(), regular.Ink() * 5 / 4);
  // A background fills the rectangle; nothing is drawn outside it.
  TRectIG small(10, 10, 40, 30);
  const TColorIG blue(0, 0, 255);
  engine.fontManager.DrawText(&framed.dc, Font("DejaVuSans", 24), TColorIG(0, 0, 0), &blue, DString("Wide text"),
                              &small, 0, -1);
  EXPECT_EQ(framed.InkBox(), small);
  // Pure blue and white both have a blue channel 255 away from black, so a tolerance of 254 leaves
  // them out and takes just the pixels a glyph touched. The two counts do not overlap and must
  // make 30 * 20 = 600.
  EXPECT_EQ(framed.Count(blue, 0) + framed.Count(TColorIG(0, 0, 0), 254), 30 * 20);
}

TEST_F(TrueType, UnderlineBorderShadowAndVerticalText) {
  // The font comes by value and the rectangle is made anew for each call, so one drawing cannot
  // affect the next.
  auto draw = [&](Canvas& canvas, TPDAUIEngineFontDescription font, TColorIG colour) {
    TRectIG rect(0, 0, canvas.bitmap.Width(), canvas.bitmap.AbsHeight());
    engine.fontManager.DrawText(&canvas.dc, font, colour, nullptr, DString("Wide"), &rect, 0, -1);
  };
  Canvas plain(120, 40), underlined(120, 40), bordered(120, 40), shadowed(120, 40);
  TPDAUIEngineFontDescription font = Font("DejaVuSans", 24);
  draw(plain, font, TColorIG(0, 0, 0));
  font.underline = true;
  draw(underlined, font, TColorIG(0, 0, 0));
  // No letter of "Wide" goes below the baseline, so lower ink can come only from the underline.
  EXPECT_GT(underlined.InkBox().bottom, plain.InkBox().bottom);
  // White text on white shows only by its black border, or by its dark shadow.
  font.underline = false;
  // Each effect is switched off before the next is switched on, so each canvas shows one alone.
  font.bordered = true;
  draw(bordered, font, TColorIG(255, 255, 255));
  EXPECT_GT(bordered.Count(TColorIG(0, 0, 0), 60), 50);
  font.bordered = false;
  font.shadowed = true;
  draw(shadowed, font, TColorIG(255, 255, 255));
  EXPECT_GT(shadowed.Count(TColorIG(0x32, 0x32, 0x32), 60), 20);
  // Turned a quarter, a line of text stands upright in the middle of its rectangle.
  Canvas turned(40, 120);
  TPDAUIEngineFontDescription vertical = Font("DejaVuSans", 24);
  vertical.orientation = 90;
  TRectIG rect(0, 0, 40, 120);
  engine.fontManager.DrawText(&turned.dc, vertical, TColorIG(0, 0, 0), nullptr, DString("Wide"), &rect,
                              kTextCenter | kTextVCenter, -1);
  const TRectIG ink = turned.InkBox();
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_GT(ink.Height(), 2 * ink.Width());
  EXPECT_NEAR((ink.top + ink.bottom) / 2, 60, 4);
}

TEST_F(TrueType, CalcRectMeasuresWithoutDrawing) {
  Canvas canvas(200, 40);
  TRectIG rect(5, 5, 200, 40);
  engine.fontManager.DrawText(&canvas.dc, Font("DejaVuSans", 20), TColorIG(0, 0, 0), nullptr, DString("Hello"),
                              &rect, kTextCalcRect, -1);
  // The rectangle is read for its room and then overwritten: 200 - 5 = 195 is the width to measure
  // with. Its left and top stay, and right and bottom become those plus the size.
  const TPointIG size = Extent("Hello", 20, 195);
  EXPECT_EQ(rect, TRectIG(5, 5, 5 + size.x, 5 + size.y));
  EXPECT_EQ(canvas.Ink(), 0);
}

TEST_F(TrueType, GlyphBitmapsAreGreyCoverageAndCounted) {
  const int before = engine.fontManager.GetMemoryUsed();
  TRectIG box;
  int advance = 0, top = 0;
  // The family is unknown, and a glyph still comes back from the loaded font.
  TDibIG* glyph = engine.fontManager.GetGlyphBitmap(DString("nope"), 'A', 20, box, advance, top);
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(glyph->BitsPerPixel(), 8);
  // One empty column lies left of the ink and at least one right of it, so the box starts at 1 and
  // the bitmap is wider than box.right.
  EXPECT_EQ(box.left, 1);
  EXPECT_GT(advance, 8);
  EXPECT_GE(glyph->Width(), box.right + 1);
  EXPECT_EQ(glyph->GetPixel(0, 0), TColorIG(255, 255, 255));
  int dark = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    // Paper is white and full coverage is dark. Red alone tells the level of a grey pixel, and
    // each comparison adds 0 or 1.
    for (int x = box.left; x < box.right; ++x) dark += glyph->GetPixel(x, y).red < 128;
  }
  EXPECT_GT(dark, 20);
  EXPECT_GT(engine.fontManager.GetMemoryUsed(), before + 180);
}

// A bitmap strike of four bits a pixel (a font file need not hold outlines):
// its glyphs keep their grey levels, and nothing is read beyond the rows.
TEST(TrueTypeFiles, GreyBitmapStrikesKeepTheirLevels) {
  // Each hex digit is one pixel's level, so a row is 8 pixels in 4 bytes. The two rows together
  // use all 16 levels, and run in opposite directions so that swapped rows or digits would show.
  const char* const rows[] = {"02468ACE", "FDB97531"};
  std::string bdf =
      "STARTFONT 2.1\nFONT -zw-grey-medium-r-normal--9-90-75-75-c-80-iso10646-1\nSIZE 9 75 75 4\n"
      "FONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 3\nPIXEL_SIZE 9\nFONT_ASCENT 9\nFONT_DESCENT 0\n"
      "ENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 1000 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\n";
  for (int y = 0; y < 8; ++y) bdf += std::string(rows[y % 2]) + "\n";
  bdf += "ENDCHAR\nENDFONT\n";
  TempFolder folder;
  // The content is a text bitmap font despite the .ttf name: loading goes by what the file holds,
  // not by its extension.
  folder.Write("Grey.ttf", bdf);
  TPDAUIEngineFontRendererTTF r(DString(zw_path::FromNative(folder.Native("Grey.ttf")).c_str()), DString(), DString());
  ASSERT_TRUE(r.valid);
  // Size 9 is the pixel size the strike declares.
  const TPDAUIEngineFontDescription font = Font("Grey", 9);
  const auto* glyph = r.GetChar(font, r.GetSize(font), 'A');
  ASSERT_NE(glyph->bitmap, nullptr);
  ASSERT_EQ(glyph->bitmapWidth, 8);
  ASSERT_EQ(glyph->bitmapRows, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int level = std::stoi(std::string(1, rows[y % 2][x]), nullptr, 16);
      // The bitmap has a one-pixel border, hence the + 1. Multiplying by 17 stretches 0..15 over
      // 0..255, and coverage darkens: level 2 gives 255 - 34 = 221, level 15 gives 0.
      EXPECT_EQ(glyph->bitmap->GetPixel(x + 1, y + 1).red, 255 - level * 17) << x << "," << y;
    }
  }
}

}  // namespace
