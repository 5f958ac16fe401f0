#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ElementTesting.h"
#include "FontIG.h"
#include "LogWriter.h"
#include "elements/PDAUIEngineElementLabel.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementVScrollBar.h"
#include "skin/PDAUIEngineCompiledFiles.h"
#include "TestPeer.h"

namespace {

using zw_elementtest::DescribeTree;
using zw_elementtest::ElementFixture;
using zw_elementtest::SkinPage;

class PageLoad : public ElementFixture {
 protected:
  // Opens the page, paints it and keeps its tree and pixels.
  void OpenAndPaint(const char* name, std::string& tree, std::vector<uint32_t>& pixels) {
    SkinPage* page = Open(name);
    engine.PaintNow();
    tree.clear();
    DescribeTree(page, tree);
    pixels = Frame();
    loaded = page->loadedFileName.Get_str();
    last = page;
  }
  void CompileAndClose(const char* name) {
    SkinPage* page = Open(name);
    Compile(*page, name);
    engine.ClosePage(page, true);
  }
  std::string ReadCompiled(const char* name) {
    std::ifstream in(CompiledPath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void WriteCompiled(const char* name, const std::string& bytes) {
    std::ofstream(CompiledPath(name), std::ios::binary) << bytes;
  }

  std::string loaded;
  SkinPage* last = nullptr;
};

TEST_F(PageLoad, XmlAndCompiledPagesGiveTheSameTreeAndPixels) {
  std::string xmlTree, compiledTree;
  std::vector<uint32_t> xmlPixels, compiledPixels;
  OpenAndPaint("elements", xmlTree, xmlPixels);
  EXPECT_EQ(loaded, "elements.xml");
  // The unknown tag is skipped; the table keeps its four cells; the list scrolls.
  EXPECT_EQ(last->Find("skipped"), nullptr);
  EXPECT_EQ(static_cast<TPDAUIEngineElementBox*>(last->Find("grid"))->ChildCount(), 4);
  auto* list = static_cast<TPDAUIEngineElementBox*>(last->Find("list"));
  ASSERT_NE(list->scrollBar, nullptr);
  EXPECT_TRUE(list->scrollBar->visible);
  EXPECT_EQ(last->transition, TPDAUIEngineElementPage::kTransitionFade);
  Compile(*last, "elements");
  engine.ClosePage(last, true);

  OpenAndPaint("elements", compiledTree, compiledPixels);
  EXPECT_EQ(loaded, "elements");
  EXPECT_EQ(compiledTree, xmlTree);
  ASSERT_EQ(compiledPixels.size(), xmlPixels.size());
  EXPECT_TRUE(compiledPixels == xmlPixels);
  EXPECT_EQ(last->transition, TPDAUIEngineElementPage::kTransitionFade);
  EXPECT_TRUE(last->focusToFirstVisibleElementOnLoad);
  EXPECT_STREQ((last->Find("link")->GetAttribute("href")).Get_str(), "http://127.0.0.1/");
}

// The texts every element of the page keeps from its record, one line each.
std::string DescribeTexts(TPDAUIEngineElementPage& page) {
  VectorP<TPDAUIEngineElement> elements(20, 20, false);
  page.CollectElements(elements, false);
  std::string out;
  for (int i = 0; i < elements.Count(); ++i) {
    const TPDAUIEngineElement& e = *elements.At(i);
    for (const DString* text : {&e.tagName, &e.id, &e.label, &e.onCommand, &e.onCommandSound,
                                &e.onContextMenuCommand, &e.className, &e.image}) {
      out += std::string(text->Get_str()) + "|";
    }
    out += "\n";
  }
  return out;
}

TEST_F(PageLoad, EveryElementKindComesBackAlikeFromItsCompiledPage) {
  const char* const kinds[] = {"autofit", "buttons", "checks", "combo", "controls", "frame", "images",
                               "keyboard", "menus", "scrollbars", "sliders", "texts", "toolbars", "zoom"};
  for (const char* name : kinds) {
    SCOPED_TRACE(name);
    std::string xmlTree, compiledTree;
    std::vector<uint32_t> xmlPixels, compiledPixels;
    OpenAndPaint(name, xmlTree, xmlPixels);
    ASSERT_EQ(loaded, std::string(name) + ".xml");
    const std::string xmlTexts = DescribeTexts(*last);
    Compile(*last, name);
    engine.ClosePage(last, true);

    OpenAndPaint(name, compiledTree, compiledPixels);
    EXPECT_EQ(loaded, name);
    EXPECT_EQ(compiledTree, xmlTree);
    EXPECT_EQ(DescribeTexts(*last), xmlTexts);
    EXPECT_TRUE(compiledPixels == xmlPixels);
    engine.ClosePage(last, true);
  }
}

// The texts of compiled records are shared between loads: a change to one
// element's text stays that element's.
TEST_F(PageLoad, ATextChangedInOneLoadedPageStaysInThatPage) {
  CompileAndClose("buttons");
  SkinPage* first = Open("buttons");
  SkinPage* second = Open("buttons");
  ASSERT_STREQ(first->loadedFileName.Get_str(), "buttons");
  TPDAUIEngineElement* changed = first->Find("b");
  TPDAUIEngineElement* kept = second->Find("b");
  ASSERT_NE(changed, nullptr);
  ASSERT_NE(kept, nullptr);
  changed->label << "!";
  changed->onCommand.A_Mayusculas();
  changed->id = "renamed";
  EXPECT_STREQ(changed->label.Get_str(), "Go!");
  EXPECT_STREQ(changed->onCommand.Get_str(), "GO");
  EXPECT_STREQ(kept->label.Get_str(), "Go");
  EXPECT_STREQ(kept->onCommand.Get_str(), "go");
  EXPECT_STREQ(kept->id.Get_str(), "b");
  engine.ClosePage(first, true);
  engine.ClosePage(second, true);
  SkinPage* third = Open("buttons");
  ASSERT_NE(third->Find("b"), nullptr);
  EXPECT_STREQ(third->Find("b")->label.Get_str(), "Go");
  EXPECT_STREQ(third->Find("b")->onCommand.Get_str(), "go");
}

// The font sizes of the page's elements, a list's description font included,
// each followed by the size of the stock font made for it.
std::vector<int> FontSizes(TPDAUIEngineElementPage& page) {
  VectorP<TPDAUIEngineElement> elements(20, 20, false);
  page.CollectElements(elements, false);
  std::vector<int> sizes;
  for (int i = 0; i < elements.Count(); ++i) {
    sizes.push_back(elements.At(i)->font.size);
    const TFontIG* stock = elements.At(i)->font.stockFont;
    sizes.push_back(stock != nullptr ? stock->Size() : -1);
    if (auto* list = dynamic_cast<TPDAUIEngineElementListBox*>(elements.At(i))) {
      sizes.push_back(TTestPeer::FontItemDescription(*list).size);
    }
  }
  return sizes;
}

TEST_F(PageLoad, XmlAndCompiledPagesLayOutAlikeAtAnotherScale) {
  engine.skinSettings.uiScale = 2.0f;
  for (const char* name : {"elements", "texts", "lists"}) {
    SCOPED_TRACE(name);
    std::string xmlTree, compiledTree;
    std::vector<uint32_t> xmlPixels, compiledPixels;
    OpenAndPaint(name, xmlTree, xmlPixels);
    EXPECT_EQ(loaded, std::string(name) + ".xml");
    const std::vector<int> xmlFonts = FontSizes(*last);
    // Both kinds of size are scaled: the default 12 and an explicit one.
    EXPECT_NE(std::find(xmlFonts.begin(), xmlFonts.end(), 24), xmlFonts.end());
    Compile(*last, name);
    engine.ClosePage(last, true);

    OpenAndPaint(name, compiledTree, compiledPixels);
    EXPECT_EQ(loaded, name);
    EXPECT_EQ(FontSizes(*last), xmlFonts);
    EXPECT_EQ(compiledTree, xmlTree);
    EXPECT_TRUE(compiledPixels == xmlPixels);
    engine.ClosePage(last, true);
  }
}

// Whatever the scale, the compiled form gives back the sizes the XML gave:
// the stored size is the smallest that scales to the size on screen.
TEST_F(PageLoad, FontSizesComeBackFromTheCompiledFormAtAnyScale) {
  for (const float scale : {1.25f, 1.3f, 1.5f, 1.75f, 2.0f}) {
    SCOPED_TRACE(scale);
    engine.skinSettings.uiScale = scale;
    std::remove(CompiledPath("lists").c_str());
    SkinPage* page = Open("lists");
    ASSERT_EQ(std::string(page->loadedFileName.Get_str()), "lists.xml");
    const std::vector<int> xmlFonts = FontSizes(*page);
    Compile(*page, "lists");
    engine.ClosePage(page, true);
    page = Open("lists");
    ASSERT_EQ(std::string(page->loadedFileName.Get_str()), "lists");
    EXPECT_EQ(FontSizes(*page), xmlFonts);
    engine.ClosePage(page, true);
  }
}

// At a scale that is not a whole number the lengths of a compiled page
// (margins, paddings, borders, sizes) come back as the XML gave them, and a
// page compiled again from its compiled form gives the same bytes.
TEST_F(PageLoad, CompiledLengthsComeBackExactlyAtAnyScale) {
  for (const float scale : {0.75f, 1.1f, 1.25f, 1.3f, 1.5f, 1.75f}) {
    for (const char* name : {"elements", "texts", "lists"}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(scale));
      engine.skinSettings.uiScale = scale;
      std::remove(CompiledPath(name).c_str());
      std::string xmlTree, compiledTree;
      std::vector<uint32_t> xmlPixels, compiledPixels;
      OpenAndPaint(name, xmlTree, xmlPixels);
      ASSERT_EQ(loaded, std::string(name) + ".xml");
      Compile(*last, name);
      engine.ClosePage(last, true);
      const std::string first = ReadCompiled(name);
      OpenAndPaint(name, compiledTree, compiledPixels);
      ASSERT_EQ(loaded, name);
      EXPECT_EQ(compiledTree, xmlTree);
      EXPECT_TRUE(compiledPixels == xmlPixels);
      Compile(*last, name);
      engine.ClosePage(last, true);
      EXPECT_TRUE(ReadCompiled(name) == first) << "a second compile differs from the first";
    }
  }
}

// The test skin's pages: every XML file but the skin's own and its user
// controls' contents.
std::vector<std::string> TestSkinPages() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(ZW_SKIN_DATA) + "/skins/test")) {
    const std::filesystem::path& path = entry.path();
    const std::string name = path.stem().string();
    if (path.extension() != ".xml" || name == "skin" || name.rfind("usercontrol", 0) == 0) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The tree without the numbers of the ids a load makes up for elements the
// skin left unnamed ("label741"): they count the loads.
std::string WithoutMadeUpIds(const std::string& tree) {
  std::string out;
  out.reserve(tree.size());
  size_t i = 0;
  while (i < tree.size()) {
    out += tree[i];
    if (tree[i++] != '#') continue;
    size_t letters = i;
    while (letters < tree.size() && std::islower(static_cast<unsigned char>(tree[letters]))) ++letters;
    size_t digits = letters;
    while (digits < tree.size() && std::isdigit(static_cast<unsigned char>(tree[digits]))) ++digits;
    out.append(tree, i, letters - i);
    // "#label741 " loses its number; any other id stays whole.
    const bool madeUp = letters > i && digits > letters && digits < tree.size() && tree[digits] == ' ';
    i = madeUp ? digits : letters;
  }
  return out;
}

// A page compiled at one UI scale and read at another lays out and paints
// as its XML does at the reading scale: the compiled lengths are kept at
// scale 1, a splitter's own thickness too.
TEST_F(PageLoad, EveryTestPageComesBackFromItsCompiledCopyAtTheReadingScale) {
  struct Scales {
    float compiled, read;
  };
  const std::vector<std::string> pages = TestSkinPages();
  ASSERT_GT(pages.size(), 20u);
  for (const Scales s : {Scales{1.0f, 1.5f}, Scales{1.5f, 1.5f}}) {
    for (const std::string& page : pages) {
      const char* name = page.c_str();
      SCOPED_TRACE(page + " compiled at " + std::to_string(s.compiled) + ", read at " + std::to_string(s.read));
      std::remove(CompiledPath(name).c_str());
      engine.skinSettings.uiScale = s.read;
      std::string xmlTree, compiledTree;
      std::vector<uint32_t> xmlPixels, compiledPixels;
      OpenAndPaint(name, xmlTree, xmlPixels);
      ASSERT_EQ(loaded, page + ".xml");
      engine.ClosePage(last, true);
      engine.skinSettings.uiScale = s.compiled;
      CompileAndClose(name);
      engine.skinSettings.uiScale = s.read;
      OpenAndPaint(name, compiledTree, compiledPixels);
      ASSERT_EQ(loaded, page);
      EXPECT_EQ(WithoutMadeUpIds(compiledTree), WithoutMadeUpIds(xmlTree));
      EXPECT_TRUE(compiledPixels == xmlPixels);
      engine.ClosePage(last, true);
    }
  }
}

// Translucent gradients and bands paint the same from the compiled page.
TEST_F(PageLoad, CompiledBackgroundsKeepTheirOpacity) {
  std::string xmlTree, compiledTree;
  std::vector<uint32_t> xmlPixels, compiledPixels;
  OpenAndPaint("translucent", xmlTree, xmlPixels);
  EXPECT_EQ(loaded, "translucent.xml");
  Compile(*last, "translucent");
  engine.ClosePage(last, true);
  OpenAndPaint("translucent", compiledTree, compiledPixels);
  EXPECT_EQ(loaded, "translucent");
  EXPECT_EQ(compiledTree, xmlTree);
  EXPECT_TRUE(compiledPixels == xmlPixels);
}

TEST_F(PageLoad, BrokenCompiledPagesFallBackToTheXml) {
  std::string xmlTree, tree;
  std::vector<uint32_t> xmlPixels, pixels;
  OpenAndPaint("elements", xmlTree, xmlPixels);
  engine.ClosePage(last, true);
  CompileAndClose("elements");
  const std::string good = ReadCompiled("elements");
  ASSERT_GT(good.size(), 100u);
  std::string otherVersion = good;
  otherVersion[0] = 43;
  // The first child's tag names no element kind.
  std::string unknownChild = good;
  const size_t tag = good.find("label");
  ASSERT_NE(tag, std::string::npos);
  unknownChild[tag] = 'x';
  // The tag's text loses its terminator, or claims more bytes than the file has.
  std::string unterminated = good;
  unterminated[tag + 5] = 'x';
  std::string overlong = good;
  overlong[tag - 2] = '\x30';
  overlong[tag - 1] = '\x7f';
  const std::string cases[] = {good.substr(0, good.size() / 2), good.substr(0, 10), good.substr(0, good.size() - 3),
                               otherVersion, unknownChild, unterminated, overlong, std::string()};
  // Each fall-back is logged, naming the file.
  const std::string logPath = folder.Native("engine.log");
  TLogWriterOptions options;
  options.noRunMarker = true;
  TLogWriter::Install(std::make_shared<TLogWriter>(logPath.c_str(), options));
  size_t logged = 0;
  for (const std::string& bytes : cases) {
    WriteCompiled("elements", bytes);
    OpenAndPaint("elements", tree, pixels);
    EXPECT_EQ(loaded, "elements.xml") << bytes.size();
    EXPECT_EQ(tree, xmlTree) << bytes.size();
    EXPECT_TRUE(pixels == xmlPixels) << bytes.size();
    engine.ClosePage(last, true);
    std::ifstream in(logPath, std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), {});
    const std::string line = "Page elements.cpage: the compiled file is passed over (";
    size_t now = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++now;
    EXPECT_EQ(now, logged + 1) << bytes.size();
    logged = now;
  }
  TLogWriter::Install(nullptr);
}

// Compiled pages are kept in memory between loads, but a file rewritten on
// disk, even at its old size and at once after the last load, is read anew,
// and a file that is gone leaves the page to its XML.
TEST_F(PageLoad, ACompiledPageChangedOnDiskIsReadAnew) {
  // Files are kept only once their times lie behind the system time; the
  // file system stamps them from the real clock, so the loads run on it
  // (the test clock stands in 2023 and would keep nothing).
  zw_clock::UseFake(false);
  CompileAndClose("elements");
  const std::string good = ReadCompiled("elements");
  const size_t first = good.find("First item");
  ASSERT_NE(first, std::string::npos);
  // Long enough for the file's times to lie behind the clock, so that the
  // next load keeps it in memory.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto label = [this] {
    SkinPage* page = Open("elements");
    EXPECT_STREQ(page->loadedFileName.Get_str(), "elements");
    const std::string text = page->Find("item1") != nullptr ? page->Find("item1")->label.Get_str() : "";
    engine.ClosePage(page, true);
    return text;
  };
  EXPECT_EQ(label(), "First item");
  EXPECT_GE(TPDAUIEngineCompiledFiles::Shared().HeldBytes(), good.size());
  EXPECT_EQ(label(), "First item");
  for (const char* text : {"Fixed item", "Fine items", "First item"}) {
    std::string changed = good;
    changed.replace(first, 10, text);
    WriteCompiled("elements", changed);
    EXPECT_EQ(label(), text);
  }
  std::filesystem::remove(CompiledPath("elements"));
  SkinPage* page = Open("elements");
  EXPECT_STREQ(page->loadedFileName.Get_str(), "elements.xml");
  EXPECT_STREQ(page->Find("item1")->label.Get_str(), "First item");
}

TEST_F(PageLoad, AContainerErrorWhileReadingFallsBackToTheXml) {
  SkinPage* page = Open("elements");
  // A strip-cell name without its three numbers makes the bitmap lookup
  // raise the common library's container error.
  page->Find("c1")->style.backgrounds[0].imageName = "cells[1]";
  Compile(*page, "elements");
  engine.ClosePage(page, true);
  page = Open("elements");
  EXPECT_STREQ(page->loadedFileName.Get_str(), "elements.xml");
  EXPECT_NE(page->Find("c4"), nullptr);
}

TEST_F(PageLoad, AWrongLastByteIsReportedAndThePageStillOpens) {
  CompileAndClose("elements");
  std::string bytes = ReadCompiled("elements");
  bytes.back() = 'x';
  WriteCompiled("elements", bytes);
  SkinPage* page = Open("elements");
  EXPECT_STREQ((page->loadedFileName).Get_str(), "elements");
  ASSERT_EQ(engine.messages.size(), 1u);
  EXPECT_EQ(engine.messages[0], "Open page: Error opening page, last byte must be '_'.");
  EXPECT_NE(page->Find("ok"), nullptr);
}

TEST_F(PageLoad, AMissingPageIsReportedAndStaysEmpty) {
  SkinPage* page = Open("nosuchpage");
  engine.PaintNow();
  engine.OnTimerTick();
  // Reported once: the empty page is not rebuilt by the engine's reload check.
  EXPECT_FALSE(page->NeedsReload());
  EXPECT_EQ(page->ChildCount(), 0);
  ASSERT_EQ(engine.messages.size(), 1u);
  EXPECT_EQ(engine.messages[0].rfind("Open page: Error loading nosuchpage.xml: ", 0), 0u) << engine.messages[0];
  EXPECT_TRUE(engine.shuttingDown);
}

// A page file cut short is reported like a missing one, naming the file
// that was read with the platform's separators, and the page stays empty
// rather than showing what came before the cut.
TEST_F(PageLoad, APageCutShortIsReportedWithItsPathAndStaysEmpty) {
  std::ifstream in(folder.Native("skins/test/elements.xml"), std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), {});
  std::ofstream(folder.Native("skins/test/cut.xml"), std::ios::binary) << whole.substr(0, whole.size() / 2);
  SkinPage* page = Open("cut");
  EXPECT_EQ(page->ChildCount(), 0);
  ASSERT_EQ(engine.messages.size(), 1u);
  const std::string& message = engine.messages[0];
  EXPECT_EQ(message.rfind("Open page: Error loading cut.xml: ", 0), 0u) << message;
  EXPECT_NE(message.find(folder.Native("skins/test/cut.xml")), std::string::npos) << message;
  EXPECT_NE(message.find("damaged or incomplete"), std::string::npos) << message;
  EXPECT_EQ(message.find('\\'), std::string::npos) << message;
  EXPECT_TRUE(engine.shuttingDown);
}

// The page's name is looked up in lower case; a damaged file is named as the
// skin writes it, and the message ends the start as every fatal one does.
TEST_F(PageLoad, ADamagedPageIsNamedAsTheSkinWritesItAndTheProgramCloses) {
  std::ofstream(folder.Native("skins/test/pageRoadBook.xml"), std::ios::binary) << "<page><box><label";
  Open("pageRoadBook");
  Open("pageNowhere");
  ASSERT_EQ(engine.messages.size(), 2u);
  const std::string& damaged = engine.messages[0];
  EXPECT_EQ(damaged.rfind("Open page: Error loading pageRoadBook.xml: ", 0), 0u) << damaged;
  EXPECT_NE(damaged.find(folder.Native("skins/test/pageRoadBook.xml") + " is damaged"), std::string::npos) << damaged;
  for (const std::string& message : engine.messages) {
    const std::string ending = "\nProgram will close.";
    ASSERT_GE(message.size(), ending.size());
    EXPECT_EQ(message.substr(message.size() - ending.size()), ending) << message;
  }
}

TEST_F(PageLoad, ThemeColoursApplyWhenAPageLoadsButNotWhileTheSkinCompiles) {
  // A theme that turns blue into green.
  const TColorIG blue(0, 0, 255), green(0, 255, 0);
  auto* rule = new TPDAUIEngineTheme::TThemeRuleColor;
  rule->color = blue.GetRGB();
  rule->replaceby = green.GetRGB();
  g_skinSettings->theme.colorRules.Insert(rule);
  SkinPage* shown = Open("elements");
  ASSERT_NE(shown->Find("c3"), nullptr);
  EXPECT_EQ(shown->Find("c3")->style.backgrounds[TPDAUIEngineElement::kStateNormal].color, green);
  engine.ClosePage(shown, true);
  engine.skinCompiling = 1;
  SkinPage* compiling = Open("elements");
  engine.skinCompiling = 0;
  ASSERT_NE(compiling->Find("c3"), nullptr);
  EXPECT_EQ(compiling->Find("c3")->style.backgrounds[TPDAUIEngineElement::kStateNormal].color, blue);
  g_skinSettings->theme.colorRules.Clear(true);
}

TEST_F(PageLoad, PageAttributesAndSizes) {
  SkinPage page(&engine, "plain");
  page.SetAttribute("transition", "slide");
  EXPECT_STREQ((page.GetAttribute("transition")).Get_str(), "none");
  page.SetAttribute("transition", "rtl");
  EXPECT_STREQ((page.GetAttribute("transition")).Get_str(), "rtl");
  // A transition the page does not know is none, whatever came before.
  page.SetAttribute("transition", "slide");
  EXPECT_STREQ((page.GetAttribute("transition")).Get_str(), "none");
  page.SetAttribute("maximumWidth", "320");
  page.UpdateLayout();
  EXPECT_EQ(page.x, 80);
  EXPECT_EQ(page.width, 320);
  EXPECT_EQ(page.coversScreen, 0);
  SkinPage margins(&engine, "margins");
  margins.SetAttribute("marginLeft", "10");
  margins.SetAttribute("marginBottom", "20");
  margins.UpdateLayout();
  EXPECT_EQ(margins.x, 10);
  EXPECT_EQ(margins.width, 470);
  EXPECT_EQ(margins.height, 780);
  EXPECT_EQ(margins.coversScreen, 0);
}

TEST_F(PageLoad, KeysMoveTheFocusThroughThePage) {
  SkinPage* page = Open("elements");
  // The page asked for the focus on its first focusable element.
  ASSERT_EQ(page->focusedElement, page->Find("ok"));
  bool handled = false, noChars = false;
  page->OnKeyDown(39, handled, noChars);
  EXPECT_TRUE(handled);
  // The disabled button is passed over; the anchor is next.
  EXPECT_EQ(page->focusedElement, page->Find("link"));
  page->OnKeyDown(9, handled, noChars);
  EXPECT_EQ(page->focusedElement, page->Find("item1"));
  page->OnKeyDown(37, handled, noChars);
  EXPECT_EQ(page->focusedElement, page->Find("link"));
  TTestPeer::AvoidChangeFocus(*page) = true;
  handled = false;
  page->OnKeyDown(39, handled, noChars);
  EXPECT_FALSE(handled);
  EXPECT_EQ(page->focusedElement, page->Find("link"));
  page->OnKeyDown(9, handled, noChars);
  EXPECT_TRUE(handled);
  EXPECT_EQ(page->focusedElement, page->Find("link"));
  page->SetFocus(page->Find("item4"), true);
  EXPECT_EQ(page->focusedElement, page->Find("item4"));
  // The focused item was scrolled into the list's window.
  auto* list = static_cast<TPDAUIEngineElementBox*>(page->Find("list"));
  EXPECT_GT(list->scrollBar->position, 0.0f);
}

TEST_F(PageLoad, FocusMovesByRowsInATable) {
  SkinPage page(&engine, "table");
  auto* table = new TPDAUIEngineElementBox;
  page.AddChild(table);
  table->layoutKind = TPDAUIEngineElementBox::kTable;
  table->layoutColumns = 3;
  table->layoutRows = 3;
  for (int i = 0; i < 9; ++i) {
    auto* cell = new TPDAUIEngineElementLabel;
    cell->isFocusable = true;
    table->AddChild(cell);
  }
  auto* after = new TPDAUIEngineElementLabel;
  after->isFocusable = true;
  page.AddChild(after);
  page.SetFocus(table->ChildAt(4));
  page.FocusDown();
  EXPECT_EQ(page.focusedElement, table->ChildAt(7));
  page.FocusDown();
  EXPECT_EQ(page.focusedElement, after);
  page.SetFocus(table->ChildAt(4));
  page.FocusUp();
  EXPECT_EQ(page.focusedElement, table->ChildAt(1));
}


// A compiled page whose numbers were tampered with loads, lays out and paints;
// what it read is held to the bounds a skin may give.
TEST_F(PageLoad, HostileNumbersInACompiledPageAreBoundedOnRead) {
  constexpr int32_t kHuge = 2000000000;
  SkinPage* page = Open("elements");
  auto* grid = static_cast<TPDAUIEngineElementBox*>(page->Find("grid"));
  TTestPeer::BoxScale(*grid) = 1.0e30f;
  grid->layoutColumns = grid->layoutRows = TTestPeer::TableSkipCells(*grid) = kHuge;
  for (const char* id : {"title", "c1", "item1"}) {
    TPDAUIEngineElement* e = page->Find(id);
    e->x = e->y = -kHuge;
    e->width = e->height = e->minimumWidth = e->minimumHeight = e->maximumWidth = e->maximumHeight = kHuge;
    for (int side = 0; side < TPDAUIEnginePadding::kSideCount; ++side) {
      e->style.padding.unit[side] = kUnitPixels;
      e->style.padding.pixels[side] = e->style.padding.raw[side] = kHuge;
    }
  }
  // A percentage of the element's own width, as large as a length may be.
  TPDAUIEngineElement* item2 = page->Find("item2");
  item2->style.padding.unit[TPDAUIEnginePadding::kInner] = kUnitElementWidth;
  item2->style.padding.raw[TPDAUIEnginePadding::kInner] = kHuge;
  Compile(*page, "elements");
  engine.ClosePage(page, true);

  page = Open("elements");
  engine.PaintNow();
  EXPECT_STREQ(page->loadedFileName.Get_str(), "elements");
  grid = static_cast<TPDAUIEngineElementBox*>(page->Find("grid"));
  EXPECT_EQ(TTestPeer::BoxScale(*grid), kMaxSkinScale);
  EXPECT_EQ(grid->layoutColumns, 256);
  EXPECT_EQ(grid->layoutRows, 256);
  EXPECT_EQ(TTestPeer::TableSkipCells(*grid), 256 * 256);
  // Inside the grid a pixel length is read at the grid's own scale.
  constexpr int32_t kMost = static_cast<int32_t>(kMaxSkinLength * kMaxSkinScale);
  for (const char* id : {"title", "c1", "item1", "item2"}) {
    TPDAUIEngineElement* e = page->Find(id);
    ASSERT_NE(e, nullptr) << id;
    for (int32_t n : {TTestPeer::RawWidth(*e), TTestPeer::RawMaximumHeight(*e), e->minimumWidth, e->maximumWidth}) {
      EXPECT_LE(std::abs(n), kMost) << id;
    }
    for (int side = 0; side < TPDAUIEnginePadding::kSideCount; ++side) {
      EXPECT_LE(std::abs(e->style.padding.Get(side)), kMost) << id;
    }
    EXPECT_LE(e->font.size, static_cast<int32_t>(255 * kMaxSkinScale)) << id;
  }
  EXPECT_EQ(TTestPeer::RawWidth(*page->Find("title")), kMaxSkinLength);
  EXPECT_EQ(TTestPeer::RawLeft(*page->Find("c1")), -kMaxSkinLength);
}

// A scrolling page frees its scroll bar while it is still a page, so that the
// scroll bar can leave the page's lists of elements.
TEST_F(PageLoad, AScrollingPageIsDeletedWhole) {
  SkinPage* page = Open("elements");
  page->layoutKind = TPDAUIEngineElementBox::kVerticalScroll;
  Compile(*page, "elements");
  engine.ClosePage(page, true);
  page = Open("elements");
  ASSERT_NE(page->scrollBar, nullptr);
  EXPECT_EQ(page->scrollBar->page, page);
  page->focusedElement = page->hoverElement = page->scrollBar;
  const int live = TPDAUIEngineElement::LiveCount();
  engine.ClosePage(page, true);
  EXPECT_LT(TPDAUIEngineElement::LiveCount(), live - 1);
}

}  // namespace
