// What the user keeps, kind by kind, made the way a user makes it (the
// pages, their events and dialogs): changed, it is there when the program
// has ended and starts again on the same data folder; cleared or deleted,
// it stays so. A kept file removed by hand between starts costs only
// itself, quietly; a write that fails leaves the old file whole and is told
// in the user's language.
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "AppTesting.h"
#include "CamposAjustes.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "Campos.h"
#include "Credentials.h"
#include "DatosZuntemap.h"
#include "Idioma.h"
#include "LoopbackHttpServer.h"
#include "NCSEcwRaster.h"
#include "RasterTileServer.h"
#include "SafeSave.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "pages/account/PageCredentials.h"
#include "pages/account/PageLoginPasswordInputBox.h"
#include "pages/dialogs/PageChooseLanguage.h"
#include "pages/dialogs/PageContextMenu.h"
#include "pages/dialogs/PageFileOpen.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/dialogs/TreeItem.h"
#include "pages/tree/PageArbolDeDatos.h"
#include "pages/tree/PageProperties3.h"
#include "widgets/UserControlProperties.h"

namespace {

constexpr int kEscapeKey = 27;
constexpr const char* kLogin = "ana@example.org";

class KeptDataTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    std::filesystem::create_directories(data.Native("ZunteWayfen/Tracks"));
  }
  void TearDown() override {
    SetSaveFailureAfterBytes(-1);
    AppTest::TearDown();
  }

  // --- Starts -------------------------------------------------------------
  // Starts the program and waits until its main page is on top (the first
  // start's language question answered), however long the splash stays.
  void StartAndWait() {
    Start(u"", false);
    ASSERT_EQ(started, 1);
    ASSERT_EQ(app->Run(), 0);
    for (int i = 0; i < 50 && Engine().TopPage() != app->MainPage(); ++i) {
      Pump(200);
      ASSERT_NO_FATAL_FAILURE(AnswerFirstStartLanguage());
    }
    ASSERT_EQ(Engine().TopPage(), app->MainPage()) << Engine().TopPage()->pageName.Get_str();
  }
  // Ends the program, keeping what it told at its end, and starts a new
  // one on the same folder, on a fresh display as a new process would.
  void EndRun() {
    app.reset();
    for (const auto& box : zw_display::MessageBoxes()) told.push_back(DString(box.text.c_str()).Get_str());
    zw_display::Reset();
    ASSERT_TRUE(zw_display::UseBackend("headless"));
  }
  void Restart() {
    ASSERT_NO_FATAL_FAILURE(EndRun());
    ASSERT_NO_FATAL_FAILURE(StartAndWait());
  }

  // --- The pages --------------------------------------------------------------
  template <class TPage>
  TPage* Top() {
    return dynamic_cast<TPage*>(Engine().TopPage());
  }
  TPDAUIEngineElement& Find(TPDAUIEngineElementPage& page, const char* id) {
    TPDAUIEngineElement* element = page.FindElementById(DString(id));
    EXPECT_NE(element, nullptr) << id;
    return *element;
  }
  void Send(TPDAUIEngineElementPage& page, const char* name) {
    TPDAUIEngineCommand event(&page, name);
    page.OnCommand(event);
    Pump(100);
  }
  void Escape() {
    zw_display::KeyDown(app->mainWindow, kEscapeKey);
    zw_display::KeyUp(app->mainWindow, kEscapeKey);
    Pump(200);
  }
  void Run(int command, const char* argument = "") {
    app->ExecuteAppCommand(command, nullptr, -1, argument);
    Pump(300);
  }
  // A press held past the long-press time at the middle of the rectangle
  // (absolute when list is null, else inside the list).
  void LongPress(const TRectIG& item, TPDAUIEngineElement* list) {
    TRectIG r(0, 0, 0, 0);
    if (list != nullptr) list->GetAbsoluteRect(r);
    const int x = r.left + (item.left + item.right) / 2, y = r.top + (item.top + item.bottom) / 2;
    zw_display::PointerDown(app->mainWindow, x, y);
    Pump(static_cast<int>(Engine().longPressTime) + 200);
    zw_display::PointerUp(app->mainWindow, x, y);
    Pump(300);
  }
  // Taps the row of that label of the list on top.
  void TapRow(TPDAUIEngineElementListBox& list, const char* label) {
    int row = -1;
    for (int i = 0; i < list.items.Count() && row < 0; ++i) row = list.items.At(i)->label.Strcmp(label) == 0 ? i : -1;
    ASSERT_GE(row, 0) << label;
    list.EnsureItemVisible(row);
    Engine().Invalidate(1);
    Pump(100);
    TRectIG r;
    list.GetAbsoluteRect(r);
    const TRectIG& item = list.items.At(row)->itemRect;
    const int x = r.left + (item.left + item.right) / 2, y = r.top + (item.top + item.bottom) / 2;
    zw_display::PointerDown(app->mainWindow, x, y);
    Pump(50);
    zw_display::PointerUp(app->mainWindow, x, y);
    Pump(300);
  }
  void AnswerYes() {
    auto* question = Top<TPageMessageBox>();
    ASSERT_NE(question, nullptr);
    Tap(*TTestPeer::BtnYes(*question));
  }

  // --- The language page --------------------------------------------------------
  void ChooseLanguage(const char* name) {
    Run(kCmdLanguage);
    auto* page = Top<TPageChooseLanguage>();
    ASSERT_NE(page, nullptr);
    TPDAUIEngineElementListBox* list = TTestPeer::LstItems(*page);
    ASSERT_NE(list, nullptr);
    ASSERT_NO_FATAL_FAILURE(TapRow(*list, name));
    if (Top<TPageChooseLanguage>() == page) Tap(*TTestPeer::BtnOk(*page));
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
  }
  static std::string Translated(const char* key) {
    DString text;
    TIdiomas::Global().TextoClave(key, text);
    return text.Get_str();
  }
  std::string LanguageName() { return app->engineInterface.GetIdioma_Name(Config().language.GetValor()).Get_str(); }

  // --- Files opened -------------------------------------------------------------
  // Opens the file of the Tracks folder through the file page of the
  // menu's "Open", with "All files" shown.
  void OpenThroughThePage(const char* name) {
    Run(kCmdOpenFile);
    auto* page = Top<TPageFileOpen>();
    ASSERT_NE(page, nullptr);
    if (auto* types = TTestPeer::CbbFileType(*page)) {
      types->SetSelectedIndex(types->ItemCount() - 1);
      Send(*page, "fileTypeChanged");
    }
    for (const char* step : {"Tracks", name}) {
      auto& entries = TTestPeer::EntryNames(*page);
      int row = -1;
      for (int i = 0; i < entries.Count() && row < 0; ++i) row = entries.At(i)->Strcmp(step) == 0 ? i : -1;
      if (row < 0 && std::string(step) == "Tracks") continue;
      ASSERT_GE(row, 0) << step;
      TTestPeer::LstElements(*page)->selectedIndex = row;
      Send(*page, "listBoxElementSelectedChanged");
      if (std::string(step) == "Tracks") Send(*page, "ok");
    }
    Tap(*TTestPeer::BtnOk(*page));
    Pump(300);
  }
  TMapaFichero* OpenedMap(const char* name) {
    TElementoGPS* maps = Data().GetCarpetaMapas();
    for (int i = 0; maps != nullptr && i < maps->NumHijos(); ++i) {
      auto* map = dynamic_cast<TMapaFichero*>(maps->Hijo(i));
      if (map != nullptr && map->Name().Strcmp(name) == 0 && map->Raster() != nullptr) return map;
    }
    return nullptr;
  }
  int OpenedMaps(const char* name) {
    int n = 0;
    TElementoGPS* maps = Data().GetCarpetaMapas();
    for (int i = 0; maps != nullptr && i < maps->NumHijos(); ++i) {
      auto* map = dynamic_cast<TMapaFichero*>(maps->Hijo(i));
      n += map != nullptr && map->Name().Strcmp(name) == 0 && map->Raster() != nullptr ? 1 : 0;
    }
    return n;
  }
  // Deletes the object from the maps' tree: long press, "Delete", yes.
  void DeleteFromTheTree(TElementoGPS* object) {
    Run(kCmdMaps);
    auto* tree = Top<TPageArbolDeDatos>();
    ASSERT_NE(tree, nullptr);
    int row = -1;
    for (int i = 0; i < tree->RowCount() && row < 0; ++i) row = tree->Row(i)->data == object ? i : -1;
    ASSERT_GE(row, 0);
    tree->List()->EnsureItemVisible(row);
    Engine().Invalidate(1);
    Pump(100);
    ASSERT_NO_FATAL_FAILURE(LongPress(tree->Row(row)->itemRect, tree->List()));
    auto* menu = Top<TPageContextMenu>();
    ASSERT_NE(menu, nullptr);
    auto* items = dynamic_cast<TPDAUIEngineElementListBox*>(menu->FindElementById(DString("lstItems")));
    ASSERT_NE(items, nullptr);
    const DString del = TIdiomas::Global().NombreComanda(kCmdDeleteObject, "Delete");
    ASSERT_NO_FATAL_FAILURE(TapRow(*items, del.Get_str()));
    ASSERT_NO_FATAL_FAILURE(AnswerYes());
    KeepWhatWasTold();
    app->Engine()->ClosePagesUntilFirst();
    Pump(300);
  }
  // Asks to delete the waypoint from the waypoints' tree (long press,
  // "Delete"); answers yes when told to, else leaves the question on top.
  void DeleteWaypoint(TElementoGPS* object, bool yes) {
    Run(kCmdWaypoints);
    auto* tree = Top<TPageArbolDeDatos>();
    ASSERT_NE(tree, nullptr);
    int row = -1;
    for (int i = 0; i < tree->RowCount() && row < 0; ++i) row = tree->Row(i)->data == object ? i : -1;
    ASSERT_GE(row, 0);
    tree->List()->EnsureItemVisible(row);
    Engine().Invalidate(1);
    Pump(100);
    ASSERT_NO_FATAL_FAILURE(LongPress(tree->Row(row)->itemRect, tree->List()));
    auto* menu = Top<TPageContextMenu>();
    ASSERT_NE(menu, nullptr);
    auto* items = dynamic_cast<TPDAUIEngineElementListBox*>(menu->FindElementById(DString("lstItems")));
    ASSERT_NE(items, nullptr);
    const DString del = TIdiomas::Global().NombreComanda(kCmdDeleteObject, "Delete");
    ASSERT_NO_FATAL_FAILURE(TapRow(*items, del.Get_str()));
    ASSERT_NE(Top<TPageMessageBox>(), nullptr) << "the question";
    if (!yes) return;
    ASSERT_NO_FATAL_FAILURE(AnswerYes());
    app->Engine()->ClosePagesUntilFirst();
    Pump(300);
  }
  void WriteWmsMap(const char* name) {
    std::ofstream(data.Native(std::string("ZunteWayfen/Tracks/") + name))
        << "WEB=" << tiles.Web()
        << "\nPARAMS=&layers=town&format=image/png\nLON1=1.000\nLAT1=40.002\nLON2=1.008\nLAT2=40.008\n"
           "SCALE=2\nFORMAT=png\n";
  }
  void WriteEcwMap(const char* name) {
    zw_ncsecw::RasterHeader header;
    header.width = 16;
    header.height = 12;
    header.bands = 3;
    header.originX = 1.0;
    header.originY = 40.008;
    header.cellSizeX = 0.008 / header.width;
    header.cellSizeY = -0.006 / header.height;
    const std::vector<uint8_t> pixels(size_t(header.width * header.height * 3), 120);
    std::ofstream(data.Native(std::string("ZunteWayfen/Tracks/") + name), std::ios::binary)
        << zw_ncsecw::EncodeRaster(header, pixels);
  }
  std::string RecentFile() {
    TConfigRecent& recent = Config().recentFiles;
    // Read as the recent-files menu reads it.
    recent.ReadRecents();
    return recent.recents.Count() > 0 ? recent.recents.At(recent.recents.BaseIndex())->Get_str() : "";
  }

  // --- Settings -------------------------------------------------------------------
  TPageProperties3* Settings(int command, const char* level) {
    Run(command, level);
    auto* page = Top<TPageProperties3>();
    EXPECT_NE(page, nullptr);
    if (page != nullptr) {
      EXPECT_STREQ(page->EditedObject()->Name().Get_str(), level);
    }
    return page;
  }
  // The button that ends the edit: "ok" where the page shows it, else the
  // one button it shows in its place.
  void Done(TPageProperties3& page) {
    TPDAUIEngineElement* ok = page.Editor()->FindElementById(DString("btnOk"));
    TPDAUIEngineElement* other = page.Editor()->FindElementById(DString("btnCancel"));
    TPDAUIEngineElement* button = ok != nullptr && ok->visible ? ok : other;
    ASSERT_NE(button, nullptr);
    Tap(*button);
  }
  // A check box without a text takes taps on its square only.
  void Check(TPageProperties3& page, int32_t field) {
    DString key("checkbox:");
    key << field;
    TPDAUIEngineElement* box = page.Editor()->TryFindElementById(key);
    ASSERT_NE(box, nullptr);
    box->ScrollIntoView();
    Pump(100);
    TRectIG square;
    box->GetAbsoluteRect(square);
    zw_display::PointerDown(app->mainWindow, square.left + 8, (square.top + square.bottom) / 2);
    Pump(50);
    zw_display::PointerUp(app->mainWindow, square.left + 8, (square.top + square.bottom) / 2);
    Pump(300);
  }
  // The photo folder typed in the files level, which "ok" saves.
  void SetPhotoFolder(const std::string& folder) {
    TPageProperties3* page = Settings(kCmdSettings, "files");
    ASSERT_NE(page, nullptr);
    TValCampo value;
    value.hayValor = 1;
    value.texto = folder.c_str();
    DString error;
    ASSERT_TRUE(app->engineInterface.Modifica_Campo_Global3(page->EditedObject(), kCampoCarpetaFotos, value, error))
        << error.Get_str();
    ASSERT_NO_FATAL_FAILURE(Done(*page));
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
  }
  bool PoiOfCategoryNear(int category) {
    VectorS<TGeoCode> near;
    TGeoCode here;
    EXPECT_TRUE(app->engineInterface.GetGeocode(here, kGeoActual));
    EXPECT_TRUE(app->engineInterface.GetProximityPOIS(4, 0, 0, here, "", nullptr, &near));
    for (int i = 0; i < near.Count(); ++i) {
      if (near.At(i)->categoria == category) return true;
    }
    return false;
  }

  // --- Logins -------------------------------------------------------------------------
  // The login form of the menu's "Log in" filled in with "Remember me"
  // ticked, and confirmed.
  void LogIn() {
    Run(kCmdLogIn, "/service=MyWayfen /command=3066 /showNewRegister:3070 /showRememberPassword:3071");
    auto* page = Top<TPageLoginPasswordInputBox>();
    ASSERT_NE(page, nullptr);
    Tap(*page->Element("btnUserAlready"), 600);
    page->Element("txtLogin")->SetAttribute("value", kLogin);
    page->Element("txtPassword")->SetAttribute("value", "secret1");
    Send(*page, "refreshButtons");
    TPDAUIEngineElement* remember = page->Element("chkRemember");
    ASSERT_NE(remember, nullptr);
    if (remember->checked == 0) Tap(*remember);
    ASSERT_NE(remember->checked, 0) << "Remember me";
    Tap(*page->Element("btnOk"), 100);
  }
  // The login shown on the accounts page's row of the service.
  std::string AccountRow(const char* id) {
    Run(kCmdAccounts);
    auto* page = Top<TPageCredentials>();
    EXPECT_NE(page, nullptr);
    std::string text;
    for (int i = 0; page != nullptr && i < page->List()->ChildCount(); ++i) {
      auto* row = dynamic_cast<TPDAUIEngineElementBox*>(page->List()->ChildAt(i));
      if (row->FindElementById(DString("lblService"))->label.Strcmp("MyWayfen") != 0) continue;
      TPDAUIEngineElement* element = row->FindElementById(DString(id));
      text = id == std::string("btnLogout") ? (element->visible ? "shown" : "hidden") : element->label.Get_str();
    }
    if (page != nullptr) Tap(Find(*page, "btnOk"), 100);
    return text;
  }
  bool Until(const std::function<bool()>& check) {
    for (int i = 0; i < 100 && !check(); ++i) Pump(50);
    return check();
  }

  // --- Files of the data folder -----------------------------------------------------
  std::string Native(const std::string& name) const { return data.Native("ZunteWayfen/" + name); }
  std::string Read(const std::string& name) const {
    std::ifstream in(Native(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The message boxes open now, and those kept before their pages closed
  // (and at the ends of the runs before).
  int Told(const std::string& part) const {
    int n = 0;
    for (const std::string& text : told) n += text.find(part) != std::string::npos ? 1 : 0;
    for (int i = 0; app != nullptr && i < app->Engine()->PageCount(); ++i) {
      auto* box = dynamic_cast<TPageMessageBox*>(app->Engine()->PageAt(i));
      n += box != nullptr && std::string(box->text.Get_str()).find(part) != std::string::npos ? 1 : 0;
    }
    return n;
  }
  void KeepWhatWasTold() {
    for (int i = 0; i < Engine().PageCount(); ++i) {
      if (auto* box = dynamic_cast<TPageMessageBox*>(Engine().PageAt(i))) told.push_back(box->text.Get_str());
    }
  }
  bool AnyMessageOnTop() { return Top<TPageMessageBox>() != nullptr; }

  TConfig& Config() { return app->engineInterface.Config(); }
  TDatos_Zuntemap& Data() { return *app->engineInterface.visor->GetDatos(); }

  std::vector<std::string> told;
  RasterTileServer tiles;
};

}  // namespace

// Each kind of user data, changed on its page: there at the next start;
// cleared or deleted there: still so at the start after.
TEST_F(KeptDataTest, EachKindOfUserDataIsKeptAcrossStartsAndStaysCleared) {
  LoopbackHttpServer server([](int connection, const std::string&) {
    LoopbackHttpServer::SendAll(connection, LoopbackHttpServer::Head("200 OK", "text/plain", 2) + "OK");
  });
  WriteWmsMap("town.cwms");
  WriteEcwMap("coast.ecw");
  std::ofstream(Native("Tracks/walk.gpx")) << "<?xml version=\"1.0\"?><gpx version=\"1.1\"><wpt lat=\"40.004\" "
                                              "lon=\"1.004\"><name>Well</name></wpt></gpx>";
  const std::string photos = data.Native("My pictures");
  std::filesystem::create_directories(photos);
  struct Kind {
    const char* name;
    std::function<void()> change;
    std::function<void()> changed;  // expectations after a new start
    std::function<void()> clear;
    std::function<void()> cleared;
  };
  const Kind kinds[] = {
      {"language", [&] { ChooseLanguage("Deutsch"); },
       [&] {
         EXPECT_EQ(LanguageName(), "Deutsch");
         EXPECT_EQ(Translated("{K79}"), "Die Daten konnten nicht gespeichert werden.");
       },
       [&] { ChooseLanguage("English"); }, [&] { EXPECT_EQ(LanguageName(), "English"); }},
      {"credentials",
       [&] {
         Config().loginServer.SetValor(("http://127.0.0.1:" + std::to_string(server.Port()) + "/login").c_str());
         ASSERT_NO_FATAL_FAILURE(LogIn());
         ASSERT_TRUE(Until([] { return Credentials("MyWayfen").IsLogIn(); }));
       },
       [&] {
         EXPECT_EQ(AccountRow("lblLogin"), kLogin);
         EXPECT_EQ(AccountRow("btnLogout"), "shown");
         EXPECT_EQ(Read("Credentials.dat").find("secret1"), std::string::npos) << "no password is kept";
       },
       [&] {
         Run(kCmdAccounts);
         auto* page = Top<TPageCredentials>();
         ASSERT_NE(page, nullptr);
         TPDAUIEngineCommand logout(nullptr, "logout:MyWayfen");
         page->OnCommand(logout);
         Pump(200);
         Tap(Find(*page, "btnOk"), 100);
       },
       [&] { EXPECT_EQ(AccountRow("btnLogout"), "hidden"); }},
      {"photo folder", [&] { SetPhotoFolder(photos); },
       [&] { EXPECT_EQ(std::string(Config().photoFolder.GetValor().Get_str()), photos); },
       [&] { SetPhotoFolder(""); },
       [&] {
         EXPECT_NE(std::string(Config().photoFolder.GetValor().Get_str()), photos);
         EXPECT_FALSE(Config().photoFolder.GetValor().IsEmpty()) << "the default folder again";
       }},
      {"POI category filter",
       [&] {
         TPageProperties3* page = Settings(kCmdMapSettings, "catfilters");
         ASSERT_NE(page, nullptr);
         ASSERT_TRUE(PoiOfCategoryNear(2));
         Check(*page, kCampoCategoriaPOI + 2);
         Done(*page);
       },
       [&] { EXPECT_FALSE(PoiOfCategoryNear(2)); },
       [&] {
         TPageProperties3* page = Settings(kCmdMapSettings, "catfilters");
         ASSERT_NE(page, nullptr);
         Check(*page, kCampoCategoriaPOI + 2);
         Done(*page);
       },
       [&] { EXPECT_TRUE(PoiOfCategoryNear(2)); }},
      {"recent files", [&] { OpenThroughThePage("walk.gpx"); },
       [&] { EXPECT_EQ(EngineNativePath(RecentFile().c_str()), Native("Tracks/walk.gpx")); }, nullptr, nullptr},
      {"map file opened", [&] { OpenThroughThePage("coast.ecw"); },
       [&] { EXPECT_NE(OpenedMap("coast.ecw"), nullptr); },
       [&] { DeleteFromTheTree(OpenedMap("coast.ecw")); },
       [&] { EXPECT_EQ(OpenedMap("coast.ecw"), nullptr); }},
      {"WMS map added", [&] { OpenThroughThePage("town.cwms"); },
       [&] { EXPECT_NE(OpenedMap("town.cwms"), nullptr); },
       [&] { DeleteFromTheTree(OpenedMap("town.cwms")); },
       [&] { EXPECT_EQ(OpenedMap("town.cwms"), nullptr); }},
  };
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    ASSERT_NO_FATAL_FAILURE(kind.change());
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
    ASSERT_NO_FATAL_FAILURE(Restart());
    kind.changed();
    if (!kind.clear) continue;
    ASSERT_NO_FATAL_FAILURE(kind.clear());
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
    ASSERT_NO_FATAL_FAILURE(Restart());
    kind.cleared();
  }
  EXPECT_EQ(Told(""), 0) << "nothing to tell on the way";
}

// Two maps opened from one file, one deleted: the file comes back at the
// next start, once. The map list and the map files removed by hand between
// starts: the program starts without them and says nothing.
TEST_F(KeptDataTest, OneOfTwinMapsDeletedAndKeptFilesRemovedByHand) {
  WriteWmsMap("town.cwms");
  WriteWmsMap("harbour.cwms");
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  for (const char* name : {"town.cwms", "town.cwms", "harbour.cwms"}) {
    ASSERT_NO_FATAL_FAILURE(OpenThroughThePage(name));
  }
  ASSERT_NO_FATAL_FAILURE(DeleteFromTheTree(OpenedMap("town.cwms")));
  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_EQ(OpenedMaps("town.cwms"), 1) << "its twin stays";
  EXPECT_EQ(OpenedMaps("harbour.cwms"), 1);
  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_EQ(OpenedMaps("town.cwms"), 1) << "listed once";

  ASSERT_NO_FATAL_FAILURE(EndRun());
  std::filesystem::remove(Native("Tracks/harbour.cwms"));
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  EXPECT_NE(OpenedMap("town.cwms"), nullptr);
  EXPECT_EQ(OpenedMap("harbour.cwms"), nullptr);
  EXPECT_FALSE(AnyMessageOnTop());

  ASSERT_NO_FATAL_FAILURE(EndRun());
  for (const char* name : {"Saved/Maps.txt", "Saved/Deleted.txt", "Credentials.dat", "ZunteConfig.txt"}) {
    std::filesystem::remove(Native(name));
  }
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  EXPECT_EQ(OpenedMap("town.cwms"), nullptr);
  EXPECT_FALSE(AnyMessageOnTop());
  EXPECT_EQ(Told(""), 0);
}

// The disk fails (full, or read-only) at each of these writes: the old file
// stays whole and the user is told in their language (German here); the
// map is open, the demo map gone and the user logged out for this run all
// the same.
TEST_F(KeptDataTest, AWriteThatFailsLeavesTheOldFileAndIsToldInTheUsersLanguage) {
  WriteWmsMap("town.cwms");
  WriteWmsMap("harbour.cwms");
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  ASSERT_NO_FATAL_FAILURE(ChooseLanguage("Deutsch"));
  ASSERT_NO_FATAL_FAILURE(OpenThroughThePage("town.cwms"));
  ASSERT_NO_FATAL_FAILURE(DeleteFromTheTree(Data().GetCarpetaMapas()->Hijo(0)));
  Credentials("MyWayfen").SetLogin(kLogin);
  Credentials("MyWayfen").SetLoggedIn(true);
  const std::string maps = Read("Saved/Maps.txt"), deleted = Read("Saved/Deleted.txt");
  const std::string logins = Read("Credentials.dat");
  ASSERT_FALSE(maps.empty());
  ASSERT_FALSE(deleted.empty());
  const std::string demoMap = Data().GetCarpetaMapas()->Hijo(0)->Name().Get_str();

  SetSaveFailureAfterBytes(0);
  ASSERT_NO_FATAL_FAILURE(OpenThroughThePage("harbour.cwms"));
  EXPECT_NE(OpenedMap("harbour.cwms"), nullptr) << "open for this run";
  EXPECT_EQ(Told(Translated("{K150}")), 1);
  Escape();
  ASSERT_NO_FATAL_FAILURE(DeleteFromTheTree(Data().GetCarpetaMapas()->Hijo(0)));
  EXPECT_EQ(Told(Translated("{K92}")), 1);
  Escape();
  Run(kCmdAccounts);
  auto* accounts = Top<TPageCredentials>();
  ASSERT_NE(accounts, nullptr);
  Send(*accounts, "logout:MyWayfen");
  Pump(200);
  EXPECT_EQ(Told(Translated("{K153}")), 1);
  Escape();
  app->Engine()->ClosePagesUntilFirst();
  Pump(300);
  ASSERT_NO_FATAL_FAILURE(EndRun());
  const std::string settings = Translated("{K142}");
  const std::string settingsLead = settings.substr(0, settings.find("%s"));
  EXPECT_EQ(Told(settingsLead), 1) << "the settings at the end";
  EXPECT_NE(settingsLead, "The settings could not be saved: ") << "told in German";
  SetSaveFailureAfterBytes(-1);
  EXPECT_EQ(Read("Saved/Maps.txt"), maps);
  EXPECT_EQ(Read("Saved/Deleted.txt"), deleted);
  EXPECT_EQ(Read("Credentials.dat"), logins);

  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  EXPECT_NE(OpenedMap("town.cwms"), nullptr);
  EXPECT_EQ(OpenedMap("harbour.cwms"), nullptr);
  EXPECT_STREQ(Data().GetCarpetaMapas()->Hijo(0)->Name().Get_str(), demoMap.c_str())
      << "the delete that could not be recorded is undone by the start";
}

// Each question and failure notice in each language: the delete question,
// a settings save on a full disk and in a read-only folder, a login
// server's error and a change to an object gone. Raised in English first,
// then in each other language: no word of the English notice is left in
// the others, but for the names in it (the file, the object, the system's
// and the server's own words) and "GPS".
TEST_F(KeptDataTest, EachQuestionAndFailureNoticeSpeaksTheUsersLanguage) {
  LoopbackHttpServer server([](int connection, const std::string&) {
    LoopbackHttpServer::SendAll(connection, LoopbackHttpServer::Head("500 Oops", "", 4) + "oops");
  });
  ASSERT_NO_FATAL_FAILURE(StartAndWait());
  Config().loginServer.SetValor(("http://127.0.0.1:" + std::to_string(server.Port()) + "/login").c_str());
  TElementoGPS* waypoint = Data().GetRaizBalizas()->Hijo(0);
  const std::string waypointName = waypoint->Name().Get_str();
  TElementoGPS* gone = Data().GetRaizBalizas()->Hijo(1);
  ASSERT_NO_FATAL_FAILURE(DeleteWaypoint(gone, true));
  ASSERT_FALSE(ElementoGPS_EsValido(gone));

  const auto topMessage = [this]() {
    auto* box = Top<TPageMessageBox>();
    return box != nullptr ? std::string(box->text.Get_str()) : std::string();
  };
  const auto settingsSaveOn = [this, &topMessage](int code) {
    SetSaveFailureAfterBytes(0, code);
    TPageProperties3* page = Settings(kCmdSettings, "general");
    if (page != nullptr) {
      // The row's change as its check box makes it (the box sits on the
      // other side in a right-to-left language).
      TValCampo on;
      on.hayValor = 1;
      on.numero = Config().pageTransitions.IsOn() ? 0 : 1;
      DString error;
      EXPECT_TRUE(app->engineInterface.Modifica_Campo_Global3(page->EditedObject(), kCampoTransiciones, on, error))
          << error.Get_str();
      Done(*page);
    }
    SetSaveFailureAfterBytes(-1);
    const std::string shown = topMessage();
    app->Engine()->ClosePagesUntilFirst();
    Pump(200);
    return shown;
  };
  struct Kind {
    const char* name;
    std::function<std::string()> raise;
  };
  const Kind kinds[] = {
      {"delete question",
       [&] {
         if (DeleteWaypoint(waypoint, false), HasFatalFailure()) return std::string();
         auto* question = Top<TPageMessageBox>();
         if (question == nullptr) return std::string();
         const std::string text = std::string(question->text.Get_str()) + " / " +
                                  TTestPeer::BtnYes(*question)->label.Get_str() + " / " +
                                  TTestPeer::BtnNo(*question)->label.Get_str();
         Tap(*TTestPeer::BtnNo(*question));
         app->Engine()->ClosePagesUntilFirst();
         Pump(200);
         return text;
       }},
      {"full disk", [&] { return settingsSaveOn(ENOSPC); }},
      {"read-only folder", [&] { return settingsSaveOn(EROFS); }},
      {"server error",
       [&] {
         if (LogIn(), HasFatalFailure()) return std::string();
         Until([&] { return !topMessage().empty(); });
         const std::string shown = topMessage();
         app->Engine()->ClosePagesUntilFirst();
         Pump(200);
         return shown;
       }},
      {"object gone",
       [&] {
         TValCampo name;
         name.hayValor = 1;
         name.texto = "Renamed";
         DString error;
         EXPECT_FALSE(app->engineInterface.Modifica_Campo_Global3(gone, kCampoNombreObjeto, name, error));
         return std::string(error.Get_str());
       }},
  };
  // The names a notice carries as they are, in every language.
  const std::vector<std::string> names = {data.native(), "ZunteConfig.txt", strerror(ENOSPC),
                                          strerror(EROFS), waypointName, "Renamed", "oops", "HTTP", "500",
                                          "GPS", "ZunteWayfen"};
  const auto words = [&names](std::string text) {
    for (const std::string& name : names) {
      for (size_t at = text.find(name); !name.empty() && at != std::string::npos; at = text.find(name)) {
        text.replace(at, name.size(), " ");
      }
    }
    std::set<std::string> found;
    std::string word;
    for (size_t i = 0; i <= text.size(); ++i) {
      if (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])) != 0) {
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        continue;
      }
      if (word.size() >= 3) found.insert(word);
      word.clear();
    }
    return found;
  };
  std::vector<std::set<std::string>> english;
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::string shown = kind.raise();
    ASSERT_FALSE(shown.empty()) << "the notice was raised";
    english.push_back(words(shown));
    ASSERT_FALSE(english.back().empty()) << shown;
  }
  for (int language = 1; language < app->engineInterface.GetIdioma_Count(); ++language) {
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(app->engineInterface.GetIdioma_Name(language).Get_str()));
    for (size_t k = 0; k < std::size(kinds); ++k) {
      SCOPED_TRACE(std::string(kinds[k].name) + " in " + LanguageName());
      const std::string shown = kinds[k].raise();
      ASSERT_FALSE(shown.empty()) << "the notice was raised";
      for (const std::string& word : words(shown)) {
        EXPECT_EQ(english[k].count(word), 0u) << "\"" << word << "\" left in English: " << shown;
      }
    }
  }
  ASSERT_NO_FATAL_FAILURE(ChooseLanguage(app->engineInterface.GetIdioma_Name(0).Get_str()));
}
