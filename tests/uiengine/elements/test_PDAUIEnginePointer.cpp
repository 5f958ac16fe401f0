/*
 * Drives the engine's pointer, wheel, timer and size entry points directly and checks what reaches
 * the elements of a page. The fixture opens a page with absolute layout holding two probes, 100 by
 * 100 pixels, at x 0 and x 200. A probe logs the calls it gets as text, so a test compares
 * strings, while commands sent to the page turn up in its received list. Long presses and double
 * taps depend on the test clock, which is advanced by hand.
 */
#include <algorithm>
#include <string>

#include "ElementTesting.h"
#include "elements/PDAUIEngineElementCanvas.h"
#include "elements/PDAUIEngineElementVScrollBar.h"

namespace {

using zw_elementtest::ElementFixture;
using zw_elementtest::SkinPage;

// Records what the pointer does to it, in its own coordinates.
class Probe : public TPDAUIEngineElementCanvas {
 public:
  // The entry is logged before the base class runs, and forwarding keeps the normal press
  // handling, which the command and focus tests rely on.
  void OnMouseDown(int px, int py, int button, int a, int b) override {
    log.push_back("down " + std::to_string(px) + "," + std::to_string(py) + " b" + std::to_string(button));
    TPDAUIEngineElementCanvas::OnMouseDown(px, py, button, a, b);
  }
  void OnMouseUp(int px, int py, int button, bool& handled) override {
    log.push_back("up " + std::to_string(px) + "," + std::to_string(py));
    TPDAUIEngineElementCanvas::OnMouseUp(px, py, button, handled);
  }
  void OnMouseEnter(int, int, int) override { log.push_back("enter"); }
  void OnMouseLeave(int, int, int) override { log.push_back("leave"); }
  void OnMouseDoubleClick(int, int, int, uint32_t) override { log.push_back("double"); }
  // Claims the request as handled, unlike the other handlers that log without calling the base
  // class.
  void OnContextMenu(int, int, bool& handled) override {
    log.push_back("menu");
    handled = true;
  }
  void OnMouseWheel(int, int, int delta) override { log.push_back("wheel " + std::to_string(delta)); }
  std::vector<std::string> log;
};

class Pointer : public ElementFixture {
 protected:
  void SetUp() override {
    engine.skinSettings.doubleClickTime = 300;
    auto opened = std::make_unique<SkinPage>(&engine, "pointer", false);
    // Taken before the move, since afterwards the unique pointer no longer gives access to the
    // page.
    page = opened.get();
    engine.OpenPage(std::move(opened));
    page->layoutKind = TPDAUIEngineElementBox::kAbsolute;
    left = AddProbe(0, 0, 100, 100);
    right = AddProbe(200, 0, 100, 100);
    page->UpdateLayout();
    // Drops what opening the page produced, so the tests can compare the whole list with what they
    // caused themselves.
    page->received.clear();
  }
  Probe* AddProbe(int x, int y, int w, int h) {
    auto* probe = new Probe;
    page->AddChild(probe);
    probe->SetBounds(x, y, w, h);
    return probe;
  }
  // A hold needs both steps while the pointer is down: the clock moves on, then a timer tick lets
  // the engine notice it.
  void Tap(int x, int y, uint32_t holdMs = 0) {
    engine.OnPointerDown(x, y, 0);
    if (holdMs > 0) {
      zw_clock::Advance(holdMs);
      engine.OnTimerTick();
    }
    engine.OnPointerUp(x, y, 0);
  }
  SkinPage* page = nullptr;
  Probe* left = nullptr;
  Probe* right = nullptr;
};

// The right probe starts at x 200, so a tap at 250,40 arrives as 50,40.
TEST_F(Pointer, TapsReachTheElementInItsOwnCoordinates) {
  right->onCommand = "tap";
  Tap(250, 40);
  EXPECT_EQ(right->log, (std::vector<std::string>{"down 50,40 b0", "up 50,40"}));
  EXPECT_EQ(page->received, std::vector<std::string>{"tap"});
  EXPECT_TRUE(left->log.empty());
  EXPECT_EQ(page->pressedElement, nullptr);
}

TEST_F(Pointer, APressMovesTheFocus) {
  right->isFocusable = true;
  Tap(250, 40);
  EXPECT_EQ(page->focusedElement, right);
}

TEST_F(Pointer, DoubleTapsNeedTimeAndNearness) {
  Tap(50, 50);
  zw_clock::Advance(100);
  Tap(55, 50);
  EXPECT_EQ(std::count(left->log.begin(), left->log.end(), "double"), 0) << "goes to the focused element or page";
  left->isFocusable = true;
  page->SetFocus(left);
  // Longer than the 300 ms limit, so the next tap starts a new pair instead of completing the last
  // one.
  zw_clock::Advance(400);
  Tap(50, 50);
  zw_clock::Advance(100);
  Tap(52, 50);
  EXPECT_EQ(std::count(left->log.begin(), left->log.end(), "double"), 1);
  zw_clock::Advance(400);
  Tap(10, 10);
  zw_clock::Advance(100);
  Tap(70, 10);
  EXPECT_EQ(std::count(left->log.begin(), left->log.end(), "double"), 1) << "60 pixels away is no double click";
}

TEST_F(Pointer, ALongPressOpensTheContextMenuUnlessItMoved) {
  left->onContextMenuCommand = "menu";
  Tap(50, 50, 700);
  EXPECT_EQ(left->log, (std::vector<std::string>{"down 50,50 b0", "menu", "up 50,50"}));
  left->log.clear();
  engine.OnPointerDown(50, 50, 0);
  // Moving 25 pixels before the 700 ms have passed gives up the long press.
  engine.OnPointerMove(50, 75, 0);
  zw_clock::Advance(700);
  engine.OnTimerTick();
  engine.OnPointerUp(50, 75, 0);
  EXPECT_EQ(std::count(left->log.begin(), left->log.end(), "menu"), 0);
}

TEST_F(Pointer, HoverFollowsThePointer) {
  engine.OnPointerMove(50, 50, -1);
  engine.OnPointerMove(250, 50, -1);
  EXPECT_EQ(left->log, (std::vector<std::string>{"enter", "leave"}));
  EXPECT_EQ(right->log, std::vector<std::string>{"enter"});
  EXPECT_EQ(page->hoverElement, right);
}

TEST_F(Pointer, ATapOutsideAPopupClosesItAndReachesOnlyWillingElements) {
  auto* popup = AddProbe(400, 400, 50, 50);
  page->ShowPopup(popup);
  // With this off, the tap that closes the popup is swallowed whole: the probe logs neither press
  // nor release. The right probe keeps the default and gets its press.
  left->allowMouseDownAfterPopupClose = false;
  Tap(50, 50);
  EXPECT_EQ(page->popups.Count(), 0);
  EXPECT_TRUE(left->log.empty());
  page->ShowPopup(popup);
  Tap(250, 50);
  EXPECT_EQ(right->log.front(), "down 50,50 b0");
  page->ShowPopup(popup);
  // Inside the popup, which starts at 400,400, so it gets 10,10 and stays open.
  Tap(410, 410);
  EXPECT_EQ(popup->log.front(), "down 10,10 b0");
  EXPECT_EQ(page->popups.Count(), 1);
}

TEST_F(Pointer, ALockedScreenOnlyCallsTheLockHook) {
  // Static so that the hook can count without capturing anything; reset below because the value
  // outlives a single run of the test.
  static int calls = 0;
  calls = 0;
  engine.hooks.touchWhileLocked = [](void*) {
    ++calls;
    return 7;
  };
  engine.locked = 1;
  engine.OnPointerDown(50, 50, 0);
  // Press and release together call the hook once, and its result is what the release returns.
  EXPECT_EQ(engine.OnPointerUp(50, 50, 0), 7);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(left->log.empty());
}

TEST_F(Pointer, TheWheelGoesToTheFocusedElementNegated) {
  left->isFocusable = true;
  page->SetFocus(left);
  engine.OnMouseWheel(10, 10, 120);
  EXPECT_EQ(left->log, std::vector<std::string>{"wheel -120"});
}

TEST_F(Pointer, ADragTakenByTheScrollBarIsNoClick) {
  auto* list = new TPDAUIEngineElementBox;
  list->layoutKind = TPDAUIEngineElementBox::kVerticalScroll;
  page->AddChild(list);
  list->SetBounds(0, 200, 200, 100);
  list->scrollBar->scrollMode = TPDAUIEngineElementVScrollBar::kIScroll;
  Probe* rows[4];
  for (Probe*& row : rows) {
    row = new Probe;
    row->minimumHeight = 60;
    row->enabled = false;
    list->AddChild(row);
  }
  rows[0]->onCommand = "row";
  // Laid out again now that the rows exist: four rows of 60 need 240 pixels in a height of 100, so
  // the bar must show.
  list->SetBounds(0, 200, 200, 100);
  ASSERT_TRUE(list->scrollBar->visible);
  // The content follows the finger up once it has moved past the slop.
  engine.OnPointerDown(50, 250, 0);
  engine.OnPointerMove(50, 230, 0);
  engine.OnPointerMove(50, 210, 0);
  engine.OnPointerUp(50, 210, 0);
  EXPECT_GT(list->scrollBar->position, 0.0f);
  ASSERT_FALSE(rows[0]->log.empty());
  // The pressed row still hears a release, but at a y far outside it, so its command is not sent.
  EXPECT_EQ(rows[0]->log.back(), "up 50,-99999");
  EXPECT_TRUE(page->received.empty());
  // The wheel on the focused scrolling list moves it.
  page->SetFocus(list);
  // The drag left the position above zero, which gives the wheel room to lower it.
  const float before = list->scrollBar->position;
  engine.OnMouseWheel(50, 220, 120);
  EXPECT_LT(list->scrollBar->position, before);
}

TEST_F(Pointer, RotationRelaysThePagesAndTellsThem) {
  engine.skinSettings.screenWidth = 240;
  engine.skinSettings.screenHeight = 320;
  // The qualified call runs the base class's own handler, whatever the fixture's engine type
  // overrides. Going from 240 by 320 to 320 by 240 makes the screen landscape.
  engine.TPDAUIEngine::OnSize(0, 0, 320, 240);
  EXPECT_EQ(engine.skinSettings.landscape, 1);
  EXPECT_EQ(engine.skinSettings.screenWidth, 320);
  EXPECT_EQ(page->width, 320);
  // The page was built for portrait: it rebuilds itself, then hears of the change.
  EXPECT_EQ(page->received, (std::vector<std::string>{"load", "pageSizeChanged"}));
}

}  // namespace
