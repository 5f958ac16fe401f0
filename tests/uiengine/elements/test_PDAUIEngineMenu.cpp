/*
 * Drives popup menus with pointer and key events and checks what reaches the page. The fixture
 * opens the page named menus and keeps it together with its context menu. Tests show that menu,
 * act on entries found by name, then mostly read page->received for raised commands, page->popups
 * for the open menus and page->focusedElement for the focus. OpenMenus has to run before the other
 * helpers, since they work on the page it stores. Some tests compare painted pixels or recorded
 * sounds instead.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ElementTesting.h"
#include "elements/PDAUIEngineElementMenu.h"
#include "elements/PDAUIEngineElementMenuItem.h"
#include "fonts/PDAUIEngineShownText.h"

namespace {

using zw_elementtest::ElementFixture;
using zw_elementtest::SkinPage;

class Menus : public ElementFixture {
 protected:
  // A failed assertion in here leaves only this helper, not the test that called it.
  void OpenMenus() {
    page = Open("menus");
    context = dynamic_cast<TPDAUIEngineElementMenu*>(page->Find("context"));
    ASSERT_NE(context, nullptr);
  }
  // Yields null both for an unknown name and for an element of another type.
  TPDAUIEngineElementMenuItem* Item(const char* name) {
    return dynamic_cast<TPDAUIEngineElementMenuItem*>(page->Find(name));
  }
  // A tap in the middle of the element on the screen.
  void Tap(TPDAUIEngineElement* element) {
    // The rectangle is read once, so press and release land on the same pixel even if the press
    // changes the layout.
    TRectIG rect;
    element->GetAbsoluteRect(rect);
    const int cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
    engine.OnPointerDown(cx, cy, 0);
    engine.OnPointerUp(cx, cy, 0);
  }
  int Count(const char* command) const {
    return static_cast<int>(std::count(page->received.begin(), page->received.end(), command));
  }

  // Both pointers belong to one opening of the page; after ClosePage they have to be fetched again
  // through OpenMenus.
  SkinPage* page = nullptr;
  TPDAUIEngineElementMenu* context = nullptr;
};

TEST_F(Menus, XmlAndCompiledMenusLoadAlike) {
  OpenMenus();
  ASSERT_NE(Item("deep"), nullptr);
  // This reads the attribute, not the member of the same name, which is checked further down on
  // the reopened page.
  EXPECT_EQ(std::string(context->GetAttribute("onHideCommand").Get_str()), "true");
  EXPECT_TRUE(Item("repeat")->raiseMultipleCommandsWhenPressed);
  // The open page is compiled, closed and opened again under the same name, so the checks below
  // look at newly loaded elements.
  Compile(*page, "menus");
  engine.ClosePage(page, true);
  OpenMenus();
  EXPECT_EQ(std::string(page->loadedFileName.Get_str()), "menus");
  EXPECT_EQ(std::string(context->onHideCommand.Get_str()), "contextHidden");
  EXPECT_TRUE(Item("repeat")->raiseMultipleCommandsWhenPressed);
  ASSERT_NE(Item("more"), nullptr);
  EXPECT_NE(Item("more")->SubMenu(), nullptr);
  EXPECT_FALSE(Item("deep")->inToolBar);
  // Hidden until shown: nothing of the menu is hit on the page.
  TRectIG rect;
  Item("open")->GetAbsoluteRect(rect);
  EXPECT_NE(page->HitTest(rect.left + 1, rect.top + 1), Item("open"));
}

TEST_F(Menus, AMenuShownNearTheCornerIsKeptOnTheScreen) {
  OpenMenus();
  // The height depends on the width, so the width is measured first.
  const int w = context->GetPreferredWidth(-1);
  const int h = context->GetPreferredHeight(w);
  const int screenWidth = engine.skinSettings.screenWidth, screenHeight = engine.skinSettings.screenHeight;
  EXPECT_EQ(context->Show(screenWidth - 5, screenHeight - 5, DString("hidden")), 1);
  EXPECT_TRUE(context->IsShownAsPopup());
  // The menu is pushed back by its own size: on a screen 640 wide, a menu of width 120 asked for
  // at 635 ends up at 520.
  EXPECT_EQ(context->x, screenWidth - w);
  EXPECT_EQ(context->y, screenHeight - h);
  EXPECT_EQ(std::string(context->onHideCommand.Get_str()), "hidden");
  // Escape closes it and raises the hide command.
  bool handled = false;
  context->OnKeyUp(27, handled, 0);
  EXPECT_TRUE(handled);
  EXPECT_FALSE(context->IsShownAsPopup());
  EXPECT_EQ(Count("hidden"), 1);
  // Escape on a hidden menu goes on to the page.
  handled = false;
  context->OnKeyUp(27, handled, 0);
  EXPECT_EQ(Count("hidden"), 1);
  // A menu larger than the page is cut to it, never past the top-left corner.
  context->minimumHeight = 5000;
  // The maximum is raised along with the minimum, so it doesn't hold the menu below the 5000 asked
  // for.
  context->maximumHeight = 6000;
  context->Show(10, 10);
  EXPECT_EQ(context->y, 0);
  EXPECT_EQ(context->height, page->height);
}

// An entry's label of any length costs what one line across the screen can
// show: the entry measures and draws as that part of it.
TEST_F(Menus, AHugeLabelMeasuresAndDrawsAsTheLineItCanShow) {
  OpenMenus();
  TPDAUIEngineElementMenuItem* entry = Item("open");
  ASSERT_NE(entry, nullptr);
  std::string huge;
  while (huge.size() < 1024 * 1024) huge += "Open the harbour map ";
  const int longest = std::max(engine.skinSettings.screenWidth, engine.skinSettings.screenHeight);
  const DString shown = zw_shown_text::Cut(DString(huge.c_str()), zw_shown_text::MostBytes(longest, 1));
  // Guards the comparison: if nothing had been cut, both labels would be the same text and the
  // test would prove nothing.
  ASSERT_LT(static_cast<size_t>(shown.Length()), huge.size());
  entry->SetText(shown);
  const int shownWidth = entry->GetPreferredWidth(-1);
  const int shownHeight = entry->GetPreferredHeight(shownWidth);
  context->Show(10, 10);
  engine.PaintNow();
  // Reference frame, painted with the label already cut; the full label has to give exactly the
  // same pixels.
  const std::vector<uint32_t> withShown = Frame();
  entry->SetText(DString(huge.c_str()));
  EXPECT_EQ(entry->GetPreferredWidth(-1), shownWidth);
  EXPECT_EQ(entry->GetPreferredHeight(shownWidth), shownHeight);
  // Asks for a repaint, so the second frame is drawn from the huge label and isn't just the first
  // one left over.
  context->Invalidate();
  engine.PaintNow();
  EXPECT_EQ(Frame(), withShown);
  entry->SetText(DString("Open"));
  EXPECT_LT(entry->GetPreferredWidth(-1), shownWidth) << "a short label is measured as itself";
}

TEST_F(Menus, NestedMenusOpenAndRaiseTheirCommands) {
  OpenMenus();
  context->Show(10, 40, DString("contextHidden"));
  engine.PaintNow();
  Tap(Item("open"));
  // The order counts: the menu's hide command arrives before the entry's own command.
  EXPECT_EQ(page->received, (std::vector<std::string>{"contextHidden", "open"}));
  EXPECT_EQ(page->popups.Count(), 0);

  page->received.clear();
  context->Show(10, 40, DString("contextHidden"));
  Tap(Item("more"));
  TPDAUIEngineElementMenu* sub = Item("more")->SubMenu();
  ASSERT_EQ(page->popups.Count(), 2);
  // Popups are stacked from the outermost menu to the innermost.
  EXPECT_EQ(page->popups.At(0), context);
  EXPECT_EQ(page->popups.At(1), sub);
  // The sub-menu opens beside the item.
  TRectIG more;
  Item("more")->GetAbsoluteRect(more);
  // The sub-menu overlaps its parent entry by two pixels: a right edge at 150 puts it at 148.
  EXPECT_EQ(sub->x, more.right - 2);
  EXPECT_EQ(Count("deep"), 0);
  engine.PaintNow();
  // A disabled entry raises nothing; the enabled one closes every menu.
  Tap(Item("off"));
  EXPECT_EQ(Count("off"), 0);
  // This tap can only count if the one on the disabled entry left the sub-menu open.
  Tap(Item("deep"));
  EXPECT_EQ(Count("deep"), 1);
  EXPECT_EQ(page->popups.Count(), 0);
}

TEST_F(Menus, KeysOpenSubMenusMoveAndClose) {
  OpenMenus();
  context->Show(10, 40);
  ASSERT_EQ(page->focusedElement, Item("open"));
  bool handled = false, noCharacters = false;
  // Keys go straight to the entry here, not through the engine. Key 40 moves the focus to the next
  // entry, and key 13 opens the sub-menu and focuses its entry.
  Item("open")->OnKeyDown(40, handled, noCharacters);
  EXPECT_TRUE(handled);
  EXPECT_EQ(page->focusedElement, Item("more"));
  Item("more")->OnKeyDown(13, handled, noCharacters);
  ASSERT_EQ(page->popups.Count(), 2);
  EXPECT_EQ(page->focusedElement, Item("deep"));
  // Reset because the earlier keys left it true, which would satisfy the check below by itself.
  handled = false;
  Item("deep")->OnKeyUp(27, handled, 0);
  EXPECT_TRUE(handled);
  // Only the innermost menu closes, so the count goes from 2 to 1.
  EXPECT_EQ(page->popups.Count(), 1);
}

TEST_F(Menus, ARepeatingEntryRaisesPerTickAndATapOnce) {
  OpenMenus();
  context->Show(10, 40);
  TPDAUIEngineElementMenuItem* repeat = Item("repeat");
  TRectIG rect;
  repeat->GetAbsoluteRect(rect);
  engine.OnPointerDown(rect.left + 2, rect.top + 2, 0);
  // Ticks are delivered by hand while the entry is held. Three ticks raise three commands and the
  // release adds none; the later press without a tick raises one on release, making four.
  for (int i = 0; i < 3; ++i) repeat->OnTimer(50, 0);
  engine.OnPointerUp(rect.left + 2, rect.top + 2, 0);
  EXPECT_EQ(Count("again"), 3);
  engine.OnPointerDown(rect.left + 2, rect.top + 2, 0);
  engine.OnPointerUp(rect.left + 2, rect.top + 2, 0);
  EXPECT_EQ(Count("again"), 4);
  // A release away from a plain entry raises nothing.
  TPDAUIEngineElementMenuItem* open = Item("open");
  open->GetAbsoluteRect(rect);
  engine.OnPointerDown(rect.left + 2, rect.top + 2, 0);
  engine.OnPointerUp(rect.left + 2, rect.bottom + 40, 0);
  EXPECT_EQ(Count("open"), 0);
}

TEST_F(Menus, APlainEntryPlaysItsSoundWhenPressedARepeatingOneWhenTapped) {
  // The sounds the engine plays, by file name.
  std::vector<std::string> sounds;
  // The hook gets the vector through userData, so the lambda needs no capture. Its stem call drops
  // folder and extension, turning a path like dir/open.wav into open.
  engine.hooks.userData = &sounds;
  engine.hooks.playSound = [](void* user, const DString& path, int) {
    static_cast<std::vector<std::string>*>(user)->push_back(std::filesystem::path(path.Get_str()).stem().string());
  };
  OpenMenus();
  // Each sound is named after its entry, so the recorded list tells which entry played and how
  // often.
  for (const char* name : {"open", "repeat"}) Item(name)->onCommandSound = name;
  context->Show(10, 40);
  Tap(Item("open"));
  EXPECT_EQ(sounds, (std::vector<std::string>{"open"}));
  EXPECT_EQ(Count("open"), 1);
  sounds.clear();
  context->Show(10, 40);
  Tap(Item("repeat"));
  EXPECT_EQ(sounds, (std::vector<std::string>{"repeat"}));
}

// An element that runs the test's code when it gets the focus back.
class FocusTaker : public TPDAUIEngineElement {
 public:
  FocusTaker() { isFocusable = true; }
  void Paint(IDC&, int, int) override {}
  void OnGotFocus() override {
    // The base class handles the focus first, so the callback runs after it.
    TPDAUIEngineElement::OnGotFocus();
    if (onGot) onGot();
  }
  // Empty until a test sets it, so the first SetFocus on the field runs nothing.
  std::function<void()> onGot;
};

TEST_F(Menus, AMenuRemovedByTheFocusItsClosingRestoresRaisesNoHideCommand) {
  OpenMenus();
  auto* field = new FocusTaker;
  page->AddChild(field);
  page->SetFocus(field);
  context->Show(10, 40, DString("contextHidden"));
  ASSERT_EQ(page->focusedElement, Item("open"));
  TPDAUIEngineElementMenu* menu = context;
  // Closing the popup gives the focus back to the field, whose callback removes the menu while
  // ClosePopup is still running. Afterwards neither menu nor context may be dereferenced, so the
  // checks go through the page.
  field->onGot = [this, menu] { page->RemoveChild(menu); };
  // Outside any delivery the removed menu is freed at once.
  page->ClosePopup(menu);
  EXPECT_EQ(page->Find("context"), nullptr);
  EXPECT_EQ(page->focusedElement, field);
  EXPECT_EQ(page->popups.Count(), 0);
  EXPECT_EQ(Count("contextHidden"), 0);
}

TEST_F(Menus, ADisabledEntryWithoutItsOwnImageShowsTheImageHalfTransparent) {
  OpenMenus();
  TPDAUIEngineElementMenuItem* open = Item("open");
  open->imageBitmap = page->resources.GetBitmap("btn");
  ASSERT_NE(open->imageBitmap, nullptr);
  // Without the label, the sampled centre pixel comes from the image and not from text.
  open->showLabel = false;
  context->Show(10, 40);
  // Repaints, copies the back buffer and returns the colour at the entry's centre, so each call
  // reflects the entry's current state.
  auto centre = [&]() {
    engine.PaintNow();
    TDibIG frame;
    engine.backBuffer.SavePaintDBuffer(frame);
    TRectIG rect;
    open->GetAbsoluteRect(rect);
    return frame.GetPixel((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2).GetRGB();
  };
  const uint32_t shown = centre();
  open->enabled = false;
  const uint32_t faded = centre();
  // Only differences are checked, not the exact blend: the pixel must change when the entry is
  // disabled, yet not become pure white.
  EXPECT_NE(faded, shown);
  EXPECT_NE(faded, TColorIG(255, 255, 255).GetRGB());
}

}  // namespace
