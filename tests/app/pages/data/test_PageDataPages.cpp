// The full-screen data pages and their editor in the running application:
// opened from the map's data bar, paged through, edited (pages added and
// removed, fields checked and unchecked, a layout chosen), saved on "ok"
// so that a new start shows them, left as they were on "cancel".
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "AppCallbacks.h"
#include "AppTesting.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "SafeSave.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementAutoFitLabel.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementMenuItem.h"
#include "pages/data/PagePolivalentData.h"
#include "pages/data/PagePolivalentDataSelector.h"
#include "pages/data/PagePolivalentDataSelectorField.h"
#include "pages/data/PagePolivalentDataSelectorTemplate.h"
#include "pages/dialogs/PageContextMenu.h"
#include "pages/dialogs/PageInputBox.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/menu/PageToolsMenu.h"
#include "pages/tree/PageProperties3.h"
#include "widgets/UserControlProperties.h"
#include "widgets/GadgetPolivalentDataItem.h"
#include "widgets/UserControlGraficas_2011B.h"

namespace {

const char kPages[] = "21,300;Speed_2:21;Trip_8:300,310,41;Time_3:86,366";

// What the configuration file on disk holds now.
DString StoredPages() {
  TConfig stored;
  DString error;
  EXPECT_TRUE(stored.Load(error)) << error.Get_str();
  return stored.dataPages.GetValor();
}

class DataPagesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    testClock = true;
    ASSERT_NO_FATAL_FAILURE(StartWithPages(kPages));
  }
  void TearDown() override {
    SetSaveFailureAfterBytes(-1);
    AppTest::TearDown();
  }

  void StartWithPages(const char* pages) {
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
    app->engineInterface.Config().dataPages.SetValor(pages);
    Reload();
  }
  // The map page's data bar built again from the setting.
  void Reload() {
    TPDAUIEngineCommand load(nullptr, "loadPolivalentDataFields");
    app->MainPage()->MapPage()->OnCommand(load);
    PassTime(100);
  }

  // The first item of the map page's data bar.
  TPDAUIEngineElement* DataBarItem() {
    TPageMap* map = app->MainPage()->MapPage();
    auto* bar = dynamic_cast<TPDAUIEngineElementBox*>(map->Element(TPageMap::kBoxPolivalentDataTemplate));
    if (bar == nullptr || bar->ChildCount() < 2) return nullptr;
    auto* table = dynamic_cast<TPDAUIEngineElementBox*>(bar->ChildAt(bar->ChildCount() - 1));
    return table != nullptr && table->ChildCount() > 0 ? table->ChildAt(0) : nullptr;
  }

  // How many lines of the program's log hold the text.
  int LogCount(const char* text) {
    std::ifstream log(data.Native("ZunteWayfen/ZunteWayfen.log"));
    int count = 0;
    for (std::string line; std::getline(log, line);) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }

  template <class Page>
  Page* Top() {
    return dynamic_cast<Page*>(Engine().TopPage());
  }

  TPDAUIEngineElement& Element(TPDAUIEngineElementPage& page, const char* id) {
    TPDAUIEngineElement* element = page.FindElementById(DString(id));
    EXPECT_NE(element, nullptr) << id;
    static TPDAUIEngineElementBox none;
    return element != nullptr ? *element : none;
  }

  // The check box of the editor's row of the field, or of a group header.
  TPDAUIEngineElement* Check(TPagePolivalentDataSelector& editor, const char* row) {
    auto* box = dynamic_cast<TPDAUIEngineElementBox*>(editor.FindElementById(DString(row)));
    return box != nullptr ? box->FindElementById(DString("chkElement")) : nullptr;
  }

  TPagePolivalentData* OpenFromDataBar() {
    TPDAUIEngineElement* item = DataBarItem();
    EXPECT_NE(item, nullptr);
    if (item == nullptr) return nullptr;
    Tap(*item);
    return Top<TPagePolivalentData>();
  }

  // A long press in the middle of the element.
  void LongPress(TPDAUIEngineElement& element) {
    TRectIG r;
    element.GetAbsoluteRect(r);
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    zw_display::PointerDown(app->mainWindow, x, y);
    PassTime(static_cast<int>(Engine().longPressTime) + 200);
    zw_display::PointerUp(app->mainWindow, x, y);
    PassTime(300);
  }

  // The data item of the field on the page shown.
  TPDAUIEngineElement* FieldItem(TPagePolivalentData& pages, int32_t field) {
    auto* slider = dynamic_cast<TPDAUIEngineElementBox*>(pages.FindElementById(DString("boxSlider")));
    if (slider == nullptr || pages.CurrentIndex() >= slider->ChildCount()) return nullptr;
    VectorP<TPDAUIEngineElement> elements(16, 16, false);
    slider->ChildAt(pages.CurrentIndex())->CollectElements(elements, false);
    for (int i = 0; i < elements.Count(); ++i) {
      TPDAUIEngineElement* box = elements.At(i);
      if (box->numericTag == field && dynamic_cast<TGadgetPolivalentDataItem*>(box) != nullptr) return box;
    }
    return nullptr;
  }

  // The fields of the page shown, in box order.
  std::string FieldsShown(TPagePolivalentData& pages) {
    auto* slider = dynamic_cast<TPDAUIEngineElementBox*>(pages.FindElementById(DString("boxSlider")));
    if (slider == nullptr || pages.CurrentIndex() >= slider->ChildCount()) return "";
    VectorP<TPDAUIEngineElement> elements(16, 16, false);
    slider->ChildAt(pages.CurrentIndex())->CollectElements(elements, false);
    std::string tags;
    for (int i = 0; i < elements.Count(); ++i) {
      if (elements.At(i)->onCommand.Strcmp("showContextMenu") == 0) tags += std::to_string(elements.At(i)->numericTag) + " ";
    }
    return tags;
  }

  // Chooses the row of the command in a menu's list as a user does: a
  // tap selects it, a second one runs it (the page may be gone after either).
  void ChooseCommand(TPDAUIEngineElementPage& menu, int command) {
    auto* list = dynamic_cast<TPDAUIEngineElementListBox*>(menu.FindElementById(DString("lstItems")));
    ASSERT_NE(list, nullptr);
    DString name;
    ASSERT_TRUE(app->engineInterface.NomComanda(command, name));
    app->engineInterface.Sustituye_Id_Idioma(name);
    name.Elimina_Umpersand();
    name.Primera_Letra_Mayusculas();
    int row = -1;
    for (int i = 0; i < list->items.Count(); ++i) {
      if (list->items.At(i)->label.Strcmp(name.Get_str()) == 0) row = i;
    }
    ASSERT_GE(row, 0) << name.Get_str();
    list->EnsureItemVisible(row);
    PassTime(50);
    TPDAUIEngineElementPage::Watch watch(&menu);
    TRectIG r;
    list->GetAbsoluteRect(r);
    const TRectIG& item = list->items.At(row)->itemRect;
    const int x = r.left + (item.left + item.right) / 2, y = r.top + (item.top + item.bottom) / 2;
    for (int tap = 0; tap < 2 && watch.PageAlive() && !menu.closing; ++tap) {
      zw_display::PointerDown(app->mainWindow, x, y);
      PassTime(50);
      zw_display::PointerUp(app->mainWindow, x, y);
      PassTime(300);
    }
  }

  TPagePolivalentDataSelector* OpenEditor(const char* entry) {
    app->ExecuteAppCommand(kCmdDataFields, nullptr, -1, entry);
    PassTime(300);
    return Top<TPagePolivalentDataSelector>();
  }

  // Adds a page through the name box and the layout chooser.
  void AddPage(TPagePolivalentDataSelector& editor, const char* name, int layoutRow) {
    Tap(Element(editor, "btnAddPage"));
    auto* input = Top<TPageInputBox>();
    ASSERT_NE(input, nullptr);
    TPDAUIEngineCommand ok(nullptr, "ok");
    ok.argument = name;
    input->OnCommand(ok);
    PassTime(300);
    auto* chooser = Top<TPagePolivalentDataSelectorTemplate>();
    ASSERT_NE(chooser, nullptr);
    auto* list = dynamic_cast<TPDAUIEngineElementListBox*>(chooser->FindElementById(DString("lstItems")));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->items.Count(), 11);
    // The list opens on its first layout, ready for the keys.
    EXPECT_EQ(list->selectedIndex, 0);
    EXPECT_TRUE(Element(*chooser, "btnOk").IsEnabled());
    list->selectedIndex = layoutRow;
    TPDAUIEngineCommand picked(list, "listboxSelectedIndexChanged");
    chooser->OnCommand(picked);
    Tap(Element(*chooser, "btnOk"));
    ASSERT_EQ(Engine().TopPage(), &editor);
  }
};

}  // namespace

TEST_F(DataPagesTest, TheDataBarOpensThePagesThatPageThroughAndWrap) {
  TPagePolivalentData* pages = OpenFromDataBar();
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->PageCount(), 3);
  EXPECT_STREQ(pages->Title().Get_str(), "Speed 1/3");
  // Trip: layout 8 holds five boxes, the three fields and two empty ones.
  Tap(Element(*pages, "btnNext"));
  EXPECT_STREQ(pages->Title().Get_str(), "Trip 2/3");
  // A second press within a second is the same press.
  Tap(Element(*pages, "btnNext"));
  EXPECT_STREQ(pages->Title().Get_str(), "Trip 2/3");
  PassTime(1000);
  Tap(Element(*pages, "btnNext"));
  EXPECT_STREQ(pages->Title().Get_str(), "Time 3/3");
  EXPECT_EQ(app->engineInterface.Config().dataPageIndex.GetValor(), 2);
  PassTime(1100);
  Tap(Element(*pages, "btnPrevious"));
  EXPECT_STREQ(pages->Title().Get_str(), "Trip 2/3");
  // Command 193 on open pages shows the next one; past the last they close.
  app->ExecuteAppCommand(kCmdDataPages, nullptr, -1, "");
  EXPECT_STREQ(pages->Title().Get_str(), "Time 3/3");
  app->ExecuteAppCommand(kCmdDataPages, nullptr, -1, "");
  PassTime(300);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

TEST_F(DataPagesTest, EveryFieldBoxOfAPageHoldsItsField) {
  TPagePolivalentData* pages = OpenFromDataBar();
  ASSERT_NE(pages, nullptr);
  Tap(Element(*pages, "btnNext"));
  ASSERT_EQ(pages->CurrentIndex(), 1);
  auto* slider = dynamic_cast<TPDAUIEngineElementBox*>(pages->FindElementById(DString("boxSlider")));
  ASSERT_NE(slider, nullptr);
  VectorP<TPDAUIEngineElement> elements(16, 16, false);
  slider->ChildAt(1)->CollectElements(elements, false);
  std::string tags;
  for (int i = 0; i < elements.Count(); ++i) {
    if (elements.At(i)->onCommand.Strcmp("showContextMenu") == 0) tags += std::to_string(elements.At(i)->numericTag) + " ";
  }
  EXPECT_EQ(tags, "300 310 41 -1 -1 ");
}

TEST_F(DataPagesTest, AnEmptyOrDamagedStringShowsWhatIsSound) {
  struct Case {
    const char* pages;
    int count;
    const char* title;
  };
  const Case kCases[] = {
      {"-", 0, "Page 1/0"},
      {"21", 0, "Page 1/0"},
      {"1,2;5,7", 1, "Page 1/1"},
      {";;;;", 0, "Page 1/0"},
      {"21;A_99:abc,99999999999,5;;B_2:7", 2, "A 1/2"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pages);
    app->engineInterface.Config().dataPages.SetValor(c.pages);
    app->engineInterface.Config().dataPageIndex.SetValor(0);
    app->ExecuteAppCommand(kCmdDataPages, nullptr, -1, "");
    PassTime(300);
    auto* pages = Top<TPagePolivalentData>();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->PageCount(), c.count);
    EXPECT_STREQ(pages->Title().Get_str(), c.title);
    EXPECT_EQ(Element(*pages, "btnNext").visible, c.count > 0);
    Tap(Element(*pages, "btnCancel"));
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
  }
  // One line for each reading of a damaged text, none for a sound one.
  EXPECT_EQ(LogCount("Data pages: "), 2);
  EXPECT_EQ(LogCount("Data pages: 3 damaged part(s)"), 1);
}

TEST_F(DataPagesTest, TheEditorAddsChangesAndRemovesPagesAndANewStartShowsThem) {
  TPagePolivalentDataSelector* editor = OpenEditor("1");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->EntryCount(), 4);
  EXPECT_EQ(editor->SelectedEntry(), 1);
  ASSERT_NE(Check(*editor, "boxElement21"), nullptr);
  EXPECT_EQ(Check(*editor, "boxElement21")->checked, 1);

  // A page named " Alt:x " with the layout of two fields (the chooser's
  // second row).
  ASSERT_NO_FATAL_FAILURE(AddPage(*editor, " Alt:x ", 1));
  ASSERT_EQ(editor->EntryCount(), 5);
  EXPECT_EQ(editor->SelectedEntry(), 4);
  EXPECT_STREQ(editor->Head(4).Get_str(), "Alt x_3");
  EXPECT_STREQ(editor->FieldList(4).Get_str(), "86");
  // Its fields: the altitude checked in the opened Position group, the time unchecked.
  ASSERT_NE(Check(*editor, "boxGroup0"), nullptr);
  Tap(*Check(*editor, "boxGroup0"));
  ASSERT_NE(Check(*editor, "boxElement41"), nullptr);
  Tap(*Check(*editor, "boxElement41"));
  Tap(*Check(*editor, "boxElement86"));
  EXPECT_STREQ(editor->FieldList(4).Get_str(), "41");

  // The Trip page goes.
  auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(editor->FindElementById(DString("cbbPanels")));
  ASSERT_NE(combo, nullptr);
  combo->SetSelectedIndex(2);
  TPDAUIEngineCommand changed(nullptr, "panelChanged");
  editor->OnCommand(changed);
  Tap(Element(*editor, "btnRemovePage"));
  auto* question = Top<TPageMessageBox>();
  ASSERT_NE(question, nullptr);
  Tap(Element(*question, "btnYes"));
  ASSERT_EQ(Engine().TopPage(), editor);
  ASSERT_EQ(editor->EntryCount(), 4);

  Tap(Element(*editor, "btnOk"));
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  const char kEdited[] = ":21,300;Speed_2:21;Time_3:86,366;Alt x_3:41";
  EXPECT_STREQ(app->engineInterface.Config().dataPages.GetValor().Get_str(), kEdited);
  // Saved at once, not only when the program ends.
  EXPECT_STREQ(StoredPages().Get_str(), kEdited);

  // A new application object on a new display reads the saved pages.
  app.reset();
  zw_display::Reset();
  ASSERT_TRUE(zw_display::UseBackend("headless"));
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  EXPECT_STREQ(app->engineInterface.Config().dataPages.GetValor().Get_str(), kEdited);
  app->engineInterface.Config().dataPageIndex.SetValor(0);
  TPagePolivalentData* pages = OpenFromDataBar();
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->PageCount(), 3);
  EXPECT_STREQ(pages->Title().Get_str(), "Speed 1/3");
  // Asked for the last page, the pages open there.
  Tap(Element(*pages, "btnCancel"));
  app->ExecuteAppCommand(kCmdDataPages, nullptr, -1, "", {.second = 1});
  PassTime(300);
  pages = Top<TPagePolivalentData>();
  ASSERT_NE(pages, nullptr);
  EXPECT_STREQ(pages->Title().Get_str(), "Alt x 3/3");
}

TEST_F(DataPagesTest, APageAddedToNoPagesIsAPageAndNotTheDataBar) {
  app->engineInterface.Config().dataPages.SetValor("-");
  TPagePolivalentDataSelector* editor = OpenEditor("1");
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(editor->EntryCount(), 0);
  ASSERT_NO_FATAL_FAILURE(AddPage(*editor, "Solo", 0));
  Tap(Element(*editor, "btnOk"));
  EXPECT_STREQ(StoredPages().Get_str(), ":;Solo_2:86");
  app->ExecuteAppCommand(kCmdDataPages, nullptr, -1, "");
  PassTime(300);
  auto* pages = Top<TPagePolivalentData>();
  ASSERT_NE(pages, nullptr);
  EXPECT_STREQ(pages->Title().Get_str(), "Solo 1/1");
}

// Every entry of the editor's list has a name to choose it by (the data bar
// and a page stored without one are named for what they are), and the
// entry chosen in the open list is the one the field shows, its rows below.
TEST_F(DataPagesTest, TheEditorsListNamesEveryEntryAndShowsTheOneChosen) {
  app->engineInterface.Config().dataPages.SetValor("21,300;Speed_2:21;310,41;Trip_8:300,310,41");
  TPagePolivalentDataSelector* editor = OpenEditor("0");
  ASSERT_NE(editor, nullptr);
  auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(editor->FindElementById(DString("cbbPanels")));
  ASSERT_NE(combo, nullptr);
  const char* const kNames[] = {"Map data bar", "Speed", "Page 2", "Trip"};
  ASSERT_EQ(combo->ItemCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(combo->list->items.At(i)->label.Get_str(), kNames[i]) << i;
  EXPECT_STREQ(combo->value.Get_str(), "Map data bar");

  Tap(*combo);
  ASSERT_TRUE(combo->ListOpen());
  TRectIG list;
  combo->list->GetAbsoluteRect(list);
  const TRectIG& row = combo->list->items.At(3)->itemRect;
  ASSERT_GT(row.Height(), 0);
  const int x = list.left + (row.left + row.right) / 2, y = list.top + (row.top + row.bottom) / 2;
  zw_display::PointerDown(app->mainWindow, x, y);
  PassTime(50);
  zw_display::PointerUp(app->mainWindow, x, y);
  PassTime(300);
  EXPECT_FALSE(combo->ListOpen());
  EXPECT_EQ(editor->SelectedEntry(), 3);
  EXPECT_STREQ(combo->value.Get_str(), "Trip");
  ASSERT_NE(Check(*editor, "boxElement300"), nullptr);
  EXPECT_EQ(Check(*editor, "boxElement300")->checked, 1);
  const TPDAUIEngineElement* speed = Check(*editor, "boxElement21");
  EXPECT_TRUE(speed == nullptr || speed->checked == 0) << "the data bar's rows are gone";
}

TEST_F(DataPagesTest, CancelAsksOnceSomethingChangedAndChangesNothing) {
  TPagePolivalentDataSelector* editor = OpenEditor("2");
  ASSERT_NE(editor, nullptr);
  // Unchanged: cancel closes at once.
  Tap(Element(*editor, "btnCancel"));
  ASSERT_EQ(Engine().TopPage(), app->MainPage());

  editor = OpenEditor("2");
  ASSERT_NE(editor, nullptr);
  Tap(*Check(*editor, "boxElement310"));
  EXPECT_STREQ(editor->FieldList(2).Get_str(), "300,41");
  Tap(Element(*editor, "btnCancel"));
  auto* advice = Top<TPageMessageBox>();
  ASSERT_NE(advice, nullptr);
  // "No" keeps the editor with its changes.
  Tap(Element(*advice, "btnNo"));
  ASSERT_EQ(Engine().TopPage(), editor);
  Tap(Element(*editor, "btnCancel"));
  advice = Top<TPageMessageBox>();
  ASSERT_NE(advice, nullptr);
  Tap(Element(*advice, "btnYes"));
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_STREQ(app->engineInterface.Config().dataPages.GetValor().Get_str(), kPages);
}

TEST_F(DataPagesTest, AFullLayoutRefusesAnotherFieldAndTheFirstTwoPagesStay) {
  app->engineInterface.Config().dataPages.SetValor("21;One_2:21");
  TPagePolivalentDataSelector* editor = OpenEditor("1");
  ASSERT_NE(editor, nullptr);
  // Neither the data bar nor the only full-screen page can be removed.
  EXPECT_FALSE(Element(*editor, "btnRemovePage").IsEnabled());
  Tap(*Check(*editor, "boxGroup1"));
  ASSERT_NE(Check(*editor, "boxElement86"), nullptr);
  Tap(*Check(*editor, "boxElement86"));
  EXPECT_STREQ(editor->FieldList(1).Get_str(), "21");
  auto* refusal = Top<TPageMessageBox>();
  ASSERT_NE(refusal, nullptr);
  EXPECT_STREQ(refusal->text.Get_str(), "This page holds at most 1 fields");
}

TEST_F(DataPagesTest, AFailedSaveKeepsTheStoredPagesAndTheEditorOpen) {
  // The pages on disk before the edit.
  DString error;
  ASSERT_TRUE(app->engineInterface.Config().Save(error)) << error.Get_str();
  TPagePolivalentDataSelector* editor = OpenEditor("1");
  ASSERT_NE(editor, nullptr);
  Tap(*Check(*editor, "boxElement21"));
  SetSaveFailureAfterBytes(10);
  Tap(Element(*editor, "btnOk"));
  SetSaveFailureAfterBytes(-1);
  EXPECT_STREQ(app->engineInterface.Config().dataPages.GetValor().Get_str(), kPages);
  EXPECT_STREQ(StoredPages().Get_str(), kPages);
  auto* failure = Top<TPageMessageBox>();
  ASSERT_NE(failure, nullptr);
  Tap(Element(*failure, "btnYes"));
  EXPECT_EQ(Engine().TopPage(), editor);
  // Saved once the disk takes it.
  Tap(Element(*editor, "btnOk"));
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_STREQ(StoredPages().Get_str(), ":21,300;Speed_2:;Trip_8:300,310,41;Time_3:86,366");
}

TEST_F(DataPagesTest, TheFieldChooserReplacesTheFieldOfABox) {
  app->ExecuteAppCommand(kCmdFieldSelector, nullptr, -1, "", {.first = 2 * 256 + 2, .second = 310});
  PassTime(300);
  auto* chooser = Top<TPagePolivalentDataSelectorField>();
  ASSERT_NE(chooser, nullptr);
  auto* list = dynamic_cast<TPDAUIEngineElementListBox*>(chooser->FindElementById(DString("lstItems")));
  ASSERT_NE(list, nullptr);
  // Groups start closed: four headers.
  ASSERT_EQ(list->items.Count(), 4);
  EXPECT_FALSE(Element(*chooser, "btnOk").IsEnabled());
  // The Time group opened by a tap on its header; its second field chosen.
  list->selectedIndex = 1;
  TPDAUIEngineCommand open(list, DString("listBoxElementImageSelected"), 10, 10);
  chooser->OnCommand(open);
  ASSERT_EQ(list->items.At(3)->userValue, 366);
  list->selectedIndex = 3;
  TPDAUIEngineCommand pick(list, DString("listboxSelectedIndexChanged"), 10, 10);
  chooser->OnCommand(pick);
  ASSERT_TRUE(Element(*chooser, "btnOk").IsEnabled());
  Tap(Element(*chooser, "btnOk"));
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_STREQ(StoredPages().Get_str(), "21,300;Speed_2:21;Trip_8:300,366,41;Time_3:86,366");
}

// A long press on a field of a data page opens the field's context menu;
// its field chooser replaces the field of that very box, and the page
// shows the new field at once.
TEST_F(DataPagesTest, AFieldsContextMenuChangesTheFieldOfItsBox) {
  TPagePolivalentData* pages = OpenFromDataBar();
  ASSERT_NE(pages, nullptr);
  Tap(Element(*pages, "btnNext"));
  ASSERT_EQ(pages->CurrentIndex(), 1);
  TPDAUIEngineElement* box = FieldItem(*pages, 310);
  ASSERT_NE(box, nullptr);
  const int below = Engine().PageCount();
  LongPress(*box);
  auto* menu = Top<TPageContextMenu>();
  ASSERT_NE(menu, nullptr);
  // One menu: the release that ends the press opens no second one.
  EXPECT_EQ(Engine().PageCount(), below + 1);
  EXPECT_EQ(menu->FieldId(), 310);
  EXPECT_STREQ(menu->returnEvent.name.Get_str(), "showToolsMenuEnd");
  ASSERT_NO_FATAL_FAILURE(ChooseCommand(*menu, kCmdFieldSelector));
  auto* chooser = Top<TPagePolivalentDataSelectorField>();
  ASSERT_NE(chooser, nullptr);
  // The second box of the second page.
  EXPECT_EQ(chooser->position, 2 * 256 + 2);
  EXPECT_EQ(chooser->field, 310);
  auto* list = dynamic_cast<TPDAUIEngineElementListBox*>(chooser->FindElementById(DString("lstItems")));
  ASSERT_NE(list, nullptr);
  list->selectedIndex = 1;
  TPDAUIEngineCommand open(list, DString("listBoxElementImageSelected"), 10, 10);
  chooser->OnCommand(open);
  ASSERT_EQ(list->items.At(3)->userValue, 366);
  list->selectedIndex = 3;
  TPDAUIEngineCommand pick(list, DString("listboxSelectedIndexChanged"), 10, 10);
  chooser->OnCommand(pick);
  Tap(Element(*chooser, "btnOk"));
  ASSERT_EQ(Engine().TopPage(), pages);
  EXPECT_STREQ(StoredPages().Get_str(), "21,300;Speed_2:21;Trip_8:300,366,41;Time_3:86,366");
  EXPECT_EQ(pages->CurrentIndex(), 1);
  EXPECT_EQ(FieldsShown(*pages), "300 366 41 -1 -1 ");
}

// A training under way shows its page last; the engine's page offers no
// field menu, and it is never written into the user's pages.
TEST_F(DataPagesTest, ATrainingsPageIsShownLastAndLeftAlone) {
  struct Case {
    const char* pages;
    const char* training;
    int count;
    const char* lastTitle;
    const char* lastFields;
  };
  const Case kCases[] = {
      {kPages, "Run_3:21,86", 4, "Run 4/4", "21 86 "},
      {"-", "Run_3:21,86", 1, "Run 1/1", "21 86 "},
      {kPages, "5,7", 4, "Page 4/4", "5 7 -1 -1 -1 -1 -1 -1 "},
      {kPages, "", 3, "Time 3/3", "86 366 "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.pages) + " + " + c.training);
    app->engineInterface.Config().dataPages.SetValor(c.pages);
    app->engineInterface.Config().trainingPage.SetValor(c.training);
    app->engineInterface.Config().dataPageIndex.SetValor(c.count - 1);
    app->ExecuteAppCommand(kCmdDataPages, nullptr, -1, "");
    PassTime(300);
    auto* pages = Top<TPagePolivalentData>();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->PageCount(), c.count);
    EXPECT_STREQ(pages->Title().Get_str(), c.lastTitle);
    EXPECT_EQ(FieldsShown(*pages), c.lastFields);
    TPDAUIEngineElement* box = FieldItem(*pages, 86);
    if (box == nullptr) box = FieldItem(*pages, 5);
    ASSERT_NE(box, nullptr);
    LongPress(*box);
    const bool training = c.training[0] != '\0';
    EXPECT_EQ(Top<TPageContextMenu>() != nullptr, !training);
    if (!training) Tap(Element(*Top<TPageContextMenu>(), "btnCancel"));
    ASSERT_EQ(Engine().TopPage(), pages);
    Tap(Element(*pages, "btnCancel"));
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
    EXPECT_STREQ(app->engineInterface.Config().dataPages.GetValor().Get_str(), c.pages);
  }
}

// The open pages keep what they read of the stored text between rebuilds:
// when the engine says its data changed, a changed text, a training's page
// come and gone, and a damaged text each show (and log) at once.
TEST_F(DataPagesTest, ARebuildShowsTheStoredTextAsItIsThen) {
  TPagePolivalentData* pages = OpenFromDataBar();
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->PageCount(), 3);
  struct Step {
    const char* pages;
    const char* training;
    int count;
    const char* title;
    const char* fields;
  };
  const char kChanged[] = "21,300;Heart_3:98,86;Trip_8:300";
  const Step kSteps[] = {
      {kChanged, "", 2, "Heart 1/2", "98 86 "},
      {kChanged, "Run_3:21,86", 3, "Heart 1/3", "98 86 "},
      {kChanged, "Run_2:41", 3, "Heart 1/3", "98 86 "},
      {kChanged, "", 2, "Heart 1/2", "98 86 "},
      {"21,300;Heart_3:98,x,86", "", 1, "Heart 1/1", "98 86 "},
      {kPages, "", 3, "Speed 1/3", "21 "},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(std::string(step.pages) + " + " + step.training);
    app->engineInterface.Config().dataPages.SetValor(step.pages);
    app->engineInterface.Config().trainingPage.SetValor(step.training);
    AppCallbackDatosModif(app.get(), nullptr, 0x10);
    PassTime(300);
    ASSERT_EQ(Top<TPagePolivalentData>(), pages);
    EXPECT_EQ(pages->PageCount(), step.count);
    EXPECT_STREQ(pages->Title().Get_str(), step.title);
    EXPECT_EQ(FieldsShown(*pages), step.fields);
  }
  // The training's page is the last, with its own fields.
  app->engineInterface.Config().dataPages.SetValor(kChanged);
  app->engineInterface.Config().trainingPage.SetValor("Run_2:41");
  AppCallbackDatosModif(app.get(), nullptr, 0x10);
  PassTime(300);
  ASSERT_EQ(pages->PageCount(), 3);
  for (int press = 0; press < 2; ++press) {
    PassTime(1100);
    Tap(Element(*pages, "btnNext"));
  }
  EXPECT_STREQ(pages->Title().Get_str(), "Run 3/3");
  EXPECT_EQ(FieldsShown(*pages), "41 ");
  // One line for the one rebuild from the damaged text.
  EXPECT_EQ(LogCount("Data pages: 1 damaged part(s)"), 1);
}

// The general settings' "Training page" picks the fields of the training's
// page in the field chooser: the data pages then end with it, as their last
// page, and a new start still shows it; emptied, the pages end as before.
TEST_F(DataPagesTest, TheTrainingPageIsChosenInTheSettings) {
  TConfig& config = app->engineInterface.Config();
  ASSERT_STREQ(config.trainingPage.GetValor().Get_str(), "");
  const auto chooseInSettings = [&](std::initializer_list<const char*> rows) {
    ASSERT_EQ(app->ExecuteAppCommand(kCmdSettings, nullptr, -1, ""), 1);
    PassTime(300);
    auto* settings = Top<TPageProperties3>();
    ASSERT_NE(settings, nullptr);
    TPDAUIEngineElement* row = settings->Editor()->TryFindElementById(DString("combobox:2778"));
    ASSERT_NE(row, nullptr) << "the general settings list the training page";
    row->ScrollIntoView();
    PassTime(100);
    Tap(*row);
    auto* chooser = Top<TPagePolivalentDataSelector>();
    ASSERT_NE(chooser, nullptr) << "the field chooser opens";
    EXPECT_FALSE(chooser->WholeList());
    for (const char* field : rows) {
      ASSERT_NE(Check(*chooser, field), nullptr) << field;
      Tap(*Check(*chooser, field));
    }
    Tap(Element(*chooser, "btnOk"));
    ASSERT_EQ(Engine().TopPage(), settings);
    // "ok" where the editor shows it, else the one button in its place.
    TPDAUIEngineElement* ok = settings->Editor()->FindElementById(DString("btnOk"));
    if (ok == nullptr || !ok->visible) ok = settings->Editor()->FindElementById(DString("btnCancel"));
    ASSERT_NE(ok, nullptr);
    Tap(*ok);
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
  };
  const auto lastPage = [&](int count, const char* title, const char* fields) {
    app->ExecuteAppCommand(kCmdDataPages, nullptr, -1, "", {.second = 1});
    PassTime(300);
    auto* pages = Top<TPagePolivalentData>();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->PageCount(), count);
    EXPECT_STREQ(pages->Title().Get_str(), title);
    EXPECT_EQ(FieldsShown(*pages), fields);
    Tap(Element(*pages, "btnCancel"));
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
  };
  // The settings rows of the training page and of the data bar, as shown.
  const auto rows = [&]() {
    EXPECT_EQ(app->ExecuteAppCommand(kCmdSettings, nullptr, -1, ""), 1);
    PassTime(300);
    auto* settings = Top<TPageProperties3>();
    std::pair<std::string, std::string> shown;
    if (settings == nullptr) return shown;
    const auto text = [&](const char* id) {
      auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(settings->Editor()->TryFindElementById(DString(id)));
      return std::string(combo != nullptr ? combo->value.Get_str() : "(no row)");
    };
    shown = {text("combobox:2778"), text("combobox:2738")};
    Engine().ClosePagesUntilFirst();
    PassTime(200);
    return shown;
  };
  const auto unset = rows();
  EXPECT_NE(unset.second.find(", "), std::string::npos) << "the data bar's row names its fields: " << unset.second;
  EXPECT_NE(unset.first, unset.second) << "no training page names no field of the data bar";
  ASSERT_NO_FATAL_FAILURE(chooseInSettings({"boxElement21", "boxElement41"}));
  EXPECT_STREQ(config.trainingPage.GetValor().Get_str(), "21,41");
  ASSERT_NO_FATAL_FAILURE(lastPage(4, "Page 4/4", "21 41 -1 -1 -1 -1 -1 -1 "));
  // A page's head before the fields names the same fields.
  const std::string chosen = rows().first;
  config.trainingPage.SetValor("Run:21,41");
  EXPECT_EQ(rows().first, chosen);
  config.trainingPage.SetValor("21,41");
  EXPECT_STREQ(config.dataPages.GetValor().Get_str(), kPages) << "the user's pages stay as they were";

  app.reset();
  zw_display::Reset();
  ASSERT_TRUE(zw_display::UseBackend("headless"));
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  app->engineInterface.Config().dataPages.SetValor(kPages);
  ASSERT_NO_FATAL_FAILURE(lastPage(4, "Page 4/4", "21 41 -1 -1 -1 -1 -1 -1 "));

  ASSERT_NO_FATAL_FAILURE(chooseInSettings({"boxElement21", "boxElement41"}));
  EXPECT_STREQ(app->engineInterface.Config().trainingPage.GetValor().Get_str(), "-");
  ASSERT_NO_FATAL_FAILURE(lastPage(3, "Time 3/3", "86 366 "));
}

// The data pages' tools: the map's tools with the data-pages editor first.
TEST_F(DataPagesTest, TheToolsMenuOfTheDataPagesOpensTheEditor) {
  TPagePolivalentData* pages = OpenFromDataBar();
  ASSERT_NE(pages, nullptr);
  Tap(Element(*pages, "btnTools"));
  auto* tools = Top<TPageToolsMenu>();
  ASSERT_NE(tools, nullptr);
  ASSERT_NO_FATAL_FAILURE(ChooseCommand(*tools, kCmdDataFields));
  PassTime(300);
  auto* editor = Top<TPagePolivalentDataSelector>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->EntryCount(), 4);
  Tap(Element(*editor, "btnCancel"));
  EXPECT_EQ(Engine().TopPage(), pages);
}

// "Save track" in the data pages' tools tells what it saved (the track and
// its file, which is there) long enough to be read, or why nothing was
// saved; then the pages are back.
TEST_F(DataPagesTest, SaveTrackFromTheToolsSaysWhatWasSavedOrWhyNot) {
  struct Case {
    bool recording;
    const char* told;
  };
  const Case kCases[] = {{false, "No track has been recorded yet"}, {true, "Track saved: Recorded track 1\nFile: "}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.recording);
    if (c.recording) {
      app->ExecuteAppCommand(kCmdTrackRecord, nullptr, -1, "");
      PassTime(3000);
    }
    TPagePolivalentData* pages = OpenFromDataBar();
    ASSERT_NE(pages, nullptr);
    Tap(Element(*pages, "btnTools"));
    auto* tools = Top<TPageToolsMenu>();
    ASSERT_NE(tools, nullptr);
    ASSERT_NO_FATAL_FAILURE(ChooseCommand(*tools, kCmdSaveTrack));
    PassTime(1500);
    auto* notice = Top<TPageMessageBox>();
    ASSERT_NE(notice, nullptr) << "still in sight after a second and a half";
    const std::string told = notice->text.Get_str();
    EXPECT_EQ(told.rfind(c.told, 0), 0u) << told;
    if (c.recording) {
      const std::string file = told.substr(told.find("File: ") + 6);
      bool found = false;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(data.Native("ZunteWayfen"))) {
        found = found || entry.path().filename() == file;
      }
      EXPECT_TRUE(found) << file;
      PassTime(2000);
    } else {
      Tap(Element(*notice, "btnYes"));
    }
    EXPECT_EQ(Engine().TopPage(), pages);
    Tap(Element(*pages, "btnCancel"));
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
  }
}

// A chart on the page shown zooms with the page's zoom events and follows
// the zoom commands of its field's context menu; a chart on another page
// is left alone.
TEST_F(DataPagesTest, TheChartsOfThePageShownZoomAndFollowTheirFieldsMenu) {
  TPagePolivalentData* pages = OpenFromDataBar();
  ASSERT_NE(pages, nullptr);
  Tap(Element(*pages, "btnNext"));
  ASSERT_EQ(pages->CurrentIndex(), 1);
  auto* item = dynamic_cast<TPDAUIEngineElementBox*>(FieldItem(*pages, 310));
  ASSERT_NE(item, nullptr);
  auto* chart = new TUserControlGraficas_2011B(app.get(), nullptr, 1, 0, nullptr);
  chart->flex = 1;
  item->InsertChild(chart, 0);
  auto* slider = dynamic_cast<TPDAUIEngineElementBox*>(pages->FindElementById(DString("boxSlider")));
  ASSERT_NE(slider, nullptr);
  auto* hidden = new TUserControlGraficas_2011B(app.get(), nullptr, 1, 0, nullptr);
  static_cast<TPDAUIEngineElementBox*>(slider->ChildAt(0))->AddChild(hidden);
  pages->UpdateLayout();

  TPDAUIEngineCommand load(nullptr, "zunteEngine_loadGraphData");
  pages->OnCommand(load);
  PassTime(300);
  EXPECT_FALSE(chart->IsEmpty());
  const GraficasState whole = chart->GetState();
  const GraficasState aside = hidden->GetState();
  TPDAUIEngineCommand zoomIn(nullptr, "zoomIn");
  pages->OnCommand(zoomIn);
  const GraficasState closer = chart->GetState();
  EXPECT_LT(closer.x1 - closer.x0, whole.x1 - whole.x0);
  EXPECT_EQ(hidden->GetState().zoomed, aside.zoomed);
  EXPECT_DOUBLE_EQ(hidden->GetState().x1 - hidden->GetState().x0, aside.x1 - aside.x0);
  TPDAUIEngineCommand zoomOut(nullptr, "zoomOut");
  pages->OnCommand(zoomOut);
  EXPECT_GT(chart->GetState().x1 - chart->GetState().x0, closer.x1 - closer.x0);

  // The field's menu: altitude only, stored for the next chart.
  TVectorComandas commands;
  auto* entry = new TPDAUIEngineElementMenuItem();
  pages->AddChild(entry);
  entry->command = commands.Anyade_Comanda(3502);
  entry->numericTag = 310;
  TPDAUIEngineCommand altitude(entry, "menuItemClicked");
  pages->OnCommand(altitude);
  EXPECT_EQ(chart->ZoomAxisMode(), 2);
  EXPECT_EQ(app->engineInterface.Config().chartZoomAxis.GetValor(), 2);
  // Another field's menu leaves the chart as it is.
  entry->command = commands.Anyade_Comanda(3501);
  entry->numericTag = 300;
  TPDAUIEngineCommand distance(entry, "menuItemClicked");
  pages->OnCommand(distance);
  EXPECT_EQ(chart->ZoomAxisMode(), 2);
  EXPECT_EQ(Engine().TopPage(), pages);
  // 3503 is no chart command of the page: it runs as any other.
  app->engineInterface.visor->BorraRegistros();
  entry->command = commands.Anyade_Comanda(3503);
  entry->numericTag = 310;
  TPDAUIEngineCommand other(entry, "menuItemClicked");
  pages->OnCommand(other);
  bool ran = false;
  for (const auto& run : app->engineInterface.visor->RegistroComandas()) ran = ran || run.id == 3503;
  EXPECT_TRUE(ran);
  pages->RemoveChild(entry);
}

// Command 401 edits the data bar's own field list on its own: the fields
// its partner setting offers, no pages to choose, add or remove; "ok"
// writes the bare list there and leaves the data pages alone.
TEST_F(DataPagesTest, TheDataBarsFieldListIsEditedOnItsOwn) {
  TConfig& config = app->engineInterface.Config();
  config.fieldList401Offered.SetValor("21,300,310,41");
  config.fieldList401.SetValor("");
  app->ExecuteAppCommand(kCmdDataBarFields, nullptr, -1, "");
  PassTime(300);
  auto* editor = Top<TPagePolivalentDataSelector>();
  ASSERT_NE(editor, nullptr);
  EXPECT_FALSE(editor->WholeList());
  EXPECT_EQ(editor->EntryCount(), 1);
  EXPECT_FALSE(Element(*editor, "boxType").visible);
  // Every offered field is a row at once, none checked.
  for (const char* row : {"boxElement21", "boxElement300", "boxElement310", "boxElement41"}) {
    ASSERT_NE(Check(*editor, row), nullptr) << row;
    EXPECT_EQ(Check(*editor, row)->checked, 0) << row;
  }
  EXPECT_EQ(Check(*editor, "boxElement86"), nullptr);
  Tap(*Check(*editor, "boxElement310"));
  Tap(*Check(*editor, "boxElement21"));
  EXPECT_STREQ(editor->FieldList(0).Get_str(), "310,21");
  Tap(Element(*editor, "btnOk"));
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_STREQ(config.fieldList401.GetValor().Get_str(), "310,21");
  EXPECT_STREQ(config.dataPages.GetValor().Get_str(), kPages);
  TConfig stored;
  DString error;
  ASSERT_TRUE(stored.Load(error)) << error.Get_str();
  EXPECT_STREQ(stored.fieldList401.GetValor().Get_str(), "310,21");

  // The new page's list alone, and an emptied list, are written as "-".
  struct Case {
    const char* before;
    const char* uncheck;
    const char* after;
  };
  const Case kCases[] = {{"86", nullptr, "-"}, {"41", "boxElement41", "-"}, {"41;300", nullptr, "41;300"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.before);
    config.fieldList401.SetValor(c.before);
    app->ExecuteAppCommand(kCmdDataBarFields, nullptr, -1, "");
    PassTime(300);
    editor = Top<TPagePolivalentDataSelector>();
    ASSERT_NE(editor, nullptr);
    if (c.uncheck != nullptr) {
      ASSERT_NE(Check(*editor, c.uncheck), nullptr);
      EXPECT_EQ(Check(*editor, c.uncheck)->checked, 1);
      Tap(*Check(*editor, c.uncheck));
    }
    Tap(Element(*editor, "btnOk"));
    EXPECT_EQ(Engine().TopPage(), app->MainPage());
    EXPECT_STREQ(config.fieldList401.GetValor().Get_str(), c.after);
  }
}

// Command 2634 edits the field list of an object kind: the argument's kind,
// else the selected object's; kind 17, folders and chats, and every other
// kind each have their own pair of lists.
TEST_F(DataPagesTest, AnObjectKindsFieldListIsEditedInItsOwnSetting) {
  TConfig& config = app->engineInterface.Config();
  struct Case {
    const char* argument;
    TstringConfig* shown;
    TstringConfig* offered;
  };
  const Case kCases[] = {
      {"17", &config.fieldList2634Kind17, &config.fieldList2634Kind17Offered},
      {"26", &config.fieldList2634, &config.fieldList2634Offered},
      {"0", &config.fieldList2634, &config.fieldList2634Offered},
      {"2", &config.fieldList2634Other, &config.fieldList2634OtherOffered},
      {"", &config.fieldList2634Other, &config.fieldList2634OtherOffered},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.argument);
    app->engineInterface.visor->SetObjetoSeleccionado(nullptr, -1, true);
    for (TstringConfig* list : {&config.fieldList2634, &config.fieldList2634Kind17, &config.fieldList2634Other})
      list->SetValor("");
    c.offered->SetValor("19,41");
    app->ExecuteAppCommand(kCmdFieldsOfObject, nullptr, -1, c.argument);
    PassTime(300);
    auto* editor = Top<TPagePolivalentDataSelector>();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(Check(*editor, "boxElement41"), nullptr);
    Tap(*Check(*editor, "boxElement41"));
    Tap(Element(*editor, "btnOk"));
    EXPECT_EQ(Engine().TopPage(), app->MainPage());
    EXPECT_STREQ(c.shown->GetValor().Get_str(), "41");
    for (TstringConfig* list : {&config.fieldList2634, &config.fieldList2634Kind17, &config.fieldList2634Other}) {
      if (list != c.shown) {
        EXPECT_STREQ(list->GetValor().Get_str(), "");
      }
    }
  }
}

// The field chooser's setting form: the fields the source lists, all shown
// under their header; "ok" replaces the field in that setting only.
TEST_F(DataPagesTest, TheFieldChoosersSettingFormReplacesTheFieldInItsSetting) {
  TConfig& config = app->engineInterface.Config();
  config.fieldList401Offered.SetValor("21,300,310,41");
  struct Case {
    int row;
    const char* after;
    int result;
  };
  // The list: a header, then 21, 300, 310, 41; 300 is the one replaced.
  const Case kCases[] = {{3, "21,310", 1}, {2, "21,300", 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.after);
    config.fieldList401.SetValor("21,300");
    auto ownedChooser = std::make_unique<TPagePolivalentDataSelectorField>(
        app.get(), 300, &config.fieldList401Offered, &config.fieldList401);
    TPagePolivalentDataSelectorField* chooser = ownedChooser.get();
    RecordingPage* opener = Open("opener");
    chooser->returnEvent = TPDAUIEngineCommand(opener, "chosen");
    Engine().OpenPage(std::move(ownedChooser));
    PassTime(300);
    ASSERT_EQ(Top<TPagePolivalentDataSelectorField>(), chooser);
    auto* list = dynamic_cast<TPDAUIEngineElementListBox*>(chooser->FindElementById(DString("lstItems")));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->items.Count(), 5);
    EXPECT_EQ(list->selectedIndex, 2);
    list->selectedIndex = c.row;
    TPDAUIEngineCommand pick(list, DString("listboxSelectedIndexChanged"), 10, 10);
    chooser->OnCommand(pick);
    Tap(Element(*chooser, "btnOk"));
    EXPECT_EQ(Engine().TopPage(), opener);
    EXPECT_STREQ(config.fieldList401.GetValor().Get_str(), c.after);
    EXPECT_STREQ(config.dataPages.GetValor().Get_str(), kPages);
    const TPDAUIEngineCommand* answer = opener->Find("chosen");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->result, c.result);
    opener->Close(0);
    PassTime(100);
  }
}

TEST_F(DataPagesTest, RemovingAFieldEverywhereIsSavedAtOnce) {
  app->ExecuteAppCommand(kCmdRemoveDataField, nullptr, -1, "", {.second = 300});
  EXPECT_STREQ(StoredPages().Get_str(), "21;Speed_2:21;Trip_8:310,41;Time_3:86,366");
}

// The pages' refresh paints again only the items whose value changed; the
// screen it leaves is the one a whole new paint shows, whatever changed
// before it: nothing, the ink, a field of the pages, the page shown, the
// values as time passes.
TEST_F(DataPagesTest, ARefreshedPageShowsWhatAWholePaintShows) {
  ASSERT_NE(OpenFromDataBar(), nullptr);
  Top<TPagePolivalentData>()->OnCommand(*std::make_unique<TPDAUIEngineCommand>(nullptr, "next"));
  PassTime(1000);
  ASSERT_STREQ(Top<TPagePolivalentData>()->Title().Get_str(), "Trip 2/3");
  const int window = 480 * 800;
  TConfig& config = app->engineInterface.Config();
  DString clockBefore;
  struct Case {
    const char* name;
    std::function<void()> change;
    int mostCopied;  // pixels that one paint may copy to the window at most
  };
  const Case cases[] = {
      {"nothing changes", [] {}, 0},
      {"the other ink",
       [&] {
         config.nightMode.SetValor(!config.nightMode.IsOn());
         app->ApplySkin();
       },
       window},
      {"a field of the page removed",
       [&] { app->ExecuteAppCommand(kCmdRemoveDataField, nullptr, -1, "", {.second = 310}); }, window},
      {"the next page",
       [&] {
         Top<TPagePolivalentData>()->OnCommand(*std::make_unique<TPDAUIEngineCommand>(nullptr, "next"));
       },
       window},
      {"a minute passes",
       [&] {
         TPDAUIEngineElement* item = FieldItem(*Top<TPagePolivalentData>(), kCampoHora);
         ASSERT_NE(item, nullptr);
         clockBefore = dynamic_cast<TGadgetPolivalentDataItem*>(item)->Parts().label->label;
         PassTime(61 * 1000);
       },
       window - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zw_display::StartGdiRecording();
    c.change();
    // Refreshes of the page after the change, the last one now: the
    // values a whole paint reads now are the ones it read.
    PassTime(3 * static_cast<int>(TPagePolivalentData::kRefreshMs));
    ASSERT_NE(Top<TPagePolivalentData>(), nullptr);
    Top<TPagePolivalentData>()->OnTimer(TPagePolivalentData::kRefreshMs, Engine().GetMilliseconds());
    zw_display::RunPending();
    int largest = 0;
    for (const zw_display::GdiRecord& r : zw_display::TakeGdiRecording()) {
      if (r.window != app->mainWindow || std::string(r.op) != "StretchDIBits") continue;
      largest =
          std::max(largest, static_cast<int>((r.dest.right - r.dest.left) * (r.dest.bottom - r.dest.top)));
    }
    EXPECT_LE(largest, c.mostCopied);
    const zw_display::Frame refreshed = zw_display::ReadFrame(app->mainWindow);
    Engine().Invalidate(1);
    zw_display::RunPending();
    const zw_display::Frame whole = zw_display::ReadFrame(app->mainWindow);
    ASSERT_EQ(refreshed.pixels.size(), whole.pixels.size());
    EXPECT_EQ(zw_pictures::DifferingPixels(refreshed, whole, 0), 0u);
  }
  TPDAUIEngineElement* item = FieldItem(*Top<TPagePolivalentData>(), kCampoHora);
  ASSERT_NE(item, nullptr);
  EXPECT_STRNE(dynamic_cast<TGadgetPolivalentDataItem*>(item)->Parts().label->label.Get_str(),
               clockBefore.Get_str());
}

// The top page painted whole on a bitmap of its own, over a colour no page
// shows: what the window has to show after any sequence of paints, whole or
// in part.
zw_display::Frame WholePaintOfTopPage(TPDAUIEngine& engine, int width, int height) {
  zw_display::Frame frame;
  TDibIG fresh;
  if (engine.TopPage() == nullptr || !fresh.Crea(width, -height, 32)) return frame;
  fresh.SetAllPixels(TColorIG(255, 0, 255));
  IDC dc(&fresh);
  engine.TopPage()->Paint(dc, 0, 0);
  frame.width = width;
  frame.height = height;
  frame.pixels.reserve(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const TColorIG c = fresh.GetPixel(x, y);
      frame.pixels.push_back(0xFF000000u | (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue);
    }
  }
  return frame;
}

// Whatever runs on the pages, one step after the other, the window ends up
// showing what a whole paint of the page shows: items and the page
// invalidated, pages paged through, the ink changed both ways, the skin
// loaded again, values changing as time passes, a page opened over them
// and closed.
TEST_F(DataPagesTest, AfterEveryStepTheWindowShowsAWholePaint) {
  ASSERT_NE(OpenFromDataBar(), nullptr);
  TConfig& config = app->engineInterface.Config();
  auto send = [this](const char* name) {
    Top<TPagePolivalentData>()->OnCommand(*std::make_unique<TPDAUIEngineCommand>(nullptr, name));
  };
  auto ink = [this, &config](bool night) {
    config.nightMode.SetValor(night);
    app->ApplySkin();
  };
  struct Step {
    const char* name;
    std::function<void()> run;
  };
  const Step steps[] = {
      {"opened", [] {}},
      {"an item invalidated",
       [&] {
         TPDAUIEngineElement* item = FieldItem(*Top<TPagePolivalentData>(), 21);
         ASSERT_NE(item, nullptr);
         item->Invalidate();
       }},
      {"the page invalidated", [&] { Top<TPagePolivalentData>()->Invalidate(); }},
      {"the window invalidated", [&] { Engine().Invalidate(1, true); }},
      {"the next page", [&] { send("next"); }},
      {"the title refreshed", [&] { send("refreshButtons"); }},
      {"night", [&] { ink(true); }},
      {"an item invalidated at night",
       [&] {
         TPDAUIEngineElement* item = FieldItem(*Top<TPagePolivalentData>(), 300);
         ASSERT_NE(item, nullptr);
         item->Invalidate();
       }},
      {"day", [&] { ink(false); }},
      {"the previous page", [&] { send("previous"); }},
      {"the skin loaded again", [&] { app->ExecuteAppCommand(kCmdReloadSkin, nullptr, -1, ""); }},
      {"the pages built again", [&] { Top<TPagePolivalentData>()->BuildDataPages(); }},
      {"a minute passes", [&] { PassTime(61 * 1000); }},
      {"the last page", [&] { send("previous"); }},
      {"a menu opened and closed",
       [&] {
         send("showToolsMenu");
         PassTime(300);
         ASSERT_NE(Engine().TopPage(), nullptr);
         ASSERT_EQ(Top<TPagePolivalentData>(), nullptr);
         Engine().ClosePage(Engine().TopPage(), true);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.run();
    PassTime(3 * static_cast<int>(TPagePolivalentData::kRefreshMs));
    ASSERT_NE(Top<TPagePolivalentData>(), nullptr);
    zw_display::RunPending();
    const zw_display::Frame shown = zw_display::ReadFrame(app->mainWindow);
    const zw_display::Frame whole = WholePaintOfTopPage(Engine(), shown.width, shown.height);
    ASSERT_EQ(shown.pixels.size(), whole.pixels.size());
    EXPECT_EQ(zw_pictures::DifferingPixels(shown, whole, 0), 0u);
  }
}

// The data page and the editor as the user sees them.
class DataPagesPictures : public PictureTest {};

TEST_F(DataPagesPictures, ADataPageAndTheEditor) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  app->engineInterface.Config().dataPages.SetValor(kPages);
  app->ExecuteAppCommand(kCmdDataPages, nullptr, -1, "");
  Advance(300);
  auto* pages = dynamic_cast<TPagePolivalentData*>(Engine().TopPage());
  ASSERT_NE(pages, nullptr);
  pages->OnCommand(*std::make_unique<TPDAUIEngineCommand>(nullptr, "next"));
  Advance(1000);
  ExpectPicture("data-page");
  app->ExecuteAppCommand(kCmdDataFields, nullptr, -1, "2");
  Advance(300);
  ASSERT_NE(dynamic_cast<TPagePolivalentDataSelector*>(Engine().TopPage()), nullptr);
  ExpectPicture("data-pages-editor");
}
