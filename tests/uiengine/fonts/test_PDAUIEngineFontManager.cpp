/*
 * Checks how the font manager chooses a renderer for a file, finds it again by name and forwards
 * calls to it, without opening a real font. Fake factories stand in for the three kinds of
 * renderer: each one built logs itself in one shared list and is valid only if another shared list
 * names it. Tests fill the second list before adding fonts and then read the first. Each kind
 * carries its own number, which shows up in extents, advances and memory totals and so tells which
 * renderer answered. The last test needs no manager and checks the limits on font description
 * attributes.
 */
#include "fonts/PDAUIEngineFontManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTesting.h"
#include "StringNomFitx.h"
#include "fonts/PDAUIEngineFontDescription.h"

namespace {

// The files a fake renderer of each kind accepts, and what was built.
std::vector<std::string>& Loadable() {
  // Entries have the form "kind:path", such as "ttf:b.ttf". The list outlives a test, so the
  // fixture empties it.
  static std::vector<std::string> files;
  return files;
}

std::vector<std::string>& Built() {
  static std::vector<std::string> log;
  return log;
}

// Measures every character as 10 x size pixels, so answers show which
// renderer took the call.
class FakeRenderer : public TPDAUIEngineFontManager::TFontRenderer {
 public:
  // Logs itself before looking for a match, so refused attempts appear in Built() too. The family
  // name is the file name without folder and extension, which makes "\\fonts\\dejavu.ttf" answer
  // to "dejavu".
  FakeRenderer(const char* kind, const DString& path, int memory) : m_memory(memory) {
    Built().push_back(std::string(kind) + ":" + path.Get_str());
    for (const std::string& f : Loadable()) valid |= f == std::string(kind) + ":" + path.Get_str();
    filePath = path;
    familyName = TStringNomFitx(path).nom_fitx_sinext();
  }
  void SnapFontSize(TPDAUIEngineFontDescription& font) override { font.size = 20; }
  TPointIG& GetTextExtent(TPointIG& size, const TPDAUIEngineFontDescription& font, const CDString& text, int,
                          int) override {
    // The kind's number is added to the height: "abc" at size 12 gives 30 x 15 from the system
    // kind and 30 x 14 from the ttf kind.
    size = TPointIG(text.Length() * 10, font.size + m_memory);
    return size;
  }
  int GetFittingFontSize(const TPDAUIEngineFontDescription&, const CDString&, const TRectIG& rect, int,
                         int) override {
    return rect.Height();
  }
  int DrawText(IDC*, const TPDAUIEngineFontDescription&, TColorIG, const TColorIG*, const CDString&, TRectIG*, int,
               int) override {
    return 1;
  }
  int GetLinesHeight(const TPDAUIEngineFontDescription& font, const CDString&, int lines, int) override {
    return lines * font.size;
  }
  int GetMemoryUsed() override { return m_memory; }
  TDibIG* GetGlyphBitmap(int, int, TRectIG&, int& advance, int&) override {
    // The bitmap is null for every kind, so the advance alone identifies the renderer.
    advance = m_memory;
    return nullptr;
  }

 private:
  int m_memory;
};

// Numbers the kinds 1, 2 and 3 in the order the manager is expected to try them.
TPDAUIEngineFontManager::TRendererFactories FakeFactories() {
  TPDAUIEngineFontManager::TRendererFactories f;
  f.bitmapFont = [](const DString& path, const DString&) -> TPDAUIEngineFontManager::TFontRenderer* {
    return new FakeRenderer("cfont", path, 1);
  };
  f.trueType = [](const DString& path, const DString&, const DString&) -> TPDAUIEngineFontManager::TFontRenderer* {
    return new FakeRenderer("ttf", path, 2);
  };
  f.systemFont = [](const DString& path, const DString&) -> TPDAUIEngineFontManager::TFontRenderer* {
    return new FakeRenderer("system", path, 3);
  };
  return f;
}

class FontManager : public ::testing::Test {
 protected:
  // The fakes must be in place before the first AddFont. An empty configured name keeps the
  // manager from looking for a further font unless a test sets one.
  FontManager() {
    Loadable().clear();
    Built().clear();
    fonts.factories = FakeFactories();
    engine.fontsFolder = "\\fonts";
    engine.skinSettings.fontName = "";
  }
  bool Add(const char* path, const char* alias = "") {
    return fonts.AddFont(DString(path), DString(), DString(alias));
  }

  zw_uitest::TestEngine engine;
  // Refers into engine, so it has to be declared after it: members are initialized in declaration
  // order.
  TPDAUIEngineFontManager& fonts = engine.fontManager;
};

TEST_F(FontManager, AddFontTriesTheRenderersInTurn) {
  struct Case {
    const char* path;
    std::vector<std::string> loadable;
    bool added;
    std::vector<std::string> built;
  };
  // A .cfont path falls back to ttf and then system, with its extension changed to .ttf.
  // Lower-case .ttf goes on to system, while .TTF and .otf stop after one attempt and .fon builds
  // nothing.
  const Case kCases[] = {
      {"a.cfont", {"cfont:a.cfont"}, true, {"cfont:a.cfont"}},
      {"b.cfont", {"ttf:b.ttf"}, true, {"cfont:b.cfont", "ttf:b.ttf"}},
      {"c.cfont", {"system:c.ttf"}, true, {"cfont:c.cfont", "ttf:c.ttf", "system:c.ttf"}},
      {"d.TTF", {}, false, {"ttf:d.TTF"}},
      {"e.otf", {}, false, {"ttf:e.otf"}},
      {"f.ttf", {}, false, {"ttf:f.ttf", "system:f.ttf"}},
      {"g.fon", {}, false, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    Loadable() = c.loadable;
    Built().clear();
    // Renderers pile up over the cases, so the count is compared with the one before this case.
    const int before = fonts.RendererCount();
    EXPECT_EQ(Add(c.path), c.added);
    EXPECT_EQ(Built(), c.built);
    EXPECT_EQ(fonts.RendererCount(), before + (c.added ? 1 : 0));
  }
  EXPECT_EQ(fonts.HasCFontFont(), 1);
  EXPECT_EQ(fonts.HasTrueTypeFont(), 1);
}

TEST_F(FontManager, NamesLookupsAndForwarding) {
  // The first font is accepted by the ttf kind (number 2), the second only by the system kind
  // (number 3).
  Loadable() = {"ttf:\\x\\LiberationSans-Regular.ttf", "system:mono.ttf"};
  ASSERT_TRUE(Add("\\x\\LiberationSans-Regular.ttf"));
  ASSERT_TRUE(Add("mono.ttf", "Courier"));
  // The fake set "LiberationSans-Regular"; the name expected after adding has a space and no style
  // suffix.
  EXPECT_STREQ(fonts.RendererAt(0)->familyName.Get_str(), "Liberation Sans");
  EXPECT_EQ(fonts.FindRenderer(DString("liberation sans")), 0);
  EXPECT_EQ(fonts.FindRenderer(DString("COURIER")), 1);
  EXPECT_EQ(fonts.FindRenderer(DString("none")), -1);
  EXPECT_EQ(fonts.HasCFontFont(), -1);

  TPDAUIEngineFontDescription font;
  // The font added with the alias "Courier" must still answer to its file name.
  font.name = "mono";
  TPointIG size;
  fonts.GetTextExtent(size, font, DString("abc"), 100, 0);
  // 12 is the description's default size and 3 the system kind's number.
  EXPECT_EQ(size, TPointIG(30, 12 + 3));
  EXPECT_EQ(fonts.GetLinesHeight(font, DString("x"), 3, 0), 36);
  EXPECT_EQ(fonts.GetFittingFontSize(font, DString("x"), TRectIG(0, 0, 5, 17), 0, 1), 17);
  EXPECT_EQ(fonts.DrawText(nullptr, font, TColorIG(), nullptr, DString("x"), nullptr, 0, -1), 1);
  // Snapping changes the description itself to 20, so the expectations below count with 20 instead
  // of 12.
  fonts.SnapFontSize(font);
  EXPECT_EQ(font.size, 20);
  // The engine's forwarders reach the same renderers.
  EXPECT_EQ(engine.GetLinesHeight(DString("x"), font, 2, 0), 40);

  // Unknown fonts measure nothing, draw nothing and keep their size.
  font.name = "none";
  // size still holds 30 x 15 here, so the call has to reset it to zero.
  fonts.GetTextExtent(size, font, DString("abc"), 100, 0);
  EXPECT_EQ(size, TPointIG(0, 0));
  EXPECT_EQ(fonts.DrawText(nullptr, font, TColorIG(), nullptr, DString("x"), nullptr, 0, -1), 0);
  EXPECT_EQ(fonts.GetLinesHeight(font, DString("x"), 3, 0), 0);
  // 20 is the size the description already had; a renderer would have answered 17, the rectangle's
  // height.
  EXPECT_EQ(fonts.GetFittingFontSize(font, DString("x"), TRectIG(0, 0, 5, 17), 0, 1), 20);
  // Glyphs of an unknown font come from the first renderer.
  TRectIG box;
  int advance = 0;
  int top = 0;
  fonts.GetGlyphBitmap(DString("none"), 'a', 12, box, advance, top);
  EXPECT_EQ(advance, 2);
  fonts.GetGlyphBitmap(DString("courier"), 'a', 12, box, advance, top);
  EXPECT_EQ(advance, 3);
  // 48 is what the manager reports with no renderers; 2 and 3 come from the two loaded fakes.
  EXPECT_EQ(fonts.GetMemoryUsed(), 48 + 2 + 3);
  fonts.RemoveAllFonts();
  EXPECT_EQ(fonts.GetMemoryUsed(), 48);
  EXPECT_TRUE(TPDAUIEngineFontManager::DefaultFontName().IsEmpty());
  EXPECT_EQ(fonts.GetGlyphBitmap(DString("none"), 'a', 12, box, advance, top), nullptr);
}

TEST_F(FontManager, TheFirstFontSetsTheDefault) {
  struct Case {
    const char* what;
    const char* configured;
    std::vector<std::string> loadable;
    const char* expected;
  };
  // Adding first.ttf makes the manager look for the configured font as well. "dejavu" is found as
  // \fonts\dejavu.ttf and wins; "absent" is not loadable, so the first font becomes the default.
  const Case kCases[] = {
      {"the configured font, loaded from the fonts folder", "dejavu", {"ttf:first.ttf", "ttf:\\fonts\\dejavu.ttf"},
       "dejavu"},
      {"the configured font is the first one", "first", {"ttf:first.ttf"}, "first"},
      {"the configured font cannot load", "absent", {"ttf:first.ttf"}, "first"},
      {"no configured font", "", {"ttf:first.ttf"}, "first"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // The default is chosen when the first font arrives, so each case has to start with no fonts.
    fonts.RemoveAllFonts();
    engine.skinSettings.fontName = c.configured;
    Loadable() = c.loadable;
    ASSERT_TRUE(Add("first.ttf"));
    EXPECT_STREQ(TPDAUIEngineFontManager::DefaultFontName().Get_str(), c.expected);
    EXPECT_STREQ(fonts.defaultFontName.Get_str(), c.expected);
    // New descriptions take the default.
    EXPECT_STREQ(TPDAUIEngineFontDescription().name.Get_str(), c.expected);
  }
  fonts.RemoveAllFonts();
  fonts.SetDefaultFontToFirst();  // nothing to take: nothing happens
  EXPECT_TRUE(fonts.defaultFontName.IsEmpty());
  // With no default font set, a new description falls back to "arial".
  EXPECT_STREQ(TPDAUIEngineFontDescription().name.Get_str(), "arial");
}

TEST_F(FontManager, WithoutRenderersNoFontLoads) {
  // A second manager on the same engine has none of the fixture's factories, so it has nothing to
  // build a renderer with.
  TPDAUIEngineFontManager plain(&engine);
  EXPECT_FALSE(plain.AddFont(DString("x.ttf"), DString(), DString()));
  EXPECT_EQ(plain.GetMemoryUsed(), 48);
}

// A skin's font size is kept between 0 and the largest size where the
// description reads it; the ellipsis padding within its 16 bits.
TEST(FontDescription, SkinSizesAreBoundedWhereRead) {
  struct Case {
    const char* name;
    const char* value;
    int size;
    int padding;
  };
  // Size rows leave the padding at 0, and padding rows leave the size at its default of 12.
  // Out-of-range values end at the nearest limit: -7 becomes 0, and 2147483600 as padding becomes
  // INT16_MAX.
  const Case kCases[] = {
      {"Size", "14", 14, 0},
      {"Size", "1000", 1000, 0},
      {"Size", "1001", TPDAUIEngineFontDescription::kMaxSize, 0},
      {"Size", "2147483600", TPDAUIEngineFontDescription::kMaxSize, 0},
      {"Size", "-7", 0, 0},
      {"Size", "-2147483600", 0, 0},
      {"PaddingEllipsis", "6", 12, 6},
      {"PaddingEllipsis", "2147483600", 12, INT16_MAX},
      {"PaddingEllipsis", "-2147483600", 12, INT16_MIN},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    TPDAUIEngineFontDescription font;
    // An out-of-range value still counts as accepted: the attribute is recognised and its value
    // limited.
    ASSERT_TRUE(font.SetAttribute(c.name, c.value));
    EXPECT_EQ(font.size, c.size);
    EXPECT_EQ(font.paddingEllipsis, c.padding);
  }
}

}  // namespace
