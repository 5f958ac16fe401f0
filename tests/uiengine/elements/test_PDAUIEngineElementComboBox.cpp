#include "ElementKindTesting.h"
#include "elements/PDAUIEngineElementCanvas.h"
#include "elements/PDAUIEngineElementComboBox.h"

namespace {

using zw_elementtest::KindFixture;
using zw_elementtest::SkinPage;

using Combo = TPDAUIEngineElementComboBox;

// A test double of the list box: rows of a fixed height.
class FakeList : public TPDAUIEngineComboList {
 public:
  class Rows : public TPDAUIEngineElementCanvas {
   public:
    explicit Rows(FakeList& owner) : m_owner(owner) {}
    int GetPreferredHeight(int) override { return m_owner.ItemCount() * m_owner.rowHeight; }

   private:
    FakeList& m_owner;
  };

  static int rowHeightForNext;
  static int countForNext;
  FakeList() : rowHeight(rowHeightForNext) {
    for (int i = 0; i < countForNext; ++i) labels.push_back("item" + std::to_string(i));
  }
  TPDAUIEngineElement* Element() override { return &rows; }
  int ItemCount() override { return static_cast<int>(labels.size()); }
  DString ItemLabel(int index) override { return DString(labels.at(static_cast<size_t>(index)).c_str()); }
  TDibIG* ItemImage(int) override { return nullptr; }
  int GetSelectedIndex() override { return selected; }
  void SetSelectedIndex(int index) override { selected = index; }
  bool ShowImage() override { return showImage; }
  void SetShowImage(bool on) override { showImage = on; }
  int MinimumItemWidth() override { return minimumItemWidth; }
  void SetMinimumItemWidth(int pixels) override { minimumItemWidth = pixels; }
  int ItemHeight() override { return rowHeight; }
  void EnsureItemVisible(int index) override { ensured = index; }

  std::vector<std::string> labels;
  int rowHeight;
  int selected = -1;
  bool showImage = true;
  int minimumItemWidth = 0;
  int ensured = -2;
  Rows rows{*this};
};
int FakeList::rowHeightForNext = 20;
int FakeList::countForNext = 10;

class Combos : public KindFixture {
 protected:
  Combos() {
    Combo::listFactory = []() -> TPDAUIEngineComboList* { return new FakeList(); };
  }
  ~Combos() override { Combo::listFactory = nullptr; }
  static FakeList* ListOf(Combo* combo) { return static_cast<FakeList*>(combo->list); }
  // The list's frame: borders and top and bottom padding.
  static int Frame(Combo* combo) {
    TPDAUIEngineElement* e = combo->list->Element();
    return 2 * e->BorderWidth() + e->style.padding.GetTop() + e->style.padding.GetBottom();
  }
  TBounds ListBounds(Combo* combo) {
    TBounds b;
    combo->list->Element()->GetAbsoluteBounds(b);
    return b;
  }
};

TEST_F(Combos, XmlAndCompiledPagesAgree) {
  SkinPage* page = ExpectCompiledLikeXml("combo");
  auto* w = Get<Combo>(page, "w");
  EXPECT_STREQ(w->GetAttribute("mode").Get_str(), "Window");
  EXPECT_EQ(w->listFontSize, 20);
  EXPECT_FALSE(w->hideImageInSelectedItem);
  EXPECT_STREQ(Get<Combo>(page, "c")->value.Get_str(), "Red");
  EXPECT_STREQ(w->list->Element()->id.Get_str(), "w__listbox");
}

TEST_F(Combos, TheListShrinksByWholeRowsAboveTheScreenBottom) {
  SkinPage* page = Open("combo");
  auto* c = Get<Combo>(page, "c");
  const int screen = page->height;
  c->ShowList();
  ASSERT_EQ(page->popups.Count(), 1);
  EXPECT_EQ(page->focusedElement, c->list->Element());
  // 10 rows of 20 under a field ending at 730: 3 rows fit, fewer than 4, so
  // 4 rows are shown ending at the screen's bottom.
  const TBounds b = ListBounds(c);
  EXPECT_EQ(b.bottom - b.top, 80 + Frame(c));
  EXPECT_EQ(b.top, screen - 80 - Frame(c) + 1);
  EXPECT_EQ(ListOf(c)->ensured, -1);
}

TEST_F(Combos, ShortListsAndRowsOfNoHeight) {
  FakeList::countForNext = 2;
  SkinPage* page = Open("combo");
  auto* c = Get<Combo>(page, "c");
  c->ShowList();
  TBounds b = ListBounds(c);
  EXPECT_EQ(b.top, 731);
  EXPECT_EQ(b.bottom - b.top, 40);
  page->CloseAllPopups();
  // Moved down so that nothing fits: the 2 rows end at the bottom.
  c->SetBounds(c->x, page->height - 5, c->width, 5);
  c->ShowList();
  b = ListBounds(c);
  EXPECT_EQ(b.bottom - b.top, 40 + Frame(c));
  EXPECT_EQ(b.top, page->height - 40 - Frame(c) + 1);
  page->CloseAllPopups();
  // Rows of height 0 never shrink the list in a loop.
  ListOf(c)->rowHeight = 0;
  c->ShowList();
  FakeList::countForNext = 10;
}

TEST_F(Combos, APickRaisesTheCommandOnceAndClosesTheList) {
  SkinPage* page = Open("combo");
  auto* c = Get<Combo>(page, "c");
  bool handled = false;
  c->OnMouseDown(5, 5, 0, 0, 0);
  c->OnMouseUp(5, 5, 0, handled);
  ASSERT_TRUE(c->ListOpen());
  ListOf(c)->selected = 3;
  TPDAUIEngineCommand changed(c->list->Element(), "selectedIndexChanged");
  c->list->Element()->RaiseCommand(DString("selectedIndexChanged"), 0, 0, false);
  EXPECT_EQ(page->received, std::vector<std::string>{"picked"});
  EXPECT_FALSE(c->ListOpen());
  EXPECT_EQ(page->focusedElement, c);
  EXPECT_STREQ(c->value.Get_str(), "Red");
  (void)changed;
}

TEST_F(Combos, SelectionKeysAndAttributes) {
  SkinPage* page = Open("combo");
  auto* c = Get<Combo>(page, "c");
  c->SetSelectedIndex(4);
  EXPECT_STREQ(c->value.Get_str(), "item4");
  c->SetSelectedIndex(10);
  EXPECT_EQ(c->GetSelectedIndex(), 4);
  c->SetSelectedIndex(-1);
  EXPECT_STREQ(c->value.Get_str(), "");
  bool handled = false, changed = false;
  c->OnKeyDown(35, handled, changed);
  EXPECT_STREQ(c->value.Get_str(), "item9");
  EXPECT_TRUE(changed);
  c->OnKeyDown(36, handled, changed);
  EXPECT_STREQ(c->value.Get_str(), "item0");
  c->SetAttribute("mode", "window");
  EXPECT_EQ(c->mode, Combo::kModeDefault);
  c->SetAttribute("selectedindex", "99");
  EXPECT_EQ(c->GetSelectedIndex(), 0);
  // Enter opens the list, Escape closes it and gives the focus back.
  c->OnKeyDown(13, handled, changed);
  c->OnKeyUp(13, handled, 0);
  EXPECT_TRUE(c->ListOpen());
  c->OnKeyDown(27, handled, changed);
  c->OnKeyUp(27, handled, 0);
  EXPECT_FALSE(c->ListOpen());
  EXPECT_EQ(page->focusedElement, c);
}

TEST_F(Combos, BeforeShowListAndTheChoicePage) {
  SkinPage* page = Open("combo");
  auto* c = Get<Combo>(page, "c");
  c->beforeShowListCommand = "prepare";
  c->ShowList();
  EXPECT_EQ(page->received, std::vector<std::string>{"prepare"});
  EXPECT_FALSE(c->ListOpen());
  static TPDAUIEngineElement* asked = nullptr;
  engine.hooks.showComboBoxPage = [](void*, TPDAUIEngineElement* combo, int) {
    asked = combo;
    return 1;
  };
  auto* w = Get<Combo>(page, "w");
  bool handled = false;
  w->OnMouseDown(5, 5, 0, 0, 0);
  w->OnMouseUp(5, 5, 0, handled);
  EXPECT_EQ(asked, w);
  EXPECT_EQ(page->inputPending, 1);
  // Without a list kind the field still works and draws.
  Combo::listFactory = nullptr;
  Combo bare;
  bare.SetSelectedIndex(0);
  bare.ShowList();
  EXPECT_EQ(bare.GetSelectedIndex(), -1);
  engine.PaintNow();
}

TEST_F(Combos, ADropSetsTheValue) {
  SkinPage* page = Open("combo");
  auto* c = Get<Combo>(page, "c");
  VectorS<DString> names(2, 2);
  names.Insert(DString("file.gpx"), -1);
  EXPECT_TRUE(c->OnDrop(0, 0, names, DString(), true));
  EXPECT_STREQ(c->value.Get_str(), "Red");
  EXPECT_TRUE(c->OnDrop(0, 0, names, DString(), false));
  EXPECT_STREQ(c->value.Get_str(), "file.gpx");
  EXPECT_EQ(page->received.back(), "dragDrop");
}

}  // namespace
