// The TrueType layout: wrapping, ellipsis, tabs, rich-text commands, images
// and right-to-left text, on DejaVu Sans.
#include <gtest/gtest.h>

#include <chrono>
#include <iterator>

#include "CursorTTF.h"
#include "DUString.h"
#include "FontTesting.h"
#include "fonts/PDAUIEngineArabicShaping.h"
#include "fonts/PDAUIEngineFontRendererTTF.h"
#include "fonts/PDAUIEngineTextFlags.h"
#include "fonts/PDAUIEngineTextLayoutTTF.h"

using namespace zw_fonttest;

namespace {

class Layout : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine.fontManager.AddFont(DString(kDejaVu), DString(), DString())); }
  TPDAUIEngineFontRendererTTF& Renderer() {
    return *static_cast<TPDAUIEngineFontRendererTTF*>(engine.fontManager.RendererAt(0));
  }
  // Lays text out and returns the text as laid out.
  std::u16string Run(TPDAUIEngineTextLayoutTTF& layout, const char* text, int flags, int width, int lines = -1) {
    const DUString wide{DString(text)};
    std::u16string buffer(wide.Get_str(), static_cast<size_t>(wide.Length()));
    layout.Run(buffer, flags, width, lines);
    return buffer;
  }
  TPDAUIEngineFontDescription Rich(int size = 20) {
    TPDAUIEngineFontDescription font = Font("DejaVuSans", size);
    font.richText = true;
    return font;
  }
  int Draw(Canvas& canvas, const char* text, int flags = 0, TColorIG colour = TColorIG(0, 0, 0)) {
    TRectIG rect(0, 0, canvas.bitmap.Width(), canvas.bitmap.AbsHeight());
    return engine.fontManager.DrawText(&canvas.dc, Font("DejaVuSans", 20), colour, nullptr, DString(text), &rect,
                                       flags, -1);
  }
  zw_uitest::TestEngine engine;
};

TEST_F(Layout, WrapsAtBreakCharactersWithSoftBreaks) {
  TPDAUIEngineTextLayoutTTF layout(Renderer(), Font("DejaVuSans", 20));
  // A line that overflows at ':' breaks after it; a space becomes the break itself.
  const std::u16string text = Run(layout, "Distance:12345678 next", kTextWordBreak, 110);
  EXPECT_EQ(text.find(u':') + 1, text.find(char16_t(3)));
  ASSERT_GE(layout.lines.size(), 2u);
  EXPECT_FALSE(layout.lines[0].hardBreak);
  EXPECT_LE(layout.width, 110);
  // Soft breaks end lines like "\n" on the next run.
  TPDAUIEngineTextLayoutTTF again(Renderer(), Font("DejaVuSans", 20));
  std::u16string copy = text;
  again.Run(copy, kTextWordBreak, 0, -1);
  EXPECT_EQ(again.lines.size(), layout.lines.size());
  // "\r\n" ends the line once; without word breaks line feeds add nothing.
  TPDAUIEngineTextLayoutTTF crlf(Renderer(), Font("DejaVuSans", 20));
  Run(crlf, "a\r\nb", kTextWordBreak, 0);
  EXPECT_EQ(crlf.lines.size(), 2u);
  EXPECT_TRUE(crlf.lines[0].hardBreak);
  Run(crlf, "a\r\nb", 0, 0);
  EXPECT_EQ(crlf.lines.size(), 1u);
}

// A long text without a break character wraps before every character that
// overflows. Each soft break is inserted in passing, so a million characters
// wrap in a moment (moving the rest of the text once per line took most of a
// minute); the positions of the original characters are still reported.
TEST_F(Layout, LongUnbrokenTextWrapsInLinearTime) {
  struct Case {
    const char* what;
    std::u16string text;
  };
  std::u16string mixed;
  for (int i = 0; i < 10000; ++i) mixed += u"abcdefgh-ij";  // wraps after the "-" or inside a word
  const Case kCases[] = {{"one word", std::u16string(1000000, u'm')}, {"words joined by -", mixed}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TPDAUIEngineTextLayoutTTF layout(Renderer(), Font("DejaVuSans", 14));
    std::u16string text = c.text;
    const auto start = std::chrono::steady_clock::now();
    layout.Run(text, kTextWordBreak, 100, -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    ASSERT_GT(layout.lines.size(), 1000u);
    EXPECT_EQ(text.size(), c.text.size() + layout.lines.size() - 1);
    std::u16string joined;
    for (const char16_t ch : text) {
      if (ch != char16_t(3)) joined += ch;
    }
    EXPECT_EQ(joined, c.text);
    for (const auto& line : layout.lines) ASSERT_LE(line.width, 100);
    for (size_t k = 0; k < layout.items.size(); k += 997) {
      const auto& item = layout.items[k];
      ASSERT_EQ(c.text[static_cast<size_t>(layout.OriginalIndex(item.textIndex))], text[item.textIndex]) << k;
    }
  }
}

TEST_F(Layout, EllipsisReplacesWhatDoesNotFit) {
  TPDAUIEngineTextLayoutTTF layout(Renderer(), Font("DejaVuSans", 20));
  const std::u16string text = Run(layout, "A rather long label text", kTextWordEllipsis, 100);
  const size_t dots = text.find(u"...");
  ASSERT_NE(dots, std::u16string::npos);
  EXPECT_EQ(text.find_first_not_of(u' ', dots + 3), std::u16string::npos);
  EXPECT_EQ(layout.width, 100);
  int right = 0;
  for (const auto& item : layout.items) right = std::max(right, item.x + item.advance);
  EXPECT_LE(right, 100);
  // The last allowed line of a wrapped text ends with the dots.
  TPDAUIEngineTextLayoutTTF limited(Renderer(), Font("DejaVuSans", 20));
  const std::u16string two = Run(limited, "one two three four five six seven", kTextWordBreak | kTextWordEllipsis,
                                 90, 2);
  EXPECT_EQ(limited.lines.size(), 2u);
  EXPECT_NE(two.find(u"..."), std::u16string::npos);
}

TEST_F(Layout, TabsStopAtMultiplesOfFourLetterWidths) {
  TPDAUIEngineTextLayoutTTF layout(Renderer(), Font("DejaVuSans", 20));
  Run(layout, "a\tb", 0, 0);
  const int step = 4 * Renderer().GetChar(Font("DejaVuSans", 20), Renderer().GetSize(Font("DejaVuSans", 20)), 'a')
                           ->bitmapWidth;
  ASSERT_EQ(layout.items.size(), 3u);
  EXPECT_EQ(layout.items[2].x % step, 0);
  EXPECT_GT(layout.items[2].x, layout.items[0].x);
}

TEST_F(Layout, RichTextCommands) {
  TPDAUIEngineTextLayoutTTF layout(Renderer(), Rich());
  Run(layout, "\\zunterichtext;plain \\b;bold\\-b; \\\\ \\nonsense;\\fontsize:+10;X\\fontsize:reset;y", 0, 0);
  std::u16string drawn;
  for (const auto& item : layout.items) drawn += static_cast<char16_t>(item.glyph ? item.glyph->code : '?');
  EXPECT_EQ(drawn, u"plain bold \\ Xy");
  EXPECT_EQ(layout.items[0].size->style, TPDAUIEngineFontRendererTTF::kRegular);
  EXPECT_EQ(layout.items[6].size->style, TPDAUIEngineFontRendererTTF::kBold);
  EXPECT_EQ(layout.items[13].size->requestedSize, 30);
  EXPECT_EQ(layout.items[14].size->requestedSize, 20);
  EXPECT_EQ(layout.lines[0].height, 31);
  // Sizes out of reason are ignored.
  TPDAUIEngineTextLayoutTTF huge(Renderer(), Rich());
  Run(huge, "\\zunterichtext;\\fontsize:99999999999;a\\fontsize:+2147483647;b\\fontsize:-30;c", 0, 0);
  for (const auto& item : huge.items) EXPECT_EQ(item.size->requestedSize, 20);
  // Commands apply only to texts that begin with the marker.
  TPDAUIEngineTextLayoutTTF plain(Renderer(), Font("DejaVuSans", 20));
  Run(plain, "a\\b;c", 0, 0);
  EXPECT_EQ(plain.items.size(), 5u);
}

TEST_F(Layout, RichTextColoursAndBreaksDraw) {
  Canvas canvas(200, 60);
  Draw(canvas, "\\zunterichtext;\\color:#FF0000;Red\\color:reset;\\n;\\bgcolor:#00FF00;Bk", kTextWordBreak);
  EXPECT_GT(canvas.Count(TColorIG(255, 0, 0)), 20);
  EXPECT_GT(canvas.Count(TColorIG(0, 255, 0), 0), 50);
  const TRectIG ink = canvas.InkBox();
  EXPECT_GT(ink.bottom, 30);  // the second line
}

TEST_F(Layout, FloatingImageIndentsTheLinesBesideIt) {
  TDibIG picture;
  picture.Crea(30, 40, 32);
  picture.SetAllPixels(TColorIG(0, 0, 255));
  engine.fontManager.imageCallback.user = &picture;
  engine.fontManager.imageCallback.function = [](void* user, const char* name) -> TDibIG* {
    return std::string(name) == "pic" ? static_cast<TDibIG*>(user) : nullptr;
  };
  TPDAUIEngineTextLayoutTTF layout(Renderer(), Rich(12));
  Run(layout, "\\zunterichtext;\\image:pic|0|0|left;one two three four five six seven eight nine ten eleven twelve thirteen fourteen", kTextWordBreak,
      150);
  ASSERT_GE(layout.lines.size(), 4u);
  for (const auto& item : layout.items) {
    if (item.image != nullptr || item.glyph == nullptr || item.x < 0) continue;
    const auto& line = layout.lines[item.line];
    const bool beside = line.top < 40 + 5;
    if (beside) {
      EXPECT_GE(item.x, 30 + 10 - 2) << item.line;
    }
  }
  // Below the picture the lines start at the edge again.
  const int last = layout.items.back().line;
  ASSERT_GE(layout.lines[last].top, 45);
  for (const auto& item : layout.items) {
    if (item.line == last) {
      EXPECT_LT(item.x, 30);
      break;
    }
  }
  EXPECT_GE(layout.height, 40);
  // Pictures draw where they stand; an unknown name is dropped.
  Canvas canvas(150, 80);
  TRectIG rect(0, 0, 150, 80);
  engine.fontManager.DrawText(&canvas.dc, Rich(12), TColorIG(0, 0, 0), nullptr,
                              DString("\\zunterichtext;\\image:pic|10|10;\\image:none;x"), &rect, 0, -1);
  EXPECT_EQ(canvas.Count(TColorIG(0, 0, 255), 0), 100);
}

TEST_F(Layout, JustifiedLinesReachTheRightEdge) {
  Canvas canvas(200, 100);
  Draw(canvas, "aa bb cc dd ee ff gg hh ii jj kk ll", kTextWordBreak | kTextJustify);
  // The first line ends at the right edge; the last line stays where it ends.
  EXPECT_GE(canvas.InkBox().right, 195);
  EXPECT_GT(canvas.Ink(TRectIG(185, 0, 200, 21)), 0);
}

TEST_F(Layout, ShapesArabicAndReversesRightToLeft) {
  std::u16string word = u"\u0644\u0627";  // LAM ALEF
  ShapeArabicForDisplay(&word[0], 2);
  EXPECT_EQ(word, u"\uFEFB ");
  std::u16string three = u"\u0628\u0628\u0628";  // BEH x3: initial, medial, final
  ShapeArabicForDisplay(&three[0], 3);
  EXPECT_EQ(three, u"\uFE91\uFE92\uFE90");
  // Each line in right-to-left order on its own; Latin keeps its reading order.
  std::u16string mixed = u"\u05D0\u05D1 ab\ncd \u05D2";
  TPDAUIEngineTextLayoutTTF::ReverseLines(mixed);
  EXPECT_EQ(mixed, u"ab \u05D1\u05D0\n\u05D2 cd");
  // In right-to-left mode LAM ALEF (as UTF-8, which the conversion gives in
  // presentation forms) draws as the ligature, and the line reads from the
  // right, its Latin word in its own order.
  engine.skinSettings.rightToLeft = 1;
  Canvas canvas(200, 30);
  Draw(canvas, "ab \xD9\x84\xD8\xA7", kTextReportCaret);
  std::u16string order;
  for (int i = 0; i < TCursorTTF::Count(); ++i) {
    TCursorChar c;
    TCursorTTF::GetChar(i, c);
    order += c.ch;
  }
  EXPECT_EQ(order, u" \uFEFB ab");
  TPointIG rtl, ltr;
  engine.fontManager.GetTextExtent(rtl, Font("DejaVuSans", 20), DString("\xD9\x84\xD8\xA7"), 0, 0);
  engine.skinSettings.rightToLeft = 0;
  engine.fontManager.GetTextExtent(ltr, Font("DejaVuSans", 20), DString("\xD9\x84\xD8\xA7"), 0, 0);
  EXPECT_NE(rtl.x, ltr.x);  // one ligature and a space against two letters
}

TEST_F(Layout, CaretPositionsAreReported) {
  Canvas canvas(200, 30);
  Draw(canvas, "abc", kTextReportCaret);
  ASSERT_EQ(TCursorTTF::Count(), 3);
  TCursorChar first, last;
  ASSERT_TRUE(TCursorTTF::GetChar(0, first));
  ASSERT_TRUE(TCursorTTF::GetChar(2, last));
  EXPECT_EQ(last.index, 2);
  EXPECT_EQ(last.ch, u'c');
  EXPECT_LT(first.rect.left, last.rect.left);
}

// A drawn text is laid out once while it shows: painting it again reuses
// the layout until its text, font, colour, flags or width change, and a long
// one (a label of a whole file) only draws the lines inside the clip, to
// the same pixels.
class LongText : public Layout {
 protected:
  static std::string Words(int count, const char* extra = "") {
    std::string text;
    for (int i = 0; i < count; ++i) text += "word" + std::to_string(i % 97) + (i % 13 == 12 ? "\n" : " ");
    return text + extra;
  }
  int Layouts() { return Renderer().DrawLayoutsRun(); }
  void Paint(Canvas& canvas, const std::string& text, int width, TColorIG colour = TColorIG(0, 0, 0),
             const TPDAUIEngineFontDescription& font = Font("DejaVuSans", 14)) {
    TRectIG rect(0, 0, width, canvas.bitmap.AbsHeight());
    ASSERT_EQ(engine.fontManager.DrawText(&canvas.dc, font, colour, nullptr, DString(text.c_str()), &rect,
                                          kTextWordBreak, -1),
              1);
  }
  static bool SameRows(const Canvas& a, const Canvas& b, int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
      for (int x = 0; x < a.bitmap.Width(); ++x) {
        if (!(a.bitmap.GetPixel(x, y) == b.bitmap.GetPixel(x, y))) return false;
      }
    }
    return true;
  }
  static TPDAUIEngineFontDescription Bold(int size) {
    TPDAUIEngineFontDescription font = Font("DejaVuSans", size);
    font.bold = true;
    return font;
  }
};

TEST_F(LongText, IsLaidOutAgainOnlyWhenWhatItDependsOnChanges) {
  const TColorIG black(0, 0, 0), red(200, 0, 0);
  for (const std::string& text : {Words(4000), std::string("a short label")}) {
    SCOPED_TRACE(text.substr(0, 20));
    Canvas canvas(300, 200);
    const int before = Layouts();
    for (int i = 0; i < 5; ++i) Paint(canvas, text, 300);
    EXPECT_EQ(Layouts(), before + 1) << "five paints of the same label";
    const struct {
      const char* what;
      std::string text;
      int width;
      TColorIG colour;
      TPDAUIEngineFontDescription font;
    } changes[] = {
        {"narrower", text, 250, black, Font("DejaVuSans", 14)},
        {"another colour", text, 250, red, Font("DejaVuSans", 14)},
        {"one more word", text + " more", 250, red, Font("DejaVuSans", 14)},
        {"another size", text + " more", 250, red, Font("DejaVuSans", 15)},
        {"bold", text + " more", 250, red, Bold(15)},
    };
    for (const auto& change : changes) {
      SCOPED_TRACE(change.what);
      const int was = Layouts();
      Paint(canvas, change.text, change.width, change.colour, change.font);
      Paint(canvas, change.text, change.width, change.colour, change.font);
      EXPECT_EQ(Layouts(), was + 1);
    }
    // A kept layout draws what a new one drew.
    const auto& last = changes[std::size(changes) - 1];
    const std::string unseen = last.text + " end";
    Canvas fresh(300, 200), again(300, 200);
    const int was = Layouts();
    Paint(fresh, unseen, last.width, last.colour, last.font);
    Paint(again, unseen, last.width, last.colour, last.font);
    EXPECT_EQ(Layouts(), was + 1);
    EXPECT_TRUE(SameRows(again, fresh, 0, 200));
  }
}

// Texts shown once (a list scrolled through) do not pile up: the least
// recently drawn layouts go past a number of layouts or of characters, and
// a text longer than the whole budget is laid out at every paint.
TEST_F(LongText, KeptLayoutsStayBounded) {
  using Texts = TPDAUIEngineDrawnTexts;
  Canvas canvas(300, 40);
  const std::string first = "row 0";
  for (size_t i = 0; i < Texts::kLimit + 40; ++i) {
    Paint(canvas, "row " + std::to_string(i), 300);
    // A label that stays in view stays kept however many rows go by.
    Paint(canvas, "title", 300);
  }
  EXPECT_EQ(Renderer().DrawnLayoutsKept(), Texts::kLimit);
  int was = Layouts();
  Paint(canvas, "title", 300);
  Paint(canvas, "row " + std::to_string(Texts::kLimit + 39), 300);
  EXPECT_EQ(Layouts(), was) << "the most recently drawn are kept";
  Paint(canvas, first, 300);
  EXPECT_EQ(Layouts(), was + 1) << "the first row was forgotten";

  const std::string page = Words(Texts::kCharacterLimit / 64);
  for (int i = 0; i < 80; ++i) Paint(canvas, page + std::to_string(i), 300);
  EXPECT_LE(Renderer().DrawnCharactersKept(), Texts::kCharacterLimit);
  EXPECT_LT(Renderer().DrawnLayoutsKept(), 80u);

  const std::string huge = Words(Texts::kCharacterLimit / 4);
  ASSERT_GT(huge.size(), Texts::kCharacterLimit);
  const size_t kept = Renderer().DrawnLayoutsKept();
  was = Layouts();
  Paint(canvas, huge, 300);
  Paint(canvas, huge, 300);
  EXPECT_EQ(Layouts(), was + 2);
  EXPECT_EQ(Renderer().DrawnLayoutsKept(), kept) << "nothing was forgotten for it";
}
TEST_F(LongText, DrawsTheSamePixelsInsideAnyClip) {
  const std::string text = Words(1500);
  Canvas whole(300, 3000);
  Paint(whole, text, 300);
  ASSERT_GT(whole.Ink(TRectIG(0, 2500, 300, 3000)), 0) << "the text reaches the bottom of the tall canvas";
  // A short canvas: the lines below it are left out.
  Canvas top(300, 120);
  Paint(top, text, 300);
  EXPECT_TRUE(SameRows(whole, top, 0, 120));
  // A clip in the middle, as a scrolled box gives it.
  Canvas middle(300, 3000);
  middle.dc.PushClipRect(TRectIG(0, 1400, 300, 1530));
  Paint(middle, text, 300);
  middle.dc.PopClipRect();
  EXPECT_TRUE(SameRows(whole, middle, 1400, 1530));
  EXPECT_EQ(middle.Ink(TRectIG(0, 0, 300, 1400)), 0);
  EXPECT_EQ(middle.Ink(TRectIG(0, 1530, 300, 3000)), 0);
}

}  // namespace
