/*
 * Builds small trees of boxes and fixed-size children, lays them out, and compares the resulting
 * rectangles, hit-test answers, drawing recordings and pixels with figures worked out by hand.
 * Pure layout tests call SetBounds on a box of their own and read the children straight
 * afterwards. Painting tests move a page into the fixture's engine, then go through UpdateLayout,
 * PaintNow and Pixel in that order, because a pixel shows only what the last paint drew.
 * GoogleTest makes a new fixture for each test, but the cases looped over inside one test share
 * its engine, so the loops that open pages close them before the next case.
 */
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ElementTesting.h"
#include "PDAUIEngineCoverage.h"
#include "PDAUIEngineLength.h"
#include "elements/PDAUIEngineElementCanvas.h"
#include "elements/PDAUIEngineElementIFrame.h"
#include "elements/PDAUIEngineElementSliderBox.h"
#include "elements/PDAUIEngineElementVScrollBar.h"
#include "TestPeer.h"

namespace {

// Test double of a measured element: fixed preferred sizes, paints its
// normal background, and may clear the whole clip stack as it paints.
class Sized : public TPDAUIEngineElementCanvas {
 public:
  Sized(int w, int h) : m_w(w), m_h(h) {}
  // The offered width is ignored, so the expected figures follow from the box's arithmetic alone
  // and not from any text wrapping.
  int GetPreferredHeight(int) const override { return m_h; }
  int GetPreferredWidth(int) const override { return m_w; }
  // The clip goes before the base class paints, so this element's own background is already drawn
  // without it, as is whatever follows until a clip is set again.
  void Paint(IDC& dc, int ox, int oy) override {
    if (clearsClip) dc.ClearClipRect();
    TPDAUIEngineElementCanvas::Paint(dc, ox, oy);
  }
  bool clearsClip = false;

 private:
  int m_w, m_h;
};

// The preferred size, and the share of spare room the child takes; 0 takes none.
struct Child {
  int w, h, flex;
};

// One row of the layout table. The attributes are applied as strings through SetAttribute, and
// expected needs exactly one entry per child, in child order.
struct LayoutCase {
  const char* name;
  int kind;
  int boxW, boxH;
  std::vector<Child> children;
  std::vector<std::pair<const char*, const char*>> attributes;
  // Expected x, y, width, height per child.
  std::vector<std::vector<int>> expected;
};

// The order x, y, width, height has to match the rows of LayoutCase::expected.
std::vector<int> Rect(const TPDAUIEngineElement* e) {
  return {e->x, e->y, e->width, e->height};
}

using K = TPDAUIEngineElementBox::LayoutKind;

// Flex adds to the preferred size. In the first case 60 of 100 is taken, the other 40 gives 40 / 3
// = 13 per unit, and the children get 20 + 13 = 33, 20 and 20 + 26 = 46, with one pixel left
// unused. Spacing with room divides 90 - 60 = 30 into two gaps of 15, giving 0, 35 and 70. Without
// room the last child still ends at the edge, 50 - 20 = 30, and so overlaps the one before it,
// which ends at 40.
const LayoutCase kCases[] = {
    {"flex shares, remainder left over", K::kVertical, 100, 100, {{10, 20, 1}, {10, 20, 0}, {10, 20, 2}}, {},
     {{0, 0, 100, 33}, {0, 33, 100, 20}, {0, 53, 100, 46}}},
    {"overflow shrinks the last child", K::kVertical, 100, 50, {{10, 20, 0}, {10, 20, 0}, {10, 20, 0}},
     {{"overflowY", "FlexLastChild"}}, {{0, 0, 100, 20}, {0, 20, 100, 20}, {0, 40, 100, 10}}},
    {"second-child rule without a second child", K::kVertical, 100, 10, {{10, 20, 0}},
     {{"overflowY", "FlexSecondChild"}, {"pack", "End"}}, {{0, 0, 100, 20}}},
    {"pack End without flex", K::kVertical, 100, 100, {{10, 20, 0}, {10, 20, 0}}, {{"pack", "End"}},
     {{0, 60, 100, 20}, {0, 80, 100, 20}}},
    {"align Center", K::kVertical, 100, 100, {{10, 20, 0}}, {{"align", "Center"}}, {{45, 0, 10, 20}}},
    {"spaced with room", K::kVerticalSpaced, 100, 90, {{10, 20, 0}, {10, 20, 0}, {10, 20, 0}}, {},
     {{0, 0, 100, 20}, {0, 35, 100, 20}, {0, 70, 100, 20}}},
    {"spaced without room", K::kVerticalSpaced, 100, 50, {{10, 20, 0}, {10, 20, 0}, {10, 20, 0}}, {},
     {{0, 0, 100, 20}, {0, 20, 100, 20}, {0, 30, 100, 20}}},
    {"horizontal flex", K::kHorizontal, 100, 30, {{20, 10, 0}, {20, 10, 1}}, {},
     {{0, 0, 20, 30}, {20, 0, 80, 30}}},
    {"horizontal spaced without room", K::kHorizontalSpaced, 50, 30, {{20, 10, 0}, {20, 10, 0}, {20, 10, 0}},
     {}, {{0, 0, 16, 30}, {16, 0, 16, 30}, {34, 0, 16, 30}}},
    {"horizontal inverted", K::kHorizontalInverted, 100, 30, {{20, 10, 0}, {30, 10, 0}}, {},
     {{30, 0, 20, 30}, {0, 0, 30, 30}}},
    {"flow wraps", K::kFlow, 50, 100, {{20, 10, 0}, {20, 10, 0}, {20, 10, 0}}, {},
     {{0, 0, 20, 10}, {20, 0, 20, 10}, {0, 10, 20, 10}}},
    {"stack", K::kStack, 40, 30, {{5, 5, 0}, {5, 5, 0}}, {}, {{0, 0, 40, 30}, {0, 0, 40, 30}}},
    {"table centres a short first row", K::kTable, 90, 60, {{5, 5, 0}, {5, 5, 0}},
     {{"layoutColumns", "3"}, {"layoutRows", "2"}, {"align", "Center"}}, {{15, 0, 30, 30}, {45, 0, 30, 30}}},
    {"table of zero columns and rows", K::kTable, 90, 60, {{5, 5, 0}, {5, 5, 0}},
     {{"layoutColumns", "0"}, {"layoutRows", "0"}}, {{0, 0, 90, 60}, {0, 60, 90, 60}}},
    {"table skips cells", K::kTable, 90, 60, {{5, 5, 0}},
     {{"layoutColumns", "3"}, {"layoutRows", "2"}, {"layoutTableSkipCells", "4"}}, {{30, 30, 30, 30}}},
    {"auto grid of five", K::kAutoLayout, 100, 90, {{5, 5, 0}, {5, 5, 0}, {5, 5, 0}, {5, 5, 0}, {5, 5, 0}}, {},
     {{0, 0, 50, 30}, {50, 0, 50, 30}, {0, 30, 50, 30}, {50, 30, 50, 30}, {0, 60, 100, 30}}},
    {"card index past the end", K::kCardHorizontal, 100, 50, {{5, 5, 0}, {5, 10, 0}},
     {{"layoutCardIndex", "5"}, {"align", "Start"}}, {{0, 0, 0, 0}, {0, 0, 100, 10}}},
    {"negative card index", K::kCardHorizontal, 100, 50, {{5, 5, 0}, {5, 10, 0}},
     {{"layoutCardIndex", "-3"}, {"align", "Start"}}, {{0, 0, 100, 5}, {0, 0, 0, 0}}},
    {"no children", K::kCardVertical, 100, 50, {}, {{"layoutCardIndex", "2"}}, {}},
    {"absolute keeps places", K::kAbsolute, 100, 50, {{5, 5, 0}}, {}, {{0, 0, 0, 0}}},
};

class BoxLayout : public zw_elementtest::ElementFixture {
 protected:
  // Neither pointer owns anything: the engine holds the page, and callers use the two only until
  // they close it.
  struct Ground {
    TPDAUIEngineElementPage* page;
    TPDAUIEngineElementBox* box;
  };
  // An open page of absolute layout holding at its corner an absolute box of
  // the size filled red: the ground the cover cases put their cells on.
  Ground OpenRedGround(const char* pageName, const char* width, const char* height) {
    auto ownedPage = std::make_unique<TPDAUIEngineElementPage>(&engine, DString(pageName));
    // Taken before the move below, which leaves ownedPage null.
    TPDAUIEngineElementPage* page = ownedPage.get();
    engine.OpenPage(std::move(ownedPage));
    page->layoutKind = K::kAbsolute;
    auto* box = new TPDAUIEngineElementBox;
    page->AddChild(box);
    box->layoutKind = K::kAbsolute;
    box->SetAttribute("width", width);
    box->SetAttribute("height", height);
    box->SetAttribute("background", "#FF0000");
    return {page, box};
  }
};

// Adds cell to parent at (left, top) with the size and background.
TPDAUIEngineElementBox* AddCell(TPDAUIEngineElementBox* parent, TPDAUIEngineElementBox* cell, int left,
                                int top, int width, int height, const char* background) {
  parent->AddChild(cell);
  // The temporary string behind c_str() lives only until the end of this statement.
  cell->SetAttribute("left", std::to_string(left).c_str());
  cell->SetAttribute("top", std::to_string(top).c_str());
  cell->SetAttribute("width", std::to_string(width).c_str());
  cell->SetAttribute("height", std::to_string(height).c_str());
  cell->SetAttribute("background", background);
  // Returning the cell lets a caller create, place and keep it in a single expression.
  return cell;
}

TEST_F(BoxLayout, EveryKindPlacesTheCasesOfItsTable) {
  for (const LayoutCase& c : kCases) {
    TPDAUIEngineElementBox box;
    box.layoutKind = c.kind;
    box.OnLoad(&engine, nullptr, nullptr, nullptr, nullptr);
    for (const auto& a : c.attributes) box.SetAttribute(a.first, a.second);
    for (const Child& child : c.children) {
      auto* e = new Sized(child.w, child.h);
      e->flex = child.flex;
      box.AddChild(e);
    }
    // SetBounds alone runs the layout, so the children's rectangles can be read without a page or
    // a paint.
    box.SetBounds(0, 0, c.boxW, c.boxH);
    // Must stop the test on a mismatch, since the loop below indexes expected by child number.
    ASSERT_EQ(static_cast<size_t>(box.ChildCount()), c.expected.size()) << c.name;
    // Grid cases, traced: three columns in 90 make cells 30 wide, so two centred cells start at
    // (90 - 60) / 2 = 15. Skipping 4 cells of a three-column table lands on row 1, column 1, at
    // (30, 30). A card index of 5 with two cards picks the last, -3 picks the first, and the card
    // not chosen gets an empty rectangle.
    for (int i = 0; i < box.ChildCount(); ++i) {
      EXPECT_EQ(Rect(box.ChildAt(i)), c.expected[i]) << c.name << ", child " << i;
    }
    // The automatic kind writes the grid it picked back into the box: five children make two
    // columns and three rows, and the fifth, alone in its row, takes the full width of 100.
    if (c.kind == K::kAutoLayout) {
      EXPECT_EQ(box.layoutColumns, 2) << c.name;
      EXPECT_EQ(box.layoutRows, 3) << c.name;
    }
  }
}

// Enough children of the largest size that their sum passes 32 bits.
TEST_F(BoxLayout, ManyChildrenOfTheLargestSizeSaturateInsteadOfWrapping) {
  // 25000 * 100000 = 2,500,000,000, above INT32_MAX (2,147,483,647), so a plain int sum would turn
  // negative.
  constexpr int kChildren = 25000, kSide = 100000;
  // One kind to overload. The vertical flag picks the axis on which lengths and positions are
  // checked.
  struct Huge {
    const char* name;
    int kind;
    bool vertical;
    bool measured;  // the kind's preferred size sums its children
    int flex;
    const char* pack;
  };
  // A flex of INT32_MAX makes the sum of the flex shares overflow too, from the second child on,
  // separately from the sum of the sizes.
  const Huge kHuge[] = {
      {"vertical", K::kVertical, true, true, 0, "Start"},
      {"vertical, packed at the end", K::kVertical, true, true, 0, "End"},
      {"vertical, every child flexed to the full", K::kVertical, true, true, INT32_MAX, "Start"},
      {"horizontal", K::kHorizontal, false, true, 0, "Start"},
      {"horizontal, every child flexed to the full", K::kHorizontal, false, true, INT32_MAX, "Center"},
      {"flow", K::kFlow, true, true, 0, "Start"},
      {"scrolling", K::kVerticalScroll, true, false, 0, "Start"},
  };
  for (const Huge& h : kHuge) {
    SCOPED_TRACE(h.name);
    TPDAUIEngineElementBox box;
    box.layoutKind = h.kind;
    box.OnLoad(&engine, nullptr, nullptr, nullptr, nullptr);
    box.SetAttribute("pack", h.pack);
    // With the box's own maxima this high, they are not what holds the preferred size down.
    box.maximumHeight = box.maximumWidth = INT32_MAX;
    for (int i = 0; i < kChildren; ++i) {
      auto* e = new Sized(kSide, kSide);
      e->flex = h.flex;
      box.AddChild(e);
    }
    // The cross size passed in is the one SetBounds uses below: height for a width of 480, width
    // for a height of 800.
    const int preferred = h.vertical ? box.GetPreferredHeight(480) : box.GetPreferredWidth(800);
    if (h.measured) {
      // Only the lower side is checked: the sum has to reach the limit, where a wrapped one would
      // be small or negative.
      EXPECT_GE(preferred, kMaxLayoutLength);
    }
    box.SetBounds(0, 0, 480, 800);
    // Starting at INT32_MIN lets the first child sit anywhere, including at a negative position.
    int previous = INT32_MIN, first = 0;
    for (int i = 0; i < kChildren; ++i) {
      const TPDAUIEngineElement* c = box.ChildAt(i);
      const int at = h.vertical ? c->y : c->x;
      // Equal positions are allowed, because children past the limit may pile up on the same
      // coordinate; a wrapped sum would show as a step backwards. ASSERT ends the test at the
      // first bad child instead of reporting thousands.
      ASSERT_GE(at, previous) << "child " << i;
      // The absolute value matters for content packed at the end, which may start far before the
      // box when it is longer than the box.
      ASSERT_LE(std::abs(at), kMaxLayoutLength) << "child " << i;
      ASSERT_LE(std::abs(h.vertical ? c->height : c->width), kMaxLayoutLength) << "child " << i;
      if (i == 0) first = at;
      previous = at;
    }
    // By now previous is the last child's position. The check above would also pass if the
    // children were stacked on one point, and this rules that out.
    EXPECT_GT(previous, first);
  }
}

TEST_F(BoxLayout, RightToLeftMirrorsAutoKinds) {
  // Set ahead of the SetBounds calls, which are where the mirroring shows.
  engine.skinSettings.rightToLeft = 1;
  TPDAUIEngineElementBox row;
  row.layoutKind = K::kHorizontalAutoLeftToRight;
  row.AddChild(new Sized(20, 10));
  row.AddChild(new Sized(30, 10));
  row.SetBounds(0, 0, 100, 10);
  // The row fills from the right edge: 100 - 20 = 80 for the first child, then 80 - 30 = 50 for
  // the second.
  EXPECT_EQ(row.ChildAt(0)->x, 80);
  EXPECT_EQ(row.ChildAt(1)->x, 50);
  TPDAUIEngineElementBox column;
  // With automatic alignment the column puts its child at the right edge as well, at 100 - 20 =
  // 80.
  column.align = TPDAUIEngineElement::kAuto;
  column.AddChild(new Sized(20, 10));
  column.SetBounds(0, 0, 100, 50);
  EXPECT_EQ(column.ChildAt(0)->x, 80);
}

// Two children of 40 overflow 60 by 20, which would cut the last one to 20, below its minimum of
// 35. It then keeps its full 40; it is not cut part of the way to 35.
TEST_F(BoxLayout, MinimumHeightKeepsAFlexedChild) {
  TPDAUIEngineElementBox box;
  // The peer hands out a writable reference to the overflow rule, so no attribute string is parsed
  // here.
  TTestPeer::OverflowY(box) = TPDAUIEngineElementBox::kFlexLastChild;
  box.AddChild(new Sized(10, 40));
  auto* last = new Sized(10, 40);
  last->minimumHeight = 35;
  box.AddChild(last);
  box.SetBounds(0, 0, 50, 60);
  EXPECT_EQ(last->height, 40);
}

// A leaf that counts how often a layout places it.
class CountedLeaf : public Sized {
 public:
  using Sized::Sized;
  // Counts before forwarding, so a call that repeats the same rectangle counts as well.
  void SetBounds(int32_t left, int32_t top, int32_t w, int32_t h) override {
    ++placings;
    Sized::SetBounds(left, top, w, h);
  }
  int placings = 0;
};

// A box of the given kind with flex 1 around inner.
TPDAUIEngineElementBox* FlexedBox(int kind, TPDAUIEngineElement* inner) {
  auto* box = new TPDAUIEngineElementBox();
  box->layoutKind = kind;
  box->flex = 1;
  box->AddChild(inner);
  return box;
}

TEST_F(BoxLayout, FlexedBoxesLayOutWhatTheyHoldOnceAtTheirFinalSize) {
  struct Case {
    const char* name;
    int kind;
    int boxW, boxH;
    // A first child without flex before the flexed boxes (0: none).
    int firstHeight;
    // The flexed box's minimum height (0: none).
    int minimumHeight;
    std::vector<int> leaf;
    int flexedHeight;
  };
  // In the first case both flexed boxes grow to 100 while the leaf keeps its height of 20. In the
  // third the preferred 20 equals the room, so nothing grows. In the last, 40 for the first child
  // leaves 20, but the minimum holds the flexed box at 35, so the content runs past 60.
  const Case cases[] = {
      {"columns grow", K::kVertical, 100, 100, 0, 0, {0, 0, 100, 20}, 100},
      {"rows grow", K::kHorizontal, 100, 30, 0, 0, {0, 0, 10, 30}, 30},
      {"the room is exactly filled", K::kVertical, 100, 20, 0, 0, {0, 0, 100, 20}, 20},
      {"the minimum keeps a box from shrinking", K::kVertical, 50, 60, 40, 35, {0, 0, 50, 20}, 35},
  };
  for (const Case& c : cases) {
    TPDAUIEngineElementBox outer;
    outer.layoutKind = c.kind;
    if (c.firstHeight > 0) outer.AddChild(new Sized(10, c.firstHeight));
    auto* leaf = new CountedLeaf(10, 20);
    // Two flexed levels inside outer, so extra layout passes per level would multiply in the
    // leaf's count.
    TPDAUIEngineElementBox* middle = FlexedBox(c.kind, FlexedBox(c.kind, leaf));
    middle->minimumHeight = c.minimumHeight;
    outer.AddChild(middle);
    // The leaf counts from its construction, so the expected 1 also says that building the tree
    // placed nothing.
    outer.SetBounds(0, 0, c.boxW, c.boxH);
    EXPECT_EQ(Rect(leaf), c.leaf) << c.name;
    EXPECT_EQ(middle->height, c.flexedHeight) << c.name;
    // Nested flexed boxes used to lay out what they hold once more per level.
    EXPECT_EQ(leaf->placings, 1) << c.name;
  }
}

TEST_F(BoxLayout, PreferredSizesFollowTheChildren) {
  // Never given bounds or an engine: the preferred sizes come from the children and paddings
  // alone.
  TPDAUIEngineElementBox box;
  box.SetAttribute("padding", "3");
  box.SetAttribute("paddingInner", "2");
  box.AddChild(new Sized(30, 20));
  box.AddChild(new Sized(50, 10));
  // 3 + (20 + 2) + (10 + 2) + 3: the inner padding follows the last child too.
  EXPECT_EQ(box.GetPreferredHeight(100), 40);
  // Across the direction of stacking only the widest child counts, without inner padding: 3 + 50 +
  // 3 = 56.
  EXPECT_EQ(box.GetPreferredWidth(100), 56);
  box.layoutKind = K::kHorizontal;
  // Changing the kind takes effect at the next call. Now the widths add up, again with inner
  // padding after the last child, to 90.
  EXPECT_EQ(box.GetPreferredWidth(100), 3 + 32 + 52 + 3);
  // The height is now the cross size, so the taller child's 20 decides it.
  EXPECT_EQ(box.GetPreferredHeight(100), 3 + 20 + 3);
}

TEST_F(BoxLayout, AScrollingBoxShowsItsBarOnlyWhenTheContentDoesNotFit) {
  TPDAUIEngineElementBox box;
  box.layoutKind = K::kVerticalScroll;
  box.OnLoad(&engine, nullptr, nullptr, nullptr, nullptr);
  // The rest of the test reads through this pointer, so a missing bar has to end it here.
  ASSERT_NE(box.scrollBar, nullptr);
  box.AddChild(new Sized(10, 30));
  box.AddChild(new Sized(10, 30));
  box.SetBounds(0, 0, 100, 100);
  // Content of 60 fits in 100, so the bar stays hidden and takes no width from the children.
  EXPECT_FALSE(box.scrollBar->visible);
  EXPECT_EQ(box.ChildAt(0)->width, 100);
  box.AddChild(new Sized(10, 50));
  // The rectangle is the same as before, yet the layout has to run again to take in the new child.
  box.SetBounds(0, 0, 100, 100);
  EXPECT_TRUE(box.scrollBar->visible);
  // Read from the bar, so the expectations hold whatever its width.
  const int bar = box.scrollBar->minimumWidth;
  EXPECT_EQ(box.ChildAt(0)->width, 100 - bar);
  EXPECT_EQ(box.scrollBar->x, 100 - bar);
  // 30 + 30 + 50 = 110, the full height of the content, against the 100 that can be seen.
  EXPECT_EQ(box.scrollBar->contentExtent, 110);
  EXPECT_EQ(box.scrollBar->viewExtent, 100);
}

TEST_F(BoxLayout, HitTestingFollowsBackgroundsAndKinds) {
  TPDAUIEngineElementBox box;
  auto* inside = new Sized(10, 10);
  auto* sticking = new Sized(10, 10);
  sticking->SetAttribute("background", "#FF0000");
  box.layoutKind = K::kAbsolute;
  box.AddChild(inside);
  box.AddChild(sticking);
  inside->SetBounds(0, 0, 10, 10);
  // Spans 90 to 120 in a box that is 100 wide, so x = 110 is inside this child but outside the
  // box.
  sticking->SetBounds(90, 0, 30, 10);
  // The qualified call uses the base class's SetBounds and skips the box's own, so the children
  // stay where they were put by hand.
  box.TPDAUIEngineElement::SetBounds(0, 0, 100, 50);
  EXPECT_EQ(box.HitTest(5, 5), inside);
  // No background: transparent where no child is.
  EXPECT_EQ(box.HitTest(50, 30), nullptr);
  box.catchMouseEventsAlways = true;
  EXPECT_EQ(box.HitTest(50, 30), nullptr) << "an absolute box never answers for itself";
  // Only the kind changes, with no layout after it, so the differing answers below come from the
  // hit-test rules and not from moved children.
  box.layoutKind = K::kVertical;
  // The box answers for itself here because catchMouseEventsAlways is still set from above.
  EXPECT_EQ(box.HitTest(50, 30), &box);
  // Outside the box: a child with a background still answers, except in
  // the kinds that clip.
  EXPECT_EQ(box.HitTest(110, 5), sticking);
  box.layoutKind = K::kVerticalScroll;
  EXPECT_EQ(box.HitTest(110, 5), nullptr);
}

TEST_F(BoxLayout, StackInvertedPaintsItsFirstChildOnTopButHitsTheLastFirst) {
  // A 40 by 40 screen puts (20, 20) in its middle.
  engine.skinSettings.screenWidth = 40;
  engine.skinSettings.screenHeight = 40;
  auto ownedPage = std::make_unique<TPDAUIEngineElementPage>(&engine, DString("stack"));
  TPDAUIEngineElementPage* page = ownedPage.get();
  engine.OpenPage(std::move(ownedPage));
  auto* box = new TPDAUIEngineElementBox;
  box->layoutKind = K::kStackInverted;
  page->AddChild(box);
  auto* first = new Sized(10, 10);
  first->SetAttribute("background", "#FF0000");
  auto* second = new Sized(10, 10);
  second->SetAttribute("background", "#0000FF");
  box->AddChild(first);
  box->AddChild(second);
  // Flex on both the page and the box lets them take the whole screen. A stack gives its children
  // its full area whatever their preferred size, so both cover (20, 20).
  page->flex = 1;
  box->flex = 1;
  page->UpdateLayout();
  engine.PaintNow();
  EXPECT_EQ(engine.Pixel(20, 20), TColorIG(255, 0, 0));
  // Paint order and hit order disagree on purpose: red, the first child, is what shows, while the
  // second is what answers.
  EXPECT_EQ(page->HitTest(20, 20), second);
}

TEST_F(BoxLayout, AScrolledBoxKeepsItsClipForChildrenAfterOneThatClearsIt) {
  auto ownedPage = std::make_unique<TPDAUIEngineElementPage>(&engine, DString("scroll"));
  TPDAUIEngineElementPage* page = ownedPage.get();
  engine.OpenPage(std::move(ownedPage));
  page->layoutKind = K::kAbsolute;
  auto* box = new TPDAUIEngineElementBox;
  box->layoutKind = K::kVerticalScroll;
  page->AddChild(box);
  box->SetAttribute("left", "0");
  box->SetAttribute("top", "100");
  box->SetAttribute("width", "200");
  box->SetAttribute("height", "100");
  const char* colours[] = {"#FF0000", "#00FF00", "#0000FF", "#FFFF00"};
  for (const char* colour : colours) {
    auto* row = new Sized(10, 60);
    row->SetAttribute("background", colour);
    box->AddChild(row);
  }
  // The cast holds because the loop above created the rows as Sized. The second row is chosen so
  // that two more are painted after the clip is gone.
  static_cast<Sized*>(box->ChildAt(1))->clearsClip = true;
  page->UpdateLayout();
  // Set after the layout, when the bar's extents are known: content of 240 in a view of 100 leaves
  // 140 to scroll, so 30 is in range.
  box->scrollBar->position = 30.0f;
  engine.PaintNow();
  // Scrolled by 30: the first row shows from 100 to 130, the second to 190.
  EXPECT_EQ(engine.Pixel(20, 110), TColorIG(255, 0, 0));
  EXPECT_EQ(engine.Pixel(20, 150), TColorIG(0, 255, 0));
  EXPECT_EQ(engine.Pixel(20, 195), TColorIG(0, 0, 255));
  // Above and below the box the page's own grey shows, not the rows.
  EXPECT_EQ(engine.Pixel(20, 90), TColoresIG::F_Gray);
  // The third row reaches from 190 to 250, so blue here would mean that the clip was not put back
  // after the second row cleared it.
  EXPECT_EQ(engine.Pixel(20, 205), TColoresIG::F_Gray);
  // Hit testing has to add the scroll too: 150 - 100 + 30 = 80 falls in the second row, 60 to 120.
  // Without the 30 it would be 50, in the first.
  EXPECT_EQ(box->HitTest(20, 150), box->ChildAt(1));
}

// A box whose background its children hide entirely does not fill it; after
// each change of a child the frame is the one a fresh paint gives: the
// box's red wherever the children no longer cover it.
TEST_F(BoxLayout, ABackgroundHiddenByItsChildrenShowsWhereverTheyStopCoveringIt) {
  struct Case {
    const char* name;
    const char* attribute;  // of the second child; null: it is hidden
    const char* value;
    int px, py;  // a pixel the change uncovers (or the child's own when nothing is uncovered)
    TColorIG expected;
  };
  const TColorIG red(255, 0, 0), blue(0, 0, 255);
  // The blue half starts as y 50 to 100 over the full width. Moving its top to 60 bares y = 55, a
  // width of 90 bares x = 95, and rounding bares the corner pixel (99, 99). In the translucent
  // value the final 00 is the opacity, so the red shows through completely.
  const Case cases[] = {
      {"nothing changed", "background", "#0000FF", 50, 75, blue},
      {"hidden", nullptr, nullptr, 50, 75, red},
      {"moved down", "top", "60", 50, 55, red},
      {"narrower", "width", "90", 95, 75, red},
      {"translucent", "background", "#0000FF00", 50, 75, red},
      {"with rounded corners", "border", "Round 1 #0000FF 8", 99, 99, red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [page, box] = OpenRedGround("covered", "100", "100");
    TPDAUIEngineElementBox* halves[2];
    for (int i = 0; i < 2; ++i) {
      halves[i] =
          AddCell(box, new TPDAUIEngineElementBox, 0, 50 * i, 100, 50, i == 0 ? "#00FF00" : "#0000FF");
    }
    page->UpdateLayout();
    // This first paint is needed: the change has to be noticed after a frame in which the two
    // halves hid the background.
    engine.PaintNow();
    EXPECT_EQ(engine.Pixel(50, 25), TColorIG(0, 255, 0));
    EXPECT_EQ(engine.Pixel(50, 75), blue);
    if (c.attribute == nullptr) {
      halves[1]->visible = false;
    } else {
      halves[1]->SetAttribute(c.attribute, c.value);
    }
    // Changes of position and size reach the cell's rectangle only through another layout.
    page->UpdateLayout();
    engine.PaintNow();
    EXPECT_EQ(engine.Pixel(c.px, c.py), c.expected);
    // The upper half was not touched and must come through the repaint unchanged.
    EXPECT_EQ(engine.Pixel(50, 25), TColorIG(0, 255, 0));
    engine.ClosePage(page, true);
  }
}

// A plain box's twin that draws the same but, being of another kind, tells
// its parent nothing of what it covers.
class UntoldBox : public TPDAUIEngineElementBox {};

// The rectangles filled in the colour, read from a drawing recording.
std::vector<TRectIG> FillsOf(const std::string& drawn, const char* colour) {
  std::vector<TRectIG> fills;
  bool current = false;
  size_t at = 0;
  while (at < drawn.size()) {
    const size_t end = drawn.find('\n', at);
    const std::string line = drawn.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // A last line without a newline moves the position to the end, which stops the loop.
    at = end == std::string::npos ? drawn.size() : end + 1;
    // Searching backwards from position 0 is a test for the prefix, and 9 is its length with the
    // space. The colour must match to the letter, so one with an added opacity does not count.
    if (line.rfind("SetBrush ", 0) == 0) current = line.substr(9) == colour;
    TRectIG r;
    // Four converted numbers are required, so a line that merely begins the same way adds nothing.
    if (current && std::sscanf(line.c_str(), "Rectangle %d,%d,%d,%d", &r.left, &r.top, &r.right, &r.bottom) == 4) {
      fills.push_back(r);
    }
  }
  return fills;
}

// A background that its children cover only in parts (cells with rounded
// borders inside rows without a background, as a grid of fields; one cell
// see-through, one in a scrolling box) is filled only where no cell's
// opaque inside goes over it next, and the frame is the one that filling
// all of it gives.
TEST_F(BoxLayout, ABackgroundIsFilledOnlyWhereNoChildGoesOverItOpaque) {
  struct Cell {
    int row;
    int left, top, width, height;
    const char* background;
    const char* border;
  };
  // Positions are relative to the rows, which start at 0, 60 and 100: the see-through cell covers
  // y 65 to 95 of the box and the cell in the scrolling row 105 to 125.
  const Cell cells[] = {
      {0, 10, 10, 50, 40, "#0000FF", "Round 1 #00FF00 8"},
      {0, 70, 10, 40, 40, "#00FFFF", nullptr},
      {1, 10, 5, 50, 30, "#0000FF80", nullptr},
      {2, 10, 5, 50, 20, "#FFFF00", nullptr},
  };
  std::vector<uint32_t> frames[2];
  std::vector<TRectIG> redFills[2];
  // Pass 0 is the reference, in which the whole background is filled. Pass 1 uses plain boxes,
  // which report what they cover.
  for (int told = 0; told < 2; ++told) {
    SCOPED_TRACE(told ? "cells of a plain box" : "cells of another kind");
    const auto [page, box] = OpenRedGround("cells", "120", "140");
    TPDAUIEngineElementBox* rows[3];
    for (int i = 0; i < 3; ++i) {
      rows[i] = new TPDAUIEngineElementBox;
      box->AddChild(rows[i]);
      rows[i]->layoutKind = i == 2 ? K::kVerticalScroll : K::kAbsolute;
      rows[i]->SetAttribute("top", i == 0 ? "0" : i == 1 ? "60" : "100");
      rows[i]->SetAttribute("width", "120");
      rows[i]->SetAttribute("height", i == 0 ? "60" : "40");
    }
    for (const Cell& c : cells) {
      // Only the dynamic type differs between the passes; geometry, colours and borders are the
      // same, so a difference in the frames can come only from the skipped filling.
      TPDAUIEngineElementBox* cell = told ? new TPDAUIEngineElementBox : new UntoldBox;
      AddCell(rows[c.row], cell, c.left, c.top, c.width, c.height, c.background);
      if (c.border != nullptr) cell->SetAttribute("border", c.border);
    }
    page->UpdateLayout();
    // Recording surrounds this one paint and starts from an empty buffer, so the fills found
    // belong to this frame.
    engine.backBuffer.SetRecording(true);
    engine.backBuffer.ClearRecording();
    engine.PaintNow();
    redFills[told] = FillsOf(engine.backBuffer.GetRecording(), "#FF0000");
    engine.backBuffer.SetRecording(false);
    frames[told] = Frame();
    engine.ClosePage(page, true);
  }
  // Leaving out covered parts must not change a single pixel.
  EXPECT_EQ(frames[1], frames[0]);
  // Stops here if there was not exactly one fill, since the next line reads the first.
  ASSERT_EQ(redFills[0].size(), 1u);
  EXPECT_EQ(redFills[0][0], TRectIG(0, 0, 120, 140)) << "untold cells: the whole background";
  // Left and top belong to a rectangle, right and bottom do not, so pixels where two fills meet
  // are counted in one only.
  auto filled = [&](int px, int py) {
    for (const TRectIG& r : redFills[1])
      if (px >= r.left && px < r.right && py >= r.top && py < r.bottom) return true;
    return false;
  };
  EXPECT_FALSE(filled(35, 30)) << "inside the rounded cell";
  EXPECT_FALSE(filled(90, 30)) << "inside the square cell";
  EXPECT_TRUE(filled(10, 10)) << "the rounded cell's corner, outside its inside";
  EXPECT_TRUE(filled(5, 30)) << "between the cells";
  EXPECT_TRUE(filled(35, 80)) << "under the see-through cell";
  EXPECT_TRUE(filled(35, 110)) << "under a cell of the scrolling box";
}

// A child that lays the page out again as it paints (a text that changed its
// width) moves a cell that was to cover the background: the frame asks for
// another, which fills where the cell was.
TEST_F(BoxLayout, ACellMovedWhileTheFrameIsPaintedBringsAnotherFrame) {
  // Shifts another element once, in the middle of a frame.
  class Mover : public Sized {
   public:
    Mover() : Sized(10, 10) {}
    void Paint(IDC& dc, int ox, int oy) override {
      Sized::Paint(dc, ox, oy);
      // Writes the coordinate directly, with no layout or repaint request, so the painting code
      // has to find out by itself that the cell moved. Clearing the pointer next keeps the
      // disturbance to one frame.
      if (moved != nullptr) moved->x = 60;
      moved = nullptr;
    }
    TPDAUIEngineElement* moved = nullptr;
  };
  const auto [page, box] = OpenRedGround("moving", "100", "100");
  auto* mover = new Mover;
  // Added before the cell, so it paints after the box's background was dealt with but before the
  // cell is drawn.
  box->AddChild(mover);
  auto* cell = AddCell(box, new TPDAUIEngineElementBox, 0, 20, 40, 40, "#0000FF");
  page->UpdateLayout();
  // The frame before: the cell where it is first, then nothing moves.
  engine.PaintNow();
  // Compared as a difference, because opening and laying out the page may already have raised the
  // counter.
  const int before = engine.invalidations;
  engine.PaintNow();
  EXPECT_EQ(engine.invalidations, before) << "nothing moved";
  mover->moved = cell;
  engine.PaintNow();
  // Exactly one more frame is asked for: the background was left out at x 0 to 40, but the cell
  // was then drawn at 60 to 100.
  EXPECT_EQ(engine.invalidations, before + 1);
  engine.PaintNow();
  // The extra frame finds nothing moving and asks for no further one, so painting settles.
  EXPECT_EQ(engine.invalidations, before + 1);
  EXPECT_EQ(engine.Pixel(20, 40), TColorIG(255, 0, 0)) << "where the cell was";
  EXPECT_EQ(engine.Pixel(80, 40), TColorIG(0, 0, 255));
  engine.ClosePage(page, true);
}

// A frame whose hosted page is covered by a bare box of two children, the
// lower a slider box whose card covers it, says it covers its rectangle,
// and the page under it is spared its background; each break of the chain
// takes the claim back, and the page's yellow shows where the cover broke.
TEST_F(BoxLayout, ACoverReachesUpThroughBoxesSlidersFramesAndPagesUntilALinkBreaks) {
  using Page = TPDAUIEngineElementPage;
  using Box = TPDAUIEngineElementBox;
  using Slider = TPDAUIEngineElementSliderBox;
  // Each change gets the hosted page, the bare box and the slider, already laid out.
  struct Case {
    const char* name;
    std::function<void(Page&, Box&, Slider&)> change;
    bool covers;     // the frame
    bool settled;    // the colour at (50, 75), in the slider's card, is lower
    TColorIG lower;
  };
  const TColorIG yellow(255, 255, 0), blue(0, 0, 255);
  // Losing the claim does not have to change the picture. With the bare box scrolling, the yellow
  // is painted again and the blue card goes over it; only hiding the card lets the yellow show.
  const Case cases[] = {
      {"whole", [](Page&, Box&, Slider&) {}, true, true, blue},
      {"the card hidden", [](Page&, Box&, Slider& s) { s.ChildAt(0)->visible = false; }, false, true, yellow},
      {"the card changing", [](Page&, Box&, Slider& s) { s.SetCurrent(0); }, false, false, blue},
      // The frame is drawn first and the children go over all of it.
      {"the bare box framed under its children",
       [](Page&, Box& b, Slider&) { b.SetAttribute("border", "Round 1 #00FF0080 8"); }, true, true, blue},
      {"the bare box scrolling", [](Page&, Box& b, Slider&) { b.layoutKind = K::kVerticalScroll; }, false, true,
       blue},
      {"the hosted page to be laid out", [](Page& p, Box&, Slider&) { p.Relayout(); }, false, true, blue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ownedOuter = std::make_unique<Page>(&engine, DString("outer"));
    Page* outer = ownedOuter.get();
    engine.OpenPage(std::move(ownedOuter));
    outer->layoutKind = K::kAbsolute;
    outer->SetAttribute("background", "#FFFF00");
    auto* frame = new TPDAUIEngineElementIFrame;
    outer->AddChild(frame);
    frame->SetAttribute("width", "100");
    frame->SetAttribute("height", "100");
    auto* hosted = new Page(&engine, DString("hosted"));
    frame->AddChild(hosted);
    hosted->layoutKind = K::kAbsolute;
    // The hosted page must draw nothing of its own, or the outer page's yellow could not show
    // through where the card is hidden.
    hosted->SetAttribute("background", "None");
    auto* bare = new Box;
    hosted->AddChild(bare);
    bare->layoutKind = K::kAbsolute;
    bare->SetAttribute("width", "100");
    bare->SetAttribute("height", "100");
    auto* upper = new Box;
    bare->AddChild(upper);
    // Upper box and slider take 50 each of the bare box's 100, so together they leave no gap,
    // which the claim of full cover depends on.
    upper->SetAttribute("width", "100");
    upper->SetAttribute("height", "50");
    upper->SetAttribute("background", "#00FF00");
    auto* slider = new Slider;
    bare->AddChild(slider);
    slider->SetAttribute("top", "50");
    slider->SetAttribute("width", "100");
    slider->SetAttribute("height", "50");
    auto* card = new Box;
    slider->AddChild(card);
    card->SetAttribute("background", "#0000FF");
    outer->UpdateLayout();
    // The hosted page gets a layout call of its own, after the outer one has given the frame its
    // size.
    hosted->UpdateLayout();
    // Made after both layouts and with none following, so the claim read below has to reflect the
    // current state and, in the last case, a layout still pending.
    c.change(*hosted, *bare, *slider);
    std::vector<TRectIG> covers;
    frame->CollectOpaqueAreas(0, 0, covers);
    // The claim may come as several rectangles. The frame counts as covered when nothing of its
    // 100 by 100 remains after they are taken away.
    EXPECT_EQ(UncoveredParts(TRectIG(0, 0, 100, 100), covers).empty(), c.covers);
    engine.PaintNow();
    EXPECT_EQ(engine.Pixel(50, 25), TColorIG(0, 255, 0));
    // While the slider is changing cards its colour depends on how far it has got, so it is not
    // checked.
    if (c.settled) {
      EXPECT_EQ(engine.Pixel(50, 75), c.lower);
    }
    engine.ClosePage(outer, true);
  }
}

TEST_F(BoxLayout, ADisabledPressedBoxShowsItsDisabledLook) {
  auto ownedPage = std::make_unique<TPDAUIEngineElementPage>(&engine, DString("looks"));
  TPDAUIEngineElementPage* page = ownedPage.get();
  engine.OpenPage(std::move(ownedPage));
  page->layoutKind = K::kAbsolute;
  auto* box = new TPDAUIEngineElementBox;
  page->AddChild(box);
  box->SetAttribute("width", "50");
  box->SetAttribute("height", "50");
  box->SetAttribute("background", "#FF0000");
  box->SetAttribute("backgroundPressed", "#00FF00");
  box->SetAttribute("backgroundDisabled", "#0000FF");
  // Both states are set at once, and the blue expected below shows that disabled wins over
  // pressed.
  box->pressed = 1;
  box->enabled = false;
  page->UpdateLayout();
  engine.PaintNow();
  EXPECT_EQ(engine.Pixel(10, 10), TColorIG(0, 0, 255));
  // The pressed state was kept all along, so enabling the box brings up green. No layout is
  // needed, because the look is chosen when painting.
  box->enabled = true;
  engine.PaintNow();
  EXPECT_EQ(engine.Pixel(10, 10), TColorIG(0, 255, 0));
}

TEST_F(BoxLayout, ABoxScaleStandsInForTheUiScaleUnlessTheExchangeIsSuspended) {
  TPDAUIEngineElementBox box;
  // Connected by hand in place of OnLoad, to give the scope an engine whose scale it can swap.
  box.engine = &engine;
  TTestPeer::BoxScale(box) = 2.5f;
  const float ui = engine.skinSettings.uiScale;
  for (uint8_t suspended : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(suspended));
    engine.scaleExchangeSuspended = suspended;
    {
      // The inner braces matter: the scope's destructor has to run before the check that the scale
      // is back. With the exchange suspended, the scale is left alone on entry and on exit.
      TPDAUIEngineElementBox::ScaleScope scope(box);
      EXPECT_FLOAT_EQ(engine.skinSettings.uiScale, suspended ? ui : 2.5f);
    }
    EXPECT_FLOAT_EQ(engine.skinSettings.uiScale, ui);
  }
  // Takes back the pointer set by hand, so the box's destructor finds no engine.
  box.engine = nullptr;
}

}  // namespace
