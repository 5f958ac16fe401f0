// The sample files that come with the program, opened as a user does: the
// off-road menu's "Open file" (or the tool view's button), the file page,
// the file, OK. The map then shows what the file brought: the walk's track
// marked along its length, the old map's sepia under the streets. And the
// demo world's orthophoto shows its imagery under the streets once its
// file is there, also after "Zoom to it".
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "AppTesting.h"
#include "Comandas.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "DatosZuntemap.h"
#include "ElementosGPS.h"
#include "MapaRaster.h"
#include "NCSEcwRaster.h"
#include "PeticionesArchivo.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "pages/dialogs/PageFileOpen.h"
#include "pages/dialogs/PageMenuSkinManager.h"
#include "pages/map/PageMain.h"
#include "pages/map/PageMap.h"
#include "pages/menu/PageMenu.h"
#include "widgets/GadgetVisor2D.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBuilt(ZW_DEMO_MAPS_DIR);
constexpr const char* kWalk = "Portavella walk.gpx";
constexpr const char* kOldMap = "Portavella 1890.ecw";
constexpr const char* kWms = "Portavella WMS.cwms";

// A pixel test over the map's part of a frame.
using PixelTest = std::function<bool(uint8_t r, uint8_t g, uint8_t b)>;

// The mark of the object chosen on the map.
bool Marked(uint8_t r, uint8_t g, uint8_t b) { return r == 255 && g == 200 && b == 0; }
// The old map's paper: a warm, light brown.
bool Sepia(uint8_t r, uint8_t g, uint8_t b) {
  return r >= 170 && r - g >= 12 && r - g <= 40 && g - b >= 25 && g - b <= 55;
}
// The orthophoto's fields and woods: green above red and blue.
bool Green(uint8_t r, uint8_t g, uint8_t b) { return g > r + 6 && g > b + 20 && g < 200; }

}  // namespace

class OpenFilesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    testClock = true;
    ASSERT_TRUE(fs::exists(kBuilt / "samples" / kWalk)) << "the build writes the samples into " << kBuilt;
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
    ASSERT_NE(app->engineInterface.visor, nullptr);
    tracks = fs::path(data.native()) / "ZunteWayfen" / "Tracks";
    fs::create_directories(tracks);
  }

  TVisor_ZuntemapPocket& Visor() { return *app->engineInterface.visor; }
  TDatos_Zuntemap& Datos() { return app->engineInterface.Datos(); }
  TPageFileOpen* FilePage() { return dynamic_cast<TPageFileOpen*>(Engine().TopPage()); }

  // The samples where the file page opens: the tracks folder.
  void CopySamples() {
    for (const char* name : {kWalk, kOldMap, kWms}) fs::copy_file(kBuilt / "samples" / name, tracks / name);
  }

  // The off-road menu's "Open file", tapped.
  void OpenFromMenu() {
    app->engineInterface.Config().roadMode.SetValor(0);
    app->ExecuteAppCommand(kCmdMenu, nullptr, -1, "");
    Pump(100);
    auto* menu = dynamic_cast<TPageMenu*>(Engine().TopPage());
    ASSERT_NE(menu, nullptr);
    TPDAUIEngineElement* cell = Cell(*menu, kCmdOpenFile);
    ASSERT_NE(cell, nullptr) << "no Open file in the off-road menu";
    Tap(*cell, 300);
  }

  // The cell of the menu that runs the command, paging through its screens.
  TPDAUIEngineElement* Cell(TPageMenu& menu, int command) {
    for (int screen = 0; screen < TPageMenu::kMaxScreens; ++screen) {
      auto* cells = dynamic_cast<TPDAUIEngineElementBox*>(menu.Element(TPageMenu::kBoxMenuItems));
      if (cells == nullptr) return nullptr;
      for (int i = 0; i < cells->ChildCount(); ++i) {
        const auto* item = static_cast<const TItemComanda*>(cells->ChildAt(i)->userData);
        if (item != nullptr && item->idComanda == command && cells->ChildAt(i)->visible) return cells->ChildAt(i);
      }
      TPDAUIEngineCommand next(nullptr, "showNextPage");
      menu.OnCommand(next);
      Pump(50);
    }
    return nullptr;
  }

  // On the file page: the row of the name, then OK.
  void Choose(const char* name) {
    TPageFileOpen* page = FilePage();
    ASSERT_NE(page, nullptr) << "no file page";
    auto& entries = TTestPeer::EntryNames(*page);
    int row = -1;
    for (int i = 0; i < entries.Count(); ++i)
      if (entries.At(i)->Strcmp(name) == 0) row = i;
    ASSERT_GE(row, 0) << name << " is not listed";
    TTestPeer::LstElements(*page)->selectedIndex = row;
    TPDAUIEngineCommand selected(page, "listBoxElementSelectedChanged");
    page->OnCommand(selected);
    Tap(*TTestPeer::BtnOk(*page));
    Pump(300);
    EXPECT_EQ(FilePage(), nullptr) << "the file page stays open";
  }

  // The map's pixels that pass the test, in a fresh frame.
  int CountOnMap(const PixelTest& test) {
    Engine().Invalidate(1);
    zw_display::RunPending();
    const zw_display::Frame frame = zw_display::ReadFrame(app->mainWindow);
    const TRectIG& r = app->MainPage()->MapPage()->Gadget()->screenRect;
    int n = 0;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, frame.height); ++y) {
      for (int x = std::max(r.left, 0); x < std::min(r.right, frame.width); ++x) {
        const uint32_t c = frame.pixels[static_cast<size_t>(y) * frame.width + x];
        if (test((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF)) ++n;
      }
    }
    return n;
  }

  // Up to 10 s of the raster's worker for a tile, the program running on.
  bool WaitForTile(const TMapaRaster& raster) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!raster.HayTile() && std::chrono::steady_clock::now() < end) {
      Engine().Invalidate(1);
      Pump(50);
    }
    Pump(200);
    return raster.HayTile();
  }

  const TMapaFichero* MapNamed(const char* name) {
    TElementoGPS* maps = Datos().GetCarpetaMapas();
    for (int i = 0; maps != nullptr && i < maps->NumHijos(); ++i) {
      if (maps->Hijo(i)->Name().Strcmp(name) == 0) return static_cast<const TMapaFichero*>(maps->Hijo(i));
    }
    return nullptr;
  }

  // The map page's Open button in the tool view, as a tap sends it.
  void OpenFromToolView() {
    TPDAUIEngineElementPage* map = app->MainPage()->MapPage();
    ASSERT_NE(map, nullptr);
    TPDAUIEngineElement* button = map->FindElementById(DString("btnToolViewOpenFile"));
    ASSERT_NE(button, nullptr) << "the map page has no Open button";
    TPDAUIEngineCommand open(button, button->onCommand.Get_str());
    map->OnCommand(open);
    Pump(300);
  }

  void Escape() {
    zw_display::KeyDown(app->mainWindow, VK_ESCAPE);
    zw_display::KeyUp(app->mainWindow, VK_ESCAPE);
    Pump(300);
  }

  // The skin, chosen in the skin manager as a user does; back on the map.
  void UseSkin(const char* name) {
    app->ExecuteAppCommand(kCmdSkins, nullptr, -1, "");
    Pump(100);
    auto* manager = dynamic_cast<TPageMenuSkinManager*>(Engine().TopPage());
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->List(), nullptr);
    const auto& names = manager->SkinNames();
    const auto found =
        std::find_if(names.begin(), names.end(), [name](const DString& n) { return n.Strcmp(name) == 0; });
    ASSERT_NE(found, names.end()) << name;
    TPDAUIEngineElementListBox& list = *manager->List();
    Engine().Invalidate(1);
    Pump(50);
    TRectIG r;
    list.GetAbsoluteRect(r);
    const TRectIG& row = list.items.At(static_cast<int>(found - names.begin()))->itemRect;
    ASSERT_GT(row.Height(), 0);
    const int x = r.left + (row.left + row.right) / 2, y = r.top + (row.top + row.bottom) / 2;
    zw_display::PointerDown(app->mainWindow, x, y);
    PassTime(50);
    zw_display::PointerUp(app->mainWindow, x, y);
    PassTime(300);
    ASSERT_STREQ(Engine().skinSettings.skinName.Get_str(), name);
    for (int i = 0; i < 4 && Engine().TopPage() != app->MainPage(); ++i) Escape();
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
  }

  fs::path tracks;
};

// Every shipped skin's map offers Open file, which opens the file page.
TEST_F(OpenFilesTest, EverySkinsMapOpensTheFilePage) {
  for (const char* skin : {"darkness.cskin", "duredi.cskin", "android.cskin", "default.cskin"}) {
    SCOPED_TRACE(skin);
    ASSERT_NO_FATAL_FAILURE(UseSkin(skin));
    ASSERT_NO_FATAL_FAILURE(OpenFromToolView());
    EXPECT_NE(FilePage(), nullptr);
    Escape();
    EXPECT_EQ(Engine().TopPage(), app->MainPage());
  }
}

// The file page offers the tracks and maps together first, and lists the
// three samples under it; the walk opens, marked on the map, which goes to
// its start and stays there.
TEST_F(OpenFilesTest, TheSampleWalkOpensMarkedOnTheMap) {
  CopySamples();
  EXPECT_EQ(CountOnMap(Marked), 0);
  ASSERT_NO_FATAL_FAILURE(OpenFromMenu());
  TPageFileOpen* page = FilePage();
  ASSERT_NE(page, nullptr);
  auto* types = TTestPeer::CbbFileType(*page);
  ASSERT_NE(types, nullptr);
  EXPECT_GE(types->ItemCount(), 5);
  EXPECT_EQ(types->GetSelectedIndex(), 0);
  std::vector<std::string> names;
  auto& entries = TTestPeer::EntryNames(*page);
  for (int i = 0; i < entries.Count(); ++i) names.push_back(entries.At(i)->Get_str());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"..", kOldMap, kWms, kWalk}));

  ASSERT_NO_FATAL_FAILURE(Choose(kWalk));
  const TElementoGPS* walk = Visor().GetObjetoSeleccionado();
  ASSERT_NE(walk, nullptr);
  EXPECT_STREQ(walk->Name().Get_str(), "Portavella walk");
  EXPECT_EQ(walk->GetTipo(), kTipoTrack);
  EXPECT_TRUE(Visor().isObjectCentered(walk));
  EXPECT_FALSE(Visor().SiguePosicion()) << "the map went on following the vehicle";
  EXPECT_GT(CountOnMap(Marked), 300) << "the walk is not marked on the map";
  // Seconds later, the vehicle driving on, the map still shows the walk.
  Pump(3000);
  EXPECT_GT(CountOnMap(Marked), 300);
}

// The old map through the tool view's Open button: it joins the maps, and
// its sepia fills the map under the streets.
TEST_F(OpenFilesTest, TheSampleOldMapShowsUnderTheStreets) {
  CopySamples();
  const int before = CountOnMap(Sepia);
  ASSERT_NO_FATAL_FAILURE(OpenFromToolView());
  ASSERT_NO_FATAL_FAILURE(Choose(kOldMap));
  const TMapaFichero* map = MapNamed(kOldMap);
  ASSERT_NE(map, nullptr) << TPeticionesArchivo::Global().UltimoError().Get_str();
  ASSERT_NE(map->Raster(), nullptr);
  EXPECT_TRUE(map->IsActive());
  EXPECT_EQ(Visor().GetObjetoSeleccionado(), map);
  ASSERT_TRUE(WaitForTile(*map->Raster())) << map->Raster()->UltimoError().Get_str();
  const TRectIG& r = app->MainPage()->MapPage()->Gadget()->screenRect;
  EXPECT_GT(CountOnMap(Sepia), before + r.Width() * r.Height() / 5) << "the old map does not show";
}

// A damaged map file is refused with its reason, and nothing joins the maps.
TEST_F(OpenFilesTest, ADamagedMapFileIsRefusedWithItsReason) {
  std::string bytes;
  {
    std::ifstream in(kBuilt / "samples" / kOldMap, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(bytes.size(), 100u);
  std::ofstream(tracks / "Cut short.ecw", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  const int maps = Datos().GetCarpetaMapas()->NumHijos();
  const TElementoGPS* selected = Visor().GetObjetoSeleccionado();
  const int views = zw_ncsecw::OpenViews();
  ASSERT_NO_FATAL_FAILURE(OpenFromMenu());
  ASSERT_NO_FATAL_FAILURE(Choose("Cut short.ecw"));
  EXPECT_EQ(zw_ncsecw::OpenViews(), views) << "the refused file's view stays open";
  EXPECT_EQ(Datos().GetCarpetaMapas()->NumHijos(), maps);
  EXPECT_EQ(Visor().GetObjetoSeleccionado(), selected);
  EXPECT_NE(Engine().TopPage(), app->MainPage()) << "no word of the refusal";
}

// The demo orthophoto, its file in place: imagery under the streets where
// the map shows the town, and again after "Zoom to it" from the data tree's
// tools.
TEST_F(OpenFilesTest, TheOrthophotoShowsImageryAlsoAfterZoomToIt) {
  const TMapaFichero* ortho = MapNamed("Portavella orthophoto");
  ASSERT_NE(ortho, nullptr);
  EXPECT_EQ(ortho->Raster(), nullptr) << "no orthophoto file beside the tests";
  ASSERT_EQ(Datos().AbreRastersDemo(DString((kBuilt / "maps").c_str())), 1);
  ASSERT_NE(ortho->Raster(), nullptr);
  Visor().SetObjetoSeleccionado(const_cast<TMapaFichero*>(ortho));
  ASSERT_EQ(app->ExecuteAppCommand(kCmdZoomToIt, nullptr, -1, nullptr), 1);
  Pump(300);
  ASSERT_NE(Engine().TopPage(), app->MainPage()) << "Zoom to it showed no map";
  ASSERT_TRUE(WaitForTile(*ortho->Raster())) << ortho->Raster()->UltimoError().Get_str();
  const zw_display::Frame frame = zw_display::ReadFrame(app->mainWindow);
  int green = 0;
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    const uint32_t c = frame.pixels[i];
    if (Green((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF)) ++green;
  }
  EXPECT_GT(green, 480 * 800 / 10) << "no imagery under the streets after Zoom to it";
}
