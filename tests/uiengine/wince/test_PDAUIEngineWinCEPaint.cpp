// Repaints for one element: the element's rectangle is marked, the marks of
// a frame merge, and the paint redraws the stack once, clipped to them.
#include "WinCETestEngine.h"
#include "elements/PDAUIEngineElementBox.h"

namespace {

// Paints nothing itself, so a colour read from the window in these tests does not come from the
// cell.
class Cell : public TPDAUIEngineElement {
 public:
  void Paint(IDC&, int, int) override {}
};

// FALSE asks for no background erase, so looking at the update region does not disturb it. With
// nothing marked the result is the empty rectangle (0, 0, 0, 0).
RECT UpdateRect(HWND window) {
  RECT rect{};
  GetUpdateRect(window, &rect, FALSE);
  return rect;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Pixels lie row by row, so (x, y) is at y * width + x. Nothing checks the range here: the caller
// keeps the point inside the frame.
uint32_t PixelAt(HWND window, int x, int y) {
  const zw_display::Frame frame = zw_display::ReadFrame(window);
  return frame.pixels[static_cast<size_t>(y) * frame.width + x];
}

// The byte order is alpha, red, green, blue from the top, so TColorIG(0, 0, 255) is read back as
// 0xFF0000FF.
constexpr uint32_t kRedPixel = 0xFFFF0000;
constexpr uint32_t kBluePixel = 0xFF0000FF;

class ElementRepaint : public WinCETest {
 protected:
  // A page with a box at (100, 200) holding a cell at (10, 20), 30 x 40,
  // and a cell of its own at (200, 50), 20 x 20; shown whole in red.
  void SetUp() override {
    WinCETest::SetUp();
    RecordingEngine& e = Open();
    page = &PushPage();
    box = new TPDAUIEngineElementBox;
    page->AddChild(box);
    box->SetBounds(100, 200, 200, 200);
    inBox = new Cell;
    box->AddChild(inBox);
    inBox->SetBounds(10, 20, 30, 40);
    onPage = new Cell;
    page->AddChild(onPage);
    onPage->SetBounds(200, 50, 20, 20);
    // The whole window is painted and its marks used up before the colour changes to blue below.
    // From then on a blue pixel was repainted by the test, and a red one was left alone.
    e.Invalidate(1);
    zw_display::RunPending();
    ASSERT_EQ(PixelAt(Window(), 5, 5), kRedPixel);
    e.paints = 0;
    e.paintColour = TColorIG(0, 0, 255);
  }

  RecordingPage* page = nullptr;
  TPDAUIEngineElementBox* box = nullptr;
  Cell* inBox = nullptr;
  Cell* onPage = nullptr;
};

TEST_F(ElementRepaint, MarksOfOneFrameMergeAndAreRepaintedOnce) {
  engine->InvalidateElement(inBox);
  // Bounds are relative to the parent, so the offsets add up: left 100 + 10 = 110, top 200 + 20 =
  // 220, and the size 30 x 40 gives right 140 and bottom 260.
  EXPECT_TRUE(SameRect(UpdateRect(Window()), RECT{110, 220, 140, 260}));
  engine->InvalidateElement(onPage);
  // The second cell covers (200, 50) to (220, 70). The union with the first mark takes the smaller
  // left and top and the larger right and bottom.
  EXPECT_TRUE(SameRect(UpdateRect(Window()), RECT{110, 50, 220, 260}));

  zw_display::RunPending();
  EXPECT_EQ(engine->paints, 1);
  EXPECT_EQ(PixelAt(Window(), 110, 220), kBluePixel);
  EXPECT_EQ(PixelAt(Window(), 219, 50), kBluePixel);
  // Right and bottom are exclusive: column 219 is the last one repainted, while 109 and 220 lie
  // just outside the merged rectangle.
  EXPECT_EQ(PixelAt(Window(), 109, 220), kRedPixel) << "nothing outside the marks";
  EXPECT_EQ(PixelAt(Window(), 220, 259), kRedPixel);
  EXPECT_EQ(PixelAt(Window(), 5, 5), kRedPixel);
}

TEST_F(ElementRepaint, PopupElementIsMarkedWhereThePopupIsPainted) {
  // Inside the box at (100, 200), but painted at its own place.
  auto* popup = new TPDAUIEngineElementBox;
  box->AddChild(popup);
  popup->SetBounds(50, 60, 100, 100);
  auto* inPopup = new Cell;
  popup->AddChild(inPopup);
  inPopup->SetBounds(5, 5, 10, 10);
  page->ShowPopup(popup);
  // Clears whatever was marked while the popup was built and shown, so the rectangle below comes
  // from the cell alone.
  ValidateRect(Window(), nullptr);

  engine->InvalidateElement(inPopup);
  // The popup's own (50, 60) plus the cell's (5, 5) gives (55, 65). Adding the box's offset as
  // well would give (155, 265).
  EXPECT_TRUE(SameRect(UpdateRect(Window()), RECT{55, 65, 65, 75}));
  page->CloseAllPopups();
}

TEST_F(ElementRepaint, WholeWindowWhenTheElementHasNoPlaceYet) {
  RECT client{};
  GetClientRect(Window(), &client);
  struct Case {
    const char* what;
    bool relayout;
    int width;
  };
  const Case cases[] = {{"a layout is pending", true, 30}, {"the element has no size", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ValidateRect(Window(), nullptr);
    page->relayoutRequested = c.relayout ? 1 : 0;
    // Written straight to the field, not through SetBounds, so the only mark is the one
    // InvalidateElement makes.
    inBox->width = c.width;
    engine->InvalidateElement(inBox);
    EXPECT_TRUE(SameRect(UpdateRect(Window()), client));
  }
  page->relayoutRequested = 0;
  zw_display::RunPending();
  EXPECT_EQ(PixelAt(Window(), 5, 5), kBluePixel);
}

TEST_F(ElementRepaint, StateSettersMarkTheElementOnlyWhenTheValueChanges) {
  struct Case {
    const char* what;
    void (*set)(TPDAUIEngineElement&, bool changed);
  };
  // Called with false, a setter repeats the value the cell already has; with true it sets the
  // other one. Enabled and visible start switched on, hence the negation. The cases share one
  // cell, so the changes of earlier rows stay in force for later ones.
  const Case cases[] = {
      {"enabled", [](TPDAUIEngineElement& e, bool changed) { e.SetEnabled(!changed); }},
      {"checked", [](TPDAUIEngineElement& e, bool changed) { e.SetChecked(changed); }},
      {"pressed", [](TPDAUIEngineElement& e, bool changed) { e.SetPressed(changed); }},
      {"text", [](TPDAUIEngineElement& e, bool changed) { e.SetText(DString(changed ? "new" : "")); }},
      // Hidden last: a hidden element has no place to mark.
      {"visible", [](TPDAUIEngineElement& e, bool changed) { e.SetVisible(!changed); }},
  };
  const RECT none{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ValidateRect(Window(), nullptr);
    c.set(*inBox, false);
    EXPECT_TRUE(SameRect(UpdateRect(Window()), none)) << "an unchanged value repaints nothing";
    c.set(*inBox, true);
    EXPECT_TRUE(SameRect(UpdateRect(Window()), RECT{110, 220, 140, 260}));
    // The mark of the real change is removed first; otherwise it would hide whether setting the
    // same value again adds one.
    ValidateRect(Window(), nullptr);
    c.set(*inBox, true);
    EXPECT_TRUE(SameRect(UpdateRect(Window()), none));
  }
}

}  // namespace
