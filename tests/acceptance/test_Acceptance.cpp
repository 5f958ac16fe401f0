// The UI engine as one piece: the acceptance skin's pages on the headless
// display, driven by taps, drags and keys; every page's frame against its
// reference picture, and every page's compiled form against its XML.
#include "AcceptanceTesting.h"

#include <algorithm>
#include <set>

#include "elements/PDAUIEngineElementCheckBox.h"
#include "elements/PDAUIEngineElementIFrame.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementRadioButton.h"
#include "elements/PDAUIEngineElementTabBox.h"
#include "elements/PDAUIEngineElementTextBox.h"
#include "elements/PDAUIEngineElementTrackBar.h"

namespace {

using zw_accept::AcceptanceFixture;
using zw_accept::AcceptancePage;
using zw_accept::Fonts;

struct PageCase {
  const char* page;
  const char* reference;
  Fonts fonts;
  bool landscape;
};

// Every page of the skin once, the text page with each renderer, the first
// page on a wide screen too.
const PageCase kPages[] = {
    {"home", "home", Fonts::kTrueType, false},
    {"home", "home-landscape", Fonts::kTrueType, true},
    {"decor", "decor", Fonts::kTrueType, false},
    {"controls", "controls", Fonts::kTrueType, false},
    {"media", "media", Fonts::kTrueType, false},
    {"lists", "lists", Fonts::kTrueType, false},
    {"keyboard", "keyboard", Fonts::kTrueType, false},
    {"text", "text-truetype", Fonts::kTrueType, false},
    {"text", "text-bitmapfont", Fonts::kBitmapFont, false},
    {"text", "text-systemfont", Fonts::kSystemFont, false},
};

void PrintTo(const PageCase& c, std::ostream* out) { *out << c.reference; }

class PageFrames : public AcceptanceFixture, public ::testing::WithParamInterface<PageCase> {};

// The page as the skin draws it matches its reference, and its compiled
// form loads into the same pixels.
TEST_P(PageFrames, MatchTheReferenceFromXmlAndCompiled) {
  const PageCase& c = GetParam();
  ASSERT_TRUE(Start("headless", c.landscape ? 800 : 480, c.landscape ? 480 : 800));
  UseFonts(c.fonts);
  AcceptancePage* page = Open(c.page);
  EXPECT_STREQ(page->loadedFileName.Get_str(), (std::string(c.page) + ".xml").c_str());
  const zw_display::Frame fromXml = Frame();
  ExpectReference(fromXml, c.reference);

  Compile(*page, c.page);
  engine->ClosePage(page, true);
  page = Open(c.page);
  EXPECT_STREQ(page->loadedFileName.Get_str(), c.page) << "the compiled page was not taken";
  const size_t differing = zw_accept::DifferingPixels(Frame(), fromXml, 0);
  EXPECT_EQ(differing, 0u) << "the compiled page draws differently: see " << c.reference << ".compiled.png";
  if (differing != 0) zw_display::SaveFramePng(Window(), std::string(c.reference) + ".compiled.png");
  EXPECT_TRUE(zw_display::MessageBoxes().empty()) << "a page reported an error";
}

INSTANTIATE_TEST_SUITE_P(Skin, PageFrames, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<PageCase>& param) {
                           std::string name = param.param.reference;
                           for (char& ch : name) {
                             if (ch == '-') ch = '_';
                           }
                           return name;
                         });

// The skin's look comes through: the theme turns the style sheet's white
// page cream, the title class paints its band, a wide screen takes the
// landscape page and the landscape rule.
TEST_F(AcceptanceFixture, StyleSheetThemeAndOrientationShape_thePages) {
  ASSERT_TRUE(Start());
  Open("home");
  zw_display::Frame frame = Frame();
  EXPECT_EQ(Pixel(frame, 479, 300), 0xF4F0E0u) << "the dusk theme replaces the page's white";
  EXPECT_EQ(Pixel(frame, 10, 10), 0x203040u) << "the title class";
  TearDown();

  ASSERT_TRUE(Start("headless", 800, 480));
  AcceptancePage* wide = Open("home");
  EXPECT_NE(wide->Find("columns"), nullptr) << "the landscape page is taken";
  EXPECT_EQ(Pixel(Frame(), 10, 10), 0x402030u) << "the landscape rule";
}

// The tags of every element kind the engine's factory makes.
const char* const kElementKinds[] = {
    "box", "label", "button", "checkbox", "radiobutton", "separator", "progressbar", "trackbar", "canvas",
    "toolbar", "menu", "menuitem", "imagebox", "imagezoomeablebox", "imagelist", "listbox", "repeater",
    "repeateritem", "vscrollbar", "textbox", "combobox", "imageanimatedbox", "autohidebox", "keyboardbox",
    "sliderbox", "sliderlabel", "autofitlabel", "iframe", "tabbox", "tabboxbuttons", "tabboxbutton",
    "tabboxpages", "tabboxpage", "splitter", "anchor", "usercontrol"};

// A user control's tag names its file too ("usercontrol/<type>"): its kind
// is the part before the slash.
void CollectTags(TPDAUIEngineElement* element, std::set<std::string>& tags) {
  const std::string tag = element->tagName.Get_str();
  tags.insert(tag.substr(0, tag.find('/')));
  if (auto* box = dynamic_cast<TPDAUIEngineElementBox*>(element)) {
    for (int i = 0; i < box->ChildCount(); ++i) CollectTags(box->ChildAt(i), tags);
  }
}

// The skin's pages use every element kind; the list above is the factory's
// (each tag makes an element, and nothing else does: an unknown tag fails).
TEST_F(AcceptanceFixture, ThePagesUseEveryElementKind) {
  ASSERT_TRUE(Start());
  std::set<std::string> used;
  for (const char* name : {"home", "decor", "controls", "media", "lists", "text", "keyboard"}) {
    AcceptancePage* page = Open(name);
    CollectTags(page, used);
    engine->ClosePage(page, true);
  }
  for (const char* tag : kElementKinds) {
    SCOPED_TRACE(tag);
    EXPECT_EQ(used.count(tag), 1u) << "no page uses it";
    std::unique_ptr<TPDAUIEngineElement> made(engine->CreateElementByTag(DString(tag)));
    EXPECT_NE(made, nullptr) << "the factory does not make it";
  }
  EXPECT_EQ(engine->CreateElementByTag(DString("page")), nullptr);
}

class Scenario : public AcceptanceFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(Start()); }
  std::string TopId() const { return engine->TopPage() != nullptr ? engine->TopPage()->id.Get_str() : ""; }
};

// Taps and keys move through the page stack; a closed page leaves the frame
// as it was before it opened.
TEST_F(Scenario, PagesOpenAndCloseByTapsAndKeys) {
  AcceptancePage* home = Open("home");
  ASSERT_EQ(engine->PageCount(), 1);
  EXPECT_EQ(home->focusedElement, home->Find("toDecor")) << "the first visible element takes the focus";

  Tap(home->Find("toControls"));
  EXPECT_EQ(engine->PageCount(), 2);
  EXPECT_EQ(TopId(), "controls");
  Tap(Top()->Find("back"));
  EXPECT_EQ(engine->PageCount(), 1);
  EXPECT_EQ(TopId(), "home");
  EXPECT_EQ(home->focusedElement, home->Find("toControls")) << "the tapped button kept the focus";
  const zw_display::Frame before = Frame();

  Key(VK_DOWN);
  EXPECT_EQ(home->focusedElement, home->Find("toMedia"));
  Key(VK_UP);
  EXPECT_EQ(home->focusedElement, home->Find("toControls"));
  Key(VK_RETURN);
  EXPECT_EQ(TopId(), "controls");
  Tap(Top()->Find("back"));
  ASSERT_EQ(TopId(), "home");
  EXPECT_EQ(zw_accept::DifferingPixels(Frame(), before, 0), 0u) << "the page shows as it was";
}

// The tool bar shows the context menu, a menu entry raises its command and
// closes the menu.
TEST_F(Scenario, TheToolBarShowsTheContextMenu) {
  AcceptancePage* home = Open("home");
  const zw_display::Frame before = Frame();
  Tap(home->Find("toolMenu"));
  ASSERT_EQ(home->popups.Count(), 1);
  EXPECT_GT(zw_accept::DifferingPixels(Frame(), before, 0), 0u) << "the menu is drawn";
  Tap(home->Find("about"));
  EXPECT_EQ(home->popups.Count(), 0);
  EXPECT_NE(std::find(home->received.begin(), home->received.end(), "about"), home->received.end());
}

// Check box, radio buttons, track bar and text box change by taps, a drag
// and keys.
TEST_F(Scenario, ControlsChangeByTapsDragsAndKeys) {
  AcceptancePage* page = Open("controls");
  TPDAUIEngineElement* sound = page->Find("sound");
  auto* slow = page->Find("slow");
  auto* fast = page->Find("fast");
  auto* volume = dynamic_cast<TPDAUIEngineElementTrackBar*>(page->Find("volume"));
  auto* name = dynamic_cast<TPDAUIEngineElementTextBox*>(page->Find("name"));
  ASSERT_NE(volume, nullptr);
  ASSERT_NE(name, nullptr);

  EXPECT_EQ(sound->checked, 1);
  Tap(sound);
  EXPECT_EQ(sound->checked, 0);
  Tap(fast);
  EXPECT_EQ(fast->checked, 1);
  EXPECT_EQ(slow->checked, 0);

  TRectIG track;
  volume->GetAbsoluteRect(track);
  const int y = (track.top + track.bottom) / 2;
  Drag(track.left + track.Width() * 3 / 10, y, track.left + track.Width() * 8 / 10, y);
  EXPECT_GT(volume->value, 60);

  Tap(name);
  EXPECT_EQ(page->focusedElement, name);
  Key(VK_END);
  Key('W', u"w");
  Key('F', u"f");
  EXPECT_STREQ(name->value.Get_str(), "Zuntewf");
  EXPECT_NE(std::find(page->received.begin(), page->received.end(), "nameChanged"), page->received.end());
  Key(VK_BACK);
  EXPECT_STREQ(name->value.Get_str(), "Zuntew");
}

// The list box scrolls by a drag and selects by a tap; the tabs switch.
TEST_F(Scenario, ListScrollsSelectsAndTabsSwitch) {
  AcceptancePage* page = Open("lists");
  auto* list = dynamic_cast<TPDAUIEngineElementListBox*>(page->Find("items"));
  ASSERT_NE(list, nullptr);
  for (int i = 0; i < 100; ++i) {
    auto* item = new TPDAUIEngineElementListBox::ListBoxItem();
    item->label << "Item " << i;
    list->AddItem(item);
  }
  page->Relayout();
  Show();
  TRectIG box;
  list->GetAbsoluteRect(box);
  const int x = (box.left + box.right) / 2;
  Drag(x, box.bottom - 20, x, box.top + 20, 10);
  Advance(2000);
  EXPECT_GT(list->scrollBar.position, 100.0f) << "the drag scrolled the list";

  Tap(x, box.top + 12);
  EXPECT_GT(list->selectedIndex, 3) << "the tap selects a row below the ones scrolled away";
  EXPECT_NE(std::find(page->received.begin(), page->received.end(), "itemSelected"), page->received.end());

  auto* tabs = dynamic_cast<TPDAUIEngineElementTabBox*>(page->Find("tabs"));
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->GetSelectedIndex(), 0);
  Tap(page->Find("tabB"));
  EXPECT_EQ(tabs->GetSelectedIndex(), 1);
  const TPointIG south = CentreOf(page->Find("pageB"));
  EXPECT_EQ(Pixel(Frame(), south.x, south.y + 20), 0xFFE0E0u) << "the south page shows";
}

// The on-screen keyboard types into the focused text box.
TEST_F(Scenario, TheOnScreenKeyboardTypes) {
  AcceptancePage* page = Open("keyboard");
  auto* typed = dynamic_cast<TPDAUIEngineElementTextBox*>(page->Find("typed"));
  ASSERT_NE(typed, nullptr);
  Tap(typed);
  ASSERT_EQ(page->focusedElement, typed);
  auto* keys = dynamic_cast<TPDAUIEngineElementBox*>(page->Find("keys"));
  ASSERT_NE(keys, nullptr);
  // The first key of the first row, then the space bar.
  auto* grid = dynamic_cast<TPDAUIEngineElementBox*>(keys->ChildAt(0));
  ASSERT_NE(grid, nullptr);
  auto* firstRow = dynamic_cast<TPDAUIEngineElementBox*>(grid->ChildAt(0));
  ASSERT_NE(firstRow, nullptr);
  Tap(firstRow->ChildAt(0));
  Tap(firstRow->ChildAt(1));
  EXPECT_STREQ(typed->value.Get_str(), "QW");
  EXPECT_EQ(page->focusedElement, typed) << "the keys do not take the focus";
}

// The inline frame hosts its page, the user control brings its content, the
// animated strip moves with time, a tap on the photo raises its command.
TEST_F(Scenario, FramesControlsAndPicturesLive) {
  AcceptancePage* page = Open("media");
  auto* frame = dynamic_cast<TPDAUIEngineElementIFrame*>(page->Find("frame"));
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->hostedPage, nullptr);
  EXPECT_STREQ(frame->hostedPage->id.Get_str(), "framed");
  EXPECT_EQ(engine->PageCount(), 1) << "the hosted page is not on the stack";
  EXPECT_NE(page->Find("reading"), nullptr) << "the user control's content";

  const TPointIG spinner = CentreOf(page->Find("spinner"));
  const uint32_t first = Pixel(Frame(), spinner.x, spinner.y);
  Advance(1600);
  EXPECT_NE(Pixel(Frame(), spinner.x, spinner.y), first) << "the strip moved on";

  Tap(page->Find("photo"));
  EXPECT_NE(std::find(page->received.begin(), page->received.end(), "photoTapped"), page->received.end());
}

}  // namespace
