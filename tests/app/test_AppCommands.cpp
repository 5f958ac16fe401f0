// Every command a user can press acts: the whole catalogue run from the
// main page of a fresh program, and the commands that had nothing behind
// them (moving or turning the map, the receiver's switch, the recent files,
// day and night by hand, the lock with nothing locked, each key's default).
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AppTesting.h"
#include "Comandas.h"
#include "ComandasCatalogo.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "DatosZuntemap.h"
#include "ElementoGPS.h"
#include "GPSSimulado.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "pages/dialogs/PageKeysSelector.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/map/PageMain.h"
#include "pages/map/PageMap.h"
#include "pages/map/PageSatellites.h"
#include "pages/menu/PageMenu.h"

namespace {

// The catalogue's ids lie below this.
constexpr int kCatalogueEnd = 5000;

void AddList(const TVectorComandas* list, std::set<int>& ids) {
  for (int i = 0; list != nullptr && i < list->Count(); ++i) {
    const TItemComanda* item = list->At(list->BaseIndex() + i);
    if (item == nullptr) continue;
    ids.insert(item->idComanda);
    if (item->subMenu != nullptr) AddList(item->subMenu, ids);
  }
}

void AddIds(const VectorS<int>& set, std::set<int>& ids) {
  for (int i = 0; i < set.Count(); ++i) ids.insert(*set.At(set.BaseIndex() + i));
}

class CommandsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    testClock = true;
  }

  // A new program, as a new process would have it, on a new folder.
  void StartFresh() {
    folders.push_back(std::make_unique<TempFolder>());
    setenv("XDG_DATA_HOME", folders.back()->native().c_str(), 1);
    ASSERT_NO_FATAL_FAILURE(Restart());
  }
  // A new program on the same folder.
  void Restart() {
    app.reset();
    zw_display::Reset();
    ASSERT_TRUE(zw_display::UseBackend("headless"));
    Start(u"", false);
    ASSERT_EQ(started, 1);
    ASSERT_EQ(app->Run(), 0);
    for (int i = 0; i < 50 && Engine().TopPage() != app->MainPage(); ++i) {
      PassTime(200);
      ASSERT_NO_FATAL_FAILURE(AnswerFirstStartLanguage());
    }
    ASSERT_EQ(Engine().TopPage(), app->MainPage()) << Engine().TopPage()->pageName.Get_str();
    app->shippedKeysFile = ZW_SHIPPED_KEYS;
    ASSERT_TRUE(Engine().keysManager.LoadKeyDefinitions(DString(ZW_SHIPPED_KEYS)));
    // The vehicle stands, so that what the screen shows changes only by
    // what a command does.
    TGPSSimulado::Global().Aparca();
    PassTime(300);
  }

  TVisor_ZuntemapPocket& View() { return *app->engineInterface.visor; }
  TPageMap& Map() { return *app->MainPage()->MapPage(); }

  // What the menus, tool bars and key lists offer a user.
  std::set<int> Offered() {
    std::set<int> ids;
    TZuntemapEngineInterface& e = app->engineInterface;
    for (int i = 0; i < TZuntemapEngineInterface::kListCount; ++i) AddList(e.ListaComandas(i), ids);
    VectorS<int> set(10, 10);
    e.Set_Comandas_Disponibles_ToolBar_Wayfen_1(set);
    AddIds(set, ids);
    e.Set_Comandas_Disponibles_ToolBar_Wayfen_2(set);
    AddIds(set, ids);
    VectorS<TPDAUIEngineKeysManager::TKeyDefinition>& keys = Engine().keysManager.definitions;
    for (int i = 0; i < keys.Count(); ++i) ids.insert(TPageKeysSelector::CommandOf(keys.At(i)->command));
    ids.erase(-1);
    ids.erase(0);
    return ids;
  }

  TElementoGPS* AWaypoint() {
    TElementoGPS* folder = View().GetDatos()->GetRaizBalizas();
    return folder != nullptr && folder->NumHijos() > 0 ? folder->Hijo(0) : nullptr;
  }

  std::vector<uint32_t> Picture() {
    zw_display::RunPending();
    return zw_display::ReadFrame(app->mainWindow).pixels;
  }

  bool Ticked(int id) {
    TCommandZuntemapadv record(id);
    int kind = 0;
    bool checked = false, visible = true, enabled = true;
    View().EstadoComanda(record, kind, checked, visible, enabled);
    return kind == 1 && checked;
  }

  // The command as a button of the map's tool bar runs it: the answer
  // comes back to the map page, which refreshes when it is yes.
  struct Outcome {
    int result = 0;
    bool page = false, picture = false, setting = false, ticked = false;
    bool Acted() const { return page || picture || setting || ticked; }
  };
  Outcome Press(int id) {
    View().SetObjetoSeleccionado(AWaypoint());
    PassTime(100);
    const std::vector<uint32_t> before = Picture();
    const auto settings = app->engineInterface.Config().Store().Snapshot();
    TItemComanda item(id);
    TPDAUIEngineCommand reply(&Map(), "menuItemClickedEnd");
    reply.data = &item;
    reply.x = id;
    Outcome out;
    out.result = app->ExecuteAppCommand(id, &reply, -1, "");
    // What the command set going (a route, a redraw) runs with the
    // engine's next beats, at the latest with the map page's own refresh;
    // the vehicle stands meanwhile.
    for (const int wait : {300, static_cast<int>(TPageMap::kRefreshInterval)}) {
      PassTime(wait);
      out.page = Engine().TopPage() != app->MainPage() || Engine().shuttingDown != 0;
      out.picture = Picture() != before;
      out.setting = app->engineInterface.Config().Store().Snapshot() != settings;
      out.ticked = Ticked(id);
      if (out.Acted()) break;
    }
    return out;
  }

  // The main page on top again, on a fresh program when the command
  // changed a setting or the main page cannot be had back.
  void BackToMain(bool fresh) {
    if (!fresh && Engine().shuttingDown == 0) {
      Engine().ClosePagesUntilFirst();
      PassTime(100);
      if (Engine().TopPage() == app->MainPage() && Engine().PageCount() == 1) return;
    }
    ASSERT_NO_FATAL_FAILURE(StartFresh());
  }

  std::vector<std::unique_ptr<TempFolder>> folders;
};

}  // namespace

// Each command of the catalogue, from the main page with a waypoint
// selected, opens a page, changes the picture or a stored setting, leaves
// its switch on, or answers "not handled" and is offered nowhere. A command
// that changed more than the picture runs on a fresh program after it.
TEST_F(CommandsTest, EveryCommandOfTheCatalogueActsOrIsNeitherHandledNorOffered) {
  // A modal page waits for its answer in a loop of its own (their tests
  // answer them). Reloading the skin in force reads the same files again:
  // nothing to see.
  const std::set<int> elsewhere = {kCmdShowOnMap, kCmdZoomToIt, kCmdFriendsWeb, kCmdDownloadAlert,
                                   kCmdReloadSkin};
  ASSERT_NO_FATAL_FAILURE(StartFresh());
  const std::set<int> offered = Offered();
  ASSERT_TRUE(offered.count(kCmdSettings));
  int run = 0;
  for (int id = 1; id < kCatalogueEnd; ++id) {
    if (!ComandaExiste(id) || id == kCmdSeparator || elsewhere.count(id) != 0) continue;
    DString name;
    NomComanda(id, name);
    SCOPED_TRACE(std::to_string(id) + " " + name.Get_str());
    const Outcome out = Press(id);
    ++run;
    if (!out.Acted()) {
      EXPECT_EQ(out.result, 0) << "answered done without doing anything";
      EXPECT_EQ(offered.count(id), 0u) << "offered to the user, and does nothing";
    }
    ASSERT_NO_FATAL_FAILURE(BackToMain(out.setting));
  }
  EXPECT_GT(run, 100);
}

TEST_F(CommandsTest, AnIdNothingActsOnIsNotHandledAndLogged) {
  ASSERT_NO_FATAL_FAILURE(StartFresh());
  constexpr int kNobodysCommand = 4999;
  TCommandZuntemapadv record(kNobodysCommand);
  EXPECT_EQ(View().EjecutaComanda(record), 0);
  ASSERT_FALSE(View().RegistroComandas().empty());
  EXPECT_EQ(View().RegistroComandas().back().resultado, 0);
  EXPECT_EQ(app->ExecuteAppCommand(kNobodysCommand, nullptr, -1, ""), 0);
}

// The tool view's Rotate button switches a drag from moving the map to
// turning it about its centre; the compass turns with it and the mode
// outlasts the menu opened over the map.
TEST_F(CommandsTest, RotateModeTurnsTheMapAboutItsCentreAndOutlastsAPageChange) {
  ASSERT_NO_FATAL_FAILURE(StartFresh());
  TPDAUIEngineElement* rotate = Map().FindElementById(DString(TPageMap::kBtnToolViewRotate), false);
  ASSERT_NE(rotate, nullptr);
  EXPECT_TRUE(Ticked(kCmdMoveMap));
  TPDAUIEngineCommand toggle(nullptr, "changePanningRotating");
  Map().OnCommand(toggle);
  EXPECT_TRUE(Ticked(kCmdRotateMap));
  EXPECT_FALSE(Ticked(kCmdMoveMap));
  EXPECT_EQ(rotate->pressed, 1) << "the button shows the mode";
  TPDAUIEngineElement* message = Map().Element(TPageMap::kLblAutoHideMessage);
  ASSERT_NE(message, nullptr);
  EXPECT_STREQ(message->label.Get_str(), Engine().GetTranslatedText(DString("{H169}")).Get_str());

  // A quarter turn clockwise round the map's middle.
  TRectIG r = Map().Gadget()->screenRect;
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  const double north = View().GetRotacion();
  zw_display::PointerDown(app->mainWindow, cx + 100, cy);
  PassTime(50);
  for (int step = 1; step <= 9; ++step) {
    const double a = step * 10.0 * 3.14159265358979 / 180.0;
    zw_display::PointerMove(app->mainWindow, cx + static_cast<int>(100 * std::cos(a)),
                            cy + static_cast<int>(100 * std::sin(a)));
    PassTime(20);
  }
  zw_display::PointerUp(app->mainWindow, cx, cy + 100);
  PassTime(300);
  EXPECT_NEAR(std::fmod(View().GetRotacion() - north + 360.0, 360.0), 270.0, 2.0)
      << "the map turned a quarter clockwise: east is now up";

  // The menu over the map and back: still turning.
  app->ExecuteAppCommand(kCmdMenu, nullptr, -1, "");
  PassTime(200);
  ASSERT_NE(Engine().TopPage(), app->MainPage());
  Engine().ClosePagesUntilFirst();
  PassTime(2500);
  EXPECT_TRUE(Ticked(kCmdRotateMap));
  rotate = Map().FindElementById(DString(TPageMap::kBtnToolViewRotate), false);
  ASSERT_NE(rotate, nullptr);
  EXPECT_EQ(rotate->pressed, 1);

  // Back to moving: a drag pans and leaves the turn as it is.
  Map().OnCommand(toggle);
  EXPECT_TRUE(Ticked(kCmdMoveMap));
  const double turned = View().GetRotacion();
  zw_display::PointerDown(app->mainWindow, cx, cy);
  PassTime(50);
  zw_display::PointerMove(app->mainWindow, cx + 60, cy + 40);
  PassTime(50);
  zw_display::PointerUp(app->mainWindow, cx + 60, cy + 40);
  PassTime(300);
  EXPECT_DOUBLE_EQ(View().GetRotacion(), turned);
  EXPECT_FALSE(View().SiguePosicion()) << "the drag moved the map away from the vehicle";
}

// The satellites page's GPS button lets the receiver go and takes it up
// again; the page says which.
TEST_F(CommandsTest, TheGpsButtonDisconnectsAndConnectsTheReceiver) {
  ASSERT_NO_FATAL_FAILURE(StartFresh());
  TGPSSimulado::Global().Start();
  app->ExecuteAppCommand(kCmdSatellites, nullptr, -1, "");
  PassTime(300);
  auto* page = dynamic_cast<TPageSatellites*>(Engine().TopPage());
  ASSERT_NE(page, nullptr);
  TPDAUIEngineElement* button = page->Element(TPageSatellites::kBtnConnectGPS);
  TPDAUIEngineElement* status = page->Element(TPageSatellites::kLblStatusConnected);
  ASSERT_NE(button, nullptr);
  ASSERT_NE(status, nullptr);
  PassTime(1200);
  EXPECT_EQ(button->pressed, 1) << "in use";
  const std::string connected = status->label.Get_str();

  Tap(*button);
  EXPECT_FALSE(TGPSSimulado::Global().Running());
  EXPECT_EQ(button->pressed, 0);
  EXPECT_STREQ(status->label.Get_str(), Engine().GetTranslatedText(DString("{E225}")).Get_str());

  Tap(*button);
  EXPECT_TRUE(TGPSSimulado::Global().Running());
  PassTime(1200);
  EXPECT_EQ(button->pressed, 1);
  EXPECT_NE(std::string(status->label.Get_str()), Engine().GetTranslatedText(DString("{E225}")).Get_str());
}

// The grid menu's Recent files: the notice while there are none; then the
// files kept from an earlier start, a cell each, which opens its file.
TEST_F(CommandsTest, RecentFilesFromTheGridMenuListTheKeptFilesAndOpenOne) {
  ASSERT_NO_FATAL_FAILURE(StartFresh());
  auto openRecentCell = [this]() -> TPageMenu* {
    app->ExecuteAppCommand(kCmdMenu, nullptr, -1, "");
    PassTime(200);
    auto* menu = dynamic_cast<TPageMenu*>(Engine().TopPage());
    if (menu == nullptr) return nullptr;
    for (int screen = 0; screen < 4; ++screen) {
      auto* cells = dynamic_cast<TPDAUIEngineElementBox*>(menu->Element(TPageMenu::kBoxMenuItems));
      for (int i = 0; cells != nullptr && i < cells->ChildCount(); ++i) {
        const auto* item = static_cast<const TItemComanda*>(cells->ChildAt(i)->userData);
        if (item == nullptr || item->idComanda != kCmdRecentFiles) continue;
        Tap(*cells->ChildAt(i), 200);
        return menu;
      }
      TPDAUIEngineCommand next(nullptr, "showNextPage");
      menu->OnCommand(next);
      PassTime(200);
    }
    return nullptr;
  };
  TPageMenu* menu = openRecentCell();
  ASSERT_NE(menu, nullptr) << "the menu offers Recent files";
  auto* notice = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(notice, nullptr);
  EXPECT_STREQ(notice->text.Get_str(), Engine().GetTranslatedText(DString("{N12}")).Get_str());
  Engine().ClosePagesUntilFirst();
  PassTime(200);

  // A file opened once, and the program started again on the same folder.
  const std::string file = folders.back()->native() + "/Lakeside.gpx";
  std::ofstream(file) << "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><trk><name>Lakeside</name><trkseg>"
                         "<trkpt lat=\"43.3120\" lon=\"-2.0080\"></trkpt><trkpt lat=\"43.3140\" lon=\"-2.0050\"></trkpt>"
                         "</trkseg></trk></gpx>\n";
  app->engineInterface.Config().recentFiles.Nuevo_Archivo(file.c_str());
  ASSERT_NO_FATAL_FAILURE(Restart());

  menu = openRecentCell();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(Engine().TopPage(), menu);
  auto* cells = dynamic_cast<TPDAUIEngineElementBox*>(menu->Element(TPageMenu::kBoxMenuItems));
  ASSERT_NE(cells, nullptr);
  TPDAUIEngineElement* row = nullptr;
  for (int i = 0; i < cells->ChildCount() && row == nullptr; ++i) {
    const auto* item = static_cast<const TItemComanda*>(cells->ChildAt(i)->userData);
    if (item != nullptr && item->idComanda == kCmdRecentFile) row = cells->ChildAt(i);
  }
  ASSERT_NE(row, nullptr) << "the kept file is listed";
  const auto* item = static_cast<const TItemComanda*>(row->userData);
  EXPECT_STREQ(item->Nombre().Get_str(), "1 Lakeside.gpx");
  Tap(*row, 300);
  EXPECT_EQ(Engine().TopPage(), app->MainPage()) << "the file opened and the menu closed";
  bool found = false;
  std::vector<TElementoGPS*> pending{View().GetDatos()->GetRaiz()};
  while (!pending.empty() && !found) {
    TElementoGPS* e = pending.back();
    pending.pop_back();
    found = e->Name().Strcmp("Lakeside") == 0;
    for (int i = 0; i < e->NumHijos(); ++i) pending.push_back(e->Hijo(i));
  }
  EXPECT_TRUE(found) << "the track of the file is in the data tree";
}

// The lock command with nothing locked says so rather than nothing.
TEST_F(CommandsTest, TheLockWithNothingLockedTellsWhy) {
  ASSERT_NO_FATAL_FAILURE(StartFresh());
  EXPECT_EQ(app->ExecuteAppCommand(kCmdLockUnlock, nullptr, -1, ""), 0);
  PassTime(100);
  auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(box, nullptr);
  EXPECT_STREQ(box->text.Get_str(), Engine().GetTranslatedText(DString("{N14}")).Get_str());
}

// Each key's row on the keys page offers the command the shipped key file
// gives that key, whatever its kind of press.
TEST_F(CommandsTest, TheKeysPageOffersEachKeyItsShippedCommand) {
  ASSERT_NO_FATAL_FAILURE(StartFresh());
  app->ExecuteAppCommand(kCmdHardwareKeys, nullptr, -1, "");
  PassTime(300);
  auto* page = dynamic_cast<TPageKeysSelector*>(Engine().TopPage());
  ASSERT_NE(page, nullptr);
  const std::vector<TPDAUIEngineElementComboBox*> combos = page->Combos();
  std::vector<TPDAUIEngineKeysManager::TKeyDefinition*> editable;
  VectorS<TPDAUIEngineKeysManager::TKeyDefinition>& all = Engine().keysManager.definitions;
  for (int i = 0; i < all.Count(); ++i) {
    if (all.At(i)->editable != 0) editable.push_back(all.At(i));
  }
  ASSERT_EQ(combos.size(), editable.size());
  int engineCommands = 0;
  for (size_t row = 0; row < combos.size(); ++row) {
    const int shipped = TPageKeysSelector::CommandOf(editable[row]->command);
    if (shipped == 0) continue;
    ++engineCommands;
    DString name;
    NomComanda(shipped, name);
    SCOPED_TRACE(name.Get_str());
    bool offered = false;
    TPDAUIEngineElementListBox& list = *combos[row]->list;
    for (int i = 0; i < list.items.Count(); ++i) {
      const auto* choice = list.items.At(list.items.BaseIndex() + i);
      if (choice->label.Strcmp(name.Get_str()) == 0) offered = choice->visible && choice->enabled;
    }
    EXPECT_TRUE(offered);
    EXPECT_GE(combos[row]->list->selectedIndex, 0) << "the row shows its command as chosen";
  }
  EXPECT_GE(engineCommands, 4) << "the arrows' zoom, F2's status and the others";
}

// Day or night chosen by hand holds against the automatic check until the
// light changes; then the automatic check takes over again.
TEST_F(CommandsTest, DayOrNightChosenByHandHoldsUntilTheLightChanges) {
  testClock = false;
  LocalHourNow(12);
  ASSERT_NO_FATAL_FAILURE(StartFresh());
  TConfig& config = app->engineInterface.Config();
  ASSERT_TRUE(config.autoDayNight.IsOn());
  PassTime(2500);
  ASSERT_FALSE(config.nightMode.IsOn()) << "midday";
  TPDAUIEngineCommand press(nullptr, "changeNightDay");
  Map().OnCommand(press);
  EXPECT_TRUE(config.nightMode.IsOn());
  PassTime(2500);
  EXPECT_TRUE(config.nightMode.IsOn()) << "the automatic check left the user's choice";

  Map().OnCommand(press);
  EXPECT_FALSE(config.nightMode.IsOn());
  // Dusk: the light changes, and the look follows it again.
  LocalHourNow(22);
  PassTime(2500);
  EXPECT_TRUE(config.nightMode.IsOn());
}
