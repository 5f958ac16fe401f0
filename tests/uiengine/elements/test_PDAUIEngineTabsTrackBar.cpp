/*
 * Operates a tab box and a track bar that share the "controls" page, through pointer events, key
 * calls and attributes. OpenControls comes first in each test and again after ClosePage, since it
 * fills in the pointers the helpers use. Tabs are judged by which of their three panels are
 * visible, the track bar by its value and by the "slid" commands in page->received, a list that
 * grows until a test clears it.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "ElementTesting.h"
#include "elements/PDAUIEngineElementTabBox.h"
#include "elements/PDAUIEngineElementTrackBar.h"

namespace {

using zw_elementtest::ElementFixture;
using zw_elementtest::SkinPage;

class Controls : public ElementFixture {
 protected:
  void OpenControls() {
    page = Open("controls");
    tabs = dynamic_cast<TPDAUIEngineElementTabBox*>(page->Find("tabs"));
    track = dynamic_cast<TPDAUIEngineElementTrackBar*>(page->Find("track"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_NE(track, nullptr);
  }
  // One digit for each panel in order: "010" means that only p1 is visible.
  std::string Shown() {
    std::string out;
    for (const char* name : {"p0", "p1", "p2"}) out += page->Find(name)->visible ? "1" : "0";
    return out;
  }
  void Tap(const char* name) {
    TRectIG rect;
    page->Find(name)->GetAbsoluteRect(rect);
    engine.OnPointerDown(rect.left + 3, rect.top + 3, 0);
    engine.OnPointerUp(rect.left + 3, rect.top + 3, 0);
  }
  int Count(const char* command) const {
    return static_cast<int>(std::count(page->received.begin(), page->received.end(), command));
  }

  SkinPage* page = nullptr;
  TPDAUIEngineElementTabBox* tabs = nullptr;
  TPDAUIEngineElementTrackBar* track = nullptr;
};

TEST_F(Controls, TabsStartOnTheFirstTabAndSwitchByTaps) {
  OpenControls();
  // An XML "selectedIndex" comes before the children: the first tab shows.
  EXPECT_EQ(tabs->GetSelectedIndex(), 0);
  EXPECT_EQ(Shown(), "100");
  Tap("b2");
  EXPECT_EQ(tabs->GetSelectedIndex(), 2);
  EXPECT_EQ(Shown(), "001");
  // Choosing another tab also lets go of the button pressed before.
  EXPECT_EQ(page->Find("b0")->pressed, 0);
  // With the first button hidden, tab 0 is the second button.
  page->Find("b0")->visible = false;
  tabs->SelectTab(0);
  EXPECT_EQ(Shown(), "010");
  EXPECT_EQ(std::string(tabs->GetAttribute("selectedIndex").Get_str()), "0");
  // An index with no tab behind it is not moved to the nearest one: all three panels are hidden
  // and the selection reads -1.
  tabs->SelectTab(7);
  EXPECT_EQ(Shown(), "000");
  EXPECT_EQ(tabs->GetSelectedIndex(), -1);
}

TEST_F(Controls, TabsSurviveAReloadAndACompiledSkinRestoresTheTab) {
  OpenControls();
  Tap("b1");
  // Compiled while tab 1 is selected and the children are still there, so the later reopening
  // shows "010" although the live box ends at -1.
  Compile(*page, "controls");
  // The rebuilt children are found again.
  tabs->RemoveAllChildren();
  // Without children there is no tab 1 to find, so the selection is empty.
  tabs->SelectTab(1);
  EXPECT_EQ(tabs->GetSelectedIndex(), -1);
  engine.ClosePage(page, true);
  OpenControls();
  EXPECT_EQ(std::string(page->loadedFileName.Get_str()), "controls");
  EXPECT_EQ(tabs->GetSelectedIndex(), 1);
  EXPECT_EQ(Shown(), "010");
  Tap("b0");
  EXPECT_EQ(Shown(), "100");
}

TEST_F(Controls, TheTrackBarStepsDragsAndTaps) {
  OpenControls();
  page->SetFocus(track);
  bool handled = false, noCharacters = false;
  // Key 0x27 is the right arrow and 0x25 the left one. Each press moves the value by 10 and raises
  // one "slid".
  for (int i = 0; i < 3; ++i) track->OnKeyDown(0x27, handled, noCharacters);
  EXPECT_EQ(track->value, 30);
  EXPECT_EQ(Count("slid"), 3);
  track->OnKeyDown(0x25, handled, noCharacters);
  EXPECT_EQ(track->value, 20);
  // Within 30 pixels nothing moves; beyond, the value follows the pointer.
  TRectIG rect;
  track->GetAbsoluteRect(rect);
  const int y = rect.top + 10;
  engine.OnPointerDown(rect.left + 10, y, 0);
  // 20 pixels from the press is still within the 30, so the value stays.
  engine.OnPointerMove(rect.left + 30, y, 0);
  EXPECT_EQ(track->value, 20);
  engine.OnPointerMove(rect.right - 1, y, 0);
  EXPECT_EQ(track->value, 100);
  // Only 10 pixels from the press, yet followed: the 30 pixels matter for starting a drag, not
  // once it runs.
  engine.OnPointerMove(rect.left + 20, y, 0);
  EXPECT_LT(track->value, 20);
  // Cleared so that the count below holds the release alone, without the commands of the moves.
  page->received.clear();
  engine.OnPointerUp(rect.left + 20, y, 0);
  EXPECT_EQ(Count("slid"), 1);
  // Leaving the bar vertically before dragging cancels the press's drag.
  engine.OnPointerDown(rect.left + 10, y, 0);
  engine.OnPointerMove(rect.left + 10, rect.bottom + 20, 0);
  engine.OnPointerMove(rect.right - 1, y, 0);
  // Had the drag begun, the pointer at the right end would have given 100.
  EXPECT_LT(track->value, 20);
  engine.OnPointerUp(rect.right - 1, rect.bottom + 40, 0);
}

TEST_F(Controls, TrackBarRangesAndTheValueText) {
  OpenControls();
  // Bounds are kept as they are set: a raised minimum takes the value along,
  // and a value below it stays at it.
  track->SetAttribute("minimumValue", "20");
  EXPECT_EQ(track->value, 20);
  track->SetAttribute("value", "0");
  engine.PaintNow();
  EXPECT_EQ(track->value, 20);
  track->showValueAsText = true;
  // Set as fields, so the text is worked out from these numbers: 100 in a range of 0 to 200 is "50
  // %".
  track->minimumValue = 0;
  track->maximumValue = 200;
  track->value = 100;
  renderer->drawn.clear();
  engine.PaintNow();
  EXPECT_NE(std::find(renderer->drawn.begin(), renderer->drawn.end(), "50 %"), renderer->drawn.end());
  // An empty range paints and drags without dividing by zero.
  track->SetAttribute("maximumValue", "5");
  track->SetAttribute("minimumValue", "5");
  engine.PaintNow();
  TRectIG rect;
  track->GetAbsoluteRect(rect);
  engine.OnPointerDown(rect.left + 2, rect.top + 5, 0);
  engine.OnPointerMove(rect.right - 2, rect.top + 5, 0);
  engine.OnPointerUp(rect.right - 2, rect.top + 5, 0);
  // 5 is the one value the range holds, so a drag over the whole width must end on it.
  EXPECT_EQ(track->value, 5);
}

}  // namespace
