// The bitmap-font renderer on ".cfont" files the tests write: heights,
// broken files, layout, right-to-left text and pixels.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "CFontWriter.h"
#include "DejaVuCFont.h"
#include "FontTesting.h"
#include "TempFolder.h"
#include "fonts/PDAUIEngineFontRendererCFONT.h"
#include "fonts/PDAUIEngineFontRendererTTF.h"
#include "fonts/PDAUIEngineTextFlags.h"

using namespace zw_fonttest;

namespace {

constexpr int kAdvance = 6;  // width 4, before 1, after 1

CFontHeight Height(int pixelHeight, std::vector<CFontRange> ranges = {CFontRange()}) {
  CFontHeight h;
  h.pixelHeight = pixelHeight;
  h.ranges = std::move(ranges);
  return h;
}

class CFont : public ::testing::Test {
 protected:
  DString Write(const std::string& name, const std::string& content) {
    folder.Write(name, content);
    return DString(zw_path::FromNative(folder.Native(name)).c_str());
  }
  std::unique_ptr<TPDAUIEngineFontRendererCFONT> Load(const std::vector<CFontHeight>& heights) {
    auto r = std::make_unique<TPDAUIEngineFontRendererCFONT>(Write("Pixel.cfont", writer.Build(heights)), DString());
    EXPECT_TRUE(r->valid);
    return r;
  }
  static TPDAUIEngineFontDescription FontOf(int size) { return Font("Pixel", size); }
  static std::u16string Run(TPDAUIEngineFontRendererCFONT& r, const char16_t* text, int size, int flags, int width,
                            int lines = -1, int* outWidth = nullptr) {
    std::u16string buffer(text);
    const auto result = r.Layout(buffer, FontOf(size), r.FindHeight(size), flags, width, lines);
    if (outWidth != nullptr) *outWidth = result.width;
    return buffer;
  }

  TempFolder folder;
  CFontWriter writer;
};

TEST_F(CFont, SizesSnapToTheHeightsOfTheFile) {
  auto r = Load({Height(10), Height(14), Height(18)});
  EXPECT_STREQ(r->familyName.Get_str(), "Pixel");
  struct Case {
    int requested;
    int snapped;
  };
  for (const Case c : {Case{12, 10}, Case{14, 14}, Case{25, 18}, Case{2, 2}}) {
    SCOPED_TRACE(c.requested);
    TPDAUIEngineFontDescription font = FontOf(c.requested);
    r->SnapFontSize(font);
    EXPECT_EQ(font.size, c.snapped);
  }
  auto two = Load({Height(14), Height(18)});
  TPDAUIEngineFontDescription font = FontOf(12);
  two->SnapFontSize(font);
  EXPECT_EQ(font.size, 14);
  // Fitting walks the heights until one is too big.
  EXPECT_EQ(r->GetFittingFontSize(FontOf(10), DString("ab"), TRectIG(0, 0, 100, 15), 0, -1), 14);
  EXPECT_EQ(r->GetFittingFontSize(FontOf(10), DString("ab"), TRectIG(0, 0, 100, 5), 0, -1), 10);
  EXPECT_EQ(r->GetFittingFontSize(FontOf(10), DString("ab"), TRectIG(0, 0, 100, 50), 0, -1), 18);
  EXPECT_EQ(r->GetMemoryUsed(), 96 + 3 * 36 + 3 * 2072);
}

TEST_F(CFont, BrokenFilesAreRefusedWithoutCrashing) {
  const std::string good = writer.Build({Height(10), Height(14)});
  for (size_t cut : {size_t(0), size_t(5), size_t(9), size_t(20), size_t(2000), good.size() / 2, good.size() - 1}) {
    SCOPED_TRACE(cut);
    TPDAUIEngineFontRendererCFONT r(Write("Cut.cfont", good.substr(0, cut)), DString());
    EXPECT_FALSE(r.valid);
  }
  std::string hostile = good;
  const int32_t huge = 0x7FFFFFFF;
  std::memcpy(&hostile[6], &huge, 4);  // height count
  EXPECT_FALSE(TPDAUIEngineFontRendererCFONT(Write("Huge.cfont", hostile), DString()).valid);
  EXPECT_FALSE(TPDAUIEngineFontRendererCFONT(Write("Bad.cfont", writer.Build({Height(10)}, "CFONTEN!")), DString()).valid);
  EXPECT_FALSE(TPDAUIEngineFontRendererCFONT(DString("\\\\no\\\\such.cfont"), DString()).valid);
}

TEST_F(CFont, ABadBitmapFontFallsBackToTheTrueTypeFileOfItsName) {
  std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", folder.Native("Pixel.ttf"));
  zw_uitest::TestEngine engine;
  ASSERT_TRUE(engine.fontManager.AddFont(Write("Pixel.cfont", "short"), DString(), DString()));
  EXPECT_EQ(engine.fontManager.HasCFontFont(), -1);
  EXPECT_GE(engine.fontManager.HasTrueTypeFont(), 0);
  // A sound file loads as a bitmap font and answers by its family name.
  Write("Good.cfont", writer.Build({Height(10)}));
  ASSERT_TRUE(engine.fontManager.AddFont(DString(zw_path::FromNative(folder.Native("Good.cfont")).c_str()), DString(),
                                         DString()));
  EXPECT_GE(engine.fontManager.HasCFontFont(), 0);
  TPointIG size;
  engine.fontManager.GetTextExtent(size, Font("Good", 10), DString("abc"), 0, 0);
  EXPECT_EQ(size, TPointIG(3 * kAdvance, 10));
}

TEST_F(CFont, LayoutWrapsEndsLinesAndShortensWithDots) {
  auto r = Load({Height(10)});
  // "\r\n" ends the line once; the last "\n" adds no line.
  TPointIG size;
  r->GetTextExtent(size, FontOf(10), DString("ab\r\ncd\n"), 100, kTextWordBreak);
  EXPECT_EQ(size, TPointIG(2 * kAdvance, 20));
  EXPECT_EQ(r->GetLinesHeight(FontOf(10), DString("ab\ncd\nef"), 2, 100), 20);
  EXPECT_EQ(r->GetLinesHeight(FontOf(10), DString("ab\ncd\nef"), -1, 100), 30);
  // Wrapping replaces the break character with a line feed.
  EXPECT_EQ(Run(*r, u"aaa bbb ccc", 10, kTextWordBreak, 8 * kAdvance), u"aaa bbb\nccc");
  // A word longer than the width gets "..." in its last characters.
  int width = 0;
  const std::u16string dotted = Run(*r, u"abcdefghijkl", 10, kTextWordEllipsis, 8 * kAdvance, -1, &width);
  EXPECT_EQ(dotted, u"abcde...    ");
  EXPECT_EQ(width, 8 * kAdvance);
  // The dots fit even where the text is too short to hold them.
  EXPECT_EQ(Run(*r, u"ab", 10, kTextWordEllipsis, 7), u"a...");
  // Characters without a glyph add half the size to the measure.
  auto few = Load({Height(10)});
  few->GetTextExtent(size, FontOf(10), DString("a\xD0\x96"), 0, 0);
  EXPECT_EQ(size.x, kAdvance + 5);
}

// The measure is the widest line (the last without a maximum width): the
// 1,024-pixel cap only stops what missing glyphs add.
TEST_F(CFont, LinesWiderThanTheCapMeasureWhole) {
  auto r = Load({Height(10)});
  const std::u16string line(200, u'a');  // 1,200 pixels
  const std::u16string missing(200, u'\u0416');  // outside every range
  struct Case {
    const char* what;
    std::u16string text;
    int width;
    int expected;
  };
  const Case kCases[] = {
      {"a long line without a maximum width", line, 0, 1200},
      {"a long unbreakable line with a maximum width", line, 600, 1200},
      {"missing glyphs stop at the cap", line.substr(0, 100) + missing, 0, 1024},
      {"and add nothing to a line past it", line + missing, 0, 1200},
      {"nor past the maximum width", line.substr(0, 50) + missing, 600, 600},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    int width = 0;
    Run(*r, c.text.c_str(), 10, 0, c.width, -1, &width);
    EXPECT_EQ(width, c.expected);
  }
}

// Sizes far beyond any skin's are still measured and drawn safely: no
// overflow, no negative measure, and a placeholder box costs no more than
// the rectangle it is clipped to.
TEST_F(CFont, HugeSizesStayBoundedAndQuick) {
  auto r = Load({Height(10)});
  const int kHuge = 2147483600;
  std::string missing;  // characters outside every range
  for (int i = 0; i < 20; ++i) missing += "\xD0\x96";
  TPointIG size;
  r->GetTextExtent(size, FontOf(kHuge), DString((missing + "a").c_str()), 0, 0);
  EXPECT_EQ(size.x, 1024);
  EXPECT_EQ(r->GetLinesHeight(FontOf(kHuge), DString("a"), 3, 0), INT32_MAX);
  EXPECT_EQ(r->GetLinesHeight(FontOf(-kHuge), DString("a"), 3, 0), 0);
  Canvas canvas(60, 20);
  TRectIG rect(0, 0, 60, 20);
  const auto start = std::chrono::steady_clock::now();
  for (const int flags : {0, kTextVCenter | kTextWordBreak, int(kTextBottom)}) {
    SCOPED_TRACE(flags);
    TRectIG drawn = rect;
    EXPECT_EQ(r->DrawText(&canvas.dc, FontOf(100000000), TColorIG(0, 0, 0), nullptr,
                          DString((missing + "\n" + missing).c_str()), &drawn, flags, -1), 1);
    EXPECT_EQ(r->DrawText(&canvas.dc, FontOf(kHuge), TColorIG(0, 0, 0), nullptr,
                          DString((missing + "\n" + missing + "\na").c_str()), &drawn, flags, -1), 1);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(CFont, RightToLeftShapesAndReverses) {
  CFontRange arabic;
  arabic.firstCode = 0xFE00;
  auto r = Load({Height(10, {CFontRange(), arabic})});
  zw_uitest::TestEngine engine;
  engine.skinSettings.rightToLeft = 1;
  TPDAUIEngineFontManager& manager = engine.fontManager;
  r->manager = &manager;
  EXPECT_EQ(Run(*r, u"\u0644\u0627", 10, 0, 0), u" \uFEFB");
  // Latin words keep their reading order inside right-to-left lines.
  EXPECT_EQ(Run(*r, u"ab\ncd", 10, kTextWordBreak, 0), u"ab\ncd");
  r->manager = nullptr;
}

TEST_F(CFont, DrawsGlyphBlocksMissingBoxesAndAlignment) {
  CFontRange range;
  range.outsideCode = 'X';
  auto r = Load({Height(10, {range})});
  Canvas canvas(60, 20);
  TRectIG rect(0, 0, 60, 20);
  ASSERT_EQ(r->DrawText(&canvas.dc, FontOf(10), TColorIG(0, 0, 0), nullptr, DString("a"), &rect, 0, -1), 1);
  // Pen at left + 1; the block is columns 1..4 and rows 1..8 of the cell.
  EXPECT_EQ(canvas.InkBox(), TRectIG(2, 1, 6, 9));
  EXPECT_EQ(canvas.Ink(), 4 * 8);
  Canvas right(60, 20);
  r->DrawText(&right.dc, FontOf(10), TColorIG(0, 0, 0), nullptr, DString("a"), &rect, kTextRight, -1);
  EXPECT_EQ(right.InkBox().right, 60 - kAdvance + 1 + 5);
  // A glyph outside the atlas and a character without a range draw crossed boxes.
  for (const char* text : {"X", "\xE2\x82\xAC"}) {
    SCOPED_TRACE(text);
    Canvas boxed(60, 20);
    r->DrawText(&boxed.dc, FontOf(10), TColorIG(0, 0, 0), nullptr, DString(text), &rect, 0, -1);
    const TRectIG ink = boxed.InkBox();
    EXPECT_EQ(ink.left, 1);
    EXPECT_EQ(ink.bottom - ink.top, 10);
    EXPECT_GT(boxed.Ink(TRectIG(3, 3, 4, 8)), 0);  // a diagonal crosses the inside
  }
  // Nothing at or below the minimum size; a background fills one pixel wider.
  EXPECT_EQ(r->DrawText(&canvas.dc, FontOf(2), TColorIG(0, 0, 0), nullptr, DString("a"), &rect, 0, -1), 0);
  Canvas filled(62, 20);
  const TColorIG grey(128, 128, 128);
  TRectIG inner(0, 0, 60, 20);
  r->DrawText(&filled.dc, FontOf(10), TColorIG(0, 0, 0), &grey, DString(""), &inner, 0, -1);
  EXPECT_EQ(filled.Count(grey, 0), 0);  // an empty text draws nothing at all
  r->DrawText(&filled.dc, FontOf(10), TColorIG(0, 0, 0), &grey, DString(" "), &inner, 0, -1);
  EXPECT_EQ(filled.Count(grey, 0) + filled.Count(TColorIG(0, 0, 0), 0), 61 * 20);
}

TEST_F(CFont, CalcRectMeasuresWithoutDrawing) {
  auto r = Load({Height(10)});
  Canvas canvas(60, 40);
  TRectIG rect(5, 5, 60, 40);
  EXPECT_EQ(r->DrawText(&canvas.dc, FontOf(10), TColorIG(0, 0, 0), nullptr, DString("ab cd"), &rect,
                        kTextCalcRect | kTextWordBreak, -1),
            1);
  TPointIG size;
  r->GetTextExtent(size, FontOf(10), DString("ab cd"), 55, kTextCalcRect | kTextWordBreak);
  EXPECT_EQ(rect, TRectIG(5, 5, 5 + size.x, 5 + size.y));
  EXPECT_EQ(canvas.Ink(), 0);
}

TEST_F(CFont, DejaVuSansAsABitmapFontMeasuresLikeTheTrueTypeFile) {
  zw_uitest::TestEngine engine;
  ASSERT_TRUE(engine.fontManager.AddFont(DString(kDejaVu), DString(), DString()));
  // Size 16 of the TrueType renderer is the face's pixel size whose lines are 16 high.
  auto* outlines = static_cast<TPDAUIEngineFontRendererTTF*>(engine.fontManager.RendererAt(0));
  const int renderSize = outlines->GetSize(Font("DejaVuSans", 16))->pixelSize;
  ASSERT_TRUE(engine.fontManager.AddFont(Write("DejaVuBitmap.cfont", DejaVuCFont(16, renderSize)), DString(),
                                         DString()));
  TPointIG bitmap, outline;
  engine.fontManager.GetTextExtent(bitmap, Font("DejaVuBitmap", 16), DString("Hello, world"), 0, 0);
  engine.fontManager.GetTextExtent(outline, Font("DejaVuSans", 16), DString("Hello, world"), 0, 0);
  EXPECT_NEAR(bitmap.x, outline.x, 4);
  EXPECT_EQ(bitmap.y, 16);
  // Drawn centred, the ink of both lies in the middle of the rectangle.
  for (const char* name : {"DejaVuBitmap", "DejaVuSans"}) {
    SCOPED_TRACE(name);
    Canvas canvas(200, 30);
    TRectIG rect(0, 0, 200, 30);
    engine.fontManager.DrawText(&canvas.dc, Font(name, 16), TColorIG(0, 0, 0), nullptr, DString("Hello, world"),
                                &rect, kTextCenter | kTextVCenter, -1);
    const TRectIG ink = canvas.InkBox();
    EXPECT_NEAR((ink.left + ink.right) / 2, 100, 4);
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 15, 4);
    EXPECT_GT(canvas.Count(TColorIG(0, 0, 0), 60), 60);
    // Turned a quarter, the line stands upright in its rectangle.
    Canvas turned(30, 200);
    TPDAUIEngineFontDescription vertical = Font(name, 16);
    vertical.orientation = 90;
    TRectIG tall(0, 0, 30, 200);
    engine.fontManager.DrawText(&turned.dc, vertical, TColorIG(0, 0, 0), nullptr, DString("Hello, world"), &tall,
                                kTextCenter | kTextVCenter, -1);
    const TRectIG upright = turned.InkBox();
    ASSERT_FALSE(upright.IsEmpty());
    EXPECT_GT(upright.Height(), 3 * upright.Width());
  }
}

TEST_F(CFont, AnAtlasThatDoesNotInflateDrawsMissingGlyphs) {
  CFontRange broken;
  broken.badAtlasSize = true;
  auto r = Load({Height(10, {broken})});
  TPointIG size;
  r->GetTextExtent(size, FontOf(10), DString("ab"), 0, 0);
  EXPECT_EQ(size.x, 10);
  EXPECT_EQ(r->GetMemoryUsed(), 96 + 36 + 2072);
}

}  // namespace
