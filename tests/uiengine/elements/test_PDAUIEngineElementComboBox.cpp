/*
 * Checks the combo box together with the list box it opens as a popup: placement, picking by tap
 * and key, selection, drops, and pages that disappear in the middle of the work. Taps and keys
 * mostly go through the engine, so focus, popups and command delivery take part as they do in use.
 * A pick in the list comes back to the page as the combo's own command. The fixture can load the
 * page from XML or from its compiled form, and the main interactions run on both. Tests that
 * remove pages or elements compare the live element count with its value at the start.
 */
#include <functional>

#include "ElementKindTesting.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "elements/PDAUIEngineElementListBox.h"

namespace {

using zw_elementtest::KindFixture;
using zw_elementtest::SkinPage;

using Combo = TPDAUIEngineElementComboBox;

constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kDown = 40;

// A combo page whose handler of one command may close or delete it.
class ActingPage : public SkinPage {
 public:
  using Action = std::function<void(ActingPage&, TPDAUIEngineCommand&)>;
  ActingPage(TPDAUIEngine* owner, const char* name) : SkinPage(owner, name) {}
  void OnCommand(TPDAUIEngineCommand& event) override {
    // The base class runs first, so the command is recorded in received even when the action then
    // deletes this page.
    SkinPage::OnCommand(event);
    if (!action || trigger != event.name.Get_str()) return;
    // Copied: the action may delete the page and its members with it.
    const Action run = action;
    // Nothing may touch a member after this call, as the page may be gone; only the local copy of
    // the action is sure to live until it returns.
    run(*this, event);
  }
  std::string trigger;
  Action action;
};

class Combos : public KindFixture {
 protected:
  Combos() { engine.ready = 1; }
  // The combo page, from its XML or, compiled first, from its ".cpage".
  ActingPage* OpenCombo(bool compiled) {
    if (compiled) {
      SkinPage* xml = Open("combo");
      // Compiling needs a loaded XML page. That page is closed at once, and the page opened next
      // under the same name then loads the compiled form, which the check of loadedFileName
      // confirms.
      Compile(*xml, "combo");
      engine.ClosePage(xml, true);
    }
    auto ownedPage = std::make_unique<ActingPage>(&engine, "combo");
    // The engine takes ownership on opening, so the plain pointer is taken before the move and is
    // valid only until the engine removes the page.
    ActingPage* page = ownedPage.get();
    engine.OpenPage(std::move(ownedPage));
    page->UpdateLayout();
    EXPECT_STREQ(page->loadedFileName.Get_str(), compiled ? "combo" : "combo.xml");
    // Drops whatever was received while opening, so that tests can compare the whole list with
    // their own commands.
    page->received.clear();
    return page;
  }
  // Appends "item0", "item1" and so on without clearing, so a combo that is filled again needs
  // ClearItems first.
  static void Fill(Combo* combo, int count) {
    for (int i = 0; i < count; ++i) combo->AddItem(DString(("item" + std::to_string(i)).c_str()));
  }
  struct PlacedCombo {
    ActingPage* page;
    Combo* combo;
  };
  // The combo page with its combo "c" filled with ten items and placed at
  // (10, 100), 200 by 30.
  PlacedCombo OpenPlacedCombo(bool compiled) {
    ActingPage* page = OpenCombo(compiled);
    auto* c = Get<Combo>(page, "c");
    Fill(c, 10);
    c->SetBounds(10, 100, 200, 30);
    return {page, c};
  }
  // The list's frame: borders and top and bottom padding.
  static int Frame(Combo* combo) {
    TPDAUIEngineElementListBox* l = combo->list;
    return 2 * l->BorderWidth() + l->style.padding.GetTop() + l->style.padding.GetBottom();
  }
  static TBounds ListBounds(Combo* combo) {
    TBounds b;
    combo->list->GetAbsoluteBounds(b);
    return b;
  }
  void Tap(int px, int py) {
    engine.OnPointerDown(px, py, 0);
    engine.OnPointerUp(px, py, 0);
  }
  // Aims at the element's current absolute position and taps through the engine, so whatever lies
  // on top there gets the tap.
  void TapMiddle(TPDAUIEngineElement* element) {
    TBounds b;
    element->GetAbsoluteBounds(b);
    Tap((b.left + b.right) / 2, (b.top + b.bottom) / 2);
  }
  // The middle of an item's row in the open list.
  void TapItem(Combo* combo, int index) {
    TPDAUIEngineElementListBox* l = combo->list;
    const TBounds b = ListBounds(combo);
    const int top = b.top + l->BorderWidth() + l->style.padding.GetTop();
    // Counts rows from the inner top edge, takes off the scroll position and adds half a row. With
    // rows of 30 and no scrolling, index 3 is tapped at top + 90 + 15. It does not scroll, so the
    // item must already be in view.
    Tap(b.left + 20, top + index * l->rowHeight - static_cast<int>(l->scrollBar.position) + l->rowHeight / 2);
  }
  void Key(int key) {
    engine.OnKeyDown(key);
    engine.OnKeyUp(key, 0);
  }
  void OpenListByKeys(SkinPage* page, Combo* combo) {
    // The key goes to the focused element, so the combo needs the focus before Enter can open its
    // list.
    page->SetFocus(combo);
    Key(kEnter);
  }
};

TEST_F(Combos, XmlAndCompiledPagesAgree) {
  SkinPage* page = ExpectCompiledLikeXml("combo");
  auto* w = Get<Combo>(page, "w");
  EXPECT_STREQ(w->GetAttribute("mode").Get_str(), "Window");
  EXPECT_EQ(w->listFontSize, 20);
  EXPECT_EQ(w->list->font.size, 20);
  EXPECT_FALSE(w->hideImageInSelectedItem);
  EXPECT_STREQ(Get<Combo>(page, "c")->value.Get_str(), "Red");
  // The list has no entry of its own in the page's markup to name it: its id is the combo's id
  // with "__listbox" added, and the page can still find it by its numeric id.
  EXPECT_STREQ(w->list->id.Get_str(), "w__listbox");
  EXPECT_STREQ(w->list->onCommand.Get_str(), "selectedIndexChanged");
  EXPECT_EQ(page->FindElementByNumericId(w->list->numericId), w->list);
}

TEST_F(Combos, TheListOpensBelowOrShrinksByWholeRowsToTheScreenBottom) {
  struct Case {
    int items;
    int roomBelow;  // from the field's bottom to the screen's bottom
    int rows;
    bool atBottom;
  };
  const Case kCases[] = {
      {10, 400, 10, false},  // fits below
      {10, 70, 4, false},    // shrinks by whole rows, still 4
      {10, 40, 4, true},     // fewer than 4 would fit: 4 rows end at the bottom
      {10, 10, 4, true},
      {2, 10, 2, true},      // a short list keeps its 2 rows
      {2, 400, 2, false},
      {0, 3, 0, true},       // nothing to show: the shrinking still ends
  };
  SkinPage* page = OpenCombo(false);
  auto* c = Get<Combo>(page, "c");
  const int screen = page->height;
  for (const Case& k : kCases) {
    SCOPED_TRACE(std::to_string(k.items) + " items, " + std::to_string(k.roomBelow) + " px below");
    c->ClearItems();
    Fill(c, k.items);
    // Puts the field's bottom edge exactly roomBelow above the screen's bottom: with 70 below, the
    // field of height 30 starts at screen - 100 and ends at screen - 70.
    c->SetBounds(10, screen - k.roomBelow - 30, 200, 30);
    c->ShowList();
    ASSERT_TRUE(c->ListOpen());
    EXPECT_EQ(page->focusedElement, c->list);
    const int row = c->list->rowHeight;
    ASSERT_GT(row, 0);
    const TBounds b = ListBounds(c);
    // The height is always whole rows plus the frame, so the case without items leaves the frame
    // alone.
    EXPECT_EQ(b.bottom - b.top, k.rows * row + Frame(c));
    // Below the field, the list starts one pixel under its bottom edge, so 70 below gives a top of
    // screen - 69. Otherwise the list is placed from its own height, and its bottom comes out at
    // screen + 1, over the field if need be.
    EXPECT_EQ(b.top, k.atBottom ? screen - (b.bottom - b.top) + 1 : screen - k.roomBelow + 1);
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.right - b.left, 200);
    page->CloseAllPopups();
    EXPECT_FALSE(c->ListOpen());
  }
  // Rows that take no room (a negative inner padding) end the shrinking too.
  Fill(c, 10);
  // The field also lies below the screen's bottom here, so there is no room at all. A loop that
  // only waited for removed rows to make the list fit would not end; the height has to stop at 0.
  c->style.padding.pixels[TPDAUIEnginePadding::kInner] = -100;
  c->SetBounds(10, screen + 20, 200, 30);
  c->ShowList();
  EXPECT_TRUE(c->ListOpen());
  EXPECT_EQ(c->list->height, 0);
}

TEST_F(Combos, ATapOpensTheListAndATapOnAnItemPicksIt) {
  for (bool compiled : {false, true}) {
    SCOPED_TRACE(compiled ? "compiled" : "xml");
    const auto [page, c] = OpenPlacedCombo(compiled);
    TapMiddle(c);
    ASSERT_TRUE(c->ListOpen());
    EXPECT_EQ(page->focusedElement, c->list);
    // Cleared so that "item3" can only come from the paint with the open list.
    renderer->drawn.clear();
    engine.PaintNow();
    EXPECT_NE(std::find(renderer->drawn.begin(), renderer->drawn.end(), "item3"), renderer->drawn.end());
    TapItem(c, 3);
    EXPECT_EQ(page->received, std::vector<std::string>{"picked"});
    // The page sees the combo as the sender, and "picked" is the only command it gets; the list's
    // own "selectedIndexChanged" does not reach it.
    EXPECT_EQ(page->senders.back(), c);
    EXPECT_FALSE(c->ListOpen());
    EXPECT_EQ(page->focusedElement, c);
    EXPECT_EQ(c->GetSelectedIndex(), 3);
    // The page decides what the field shows.
    EXPECT_STREQ(c->value.Get_str(), "Red");
    engine.ClosePage(page, true);
  }
}

TEST_F(Combos, KeysOpenTheListMoveAndPick) {
  for (bool compiled : {false, true}) {
    SCOPED_TRACE(compiled ? "compiled" : "xml");
    const auto [page, c] = OpenPlacedCombo(compiled);
    OpenListByKeys(page, c);
    ASSERT_TRUE(c->ListOpen());
    Key(kDown);
    Key(kDown);
    // Moving through the open list raises no command; only the Enter key below picks, and the two
    // steps down end on index 1.
    EXPECT_TRUE(page->received.empty());
    Key(kEnter);
    EXPECT_EQ(page->received, std::vector<std::string>{"picked"});
    EXPECT_FALSE(c->ListOpen());
    EXPECT_EQ(page->focusedElement, c);
    EXPECT_EQ(c->GetSelectedIndex(), 1);
    engine.ClosePage(page, true);
  }
}

TEST_F(Combos, EscapeAndAnOutsideTapCloseTheListWithoutACommand) {
  for (bool compiled : {false, true}) {
    SCOPED_TRACE(compiled ? "compiled" : "xml");
    const auto [page, c] = OpenPlacedCombo(compiled);
    OpenListByKeys(page, c);
    ASSERT_TRUE(c->ListOpen());
    Key(kEscape);
    EXPECT_FALSE(c->ListOpen());
    EXPECT_EQ(page->focusedElement, c);
    // The field must not stay pressed once the focus has been to the list and back.
    EXPECT_FALSE(c->pressed);
    // The page heard neither a pick nor its own "cancel".
    EXPECT_TRUE(page->received.empty());
    TapMiddle(c);
    ASSERT_TRUE(c->ListOpen());
    // This point lies outside both the field, which covers x 10 to 210 and y 100 to 130, and the
    // list below it.
    Tap(400, 20);
    EXPECT_FALSE(c->ListOpen());
    EXPECT_TRUE(page->received.empty());
    EXPECT_STREQ(c->value.Get_str(), "Red");
    engine.ClosePage(page, true);
  }
}

TEST_F(Combos, SelectionKeysAndAttributes) {
  SkinPage* page = OpenCombo(false);
  auto* c = Get<Combo>(page, "c");
  Fill(c, 10);
  c->SetSelectedIndex(4);
  EXPECT_STREQ(c->value.Get_str(), "item4");
  // Ten items have the indexes 0 to 9, so 10 is ignored and item4 stays selected. -1 is accepted
  // and clears both the selection and the shown value.
  c->SetSelectedIndex(10);
  EXPECT_EQ(c->GetSelectedIndex(), 4);
  c->SetSelectedIndex(-1);
  EXPECT_STREQ(c->value.Get_str(), "");
  c->SetSelectedIndex(-7);
  EXPECT_EQ(c->GetSelectedIndex(), -1);
  bool handled = false, changed = false;
  // On the closed field, key 35 selects the last item and key 36 the first, and the value follows
  // at once.
  c->OnKeyDown(35, handled, changed);
  EXPECT_STREQ(c->value.Get_str(), "item9");
  EXPECT_TRUE(changed);
  c->OnKeyDown(36, handled, changed);
  EXPECT_STREQ(c->value.Get_str(), "item0");
  // The value is matched with its case: "window" is not "Window" and gives the default mode.
  c->SetAttribute("mode", "window");
  EXPECT_EQ(c->mode, Combo::kModeDefault);
  // An index past the end is ignored in the attribute too, so item 0, chosen by the key above,
  // stays selected.
  c->SetAttribute("selectedindex", "99");
  EXPECT_EQ(c->GetSelectedIndex(), 0);
  c->SetAttribute("selectedindex", "2");
  EXPECT_EQ(c->GetSelectedIndex(), 2);
  c->SetAttribute("minimumItemWidth", "40");
  EXPECT_EQ(c->list->minimumItemWidth, 40);
  c->SetAttribute("showImage", "false");
  EXPECT_STREQ(c->GetAttribute("showImage").Get_str(), "false");
  // Opening twice keeps one entry on the page's popups.
  c->ShowList();
  c->ShowList();
  EXPECT_EQ(page->popups.Count(), 1);
  c->ClearItems();
  EXPECT_EQ(c->GetSelectedIndex(), -1);
  EXPECT_EQ(c->ItemCount(), 0);
}

TEST_F(Combos, BeforeShowListAndTheChoicePage) {
  SkinPage* page = OpenCombo(false);
  auto* c = Get<Combo>(page, "c");
  c->beforeShowListCommand = "prepare";
  c->ShowList();
  EXPECT_EQ(page->received, std::vector<std::string>{"prepare"});
  // No handler set the event's result, and without that consent the list stays closed.
  EXPECT_FALSE(c->ListOpen());
  // Static, so that the lambda below can write to it without capturing anything.
  static TPDAUIEngineElement* asked = nullptr;
  engine.hooks.showComboBoxPage = [](void*, TPDAUIEngineElement* combo, int) {
    asked = combo;
    return 1;
  };
  auto* w = Get<Combo>(page, "w");
  // This combo has the mode "Window", so the tap calls the hook instead of opening the list. The
  // hook's answer of 1 leaves the page waiting for input.
  TapMiddle(w);
  EXPECT_EQ(asked, w);
  EXPECT_EQ(page->inputPending, 1);
  EXPECT_FALSE(w->ListOpen());
  // A combo on no page shows nothing.
  Combo bare;
  bare.SetSelectedIndex(0);
  bare.ShowList();
  EXPECT_EQ(bare.GetSelectedIndex(), -1);
  engine.PaintNow();
}

TEST_F(Combos, ABeforeShowListHandlerThatAgreesOpensTheList) {
  ActingPage* page = OpenCombo(false);
  auto* c = Get<Combo>(page, "c");
  Fill(c, 3);
  c->beforeShowListCommand = "prepare";
  page->trigger = "prepare";
  // A result of 1 is the handler's consent, and the list then opens within the same ShowList call.
  page->action = [](ActingPage&, TPDAUIEngineCommand& event) { event.result = 1; };
  c->ShowList();
  EXPECT_TRUE(c->ListOpen());
  // Open already: the command is not raised again.
  c->ShowList();
  EXPECT_EQ(page->received, std::vector<std::string>{"prepare"});
}

// Handlers that take the page away in the middle of the list's work.
TEST_F(Combos, HandlersThatCloseOrDeleteThePageWhileTheListIsOpen) {
  struct Case {
    const char* name;
    const char* trigger;
    bool deleteAtOnce;  // else flagged, removed by the next tick
    bool byKeys;
  };
  const Case kCases[] = {
      {"tap, pick closes", "picked", false, false},
      {"keys, pick deletes", "picked", true, true},
      {"keys, before-show deletes", "prepare", true, true},
      {"tap, before-show closes", "prepare", false, false},
  };
  // Taken before any page is opened, so an element left over from any case shows up as a higher
  // count.
  const int before = TPDAUIEngineElement::LiveCount();
  for (bool compiled : {false, true}) {
    for (const Case& k : kCases) {
      SCOPED_TRACE(std::string(k.name) + (compiled ? ", compiled" : ", xml"));
      const auto [page, c] = OpenPlacedCombo(compiled);
      page->trigger = k.trigger;
      const bool atOnce = k.deleteAtOnce;
      page->action = [this, atOnce](ActingPage& p, TPDAUIEngineCommand& event) {
        // Consent is given even though the page is going away, so the before-show cases return to
        // a combo that has been told to open its list on a closed or deleted page.
        event.result = 1;
        if (atOnce) engine.ClosePage(&p, true);
        else p.Close(1);
      };
      if (std::string(k.trigger) == "prepare") c->beforeShowListCommand = "prepare";
      if (k.byKeys) {
        OpenListByKeys(page, c);
        // The page may already be deleted, so its pointer is only compared with the top page; page
        // and combo are used further only if it is still there.
        if (engine.TopPage() == page) Key(kDown), Key(kEnter);
      } else {
        TapMiddle(c);
        if (engine.TopPage() == page && c->ListOpen()) TapItem(c, 2);
      }
      // Moves the test clock on before the tick, which removes a page that was only flagged as
      // closed.
      zw_clock::Advance(50);
      engine.OnTimerTick();
      engine.PaintNow();
      EXPECT_EQ(engine.PageCount(), 0);
      EXPECT_EQ(TPDAUIEngineElement::LiveCount(), before);
    }
  }
}

TEST_F(Combos, ThePageOrTheComboGoesWhileTheListIsOpen) {
  const int before = TPDAUIEngineElement::LiveCount();
  ActingPage* page = OpenCombo(false);
  auto* c = Get<Combo>(page, "c");
  Fill(c, 10);
  c->ShowList();
  ASSERT_TRUE(c->ListOpen());
  // The combo leaves its page: the list leaves the popups with it.
  page->RemoveChild(c);
  EXPECT_EQ(page->popups.Count(), 0);
  engine.PaintNow();
  auto* w = Get<Combo>(page, "w");
  // The page gives this combo the mode "Window", which would not open the list, so it is switched
  // to the default mode first.
  w->mode = Combo::kModeDefault;
  Fill(w, 3);
  w->ShowList();
  ASSERT_TRUE(w->ListOpen());
  // Closes the page with the list still open; the paint and the count after it show that nothing
  // of the combo or its list remains.
  engine.ClosePage(page, true);
  engine.PaintNow();
  EXPECT_EQ(TPDAUIEngineElement::LiveCount(), before);
}

TEST_F(Combos, ADropSetsTheValue) {
  SkinPage* page = OpenCombo(false);
  auto* c = Get<Combo>(page, "c");
  VectorS<DString> names(2, 2);
  names.Insert(DString("file.gpx"), -1);
  // With true as the last argument, the drop is only asked about: the answer is yes and the value
  // stays "Red". With false it is carried out, sets the value to the file name and raises
  // "dragDrop".
  EXPECT_TRUE(c->OnDrop(0, 0, names, DString(), true));
  EXPECT_STREQ(c->value.Get_str(), "Red");
  EXPECT_TRUE(c->OnDrop(0, 0, names, DString(), false));
  EXPECT_STREQ(c->value.Get_str(), "file.gpx");
  EXPECT_EQ(page->received.back(), "dragDrop");
}

}  // namespace
