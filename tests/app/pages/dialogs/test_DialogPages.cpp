// The about, advice, progress, alert, text, context-menu and list pages on
// the real application object: opened by the engine library's requests and
// by commands, answered once, and closed by the user.
#include <atomic>
#include <mutex>

#include "AppTesting.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "DatosZuntemap.h"
#include "ElementoGPS.h"
#include "EngineRegistrations.h"
#include "EngineRequests.h"
#include "MonitorProc.h"
#include "ProcesoLento.h"
#include "ThreadFileDownload.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementMenu.h"
#include "elements/PDAUIEngineElementMenuItem.h"
#include "pages/dialogs/PageAdvice.h"
#include "pages/dialogs/PageAdviceFriends.h"
#include "pages/dialogs/PageAlertDownload.h"
#include "pages/dialogs/PageAlertPopup.h"
#include "pages/dialogs/PageContextMenu.h"
#include "pages/dialogs/PageHelpAbout.h"
#include "pages/dialogs/PageListas.h"
#include "pages/dialogs/PageLoading.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/dialogs/PageTextViewer.h"

namespace {

constexpr int kEscape = 27;

TPDAUIEngineElement* Find(TPDAUIEngineElementPage& page, const char* id) {
  return page.FindElementById(DString(id));
}

TPDAUIEngineElementListBox* ListOf(TPDAUIEngineElementPage& page, const char* id) {
  return dynamic_cast<TPDAUIEngineElementListBox*>(Find(page, id));
}

bool Shown(TPDAUIEngineElement* element) {
  return element != nullptr && element->visible;
}

// The index of the row whose label is the text, or -1.
int RowOf(TPDAUIEngineElementListBox& list, const char* label) {
  for (int i = 0; i < list.items.Count(); ++i) {
    if (list.items.At(i)->label.Strcmp(label) == 0) return i;
  }
  return -1;
}

// Download answers served instead of the network, and whether the terms
// address was asked.
struct Terms {
  static bool Answer(const char* address, TDownloadAnswer& answer) {
    std::lock_guard<std::mutex> guard(lock);
    if (std::string(address).find("/shop/friends.php") == std::string::npos) return false;
    ++asked;
    answer.ok = ok;
    answer.body = body;
    answer.error = "refused";
    return true;
  }
  static std::mutex lock;
  static int asked;
  static bool ok;
  static std::string body;
};
std::mutex Terms::lock;
int Terms::asked = 0;
bool Terms::ok = true;
std::string Terms::body;

class DialogPagesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    testClock = true;
    previousHook = SetDownloadAnswerHook(&Terms::Answer);
    Terms::asked = 0;
    Terms::ok = true;
    Terms::body = "STATUS=OK\r\nBe kind to your friends.";
  }
  void TearDown() override {
    AppTest::TearDown();
    TThreadFileDownload::GetInst()->WaitIdle(5000);
    SetDownloadAnswerHook(previousHook);
  }

  void StartWithKeys() {
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
    ASSERT_TRUE(Engine().keysManager.LoadKeyDefinitions(DString(ZW_SHIPPED_KEYS)));
  }

  void PressKey(int key) {
    zw_display::KeyDown(app->mainWindow, key);
    zw_display::KeyUp(app->mainWindow, key);
    PassTime(300);
  }

  // A long press on the map: in its middle, or that far from its top left.
  void LongPressMap(int dx = -1, int dy = -1) {
    TRectIG r;
    app->MainPage()->MapPage()->Gadget()->GetAbsoluteRect(r);
    const int x = dx >= 0 ? r.left + dx : (r.left + r.right) / 2;
    const int y = dy >= 0 ? r.top + dy : (r.top + r.bottom) / 2;
    zw_display::PointerDown(app->mainWindow, x, y);
    PassTime(static_cast<int>(Engine().longPressTime) + 200);
    zw_display::PointerUp(app->mainWindow, x, y);
    PassTime(300);
  }

  // Chooses the row of that label as a user does: a tap, and a second one
  // when the first only selected the row (the page may be gone after either).
  void ChooseRow(TPDAUIEngineElementListBox& list, const char* label) {
    const int row = RowOf(list, label);
    ASSERT_GE(row, 0) << label;
    list.EnsureItemVisible(row);
    PassTime(50);
    TPDAUIEngineElementPage* page = list.GetPage();
    ASSERT_NE(page, nullptr);
    TPDAUIEngineElementPage::Watch watch(page);
    TRectIG r;
    list.GetAbsoluteRect(r);
    const TRectIG& item = list.items.At(row)->itemRect;
    const int x = r.left + (item.left + item.right) / 2, y = r.top + (item.top + item.bottom) / 2;
    for (int tap = 0; tap < 2; ++tap) {
      const bool wasSelected = list.selectedIndex == row;
      zw_display::PointerDown(app->mainWindow, x, y);
      PassTime(50);
      zw_display::PointerUp(app->mainWindow, x, y);
      PassTime(300);
      if (!watch.PageAlive() || page->closing || Engine().TopPage() != page) return;
      if (wasSelected || list.selectedIndex != row || page->popups.Count() > 0) return;
    }
  }

  TVisor_ZuntemapPocket& View() { return *app->engineInterface.visor; }
  int Lists() const { return TEngineAnswers::Global().Count("EndLists"); }

  TDownloadAnswerHook previousHook = nullptr;
};

// The context menu of the map: a long press opens it; a row runs its
// command through the executor and the menu closes.
TEST_F(DialogPagesTest, ALongPressOnTheMapOpensItsContextMenuWhoseRowRunsACommand) {
  ASSERT_NO_FATAL_FAILURE(StartWithKeys());
  View().BorraRegistros();
  LongPressMap();
  auto* menu = dynamic_cast<TPageContextMenu*>(Engine().TopPage());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->FieldId(), TPageContextMenu::kMapMenu);
  EXPECT_STREQ((menu->returnEvent.name).Get_str(), "showToolsMenuEnd");
  TPDAUIEngineElementListBox* rows = ListOf(*menu, "lstItems");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(RowOf(*rows, ""), -1) << "separators are no rows";
  DString routeHere;
  ASSERT_TRUE(app->engineInterface.NomComanda(kCmdRouteHere, routeHere));
  app->engineInterface.Sustituye_Id_Idioma(routeHere);
  routeHere.Elimina_Umpersand();
  routeHere.Primera_Letra_Mayusculas();
  const uint8_t toolView = Engine().toolView;
  ASSERT_NO_FATAL_FAILURE(ChooseRow(*rows, routeHere.Get_str()));
  PassTime(300);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  // The tap ends on the menu: the map below does not take it as its own.
  EXPECT_EQ(Engine().toolView, toolView);
  bool ran = false;
  for (const auto& run : View().RegistroComandas()) ran = ran || run.id == kCmdRouteHere;
  EXPECT_TRUE(ran);
}

// A long press opens the menu of what lies under the finger, whatever was
// selected before: an object's commands act on that object (its list page
// answers the engine library about it), and an empty spot gives the map's
// own menu.
TEST_F(DialogPagesTest, ALongPressOpensTheMenuOfWhatLiesUnderTheFinger) {
  ASSERT_NO_FATAL_FAILURE(StartWithKeys());
  TElementoGPS* waypoints = app->engineInterface.Datos().GetRaizBalizas();
  TElementoGPS* waypoint = waypoints->Hijo(0);
  ASSERT_NE(waypoint, nullptr);
  View().SetObjetoSeleccionado(waypoint, -1, false);
  ASSERT_TRUE(View().SetFocus_Objeto_Coords(true));
  View().SetObjetoSeleccionado(waypoints->Hijo(1), -1, false);
  PassTime(300);
  const auto rowOf = [this](int command) {
    DString name;
    EXPECT_TRUE(app->engineInterface.NomComanda(command, name));
    app->engineInterface.Sustituye_Id_Idioma(name);
    name.Elimina_Umpersand();
    name.Primera_Letra_Mayusculas();
    return name;
  };
  // The waypoint is in the middle of the map.
  LongPressMap();
  auto* menu = dynamic_cast<TPageContextMenu*>(Engine().TopPage());
  ASSERT_NE(menu, nullptr);
  TPDAUIEngineElementListBox* rows = ListOf(*menu, "lstItems");
  ASSERT_NE(rows, nullptr);
  ASSERT_NO_FATAL_FAILURE(ChooseRow(*rows, rowOf(kCmdListElements).Get_str()));
  PassTime(300);
  auto* list = dynamic_cast<TPageListas*>(Engine().TopPage());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->owner, waypoint);
  PressKey(kEscape);
  ASSERT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(data.Read("ZunteWayfen/ZunteWayfen.log").find("answered without a request"), std::string::npos);
  // A corner, far from it: the map's menu, though the waypoint was selected.
  ASSERT_EQ(View().GetObjetoSeleccionado(), waypoint);
  LongPressMap(20, 20);
  menu = dynamic_cast<TPageContextMenu*>(Engine().TopPage());
  ASSERT_NE(menu, nullptr);
  rows = ListOf(*menu, "lstItems");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(RowOf(*rows, rowOf(kCmdListElements).Get_str()), -1);
  EXPECT_GE(RowOf(*rows, rowOf(kCmdRouteHere).Get_str()), 0);
  PressKey(kEscape);
}

// A context menu built again in place (a new skin, a turned screen) shows
// its rows again, and a row still runs its command.
TEST_F(DialogPagesTest, AContextMenuReloadedInPlaceStillRunsItsRows) {
  ASSERT_NO_FATAL_FAILURE(StartWithKeys());
  View().BorraRegistros();
  LongPressMap();
  auto* menu = dynamic_cast<TPageContextMenu*>(Engine().TopPage());
  ASSERT_NE(menu, nullptr);
  menu->Reload(0, 0);
  PassTime(300);
  ASSERT_EQ(Engine().TopPage(), menu);
  TPDAUIEngineElementListBox* rows = ListOf(*menu, "lstItems");
  ASSERT_NE(rows, nullptr);
  DString routeHere;
  ASSERT_TRUE(app->engineInterface.NomComanda(kCmdRouteHere, routeHere));
  app->engineInterface.Sustituye_Id_Idioma(routeHere);
  routeHere.Elimina_Umpersand();
  routeHere.Primera_Letra_Mayusculas();
  ASSERT_NO_FATAL_FAILURE(ChooseRow(*rows, routeHere.Get_str()));
  PassTime(300);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  bool ran = false;
  for (const auto& run : View().RegistroComandas()) ran = ran || run.id == kCmdRouteHere;
  EXPECT_TRUE(ran);
}

// Escape leaves the context menu without running anything; a data field's
// menu never lists the editor and the removal of the field.
TEST_F(DialogPagesTest, TheContextMenuClosesOnEscapeAndAFieldMenuDropsTheEditorRows) {
  ASSERT_NO_FATAL_FAILURE(StartWithKeys());
  LongPressMap();
  ASSERT_NE(dynamic_cast<TPageContextMenu*>(Engine().TopPage()), nullptr);
  View().BorraRegistros();
  PressKey(kEscape);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_TRUE(View().RegistroComandas().empty());

  auto ownedField = std::make_unique<TPageContextMenu>(app.get(), 1, 21, 0);
  TPageContextMenu* field = ownedField.get();
  Engine().OpenPage(std::move(ownedField));
  PassTime(300);
  TPDAUIEngineElementListBox* rows = ListOf(*field, "lstItems");
  ASSERT_NE(rows, nullptr);
  for (int i = 0; i < rows->items.Count(); ++i) {
    auto* entry = static_cast<TPDAUIEngineElementMenuItem*>(rows->items.At(i)->data);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->command, nullptr);
    EXPECT_NE(entry->command->idComanda, 230);
    EXPECT_NE(entry->command->idComanda, 240);
  }
  PressKey(kEscape);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

// A selected map object's context menu lists its elements: the lists page
// browses them and a row opens the commands for its element.
TEST_F(DialogPagesTest, TheListsPageBrowsesAnObjectAndOpensTheCommandsOfARow) {
  ASSERT_NO_FATAL_FAILURE(StartWithKeys());
  TElementoGPS* waypoints = app->engineInterface.Datos().GetRaizBalizas();
  ASSERT_NE(waypoints, nullptr);
  ASSERT_GT(waypoints->NumHijos(), 1);
  ASSERT_EQ(app->ExecuteAppCommand(kCmdLists, nullptr, -1, nullptr), 0);
  auto* list = dynamic_cast<TPageListas*>(Engine().TopPage());
  ASSERT_NE(list, nullptr);
  PassTime(300);
  TPDAUIEngineElementListBox* rows = ListOf(*list, "lstItems");
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->items.Count(), list->owner->NumHijos());
  EXPECT_EQ(rows->selectedIndex, 0);
  DString name;
  waypoints->GetName(name);
  ASSERT_NO_FATAL_FAILURE(ChooseRow(*rows, name.Get_str()));
  // Browsing: the row's element is selected on the map and its commands show.
  EXPECT_EQ(View().GetObjetoSeleccionado(), waypoints);
  auto* menu = dynamic_cast<TPDAUIEngineElementMenu*>(Find(*list, "ctmContextMenu"));
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->IsShownAsPopup());
  EXPECT_GT(menu->ChildCount(), 0);
  EXPECT_EQ(Lists(), 0);
  // The list element command of the menu opens the waypoints' own list.
  TPDAUIEngineElementMenuItem* listEntry = nullptr;
  for (int i = 0; i < menu->ChildCount(); ++i) {
    auto* entry = dynamic_cast<TPDAUIEngineElementMenuItem*>(menu->ChildAt(i));
    if (entry != nullptr && entry->command != nullptr && entry->command->idComanda == kCmdListElements) listEntry = entry;
  }
  ASSERT_NE(listEntry, nullptr);
  listEntry->Activate(0, 0);
  PassTime(300);
  auto* inner = dynamic_cast<TPageListas*>(Engine().TopPage());
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->owner, waypoints);
  PressKey(kEscape);
  EXPECT_EQ(Engine().TopPage(), list);
  EXPECT_EQ(Lists(), 1);
  PressKey(kEscape);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(Lists(), 2);
}

// The engine library asks for a choice: a row answers it with the element,
// cancel with none; each request is answered exactly once, two at once too,
// and a request whose list owner goes while the page shows still is.
TEST_F(DialogPagesTest, AChoiceAnswersTheEngineOnceWithTheChosenElement) {
  ASSERT_NO_FATAL_FAILURE(StartWithKeys());
  TElementoGPS* waypoints = app->engineInterface.Datos().GetRaizBalizas();
  TElementoGPS* second = waypoints->Hijo(1);
  DString secondName;
  second->GetName(secondName);
  PideListas(waypoints, 1, 0, 0, "Waypoints");
  PideListas(waypoints, 2, 0, 0, "Waypoints");
  PassTime(300);
  ASSERT_EQ(Engine().PageCount(), 3);
  auto* top = dynamic_cast<TPageListas*>(Engine().TopPage());
  ASSERT_NE(top, nullptr);
  TPDAUIEngineElementListBox* rows = ListOf(*top, "lstItems");
  ASSERT_NE(rows, nullptr);
  ASSERT_NO_FATAL_FAILURE(ChooseRow(*rows, secondName.Get_str()));
  ASSERT_EQ(Lists(), 1);
  TEngineAnswer answer;
  ASSERT_TRUE(TEngineAnswers::Global().Last("EndLists", answer));
  EXPECT_EQ(answer.result, 1);
  EXPECT_EQ(answer.chosen, second);
  // The other request: the hardware back key cancels it with no element.
  ASSERT_NE(dynamic_cast<TPageListas*>(Engine().TopPage()), nullptr);
  PressKey(kEscape);
  ASSERT_EQ(Lists(), 2);
  ASSERT_TRUE(TEngineAnswers::Global().Last("EndLists", answer));
  EXPECT_EQ(answer.result, 0);
  EXPECT_EQ(answer.chosen, nullptr);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(TEngineAnswers::Global().Pending("EndLists"), 0);

  // The owner deleted while its list shows: the rows go on a data change,
  // and the answer still comes once.
  auto* folder = new TElementoGPS(kTipoCarpeta, "Temporary");
  folder->AnyadeHijo(new TElementoGPS(kTipoBaliza, "One"));
  waypoints->AnyadeHijo(folder);
  PideListas(folder, 1, 0, 0, "Temporary");
  PassTime(300);
  auto* list = dynamic_cast<TPageListas*>(Engine().TopPage());
  ASSERT_NE(list, nullptr);
  delete folder;
  app->BroadcastDataModified(nullptr, 0);
  PassTime(300);
  EXPECT_EQ(list->ElementCount(), 0);
  // A tap where no row is: the map's commands, for want of the owner.
  TPDAUIEngineCommand selected(nullptr, "listBoxElementSelected");
  list->OnCommand(selected);
  EXPECT_EQ(Lists(), 2);
  for (int i = 0; i < 3 && Engine().TopPage() != app->MainPage(); ++i) PressKey(kEscape);
  EXPECT_EQ(Lists(), 3);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

// A slow process shows its progress page, which follows the monitor once a
// second; cancel stops the process and the page closes when it has ended.
TEST_F(DialogPagesTest, TheProgressPageFollowsASlowProcessAndCancelsIt) {
  ASSERT_NO_FATAL_FAILURE(StartWithKeys());
  std::atomic<int> steps{0};
  ASSERT_TRUE(TProcesoLento::Inicia("Indexing the maps", [&steps](TMonitorProc& monitor) {
    monitor.total = 1000;
    monitor.SetTexto_Proceso("  streets.map\t");
    while (!monitor.HayStop() && monitor.done < monitor.total) {
      monitor.done = monitor.done + 1;
      ++steps;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }));
  auto* loading = dynamic_cast<TPageLoading*>(Engine().TopPage());
  ASSERT_NE(loading, nullptr);
  while (steps.load() < 20) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  PassTime(1100);
  EXPECT_GT(loading->percent, 0);
  EXPECT_STREQ(loading->processText.Get_str(), "streets.map");
  EXPECT_TRUE(Shown(Find(*loading, "pgbProgressBar")));
  EXPECT_TRUE(Shown(Find(*loading, "boxMessageVariable")));
  TPDAUIEngineElement* cancel = Find(*loading, "btnCancel");
  ASSERT_TRUE(Shown(cancel));
  Tap(*cancel);
  EXPECT_TRUE(loading->Cancelled());
  EXPECT_FALSE(Shown(cancel));
  for (int i = 0; i < 200 && TProcesoLento::EnCurso(); ++i) {
    app->engineInterface.OnTimerBeat();
    PassTime(20);
  }
  ASSERT_FALSE(TProcesoLento::EnCurso());
  EXPECT_LT(steps.load(), 1000);
  PassTime(300);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

// The monitor's two words choose what shows; a finished process closes a
// page asked to close then, once, whatever comes after.
TEST_F(DialogPagesTest, TheProgressWordsChooseBarOrSpinnerAndAFinishedProcessClosesThePage) {
  ASSERT_NO_FATAL_FAILURE(StartWithKeys());
  TMonitorProc monitor;
  auto ownedLoading = std::make_unique<TPageLoading>(app.get(), true, 0);
  TPageLoading* loading = ownedLoading.get();
  loading->process = &monitor;
  loading->message = "Waiting";
  Engine().OpenPage(std::move(ownedLoading));
  PassTime(100);
  const struct {
    int32_t first, second;
    bool bar, spinner;
  } cases[] = {{-2, -1, false, true}, {-1, -1, false, false}, {0, 0, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    monitor.progressWord1 = c.first;
    monitor.progressWord2 = c.second;
    loading->Refresh();
    EXPECT_EQ(Shown(Find(*loading, "pgbProgressBar")), c.bar);
    EXPECT_EQ(Shown(Find(*loading, "imgLoading")), c.spinner);
  }
  // No title given: the skin's own.
  TPDAUIEngineElement* title = Find(*loading, "lblTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_STREQ(title->label.Get_str(), Engine().skinSettings.title.Get_str());
  monitor.finished = true;
  PassTime(1100);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

// The alert pop-up shows the value in the alert's colour over the map and
// closes by itself; a newer alert replaces it, and a negative time keeps it
// until a tap.
TEST_F(DialogPagesTest, AnAlertPopupClosesByItselfOrOnATap) {
  ASSERT_NO_FATAL_FAILURE(StartWithKeys());
  TConfig& config = app->engineInterface.Config();
  ASSERT_TRUE(config.alertPopupSeconds.SetValor(2));
  EngineCallbacks().alertPopup.Fire("Speed", "92", "km/h", 1);
  PassTime(100);
  auto* alert = dynamic_cast<TPageAlertPopup*>(Engine().TopPage());
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->coversScreen, 0);
  TPDAUIEngineElement* value = Find(*alert, "lblValor");
  ASSERT_NE(value, nullptr);
  EXPECT_STREQ((value->label).Get_str(), "92");
  EXPECT_EQ(value->style.foregrounds[0].GetRGB(), 0x0000FFu);
  TPDAUIEngineElementPage::Watch first(alert);
  EngineCallbacks().alertPopup.Fire("Camera", "300", "m", 0);
  PassTime(100);
  // The older alert makes way: it is closing, or gone.
  EXPECT_TRUE(!first.PageAlive() || alert->closing != 0);
  alert = dynamic_cast<TPageAlertPopup*>(Engine().TopPage());
  ASSERT_NE(alert, nullptr);
  EXPECT_STREQ((Find(*alert, "lblValor")->label).Get_str(), "300");
  PassTime(2200);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());

  ASSERT_TRUE(config.alertPopupSeconds.SetValor(-1));
  EngineCallbacks().alertPopup.Fire("Speed", "92", "km/h", 2);
  PassTime(10000);
  alert = dynamic_cast<TPageAlertPopup*>(Engine().TopPage());
  ASSERT_NE(alert, nullptr);
  Tap(*Find(*alert, "lblValor"));
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

// About opens from its command and closes on any key, its licences in the
// text viewer; the advice's check box turns the advice off.
TEST_F(DialogPagesTest, AboutAdviceAndTextPagesOpenAndClose) {
  ASSERT_NO_FATAL_FAILURE(StartWithKeys());
  RecordingPage* sender = Open("pageSender");
  TPDAUIEngineCommand reply(sender, "aboutEnd");
  ASSERT_EQ(app->ExecuteAppCommand(kCmdAbout, &reply, -1, nullptr), 0);
  auto* about = dynamic_cast<TPageHelpAbout*>(Engine().TopPage());
  ASSERT_NE(about, nullptr);
  PassTime(100);
  DString version("v. ");
  version << app->version;
  EXPECT_STREQ(Find(*about, "lblVersion")->label.Get_str(), version.Get_str());
  // The licences open over it in the text viewer.
  Tap(*Find(*about, "btnCredits"));
  auto* credits = dynamic_cast<TPageTextViewer*>(Engine().TopPage());
  ASSERT_NE(credits, nullptr);
  EXPECT_GE(credits->text.strstr("FreeType"), 0);
  EXPECT_STREQ(credits->title.Get_str(), "Licences");
  PressKey(kEscape);
  EXPECT_EQ(Engine().TopPage(), about);
  PressKey('A');
  EXPECT_EQ(Engine().TopPage(), sender);
  EXPECT_EQ(sender->Count("aboutEnd"), 1);

  // The sender goes while its about page shows: closing it reaches nobody
  // gone (the return event goes to the page now on top), and the program
  // goes on.
  RecordingPage* leaving = Open("pageLeaving");
  TPDAUIEngineCommand leavingReply(leaving, "aboutEnd");
  ASSERT_EQ(app->ExecuteAppCommand(kCmdAbout, &leavingReply, -1, nullptr), 0);
  ASSERT_NE(dynamic_cast<TPageHelpAbout*>(Engine().TopPage()), nullptr);
  delete leaving;
  PressKey(kEscape);
  EXPECT_EQ(Engine().TopPage(), sender);

  // Advice: "do not show again" turns the advice off.
  ASSERT_TRUE(app->engineInterface.Config().adviceEnabled.IsOn());
  auto ownedAdvice = std::make_unique<TPageAdvice>(app.get());
  TPageAdvice* advice = ownedAdvice.get();
  Engine().OpenPage(std::move(ownedAdvice));
  PassTime(100);
  EXPECT_GT(Find(*advice, "lblAdvice")->label.Length(), 0);
  Tap(*Find(*advice, "chkCheckBox"));
  Tap(*Find(*advice, "btnOk"));
  EXPECT_EQ(Engine().TopPage(), sender);
  EXPECT_FALSE(app->engineInterface.Config().adviceEnabled.IsOn());

}

// The download question, asked by the engine library or command 4700:
// modal, its answer the caller's result; the back key says no.
TEST_F(AppTest, TheDownloadQuestionAnswersItsCallerModally) {
  Start();
  ASSERT_EQ(started, 1);
  ASSERT_TRUE(Engine().keysManager.LoadKeyDefinitions(DString(ZW_SHIPPED_KEYS)));
  RecordingPage* below = Open("pageBelow");
  const struct {
    const char* answer;
    int result;
  } cases[] = {{"ok", 1}, {"cancel", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    bool sizeShown = true;
    std::thread worker([this, &c, &sizeShown]() {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      app->RunOnUiThread([this, &c, &sizeShown]() {
        auto* question = dynamic_cast<TPageAlertDownload*>(Engine().TopPage());
        if (question == nullptr) return;
        sizeShown = Shown(Find(*question, "lblSize"));
        TPDAUIEngineCommand answer(nullptr, c.answer);
        question->OnCommand(answer);
      });
    });
    EXPECT_EQ(app->ShowAlertDownload("Europe map", ""), c.result);
    worker.join();
    EXPECT_FALSE(sizeShown);
    EXPECT_EQ(Engine().TopPage(), below);
  }
  std::thread escape([this]() {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    zw_display::KeyDown(app->mainWindow, kEscape);
    zw_display::KeyUp(app->mainWindow, kEscape);
  });
  TPDAUIEngineCommand reply(below, "downloadEnd");
  EXPECT_EQ(app->ExecuteAppCommand(kCmdDownloadAlert, &reply, -1, nullptr), 0);
  escape.join();
  EXPECT_EQ(below->Count("downloadEnd"), 1);
  EXPECT_EQ(Engine().TopPage(), below);
}

// The friends' terms: downloaded on opening, accepted only with the box
// ticked; a failed download keeps OK unusable; a page closed while its
// download runs is not reached by the answer.
TEST_F(DialogPagesTest, TheTermsPageDownloadsItsTextAndOnlyATickedBoxAccepts) {
  // The download thread and the message box's own loop run on real time.
  testClock = false;
  ASSERT_NO_FATAL_FAILURE(StartWithKeys());
  auto ownedTerms = std::make_unique<TPageAdviceFriends>(app.get());
  TPageAdviceFriends* terms = ownedTerms.get();
  terms->SetUrl(DString("http://example.invalid/shop/friends.php?webview=0&lang=1"));
  Engine().OpenPage(std::move(ownedTerms));
  for (int i = 0; i < 100 && !terms->Downloaded(); ++i) {
    TThreadFileDownload::GetInst()->WaitIdle(1000);
    PassTime(50);
  }
  ASSERT_TRUE(terms->Downloaded());
  EXPECT_STREQ((Find(*terms, "lblAdvice")->label).Get_str(), "Be kind to your friends.");
  EXPECT_TRUE(Find(*terms, "btnOk")->IsEnabled());
  // Not ticked: a message, which waits for its answer (the back key), and
  // the page stays.
  std::thread user([this]() {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    zw_display::KeyDown(app->mainWindow, kEscape);
    zw_display::KeyUp(app->mainWindow, kEscape);
  });
  const int pagesBefore = Engine().PageCount();
  TPDAUIEngineCommand ok(nullptr, "ok");
  terms->OnCommand(ok);
  user.join();
  PassTime(100);
  EXPECT_EQ(Engine().PageCount(), pagesBefore);
  EXPECT_NE(Engine().IndexOfPage(terms), -1);
  EXPECT_EQ(terms->Answer().Length(), 0);
  Tap(*Find(*terms, "chkCheckBox"));
  Tap(*Find(*terms, "btnOk"));
  EXPECT_EQ(Engine().TopPage(), app->MainPage());

  const struct {
    bool ok;
    const char* body;
  } failures[] = {{true, "STATUS=ERROR\r\nno"}, {false, ""}};
  for (const auto& f : failures) {
    SCOPED_TRACE(f.body);
    Terms::ok = f.ok;
    Terms::body = f.body;
    auto ownedFailing = std::make_unique<TPageAdviceFriends>(app.get());
    TPageAdviceFriends* failing = ownedFailing.get();
    failing->SetUrl(DString("http://example.invalid/shop/friends.php"));
    Engine().OpenPage(std::move(ownedFailing));
    TThreadFileDownload::GetInst()->WaitIdle(5000);
    PassTime(300);
    EXPECT_FALSE(failing->Downloaded());
    EXPECT_STREQ((Find(*failing, "lblAdvice")->label).Get_str(), "The conditions could not be downloaded");
    EXPECT_FALSE(Find(*failing, "btnOk")->IsEnabled());
    PressKey(kEscape);
    EXPECT_EQ(Engine().TopPage(), app->MainPage());
  }

  // Closed at once: the download's answer finds no page.
  auto ownedGone = std::make_unique<TPageAdviceFriends>(app.get());
  TPageAdviceFriends* gone = ownedGone.get();
  gone->SetUrl(DString("http://example.invalid/shop/friends.php"));
  Engine().OpenPage(std::move(ownedGone));
  Engine().ClosePage(gone, true);
  TThreadFileDownload::GetInst()->WaitIdle(5000);
  PassTime(300);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

class DialogPagesPictures : public PictureTest {
 protected:
  void Open(std::unique_ptr<TPDAUIEngineElementPage> page) {
    Engine().OpenPage(std::move(page));
    Advance(400);
  }
  void CloseTop() {
    Engine().ClosePage(Engine().TopPage(), true);
    Advance(300);
  }
};

}  // namespace

// Each page of this group as the default skin draws it over the map.
TEST_F(DialogPagesPictures, EachDialogPage) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TMonitorProc monitor;
  monitor.total = 10;
  monitor.done = 4;
  monitor.SetTexto_Proceso("streets.map");

  Open(std::make_unique<TPageHelpAbout>(app.get()));
  ExpectPicture("about");
  CloseTop();
  Open(std::make_unique<TPageAdvice>(app.get()));
  ExpectPicture("advice");
  CloseTop();
  auto ownedLoading = std::make_unique<TPageLoading>(app.get(), false, 0);
  TPageLoading* loading = ownedLoading.get();
  loading->process = &monitor;
  loading->message = "Indexing the maps";
  loading->title = "Maps";
  Open(std::move(ownedLoading));
  ExpectPicture("progress");
  loading->process = nullptr;
  CloseTop();
  Open(std::make_unique<TPageAlertPopup>(app.get(), "Speed", "92", "km/h", 1));
  ExpectPicture("alert");
  CloseTop();
  Open(std::make_unique<TPageAlertDownload>(app.get(), "Europe map", "120 MB"));
  ExpectPicture("download-alert");
  CloseTop();
  Open(std::make_unique<TPageTextViewer>(app.get(), "Licences", "The program and its skins are our own work.",
                                         false));
  ExpectPicture("text");
  CloseTop();
  auto menu = std::make_unique<TPageContextMenu>(app.get(), 1, TPageContextMenu::kMapMenu, 0);
  menu->focusToFirstVisibleElementOnLoad = true;
  Open(std::move(menu));
  ExpectPicture("context-menu");
  CloseTop();
  Open(std::make_unique<TPageListas>(app.get(), app->engineInterface.Datos().GetRaizBalizas(), 0, 1));
  ExpectPicture("lists");
  CloseTop();
}
