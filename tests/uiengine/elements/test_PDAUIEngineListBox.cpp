#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ElementTesting.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementListBoxCache.h"
#include "fonts/PDAUIEngineShownText.h"
#include "TestPeer.h"

namespace {

using zw_elementtest::ElementFixture;
using zw_elementtest::SkinPage;
using Item = TPDAUIEngineElementListBox::ListBoxItem;

class ListBox : public ElementFixture {
 protected:
  // A quick upward flick of 200 pixels over 50 ms, from the list's foot.
  void FlickUp() {
    const int x = 50, start = list->y + list->height - 10;
    engine.OnPointerDown(x, start, 0);
    zw_clock::Advance(20);
    engine.OnPointerMove(x, start - 100, 0);
    zw_clock::Advance(20);
    engine.OnPointerMove(x, start - 200, 0);
    zw_clock::Advance(10);
    engine.OnPointerUp(x, start - 200, 0);
  }
  // Opens the list page and fills its list with count items.
  TPDAUIEngineElementListBox* OpenList(int count) {
    page = Open("lists");
    list = dynamic_cast<TPDAUIEngineElementListBox*>(page->Find("list"));
    if (list == nullptr) return nullptr;
    for (int i = 0; i < count; ++i) {
      auto* item = new Item;
      item->label << "Item " << i;
      item->userValue = i;
      list->AddItem(item);
    }
    page->UpdateLayout();
    page->SetFocus(list);
    page->received.clear();
    return list;
  }
  // Screen point of the middle of a row at the current scroll position.
  int RowY(int index) const {
    return list->y + index * list->rowHeight - static_cast<int>(list->scrollBar.position) + list->rowHeight / 2;
  }
  // Paints frames for ms milliseconds, one every 40 ms.
  void RunFrames(int ms) {
    for (int t = 0; t < ms; t += 40) {
      zw_clock::Advance(40);
      engine.PaintNow();
    }
  }
  // A key pressed and let go on the focused list.
  void Key(int key) {
    bool handled = false, noCharacters = false;
    list->OnKeyDown(key, handled, noCharacters);
    handled = false;
    list->OnKeyUp(key, handled, 0);
  }

  SkinPage* page = nullptr;
  TPDAUIEngineElementListBox* list = nullptr;
};

TEST_F(ListBox, XmlAndCompiledListsLoadAlikeAndPaintAlike) {
  ASSERT_NE(OpenList(50), nullptr);
  list->selectedIndex = 3;
  engine.PaintNow();
  const std::vector<uint32_t> fromXml = Frame();
  const int row = list->rowHeight;
  EXPECT_EQ(row, 20);
  EXPECT_EQ(list->scrollBar.scrollMode, TPDAUIEngineElementVScrollBar::kIScroll);
  EXPECT_EQ(TTestPeer::FontItemDescription(*list).size, 9);
  Compile(*page, "lists");
  engine.ClosePage(page, true);
  ASSERT_NE(OpenList(50), nullptr);
  EXPECT_EQ(std::string(page->loadedFileName.Get_str()), "lists");
  list->selectedIndex = 3;
  engine.PaintNow();
  EXPECT_EQ(list->rowHeight, row);
  EXPECT_EQ(std::string(TTestPeer::OnSelectedIndexChangedCommand(*list).Get_str()), "selectionChanged");
  EXPECT_EQ(std::string(TTestPeer::OnSelectedCheckedUncheckedCommand(*list).Get_str()), "checkToggled");
  EXPECT_EQ(list->scrollBar.scrollMode, TPDAUIEngineElementVScrollBar::kIScroll);
  EXPECT_EQ(TTestPeer::ItemPadding(*list).pixels[TPDAUIEnginePadding::kTop], 2);
  EXPECT_EQ(TTestPeer::FontItemDescription(*list).size, 9);
  EXPECT_EQ(Frame(), fromXml);
}

TEST_F(ListBox, OnlyTheRowsInViewArePaintedInTheirColours) {
  ASSERT_NE(OpenList(1000), nullptr);
  list->selectedIndex = 1;
  renderer->drawn.clear();
  engine.PaintNow();
  const int rows = list->height / list->rowHeight;
  EXPECT_LE(static_cast<int>(renderer->drawn.size()), rows + 1);
  ASSERT_FALSE(renderer->drawn.empty());
  EXPECT_EQ(renderer->drawn.front(), "Item 0");
  TDibIG frame;
  ASSERT_TRUE(engine.backBuffer.SavePaintDBuffer(frame));
  // The selected row has the focus background; its neighbour the plain one.
  EXPECT_EQ(frame.GetPixel(list->x + 1, RowY(1) - list->rowHeight / 2 + 1).GetRGB(), TColorIG(0, 0, 255).GetRGB());
  EXPECT_EQ(frame.GetPixel(list->x + 1, RowY(2) - list->rowHeight / 2 + 1).GetRGB(),
            TColorIG(255, 255, 255).GetRGB());
}

TEST_F(ListBox, ATapSelectsAndClicksAtOnce) {
  ASSERT_NE(OpenList(20), nullptr);
  engine.OnPointerDown(50, RowY(2), 0);
  engine.OnPointerUp(50, RowY(2), 0);
  EXPECT_EQ(list->selectedIndex, 2);
  EXPECT_EQ(page->received, (std::vector<std::string>{"selectionChanged", "itemClicked"}));
  // A disabled item is neither selected nor clicked.
  list->items.At(4)->enabled = false;
  page->received.clear();
  engine.OnPointerDown(50, RowY(4), 0);
  engine.OnPointerUp(50, RowY(4), 0);
  EXPECT_EQ(list->selectedIndex, 2);
  EXPECT_TRUE(page->received.empty());
}

// A press held until the context menu opens ends there: its release clicks
// nothing, and the next tap clicks as before.
TEST_F(ListBox, ALongPressOpensTheMenuWithoutClickingTheRow) {
  ASSERT_NE(OpenList(3), nullptr);
  list->onContextMenuCommand = "rowMenu";
  engine.OnPointerDown(50, RowY(1), 0);
  zw_clock::Advance(700);
  engine.OnTimerTick();
  engine.OnPointerUp(50, RowY(1), 0);
  EXPECT_EQ(list->selectedIndex, 1);
  EXPECT_EQ(page->received, (std::vector<std::string>{"selectionChanged", "rowMenu"}));
  EXPECT_FALSE(list->IsPressed());
  page->received.clear();
  zw_clock::Advance(1000);
  engine.OnPointerDown(50, RowY(1), 0);
  engine.OnPointerUp(50, RowY(1), 0);
  EXPECT_EQ(page->received, (std::vector<std::string>{"selectionChanged", "itemClicked"}));
}

TEST_F(ListBox, ADragScrollsAndAQuickFlickFlingsOnTheClock) {
  ASSERT_NE(OpenList(1000), nullptr);
  const int x = 50;
  int y = list->y + list->height - 20;
  engine.OnPointerDown(x, y, 0);
  const int pressed = list->selectedIndex;
  // Ten pixels do not scroll yet; the sixteenth does.
  zw_clock::Advance(10);
  engine.OnPointerMove(x, y - 10, 0);
  EXPECT_EQ(list->scrollBar.position, 0.0f);
  for (int i = 0; i < 6; ++i) {
    zw_clock::Advance(10);
    y -= 20;
    engine.OnPointerMove(x, y, 0);
  }
  const float dragged = list->scrollBar.position;
  EXPECT_GT(dragged, 80.0f);
  zw_clock::Advance(10);
  engine.OnPointerUp(x, y, 0);
  EXPECT_TRUE(list->scrollBar.animating);
  EXPECT_EQ(TTestPeer::FlingKind(list->scrollBar), 2);
  RunFrames(2000);
  EXPECT_FALSE(list->scrollBar.animating);
  EXPECT_GT(list->scrollBar.position, dragged + 100.0f);
  // The drag clicked nothing and the selection made by the press stays.
  EXPECT_EQ(list->selectedIndex, pressed);
  EXPECT_EQ(std::count(page->received.begin(), page->received.end(), "itemClicked"), 0);
}

TEST_F(ListBox, ALongFlickFlingsToTheEndAndASlowReleaseDoesNot) {
  ASSERT_NE(OpenList(1000), nullptr);
  FlickUp();
  EXPECT_EQ(TTestPeer::FlingKind(list->scrollBar), 3);
  RunFrames(60000);
  EXPECT_EQ(list->scrollBar.position, list->scrollBar.MaximumPosition());
  // A drag released after 500 ms ends where the finger left it.
  const int x = 50;
  engine.OnPointerDown(x, list->y + 20, 0);
  zw_clock::Advance(300);
  engine.OnPointerMove(x, list->y + 100, 0);
  const float held = list->scrollBar.position;
  zw_clock::Advance(300);
  engine.OnPointerUp(x, list->y + 100, 0);
  EXPECT_FALSE(list->scrollBar.animating);
  EXPECT_EQ(list->scrollBar.position, held);
}

TEST_F(ListBox, TheWheelAndKeysScrollAndKeepTheSelectionInView) {
  ASSERT_NE(OpenList(1000), nullptr);
  const int pitch = list->rowHeight;
  // A smooth list turns three steps of 10 pixels a notch in mode iscroll.
  ASSERT_TRUE(list->scrollBar.smothScroll);
  engine.OnMouseWheel(50, RowY(1), -120);
  EXPECT_EQ(list->scrollBar.position, 30.0f);
  engine.OnMouseWheel(50, RowY(1), 120);
  EXPECT_EQ(list->scrollBar.position, 0.0f);
  list->selectedIndex = 0;
  const int perPage = list->scrollBar.viewExtent / pitch;
  for (int i = 0; i < perPage + 3; ++i) Key(40);
  EXPECT_EQ(list->selectedIndex, perPage + 3);
  const float top = list->scrollBar.position;
  EXPECT_GT(top, 0.0f);
  EXPECT_LE(top, static_cast<float>((perPage + 3) * pitch));
  EXPECT_GE(top + list->scrollBar.viewExtent, static_cast<float>((perPage + 4) * pitch));
  EXPECT_EQ(std::count(page->received.begin(), page->received.end(), "selectionChanged"), perPage + 3);
  Key(34);
  EXPECT_EQ(list->selectedIndex, perPage + 3 + perPage - 1);
  // Up on the first item wraps to the last, which ends the list's scroll.
  list->selectedIndex = 0;
  Key(38);
  EXPECT_EQ(list->selectedIndex, 999);
  engine.PaintNow();
  EXPECT_EQ(list->scrollBar.position, list->scrollBar.MaximumPosition());
  Key(40);
  EXPECT_EQ(list->selectedIndex, 0);
  EXPECT_EQ(list->scrollBar.position, 0.0f);
  // Enter clicks the selection.
  page->received.clear();
  Key(13);
  EXPECT_EQ(page->received, std::vector<std::string>{"itemClicked"});
}

TEST_F(ListBox, CheckZoneRaisesTheCheckCommandOrFallsThrough) {
  ASSERT_NE(OpenList(10), nullptr);
  TTestPeer::ShowCheckBox(*list) = true;
  TTestPeer::CheckBoxWidth(*list) = 20;
  engine.PaintNow();
  list->selectedIndex = 1;
  engine.OnPointerDown(list->x + 5, RowY(1), 0);
  engine.OnPointerUp(list->x + 5, RowY(1), 0);
  EXPECT_EQ(page->received.back(), "checkToggled");
  TTestPeer::OnSelectedCheckedUncheckedCommand(*list) = "";
  engine.OnPointerDown(list->x + 5, RowY(1), 0);
  engine.OnPointerUp(list->x + 5, RowY(1), 0);
  EXPECT_EQ(page->received.back(), "itemClicked");
}

TEST_F(ListBox, GridsStripsAndEmptyLists) {
  ASSERT_NE(OpenList(0), nullptr);
  bool handled = false, noCharacters = false;
  list->OnKeyDown(40, handled, noCharacters);
  EXPECT_EQ(list->selectedIndex, -1);
  EXPECT_EQ(list->ItemAt(10, 10, false), -1);
  for (int i = 0; i < 10; ++i) list->AddItem(new Item);
  // A grid narrower than one cell keeps one column.
  list->minimumItemWidth = 1000;
  list->SetBounds(list->x, list->y, 100, 200);
  EXPECT_EQ(list->Columns(), 1);
  list->minimumItemWidth = 40;
  list->SetBounds(list->x, list->y, 200, 200);
  EXPECT_GE(list->Columns(), 4);
  const int columns = list->Columns();
  EXPECT_EQ(list->ItemAt(list->width / columns + 2, 2, false), 1);
  EXPECT_EQ(list->ItemAt(2, list->rowHeight + 1, false), columns);
  // An inner padding that swallows the cell keeps one column when measuring too.
  list->SetAttribute("paddingInner", "-40");
  EXPECT_EQ(list->Columns(), 1);
  list->maximumHeight = 100000;
  list->minimumHeight = 0;
  const int asGrid = list->GetPreferredHeight(200);
  list->minimumItemWidth = 0;  // a plain list: one item a row
  EXPECT_EQ(asGrid, list->GetPreferredHeight(200));
  list->minimumItemWidth = 40;
  list->SetAttribute("paddingInner", "0");
  // The strip hit-tests by x only and never shows the bar.
  TTestPeer::ShowHorizontal(*list) = true;
  list->SetBounds(list->x, list->y, 200, 40);
  EXPECT_FALSE(list->scrollBar.visible);
  EXPECT_EQ(list->ItemAt(TTestPeer::ItemWidth(*list) + 1, 39, false), 1);
}

TEST_F(ListBox, AStandAloneBarMirrorsTheListAndMovesIt) {
  ASSERT_NE(OpenList(1000), nullptr);
  auto* mirror = dynamic_cast<TPDAUIEngineElementVScrollBar*>(page->Find("mirror"));
  ASSERT_NE(mirror, nullptr);
  EXPECT_EQ(std::string(mirror->GetAttribute("scrollmode").Get_str()), "image");
  EXPECT_EQ(std::string(mirror->GetAttribute("iscrollShadowMode").Get_str()), "white");
  EXPECT_EQ(std::string(mirror->GetAttribute("forId").Get_str()), "list");
  list->scrollBar.position = 400.0f;
  engine.PaintNow();
  EXPECT_EQ(mirror->contentExtent, list->scrollBar.contentExtent);
  EXPECT_EQ(mirror->position, 400.0f);
  // The wheel on the mirror moves the list.
  mirror->step = 10;
  mirror->OnMouseWheel(0, 0, 120);
  EXPECT_EQ(list->scrollBar.position, mirror->position);
  EXPECT_NE(list->scrollBar.position, 400.0f);
}

// A page that closes itself when the list's selection changes or it is clicked.
TEST_F(ListBox, AHandlerThatClosesThePageIsSurvived) {
  static int closed = 0;
  struct ClosingPage : SkinPage {
    using SkinPage::SkinPage;
    void OnCommand(TPDAUIEngineCommand& event) override {
      SkinPage::OnCommand(event);
      if (event.name.Strcmp("load") != 0) closed += engine->ClosePage(this, true);
    }
  };
  Open("elements");
  for (int key : {40, 13}) {
    auto ownedClosing = std::make_unique<ClosingPage>(&engine, "lists");
    ClosingPage* closing = ownedClosing.get();
    engine.OpenPage(std::move(ownedClosing));
    auto* box = dynamic_cast<TPDAUIEngineElementListBox*>(closing->Find("list"));
    ASSERT_NE(box, nullptr);
    for (int i = 0; i < 3; ++i) box->AddItem(new Item);
    closing->UpdateLayout();
    box->selectedIndex = 0;
    const int before = closed;
    bool handled = false, noCharacters = false;
    box->OnKeyDown(key, handled, noCharacters);
    if (closed == before) box->OnKeyUp(key, handled, 0);
    EXPECT_EQ(closed, before + 1);
    EXPECT_EQ(engine.PageCount(), 1);
  }
}

}  // namespace

namespace {

// Counts how often items are deleted.
struct CountedItem : TPDAUIEngineElementListBox::ListBoxItem {
  explicit CountedItem(int* deletionsIn) : deletions(deletionsIn) {}
  ~CountedItem() override { ++*deletions; }
  int* deletions;
};

}  // namespace

// A row whose marks, level, height and states were changed, once reset and
// given its text again, paints as the fresh row did: a list that reuses rows
// shows nothing of their past.
TEST_F(ListBox, AResetRowPaintsAsAFreshOne) {
  ASSERT_NE(OpenList(3), nullptr);
  engine.PaintNow();
  const std::vector<uint32_t> fresh = Frame();
  Item* row = list->items.At(1);
  const DString label = row->label;
  row->checked = 1;
  row->treeLevel = 3;
  row->ownHeight = 9;
  row->textAlign = 0;
  row->checkBoxShown = row->arrowShown = row->treeNode = true;
  row->visible = row->enabled = row->contentShown = false;
  page->UpdateLayout();
  engine.PaintNow();
  ASSERT_NE(Frame(), fresh) << "the changed row looks different";
  row->Reset();
  row->label = label;
  row->userValue = 1;
  page->UpdateLayout();
  engine.PaintNow();
  EXPECT_EQ(Frame(), fresh);
}

TEST(ListBoxItem, OnlyAnOwningVectorDeletesItsItemsOnce) {
  int deletions = 0;
  {
    VectorP<Item> owning(2, 2, true);
    for (int i = 0; i < 3; ++i) owning.Insert(new CountedItem(&deletions));
    owning.RemoveAt(7);
    EXPECT_EQ(deletions, 0);
    owning.RemoveAt(0);
    EXPECT_EQ(deletions, 1);
    owning.Clear(true);
    EXPECT_EQ(deletions, 3);
    EXPECT_EQ(owning.Count(), 0);
  }
  EXPECT_EQ(deletions, 3);
  CountedItem kept(&deletions);
  {
    VectorP<Item> borrowing(2, 2, false);
    borrowing.Insert(&kept);
    borrowing.Clear(false);
    EXPECT_EQ(borrowing.Count(), 0);
  }
  EXPECT_EQ(deletions, 3);
}

TEST_F(ListBox, AnItemsOwnHeightOverridesTheRowHeight) {
  ASSERT_NE(OpenList(3), nullptr);
  list->items.At(1)->ownHeight = 7;
  list->Relayout();
  page->UpdateLayout();
  engine.PaintNow();
  EXPECT_EQ(list->items.At(1)->itemRect.Height(), 7);
  EXPECT_EQ(list->items.At(0)->itemRect.Height(), list->rowHeight);
  EXPECT_EQ(list->items.At(2)->itemRect.Height(), list->rowHeight);
}

// A row with a description draws its two lines each at its font's full
// height ("Bridge Street" keeps its descenders): in a row whose text area is
// too short for two halves, though its cell holds both lines, as in a tall
// one, where each line keeps its half.
TEST_F(ListBox, EachLineOfATwoLineRowGetsItsFullHeight) {
  for (const bool tall : {false, true}) {
    SCOPED_TRACE(tall ? "tall row" : "short row");
    ASSERT_NE(OpenList(0), nullptr);
    const int bothLines = list->font.size + TTestPeer::FontItemDescription(*list).size;
    TTestPeer::MinimumItemHeight(*list) = tall ? 4 * bothLines : bothLines + 6;
    auto* item = new Item;
    item->label = "Gym";
    item->description = "Bridge Street";
    item->descriptionShown = true;
    list->AddItem(item);
    page->UpdateLayout();
    renderer->drawn.clear();
    renderer->drawnRects.clear();
    engine.PaintNow();
    ASSERT_EQ(renderer->drawn, (std::vector<std::string>{"Gym", "Bridge Street"}));
    const TRectIG upper = renderer->drawnRects[0], lower = renderer->drawnRects[1];
    EXPECT_GE(upper.Height(), list->font.size);
    EXPECT_GE(lower.Height(), TTestPeer::FontItemDescription(*list).size);
    EXPECT_LE(upper.bottom, lower.top);
    EXPECT_LE(lower.bottom - upper.top, list->rowHeight);
    if (tall) {
      EXPECT_LE(std::abs(upper.Height() - lower.Height()), 1);
    }
    engine.ClosePage(page, true);
  }
}

// A description too long for its row is measured on one line, then drawn
// wrapped over the lines the row holds: each cut is kept apart, so that a
// paint of an unchanged row cuts nothing, however often it is painted.
TEST_F(ListBox, AWrappedDescriptionIsCutOnceNotAtEveryPaint) {
  ASSERT_NE(OpenList(0), nullptr);
  const int bothLines = list->font.size + TTestPeer::FontItemDescription(*list).size;
  TTestPeer::MinimumItemHeight(*list) = 6 * bothLines;
  auto* item = new Item;
  item->label = "Gym";
  std::string longText;
  while (longText.size() < 64 * 1024) longText += "Bridge Street ";
  item->description = longText.c_str();
  item->descriptionShown = true;
  list->AddItem(item);
  page->UpdateLayout();
  auto cuts = [item] { return item->shownDescription.Cuts() + item->shownDescriptionLines.Cuts(); };
  // Recording paints every row, past the kept content.
  engine.backBuffer.SetRecording(true);
  engine.PaintNow();
  const int first = cuts();
  EXPECT_EQ(first, 2) << "the one line and the wrapped lines, each once";
  for (int i = 0; i < 3; ++i) engine.PaintNow();
  EXPECT_EQ(cuts(), first);
  engine.backBuffer.SetRecording(false);
  engine.backBuffer.ClearRecording();
}

TEST_F(ListBox, AFlingEndsWhenItsBarIsNoLongerPainted) {
  enum Change { kListHidden, kBarHidden, kEmptied, kContentFits };
  const struct {
    const char* what;
    Change change;
  } cases[] = {{"the list hidden", kListHidden},
               {"the bar hidden", kBarHidden},
               {"the list emptied", kEmptied},
               {"the content shrunk to fit", kContentFits}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(OpenList(1000), nullptr);
    FlickUp();
    RunFrames(80);
    ASSERT_TRUE(list->scrollBar.animating);
    switch (c.change) {
      case kListHidden:
        list->visible = false;
        break;
      case kBarHidden:
        list->scrollBar.visible = false;
        break;
      case kEmptied:
        list->items.Clear(true);
        break;
      case kContentFits:
        while (list->items.Count() > 2) list->items.RemoveAt(list->items.Count() - 1);
        break;
    }
    if (c.change == kEmptied || c.change == kContentFits) {
      list->Relayout();
      page->UpdateLayout();
    }
    RunFrames(200);
    EXPECT_FALSE(list->scrollBar.animating);
    EXPECT_EQ(page->HasAnimation(), 0);
    EXPECT_FALSE(engine.IsAnyPageAnimating());
    EXPECT_GE(list->scrollBar.position, 0.0f);
    EXPECT_LE(list->scrollBar.position, list->scrollBar.MaximumPosition());
    engine.ClosePage(page, true);
  }
}

TEST_F(ListBox, ASelectionLeftBehindTheEndIsClampedByTheKeys) {
  const struct {
    int key;
    int expected;
  } cases[] = {{38, 8}, {33, 0}, {40, 0}, {34, 9}};
  ASSERT_NE(OpenList(10), nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // A page shortened its list and kept the old selection.
    list->selectedIndex = 25;
    EXPECT_NO_THROW(Key(c.key));
    EXPECT_EQ(list->selectedIndex, c.expected);
  }
}

TEST_F(ListBox, FillingAListGrowsItsSlotsGeometrically) {
  ASSERT_NE(OpenList(0), nullptr);
  int grows = 0, capacity = list->items.Capacity();
  for (int i = 0; i < 100000; ++i) {
    list->AddItem(new Item(i));
    if (list->items.Capacity() != capacity) {
      ++grows;
      capacity = list->items.Capacity();
    }
  }
  EXPECT_EQ(list->items.Count(), 100000);
  // Doubling needs about 14 steps to reach 100,000; ten slots at a time, 10,000.
  EXPECT_LE(grows, 20);
  EXPECT_LE(capacity, 2 * 100000 + 16);
}

// Deep in a long list with hidden rows and rows of their own heights: the
// paint draws exactly the visible rows in view, each where the list says
// it lies, and a row hidden, shown or resized above the view, or a row
// taken out, moves the rows below it at once.
TEST_F(ListBox, DeepInALongListTheRowsInViewFollowEveryChangeAboveThem) {
  struct Case {
    const char* name;
    int hideEvery;     // 0: none hidden
    int ownHeightAt;   // -1: none
    int target;
  };
  const Case cases[] = {{"plain", 0, -1, 1500},
                        {"every third hidden", 3, -1, 1502},
                        {"an own height above", 0, 40, 1500},
                        {"both", 4, 41, 1998}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(OpenList(2000), nullptr);
    for (int i = 0; i < list->items.Count(); ++i) {
      if (c.hideEvery > 0 && i % c.hideEvery == 1) list->items.At(i)->visible = false;
    }
    if (c.ownHeightAt >= 0) list->items.At(c.ownHeightAt)->ownHeight = 3 * list->rowHeight;
    page->UpdateLayout();
    auto check = [&]() {
      list->EnsureItemVisible(c.target);
      renderer->drawn.clear();
      engine.PaintNow();
      int visible = 0;
      std::vector<std::string> expected;
      for (int i = 0; i < list->items.Count(); ++i) {
        const Item& item = *list->items.At(i);
        EXPECT_EQ(list->GetVisibleRank(i), item.visible ? visible : -1) << i;
        if (!item.visible) continue;
        ++visible;
        const TRectIG cell = list->ItemCell(i);
        if (cell.bottom > 0 && cell.top < list->height) {
          expected.push_back(item.label.Get_str());
          EXPECT_EQ(item.itemRect.top, cell.top) << i;
          EXPECT_EQ(item.itemRect.bottom, cell.bottom) << i;
        }
      }
      EXPECT_EQ(list->CountVisibleItems(), visible);
      EXPECT_EQ(renderer->drawn, expected);
      ASSERT_FALSE(expected.empty());
      EXPECT_EQ(list->GetVisibleRank(list->ItemAt(5, list->ItemCell(c.target).top + 1, false)),
                list->GetVisibleRank(c.target));
    };
    check();
    const std::vector<std::string> before = renderer->drawn;
    // A row above the view hidden: the same rows, each one place up.
    list->items.At(2)->visible = false;
    check();
    EXPECT_NE(renderer->drawn, before);
    list->items.At(2)->visible = true;
    check();
    EXPECT_EQ(renderer->drawn, before);
    // A row taken out above the view and a row's height grown above it.
    list->items.RemoveAt(0);
    list->items.At(3)->ownHeight = 5 * list->rowHeight;
    check();
    engine.ClosePage(page, true);
  }
}

// Rows of one height are found by their pitch, the list's paddings and the
// rows' margins included: at a row's edge, a pixel either side of it and in
// between, exactly the rows whose cells reach into the content are painted.
TEST_F(ListBox, TheRowsInViewOfAUniformListAreExactAtEveryScroll) {
  ASSERT_NE(OpenList(3000), nullptr);
  list->SetAttribute("padding", "5");
  list->SetAttribute("marginItemTop", "2");
  list->SetAttribute("marginItemBottom", "4");
  page->UpdateLayout();
  const int border = list->BorderWidth();
  const int top = border + list->style.padding.pixels[TPDAUIEnginePadding::kTop];
  const int bottom = list->height - border - list->style.padding.pixels[TPDAUIEnginePadding::kBottom];
  const int pitch = list->rowHeight + list->style.padding.pixels[TPDAUIEnginePadding::kInner];
  ASSERT_GT(pitch, list->rowHeight);
  const int row = 1700 * pitch;
  for (int scroll : {0, 1, row - 1, row, row + 1, row + pitch / 2, row + pitch - 4, row + pitch - 3}) {
    SCOPED_TRACE(scroll);
    list->scrollBar.position = static_cast<float>(scroll);
    renderer->drawn.clear();
    engine.PaintNow();
    ASSERT_EQ(static_cast<int>(list->scrollBar.position), scroll);
    std::vector<std::string> expected;
    for (int i = 0; i < list->items.Count(); ++i) {
      const TRectIG cell = list->ItemCell(i);
      if (cell.bottom > top && cell.top < bottom) expected.push_back(list->items.At(i)->label.Get_str());
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(renderer->drawn, expected);
  }
  engine.ClosePage(page, true);
}

// A list that fills its page hides the page's background: the page leaves
// it unfilled while the list's own frame is one opaque colour, and fills it
// again when the list's frame lets it show (a border, a see-through colour).
TEST_F(ListBox, AListOfOneOpaqueColourSparesThePageItsBackground) {
  struct Case {
    const char* name;
    const char* attribute;
    const char* value;
    bool pageFilled;
  };
  const Case cases[] = {{"opaque", nullptr, nullptr, false},
                        {"bordered", "border", "Round 1 #000000 6", true},
                        {"see-through", "background", "#FFFFFF80", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page = Open("fulllist");
    list = dynamic_cast<TPDAUIEngineElementListBox*>(page->Find("list"));
    ASSERT_NE(list, nullptr);
    if (c.attribute != nullptr) list->SetAttribute(c.attribute, c.value);
    page->UpdateLayout();
    EXPECT_EQ(list->PaintsOpaqueRect(), !c.pageFilled);
    engine.backBuffer.SetRecording(true);
    engine.backBuffer.ClearRecording();
    engine.PaintNow();
    const std::string drawn = engine.backBuffer.GetRecording();
    engine.backBuffer.SetRecording(false);
    // The page's colour is the only red one.
    EXPECT_EQ(drawn.find("#FF0000") != std::string::npos, c.pageFilled) << drawn.substr(0, 300);
    if (!c.pageFilled) {
      EXPECT_EQ(Frame()[static_cast<size_t>(page->width / 2)] & 0xFFFFFF, 0xFFFFFFu);
    }
    engine.ClosePage(page, true);
  }
}

// A list of one opaque colour keeps its painted rows and, when it only
// scrolled, moves them and paints only what comes into view; rows that
// changed are painted straight to the frame, and kept again from the next
// frame that shows them unchanged. After every step of the table the paint
// shows what a fresh paint of the list shows (a recording paints afresh,
// past the kept rows); runs of scrolls follow each kind of change, so that
// the kept rows are both taken up again and moved.
TEST_F(ListBox, TheKeptRowsPaintAsAFreshPaintThroughScrollsAndChanges) {
  ASSERT_NE(OpenList(80), nullptr);
  // A 12 x 30 icon, taller than a row, with the skin's transparency colour in
  // its corner; and a check box picture.
  TDibIG icon, box;
  ASSERT_TRUE(icon.Crea(12, -30, 32));
  ASSERT_TRUE(box.Crea(10, -10, 32));
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 12; ++x) icon.SetPixel(x, y, TColorIG(x < 4 && y < 4 ? 0xFF00FFu : 0x20u * x + 0x0800u * y));
  }
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) box.SetPixel(x, y, TColorIG(x == y ? 0x000000u : 0x80C0E0u));
  }
  TTestPeer::CheckBoxImage(*list) = &box;
  // Borders drawn round the rows reach out of their cells.
  list->SetAttribute("borderItem", "Solid 3 #C00000");
  list->SetAttribute("borderItemFocus", "Round 2 #00C000 4");
  for (int i = 0; i < list->items.Count(); i += 3) list->items.At(i)->image = &icon;
  for (int i = 1; i < list->items.Count(); i += 4) {
    list->items.At(i)->checkBoxShown = true;
    list->items.At(i)->checked = i % 8 == 1 ? 1 : 0;
  }
  list->selectedIndex = 2;
  const int row = list->rowHeight;
  auto scrollBy = [this](int pixels) { list->scrollBar.position += static_cast<float>(pixels); };
  auto firstInView = [this, row] { return static_cast<int>(list->scrollBar.position) / row; };
  // The list filled anew, as a search does at every key: every third row with the icon.
  auto rebuild = [this, &icon](const char* prefix) {
    const int count = list->items.Count();
    list->items.Clear(true);
    for (int i = 0; i < count; ++i) {
      auto* item = new Item;
      item->label << prefix << i;
      if (i % 3 == 1) item->image = &icon;
      list->AddItem(item);
    }
  };
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"the first paint", [] {}},
      {"down a pixel", [&] { scrollBy(1); }},
      {"down seven pixels", [&] { scrollBy(7); }},
      {"down a row", [&] { scrollBy(row); }},
      {"down a row and a half", [&] { scrollBy(row + row / 2); }},
      {"up three rows", [&] { scrollBy(-3 * row); }},
      {"up five pixels", [&] { scrollBy(-5); }},
      {"nothing changed", [] {}},
      {"a label in view changes", [&] { list->items.At(firstInView() + 2)->label = DString("Changed"); }},
      {"the selection moves", [&] { list->selectedIndex = firstInView() + 3; }},
      {"a row is checked", [&] { list->items.At(firstInView() + 1 - firstInView() % 4 + 4)->checked = 1; }},
      {"an icon's pixels change in place", [&] { icon.SetPixel(6, 15, TColorIG(0xFFFFFFu)); }},
      {"a row is hidden", [&] { list->items.At(firstInView() + 1)->visible = false; }},
      {"down more than the list", [&] { scrollBy(list->height + 13); }},
      {"down a row after the jump", [&] { scrollBy(row); }},
      {"night ink",
       [&] {
         list->SetAttribute("background", "#101010");
         list->SetAttribute("backgroundItem", "#202020");
         list->SetAttribute("foregroundItem", "#E0E0E0");
       }},
      {"down three pixels at night", [&] { scrollBy(3); }},
      {"day ink again",
       [&] {
         list->SetAttribute("background", "#FFFFFF");
         list->SetAttribute("backgroundItem", "#FFFFFF");
         list->SetAttribute("foregroundItem", "#000000");
       }},
      {"up a row by day", [&] { scrollBy(-row); }},
      {"a row's description shows", [&] {
         Item& item = *list->items.At(firstInView() + 2);
         item.description = DString("below");
         item.descriptionShown = true;
       }},
      {"down two pixels after the description", [&] { scrollBy(2); }},
      {"down a row after the description", [&] { scrollBy(row); }},
      {"the rows are rebuilt", [&] { rebuild("Rebuilt "); }},
      {"down a pixel after the rebuild", [&] { scrollBy(1); }},
      {"down half a row after the rebuild", [&] { scrollBy(row / 2); }},
      {"up two rows after the rebuild", [&] { scrollBy(-2 * row); }},
      {"rebuilt and scrolled at once", [&] {
         rebuild("Again ");
         scrollBy(row + 3);
       }},
      {"down a row after both", [&] { scrollBy(row); }},
      {"the selection moves and the list scrolls", [&] {
         list->selectedIndex = firstInView() + 1;
         scrollBy(-row / 2);
       }},
      {"up a pixel after the selection", [&] { scrollBy(-1); }},
      {"back to the top", [&] { list->scrollBar.position = 0.0f; }},
      {"down a row from the top", [&] { scrollBy(row); }},
      // The frame's sides, kept beside the rows, as wide as the padding.
      {"a wider padding", [&] {
         list->SetAttribute("padding", "9");
         page->UpdateLayout();
       }},
      {"down a row in the wider padding", [&] { scrollBy(row); }},
      {"up three pixels in the wider padding", [&] { scrollBy(-3); }},
      {"down half a row in the wider padding", [&] { scrollBy(row / 2); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    EXPECT_EQ(PixelsAPaintShowsUnlikeAFreshPaint(), 0u);
    EXPECT_TRUE(TTestPeer::KeepsContent(*list));
  }
}

// The kept rows repaint at the edges as far as the rows' pictures reach out
// of their cells: check boxes taller than a row reach into the rows above
// and below theirs, and a tree node's expander, three rows tall, stands on
// its icon's foot and reaches far above its row. The pictures sit on rows
// that scroll in and out at both edges.
TEST_F(ListBox, TheKeptRowsTakeInWhatPicturesReachingOutOfTheirRowsDraw) {
  ASSERT_NE(OpenList(80), nullptr);
  const int row = list->rowHeight;
  TDibIG box, expander, icon;
  ASSERT_TRUE(box.Crea(8, -(2 * row + 5), 32));
  ASSERT_TRUE(expander.Crea(6 * row, -(3 * row), 32));
  ASSERT_TRUE(icon.Crea(10, -10, 32));
  box.SetAllPixels(TColorIG(0x3060C0u));
  expander.SetAllPixels(TColorIG(0xC03060u));
  icon.SetAllPixels(TColorIG(0x30C060u));
  TTestPeer::CheckBoxImage(*list) = &box;
  TTestPeer::TreeExpanderImage(*list) = &expander;
  for (int i = 0; i < list->items.Count(); i += 5) list->items.At(i)->checkBoxShown = true;
  for (int i = 2; i < list->items.Count(); i += 7) {
    Item& item = *list->items.At(i);
    item.treeNode = true;
    item.expanded = i % 2 == 0;
    item.image = &icon;
  }
  const int steps[] = {0, 1, 7, row, row + row / 2, 3 * row, -1, -row, -3 * row - 2, 2 * row, -5, 4 * row + 1,
                       // Then down in small steps and in whole rows, one after another: the
                       // lines kept past the bottom serve over several paints.
                       2, 3, row / 3, row / 3, row - 1, row + 2, row};
  for (const int pixels : steps) {
    SCOPED_TRACE(pixels);
    list->scrollBar.position += static_cast<float>(pixels);
    EXPECT_EQ(PixelsAPaintShowsUnlikeAFreshPaint(), 0u);
    EXPECT_TRUE(TTestPeer::KeepsContent(*list));
  }
}

// A row's text of any length costs what the row can show: a 1 MB label is
// drawn as its first part with an ellipsis, the same pixels whatever lies
// beyond that part, and a short label stays whole. The row keeps its shown
// part, yet a change within it, made in place, is drawn.
TEST_F(ListBox, ARowShowsTheStartOfAHugeTextWithAnEllipsis) {
  ASSERT_NE(OpenList(3), nullptr);
  std::string huge;
  while (huge.size() < 1024 * 1024) huge += "Harbour Road ";
  Item* row = list->items.At(0);
  row->label = huge.c_str();
  page->UpdateLayout();
  engine.PaintNow();
  const std::vector<uint32_t> withHuge = Frame();
  const size_t room = zw_shown_text::MostBytes(list->width, 1);
  ASSERT_LT(room, huge.size());
  row->label = zw_shown_text::Cut(DString(huge.c_str()), room);
  ASSERT_EQ(std::string(row->label.Get_str()), huge.substr(0, room) + "\xE2\x80\xA6");
  engine.PaintNow();
  EXPECT_EQ(Frame(), withHuge) << "drawn: the shown part and an ellipsis";
  row->label = (huge + " and more past the shown part").c_str();
  engine.PaintNow();
  EXPECT_EQ(Frame(), withHuge);
  // The same text changed in place: past the room, then cut short.
  row->label << " and still more";
  list->Invalidate();
  engine.PaintNow();
  EXPECT_EQ(Frame(), withHuge) << "past the room: nothing to draw anew";
  row->label.Elimina(5, row->label.Length() - 5);
  list->Invalidate();
  engine.PaintNow();
  const std::vector<uint32_t> changed = Frame();
  EXPECT_NE(changed, withHuge) << "the kept part is not drawn once its text changed";
  row->label = DString(row->label.Get_str());
  list->Invalidate();
  engine.PaintNow();
  EXPECT_EQ(Frame(), changed) << "drawn as the same text given afresh";
  row->label = "Item 0";
  engine.PaintNow();
  EXPECT_NE(Frame(), withHuge);
}
