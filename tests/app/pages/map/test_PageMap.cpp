// The program started on the headless display with the default skin: the
// main page hosts the map page, whose gadget shows and moves the stand-in
// engine's map, and whose events run the engine's commands.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "AppTesting.h"
#include "Campos.h"
#include "CamposGlobal.h"
#include "Comandas.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "EngineMapa.h"
#include "GPSSimulado.h"
#include "GeoCode.h"
#include "TestPeer.h"
#include "wintime.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementIFrame.h"
#include "elements/PDAUIEngineElementMenuItem.h"
#include "elements/PDAUIEngineElementSliderBox.h"
#include "elements/PDAUIEngineElementToolBar.h"
#include "pages/map/PageMain.h"
#include "pages/map/PageMap.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/menu/PageMenu.h"
#include "pages/tree/PageArbolDeDatos.h"
#include "Vectors.h"
#include "widgets/GadgetVisor2D.h"
#include "widgets/UserControlGraficas_2011B.h"

namespace {

class MapTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    testClock = true;
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
    map = app->MainPage()->MapPage();
    ASSERT_NE(map, nullptr);
    gadget = map->Gadget();
    ASSERT_NE(gadget, nullptr);
    visor = app->engineInterface.visor;
    ASSERT_NE(visor, nullptr);
    visor->BorraRegistros();
  }

  // The ids the map view ran since the last clear.
  std::vector<int> Ran() const {
    std::vector<int> ids;
    for (const auto& entry : visor->RegistroComandas()) ids.push_back(entry.id);
    return ids;
  }

  void Send(const char* name, int x = 0, int y = 0) {
    TPDAUIEngineCommand event(nullptr, DString(name), x, y);
    map->OnCommand(event);
  }

  // A point in the middle of the map, in window coordinates.
  TPointIG MapMiddle() const {
    return TPointIG((gadget->screenRect.left + gadget->screenRect.right) / 2,
                    (gadget->screenRect.top + gadget->screenRect.bottom) / 2);
  }

  // The distinct colours of the frame buffer inside the map's rectangle.
  size_t MapColours() const {
    const zw_display::Frame frame = zw_display::ReadFrame(app->mainWindow);
    std::set<uint32_t> colours;
    const TRectIG& r = gadget->screenRect;
    for (int y = std::max(0, r.top); y < std::min(frame.height, r.bottom); y += 3) {
      for (int x = std::max(0, r.left); x < std::min(frame.width, r.right); x += 3) {
        colours.insert(frame.pixels[static_cast<size_t>(y) * frame.width + x]);
      }
    }
    return colours.size();
  }

  TPageMap* map = nullptr;
  TGadgetVisor2D* gadget = nullptr;
  TVisor_ZuntemapPocket* visor = nullptr;
};

}  // namespace

TEST_F(MapTest, StartsToTheMainPageWithTheMapInItsFrame) {
  auto* frame = dynamic_cast<TPDAUIEngineElementIFrame*>(app->MainPage()->FindElementById(DString("ifrMap")));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->hostedPage, map);
  ASSERT_EQ(TTestPeer::Frames(*app->MainPage()).Count(), 1);
  // The start-up chain opened nothing above the main page, and the skin
  // holds every element the pages look up (a missing one shows a message).
  EXPECT_EQ(Engine().PageCount(), 1);
  EXPECT_TRUE(zw_display::MessageBoxes().empty());
  EXPECT_EQ(gadget->parent, map->Element(TPageMap::kBoxGadgetVisor2D));
  EXPECT_STREQ(gadget->onCommand.Get_str(), "switchMapView");
  EXPECT_STREQ(gadget->onContextMenuCommand.Get_str(), "showGadgetVisor2DContextMenu");
  // The map takes most of the 480 x 800 screen.
  EXPECT_EQ(gadget->screenRect.Width(), 480);
  EXPECT_GT(gadget->screenRect.Height(), 400);
  // The frame buffer shows the drawn map, not a flat box.
  EXPECT_GT(MapColours(), 8u);
}

TEST_F(MapTest, ADragPansAndTheWheelZoomsTheMap) {
  const TPointIG middle = MapMiddle();
  const demo::TLonLat before = visor->GetCentro();
  const std::vector<uint32_t> frameBefore = zw_display::ReadFrame(app->mainWindow).pixels;
  zw_display::PointerDown(app->mainWindow, middle.x, middle.y);
  for (int step = 1; step <= 5; ++step) {
    zw_display::PointerMove(app->mainWindow, middle.x + 20 * step, middle.y + 10 * step);
  }
  zw_display::PointerUp(app->mainWindow, middle.x + 100, middle.y + 50);
  Pump(150);
  const demo::TLonLat after = visor->GetCentro();
  EXPECT_TRUE(after.lon != before.lon || after.lat != before.lat);
  EXPECT_FALSE(visor->SiguePosicion());
  // A drag is not a tap: the tool view stays off.
  EXPECT_EQ(Engine().toolView, 0);
  EXPECT_NE(zw_display::ReadFrame(app->mainWindow).pixels, frameBefore);

  // One notch one way, two the other: the scale crosses where it was.
  const double scale = visor->GetEscala();
  zw_display::Wheel(app->mainWindow, middle.x, middle.y, 120);
  Pump(150);
  const double once = visor->GetEscala();
  EXPECT_NE(once, scale);
  zw_display::Wheel(app->mainWindow, middle.x, middle.y, -240);
  Pump(150);
  EXPECT_EQ(once < scale, visor->GetEscala() > scale);
  EXPECT_NE(visor->GetEscala(), scale);
}

TEST_F(MapTest, ATapSwitchesToTheToolViewAndBack) {
  const TPointIG middle = MapMiddle();
  zw_display::PointerDown(app->mainWindow, middle.x, middle.y);
  zw_display::PointerUp(app->mainWindow, middle.x + 1, middle.y);
  Pump(100);
  EXPECT_EQ(Engine().toolView, 1);
  zw_display::PointerDown(app->mainWindow, middle.x, middle.y);
  zw_display::PointerUp(app->mainWindow, middle.x, middle.y);
  Pump(100);
  EXPECT_EQ(Engine().toolView, 0);
  // With the map-touch setting off a tap changes nothing.
  app->engineInterface.Config().mapTouch.SetValor(false);
  zw_display::PointerDown(app->mainWindow, middle.x, middle.y);
  zw_display::PointerUp(app->mainWindow, middle.x, middle.y);
  Pump(100);
  EXPECT_EQ(Engine().toolView, 0);
}

TEST_F(MapTest, AKeyPressReachesTheMapPageCommands) {
  TPDAUIEngineKeysManager::TKeyDefinition zoomKey;
  zoomKey.key = 0x6B;  // VK_ADD
  zoomKey.when = TPDAUIEngineKeysManager::kPress;
  zoomKey.command = "zoomIn";
  Engine().keysManager.definitions.Insert(zoomKey);
  const double scale = visor->GetEscala();
  zw_display::KeyDown(app->mainWindow, 0x6B);
  zw_display::KeyUp(app->mainWindow, 0x6B);
  Pump(150);
  const std::vector<int> ran = Ran();
  EXPECT_NE(std::find(ran.begin(), ran.end(), 101), ran.end());
  EXPECT_LT(visor->GetEscala(), scale);
}

TEST_F(MapTest, EventsRunTheirCommands) {
  struct Case {
    const char* event;
    int command;
  };
  const Case kCases[] = {
      {"zoomIn", 101},          {"zoomOut", 102},         {"change3Dmode", 269},
      {"changePanning", 105},   {"changeRotating", 142},  {"changeAutoCenter", 2512},
      {"stopNavigation", 235},  {"trackStop", 708},       {"trackActivate", 202},
      {"trackPause", 292},      {"showFileOpenFolder", 554}, {"openRecentFile", 510},
      {"openRecentFile3", 513}, {"changeOnRoadOffRoad", 276},
      {"changeNightDay", 129},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.event);
    visor->BorraRegistros();
    Send(c.event);
    map = app->MainPage()->MapPage();
    ASSERT_NE(map, nullptr);
    const std::vector<int> ran = Ran();
    ASSERT_FALSE(ran.empty());
    EXPECT_EQ(ran.front(), c.command);
  }
}

TEST_F(MapTest, ACommandThatFailsChangesNothingOnThePage) {
  visor->SetResultadoComanda(kCmdAutoCentre, 0);
  Send("changeAutoCenter");
  EXPECT_FALSE(map->Element(TPageMap::kBoxAutoHideMessage)->visible);
  visor->SetResultadoComanda(kCmdAutoCentre, 1);
  Send("changeAutoCenter");
  EXPECT_TRUE(map->Element(TPageMap::kBoxAutoHideMessage)->visible);
  EXPECT_STRNE(map->Element(TPageMap::kLblAutoHideMessage)->label.Get_str(), "");
}

TEST_F(MapTest, CancelLeavesTheArrowModeInsteadOfChangingAutoCentring) {
  TVisor_ZuntemapPocket::TEstadoComanda arrows;
  arrows.checked = true;
  visor->SetEstadoComanda(130, "", arrows);
  Send("cancel");
  std::vector<int> ran = Ran();
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_EQ(ran[0], 130);
  visor->BorraRegistros();
  arrows.checked = false;
  visor->SetEstadoComanda(130, "", arrows);
  Send("cancel");
  ran = Ran();
  ASSERT_FALSE(ran.empty());
  EXPECT_EQ(ran[0], 2512);
}

// On the map view itself: the arrows' event enters the cursor mode, the
// first Escape leaves it and only the next one changes the auto centring,
// whether or not the map follows the vehicle.
TEST_F(MapTest, EscapeLeavesTheCursorModeFirstThenChangesAutoCentring) {
  for (const bool following : {true, false}) {
    SCOPED_TRACE(following);
    visor->SetSiguePosicion(following);
    Send("changeMovingMapArrows");
    EXPECT_TRUE(visor->ModoCursor());
    visor->BorraRegistros();
    Send("cancel");
    EXPECT_FALSE(visor->ModoCursor());
    std::vector<int> ran = Ran();
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0], 130);
    const bool before = visor->SiguePosicion();
    visor->BorraRegistros();
    Send("cancel");
    ran = Ran();
    ASSERT_FALSE(ran.empty());
    EXPECT_EQ(ran[0], 2512);
    EXPECT_NE(visor->SiguePosicion(), before);
  }
}

TEST_F(MapTest, WindowMessagesReachTheMapView) {
  Send("WM_ZUNTEMAP_API", 7, 3);  // lParam 7, wParam 3
  ASSERT_EQ(visor->mensajesApi.size(), 1u);
  EXPECT_EQ(visor->mensajesApi[0].first, 3);
  EXPECT_EQ(visor->mensajesApi[0].second, 7);
  Send("WM_POSTIEMPOREAL", 1, 2);
  EXPECT_EQ(visor->mensajesTiempoReal.size(), 1u);
  TPDAUIEngineCommand unknown(nullptr, "noSuchEvent");
  map->OnCommand(unknown);
  EXPECT_EQ(unknown.handled, 0);
}

TEST_F(MapTest, ChangeViewCountsOnlyVisibleViewsAndKeepsTheSliderState) {
  map->RefreshControls();
  EXPECT_STREQ(map->Element(TPageMap::kBtnChangeView)->label.Get_str(), "1/2");
  Send("changeView");
  Pump(700);
  EXPECT_STREQ(map->Element(TPageMap::kBtnChangeView)->label.Get_str(), "2/2");
  EXPECT_STREQ(app->engineInterface.Config().sliderState.GetValor().Get_str(), "1|0");
}

TEST_F(MapTest, TheDataBarTakesItsFieldsFromTheDataPagesString) {
  struct Case {
    const char* pages;
    int items;
  };
  const Case kCases[] = {{"Map:21,86;other:1", 2}, {"21,86,47", 3}, {"", 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pages);
    app->engineInterface.Config().dataPages.SetValor(c.pages);
    Send("loadPolivalentDataFields");
    auto* templateBox = dynamic_cast<TPDAUIEngineElementBox*>(map->Element(TPageMap::kBoxPolivalentDataTemplate));
    ASSERT_NE(templateBox, nullptr);
    ASSERT_EQ(templateBox->ChildCount(), 2);
    auto* table = dynamic_cast<TPDAUIEngineElementBox*>(templateBox->ChildAt(1));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->ChildCount(), c.items);
    EXPECT_EQ(table->layoutKind, TPDAUIEngineElementBox::kTable);
  }
}

TEST_F(AppTest, ALandscapeScreenLoadsTheLandscapeMapPage) {
  zw_display::SetScreenSize(800, 480);
  {
    // The window takes its size from the engine's own configuration.
    TConfig settings;
    settings.windowWidth.SetValor(800);
    settings.windowHeight.SetValor(480);
    DString error;
    ASSERT_TRUE(settings.Save(error)) << error.Get_str();
  }
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  TPageMap* map = app->MainPage()->MapPage();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->forceLandscapeFile, 1);
  EXPECT_NE(map->FindElementById(DString("boxControlsColumn")), nullptr);
  ASSERT_NE(map->Gadget(), nullptr);
  EXPECT_GT(map->Gadget()->screenRect.Width(), map->Gadget()->screenRect.Height());
  // The data bar is one column of fields in landscape.
  app->engineInterface.Config().dataPages.SetValor("21,86");
  TPDAUIEngineCommand load(nullptr, "loadPolivalentDataFields");
  map->OnCommand(load);
  auto* templateBox = dynamic_cast<TPDAUIEngineElementBox*>(map->Element(TPageMap::kBoxPolivalentDataTemplate));
  ASSERT_NE(templateBox, nullptr);
  auto* table = dynamic_cast<TPDAUIEngineElementBox*>(templateBox->ChildAt(templateBox->ChildCount() - 1));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->layoutColumns, 1);
  EXPECT_EQ(table->layoutRows, 2);
}

// A skin folder of its own whose landscape map page lays the map's column
// (with the next-manoeuvre strip) over the controls' column instead of
// beside it; every other page comes from the default skin.
struct StackedLandscapeSkin {
  StackedLandscapeSkin() {
    const std::filesystem::path skins =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "symbols" / "skins";
    folder = skins / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    std::filesystem::copy_file(skins / "default" / "skin.xml", folder / "skin.xml");
    std::ifstream in(skins / "default" / "pageMapLandscape.xml", std::ios::binary);
    std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string sideBySide = "<page id=\"pageMap\" layout=\"Horizontal\"";
    const size_t at = page.find(sideBySide);
    if (at != std::string::npos) page.replace(at, sideBySide.size(), "<page id=\"pageMap\" layout=\"Stack\"");
    std::ofstream(folder / "pageMapLandscape.xml", std::ios::binary) << page;
  }
  ~StackedLandscapeSkin() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  const char* name = "stackedstrip";
  std::filesystem::path folder;
};

// In landscape the data bar starts below the next-manoeuvre strip where the
// strip lies over the bar's column, and only then: beside it (the default
// skin's column on the right) the bar keeps its whole height.
TEST_F(AppTest, TheLandscapeDataBarClearsTheStripOnlyWhereTheStripLiesOverIt) {
  zw_display::SetScreenSize(800, 480);
  {
    TConfig settings;
    settings.windowWidth.SetValor(800);
    settings.windowHeight.SetValor(480);
    DString error;
    ASSERT_TRUE(settings.Save(error)) << error.Get_str();
  }
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  app->engineInterface.Config().navigationInfo.SetValor(true);
  // The strip shows while guiding.
  TGeoCode place;
  place.nombre = "Market corner";
  place.coord = TPuntoCoord(1.0100, 40.0100);
  ASSERT_TRUE(app->engineInterface.Navega({&place}));
  const auto topMargin = [this]() {
    TPageMap* map = app->MainPage()->MapPage();
    map->RefreshControls();
    Pump(100);
    EXPECT_TRUE(map->Element(TPageMap::kBoxNavigationNextDistance)->visible);
    return map->Element(TPageMap::kBoxPolivalentDataContainer)->style.margin.top;
  };
  EXPECT_EQ(topMargin(), 0) << "the strip lies beside the data bar";

  StackedLandscapeSkin skin;
  DString error;
  DString name(skin.name);
  TPDAUIEngineSkinSettings& s = Engine().skinSettings;
  ASSERT_TRUE(Engine().LoadSkin(name, DString(s.themeName), DString(s.secondThemeName),
                                DString(s.themeName), error))
      << error.Get_str();
  app->MainPage()->MarkForReload();
  Pump(300);
  TPageMap* map = app->MainPage()->MapPage();
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->forceLandscapeFile, 1);
  EXPECT_EQ(topMargin(), static_cast<int>(89 * map->UiScale())) << "the strip lies over the data bar";
  app->engineInterface.Config().navigationInfo.SetValor(false);
  map->RefreshControls();
  EXPECT_EQ(map->Element(TPageMap::kBoxPolivalentDataContainer)->style.margin.top, 0) << "no strip to clear";
  app->engineInterface.StopNavigation();
}

// The next manoeuvre shows while guiding by default; without a route the
// strip takes no room and the menu button stays where it is, and the
// setting still turns the strip off.
TEST_F(MapTest, TheStripShowsWhileGuidingAndTakesNoRoomWithoutARoute) {
  TConfig& config = app->engineInterface.Config();
  ASSERT_TRUE(config.navigationInfo.IsOn()) << "on by default";
  const auto stripShown = [this] {
    map->RefreshControls();
    Pump(100);
    return map->Element(TPageMap::kBoxNavigationNextDistance)->visible != 0;
  };
  ASSERT_FALSE(app->engineInterface.Navegacion_Activada());
  EXPECT_FALSE(stripShown());
  EXPECT_TRUE(map->Element(TPageMap::kBoxMenu)->visible);
  const TRectIG withoutRoute = gadget->screenRect;
  config.navigationInfo.SetValor(false);
  EXPECT_FALSE(stripShown());
  EXPECT_EQ(gadget->screenRect, withoutRoute) << "the strip took no room";
  config.navigationInfo.SetValor(true);

  TGeoCode place;
  place.nombre = "Market corner";
  place.coord = TPuntoCoord(1.0100, 40.0100);
  ASSERT_TRUE(app->engineInterface.Navega({&place}));
  EXPECT_TRUE(stripShown()) << "guiding";
  EXPECT_FALSE(map->Element(TPageMap::kBoxMenu)->visible);
  config.navigationInfo.SetValor(false);
  EXPECT_FALSE(stripShown()) << "the setting turns it off";
  EXPECT_TRUE(map->Element(TPageMap::kBoxMenu)->visible);
  config.navigationInfo.SetValor(true);
  app->engineInterface.StopNavigation();
  EXPECT_FALSE(stripShown()) << "gone with the route";
  EXPECT_EQ(gadget->screenRect, withoutRoute);
}

TEST_F(MapTest, TheToolViewSwitchesBackOnlyAfterThreeQuietSeconds) {
  // The test clock moves only as far as the test moves it.
  ASSERT_TRUE(zw_clock::IsFake());
  Send("switchMapView");
  ASSERT_EQ(Engine().toolView, 1);
  TTestPeer::Pointer(Engine()).lastTime = Engine().GetMilliseconds();
  zw_clock::Advance(2000);
  map->OnTimer(TPageMap::kRefreshInterval, 0);
  EXPECT_EQ(Engine().toolView, 1);
  // Pointer input restarts the wait.
  TTestPeer::Pointer(Engine()).lastTime = Engine().GetMilliseconds();
  zw_clock::Advance(2000);
  map->OnTimer(TPageMap::kRefreshInterval, 0);
  EXPECT_EQ(Engine().toolView, 1);
  // While the map view asks for the tool view it stays.
  visor->pideVistaHerramientas = true;
  zw_clock::Advance(1500);
  map->OnTimer(TPageMap::kRefreshInterval, 0);
  EXPECT_EQ(Engine().toolView, 1);
  visor->pideVistaHerramientas = false;
  map->OnTimer(TPageMap::kRefreshInterval, 0);
  EXPECT_EQ(Engine().toolView, 0);
}

// The tool view stays while the main tool bar's "more" menu is open, however
// quiet the user is, and goes once it has closed.
TEST_F(MapTest, TheToolViewStaysWhileTheToolBarsMoreMenuIsOpen) {
  ASSERT_TRUE(zw_clock::IsFake());
  auto* bar = dynamic_cast<TPDAUIEngineElementToolBar*>(map->Element(TPageMap::kTlbMainToolBar));
  ASSERT_NE(bar, nullptr);
  Send("switchMapView");
  ASSERT_EQ(Engine().toolView, 1);
  map->UpdateLayout();
  ASSERT_NE(bar->MoreMenu(), nullptr);
  map->ShowPopup(bar->MoreMenu());
  ASSERT_TRUE(bar->IsMoreMenuShown());
  zw_clock::Advance(5000);
  map->OnTimer(TPageMap::kRefreshInterval, 0);
  EXPECT_EQ(Engine().toolView, 1);
  app->MainPage()->CloseAllPopups();
  ASSERT_FALSE(bar->IsMoreMenuShown());
  map->OnTimer(TPageMap::kRefreshInterval, 0);
  EXPECT_EQ(Engine().toolView, 0);
}

// A reload of the map page in place (as its day and night and road mode
// switches reload it) keeps the tool view on screen, and the view still
// goes by itself afterwards: the bars follow the view instead of the
// reload's defaults.
TEST_F(MapTest, TheToolViewSurvivesAReloadOfThePageAndStillGoesByItself) {
  // The main page may build its map page again meanwhile: always the one shown.
  auto card = [this](int slider) {
    TPageMap* shown = app->MainPage() != nullptr ? app->MainPage()->MapPage() : nullptr;
    auto* box = shown != nullptr ? dynamic_cast<TPDAUIEngineElementSliderBox*>(shown->Element(slider)) : nullptr;
    return box != nullptr ? box->cardIndex : -1;
  };
  Send("switchMapView");
  ASSERT_EQ(Engine().toolView, 1);
  Pump(300);
  ASSERT_EQ(card(TPageMap::kSliderTop), 1);
  map->Reload(0, 0);
  EXPECT_EQ(Engine().toolView, 1);
  EXPECT_EQ(card(TPageMap::kSliderTop), 1) << "the tool bar is still shown";
  EXPECT_EQ(card(TPageMap::kSliderBottom), 1);
  Pump(6000);
  EXPECT_EQ(Engine().toolView, 0);
  EXPECT_EQ(card(TPageMap::kSliderTop), 0) << "the tool bar went with the view";
  EXPECT_EQ(card(TPageMap::kSliderBottom), 0);
}

TEST_F(MapTest, AFrameThatTurnsWideReloadsItsPageOnceAndNotUnderAnotherPage) {
  TPDAUIEngineElementIFrame* frame = TTestPeer::Frames(*app->MainPage()).At(0);
  ASSERT_NE(frame, nullptr);
  // Another page above the main page: nothing reloads.
  RecordingPage* above = Open("pageAbove");
  frame->width = 700;
  frame->height = 300;
  TPDAUIEngineCommand sized(nullptr, "pageSizeChanged");
  app->MainPage()->OnCommand(sized);
  EXPECT_EQ(app->MainPage()->MapPage()->forceLandscapeFile, 0);
  above->Close(0);
  Pump(200);
  ASSERT_EQ(Engine().PageCount(), 1);
  frame->width = 700;
  frame->height = 300;
  TPDAUIEngineCommand again(nullptr, "splitterMoved");
  app->MainPage()->OnCommand(again);
  map = app->MainPage()->MapPage();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->forceLandscapeFile, 1);
  EXPECT_NE(map->FindElementById(DString("boxControlsColumn")), nullptr);
  EXPECT_EQ(map->parent, frame);
}

// The map page's track chart takes the track the engine drives and shows
// once it has drawn something.
TEST_F(MapTest, TheTrackChartTakesTheDrivenTrackAndShowsOnceItHasSomethingToDraw) {
  TUserControlGraficas_2011B* chart = map->TrackChart();
  ASSERT_NE(chart, nullptr);
  Send("zunteEngine_loadGraphData");
  Engine().Invalidate(1);
  Pump(300);
  EXPECT_NE(chart->Track(), nullptr);
  EXPECT_FALSE(chart->IsEmpty());
  EXPECT_TRUE(chart->visible);
}

// A skin folder of its own whose main page holds a data tree beside the
// map; every other page comes from the default skin.
struct SplitSkin {
  SplitSkin() {
    const std::filesystem::path skins =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "symbols" / "skins";
    folder = skins / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    std::filesystem::copy_file(skins / "default" / "skin.xml", folder / "skin.xml");
    std::ofstream(folder / "pageMain.xml", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<page id=\"pageMain\" layout=\"Horizontal\">\n"
           "  <iframe id=\"ifrMap\" innerPageName=\"pageMap\" flex=\"2\"/>\n"
           "  <iframe id=\"ifrTree\" innerPageName=\"pageArbolDeDatos\" flex=\"1\"/>\n"
           "  <iframe id=\"ifrOther\" innerPageName=\"pageNothing\" flex=\"0\"/>\n"
           "</page>\n";
  }
  ~SplitSkin() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  const char* name = "splittree";
  std::filesystem::path folder;
};

TEST_F(MapTest, AMainPageWithADataTreeFrameShowsTheTreeBesideTheMap) {
  SplitSkin skin;
  DString error;
  DString name(skin.name);
  TPDAUIEngineSkinSettings& s = Engine().skinSettings;
  ASSERT_TRUE(Engine().LoadSkin(name, DString(s.themeName), DString(s.secondThemeName),
                                DString(s.themeName), error))
      << error.Get_str();
  app->MainPage()->MarkForReload();
  Pump(300);
  const auto& frames = TTestPeer::Frames(*app->MainPage());
  ASSERT_EQ(frames.Count(), 3);
  EXPECT_NE(app->MainPage()->MapPage(), nullptr);
  EXPECT_EQ(frames.At(0)->hostedPage, app->MainPage()->MapPage());
  auto* tree = dynamic_cast<TPageArbolDeDatos*>(frames.At(1)->hostedPage);
  ASSERT_NE(tree, nullptr);
  EXPECT_NE(tree->FindElementById(DString("lstItems")), nullptr);
  EXPECT_EQ(frames.At(2)->hostedPage, nullptr) << "a frame of another page stays empty";
}

TEST_F(MapTest, AMenuItemRunsItsCommandAndOnlyACheckedQuitShutsDown) {
  TItemComanda track(202);
  TItemComanda quit(506);
  TPDAUIEngineElementMenuItem item;
  item.command = &track;
  TPDAUIEngineCommand clicked(&item, "menuItemClicked");
  map->OnCommand(clicked);
  std::vector<int> ran = Ran();
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_EQ(ran[0], 202);

  // The quit's answer: refused by the map view's check, then allowed.
  item.command = &quit;
  visor->respuestaCompruebaComanda = false;
  // The answer carries the item as a token and the command id in x.
  TPDAUIEngineCommand refused(map, "menuItemClickedEnd");
  refused.data = &item;
  refused.x = quit.idComanda;
  refused.result = 1;
  map->OnCommand(refused);
  EXPECT_EQ(Engine().shuttingDown, 0);
  visor->respuestaCompruebaComanda = true;
  TPDAUIEngineCommand allowed(map, "menuItemClickedEnd");
  allowed.data = &item;
  allowed.x = quit.idComanda;
  allowed.result = 1;
  map->OnCommand(allowed);
  EXPECT_EQ(Engine().shuttingDown, 1);
}

namespace {

class MapPictures : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  }
  TPointIG MapMiddle() {
    const TRectIG& r = app->MainPage()->MapPage()->Gadget()->screenRect;
    return TPointIG((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
};

}  // namespace

TEST_F(MapPictures, TheMapAfterStartADragAndAWheelNotch) {
  ExpectPicture("map");
  const TPointIG middle = MapMiddle();
  zw_display::PointerDown(app->mainWindow, middle.x, middle.y);
  for (int step = 1; step <= 5; ++step) {
    Advance(20);
    zw_display::PointerMove(app->mainWindow, middle.x - 24 * step, middle.y - 30 * step);
  }
  zw_display::PointerUp(app->mainWindow, middle.x - 120, middle.y - 150);
  Advance(300);
  EXPECT_EQ(Engine().toolView, 0);
  ExpectPicture("map-panned");
  zw_display::Wheel(app->mainWindow, middle.x, middle.y, 120);
  Advance(300);
  ExpectPicture("map-zoomed");
}

// The shipped keys: Escape is the map's cancel, which here switches the
// auto-centring and says so on the map.
TEST_F(MapPictures, AKeyRunsTheMapPagesCommand) {
  ASSERT_TRUE(Engine().keysManager.LoadKeyDefinitions(DString(ZW_SHIPPED_KEYS)));
  const TPointIG middle = MapMiddle();
  zw_display::PointerDown(app->mainWindow, middle.x, middle.y);
  zw_display::PointerMove(app->mainWindow, middle.x + 150, middle.y + 100);
  zw_display::PointerUp(app->mainWindow, middle.x + 150, middle.y + 100);
  Advance(300);
  TPageMap* map = app->MainPage()->MapPage();
  ASSERT_FALSE(map->Element(TPageMap::kBoxAutoHideMessage)->visible);
  ExpectPicture("map-dragged");
  zw_display::KeyDown(app->mainWindow, 27);
  zw_display::KeyUp(app->mainWindow, 27);
  Advance(300);
  EXPECT_TRUE(map->Element(TPageMap::kBoxAutoHideMessage)->visible);
  ExpectPicture("map-key-cancel");
}

// The user's steps: open the menu, close it with "Map" or Escape, tap
// "Centre". The menu's close rebuilds the tool bars under the map.
TEST_F(MapTest, ClosingTheMenuRebuildsTheToolBarAndTheMapStillAnswersTaps) {
  ASSERT_TRUE(Engine().keysManager.LoadKeyDefinitions(DString(ZW_SHIPPED_KEYS)));
  const int errorsBefore = Vectores_ErrorCount();
  for (const char* close : {"map", "escape"}) {
    SCOPED_TRACE(close);
    // The menu button the map shows: the strip's while it shows the next
    // manoeuvre, else the one under the map.
    TPDAUIEngineElement* menuButton = map->FindElementById(DString("btnGuidanceMenu"));
    bool stripShown = menuButton != nullptr;
    for (const TPDAUIEngineElement* e = menuButton; e != nullptr; e = e->parent) stripShown = stripShown && e->visible;
    if (!stripShown) menuButton = map->Element(TPageMap::kBtnNavigationMenu);
    Tap(*menuButton);
    auto* menu = dynamic_cast<TPageMenu*>(Engine().TopPage());
    ASSERT_NE(menu, nullptr);
    if (std::string(close) == "map") {
      Tap(*menu->Element(TPageMenu::kBtnMap));
    } else {
      zw_display::KeyDown(app->mainWindow, 27);
      zw_display::KeyUp(app->mainWindow, 27);
      Pump(300);
    }
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
    map = app->MainPage()->MapPage();
    ASSERT_NE(map, nullptr);
    // The rebuilt bar's overflow button is one of its children.
    auto* bar = dynamic_cast<TPDAUIEngineElementToolBar*>(map->Element(TPageMap::kTlbMainToolBar));
    ASSERT_NE(bar, nullptr);
    map->UpdateLayout();
    ASSERT_NE(bar->moreButton, nullptr);
    EXPECT_EQ(bar->IndexOfChild(bar->moreButton), bar->children.BaseIndex());
    visor->BorraRegistros();
    Tap(*map->Element(TPageMap::kBtnAutoCenter));
    const std::vector<int> ran = Ran();
    EXPECT_NE(std::find(ran.begin(), ran.end(), 2512), ran.end());
    // The page's periodic refresh finds its bars sound.
    map->OnTimer(TPageMap::kRefreshInterval, 0);
    Pump(100);
  }
  EXPECT_EQ(Vectores_ErrorCount(), errorsBefore);
}

// A tool-bar button opens the menu; while it is open the data-modified
// broadcast rebuilds the bars; a leaf that closes the menu answers the
// button's click after its entry has gone.
TEST_F(MapTest, TheAnswerOfAToolBarClickOutlivesARebuildOfTheBar) {
  auto* bar = dynamic_cast<TPDAUIEngineElementToolBar*>(map->Element(TPageMap::kTlbMainToolBar));
  ASSERT_NE(bar, nullptr);
  TPDAUIEngineElementMenuItem* menuEntry = nullptr;
  std::vector<TPDAUIEngineElementBox*> boxes = {bar};
  if (bar->MoreMenu() != nullptr) boxes.push_back(bar->MoreMenu());
  for (TPDAUIEngineElementBox* box : boxes) {
    for (int i = 0; i < box->ChildCount(); ++i) {
      auto* entry = dynamic_cast<TPDAUIEngineElementMenuItem*>(box->ChildAt(i));
      if (entry != nullptr && entry->command != nullptr && entry->command->idComanda == kCmdMenu) menuEntry = entry;
    }
  }
  ASSERT_NE(menuEntry, nullptr);
  TVectorComandas* root = app->engineInterface.ListaComandas(TZuntemapEngineInterface::kMenuOnRoad);
  root->Vacia();
  root->Anyade_Comanda(kCmdMoveMap);  // closes the menu
  TPDAUIEngineCommand click(menuEntry, "menuItemClicked");
  map->OnCommand(click);
  Pump(100);
  auto* menu = dynamic_cast<TPageMenu*>(Engine().TopPage());
  ASSERT_NE(menu, nullptr);
  Send("zunteEngine_datosModificados");
  auto* cells = dynamic_cast<TPDAUIEngineElementBox*>(menu->Element(TPageMenu::kBoxMenuItems));
  ASSERT_NE(cells, nullptr);
  ASSERT_GT(cells->ChildCount(), 0);
  visor->BorraRegistros();
  Tap(*cells->ChildAt(0));
  Pump(100);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  const std::vector<int> ran = Ran();
  EXPECT_NE(std::find(ran.begin(), ran.end(), 105), ran.end());
  EXPECT_EQ(Engine().shuttingDown, 0);
}
// The cross-hair a tap on the map marks is drawn under the finger, on the
// map as it lies after the tap switched the views (the tool view's bars
// move the map with its frame): into the tool view and back out of it.
TEST_F(MapTest, TheCrossHairIsDrawnWhereTheFingerTapped) {
  constexpr int kDrift = 5;
  constexpr int kArm = 8;
  constexpr uint32_t kCursorGrey = 0x141414u;
  struct Case {
    const char* what;
    int fromToolView;
    int xPercent, yPercent;  // of the map's rectangle before the tap
  };
  const Case kCases[] = {
      {"from the normal view, high on the map", 0, 30, 20},
      {"from the normal view, low on the map", 0, 70, 85},
      {"from the tool view, high on the map", 1, 30, 20},
      {"from the tool view, low on the map", 1, 70, 65},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    if (Engine().toolView != c.fromToolView) Send("switchMapView");
    Pump(300);
    ASSERT_EQ(Engine().toolView, c.fromToolView);
    const TRectIG before = gadget->screenRect;
    const TPointIG tap(before.left + before.Width() * c.xPercent / 100,
                       before.top + before.Height() * c.yPercent / 100);
    zw_display::PointerDown(app->mainWindow, tap.x, tap.y);
    zw_display::PointerUp(app->mainWindow, tap.x, tap.y);
    Pump(300);
    EXPECT_NE(Engine().toolView, c.fromToolView) << "the tap switched the views";
    EXPECT_NE(gadget->screenRect.top, before.top) << "the map moved with its frame";
    TPuntoCoord cursor;
    ASSERT_TRUE(visor->GetCursor(cursor));
    TPointIG at;
    ASSERT_TRUE(visor->CoordsAPantalla(cursor, at));
    EXPECT_LE(std::abs(at.x - tap.x), 1);
    EXPECT_LE(std::abs(at.y - tap.y), 1);
    // The picture: the cross's arms in the cursor's dark grey about the
    // finger, across and down (the map follows the vehicle, which has moved
    // on a few pixels by the paint).
    Engine().Invalidate(1);
    Pump(100);
    const zw_display::Frame frame = zw_display::ReadFrame(app->mainWindow);
    auto armNear = [&](bool across) {
      for (int side = -kDrift; side <= kDrift; ++side) {
        int run = 0;
        for (int along = -kArm; along <= kArm; ++along) {
          const int x = tap.x + (across ? along : side), y = tap.y + (across ? side : along);
          if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
          if ((frame.pixels[static_cast<size_t>(y) * frame.width + x] & 0xFFFFFFu) == kCursorGrey) ++run;
        }
        if (run >= kArm) return true;
      }
      return false;
    };
    EXPECT_TRUE(armNear(true));
    EXPECT_TRUE(armNear(false));
  }
}

// The tool strip: ">" pages between the tool bar and the second page of
// buttons, "<" goes back to the normal view; none of their taps reaches
// the map below.
TEST_F(MapTest, TheToolStripPagesItsButtonsAndLeadsBackToTheNormalView) {
  // A tap on the map marks a point and shows the tool view.
  const TPointIG middle = MapMiddle();
  zw_display::PointerDown(app->mainWindow, middle.x, middle.y);
  zw_display::PointerUp(app->mainWindow, middle.x, middle.y);
  Pump(300);
  ASSERT_EQ(Engine().toolView, 1);
  auto* pages = dynamic_cast<TPDAUIEngineElementSliderBox*>(map->Element(TPageMap::kSliderBoxButtons));
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->cardIndex, 0);
  TPDAUIEngineElement* next = map->Element(TPageMap::kBtnChangeViewButtons);
  TPDAUIEngineElement* back = map->FindElementById(DString("btnToolViewBack"));
  ASSERT_NE(back, nullptr);
  TPuntoCoord cursorBefore;
  ASSERT_TRUE(visor->GetCursor(cursorBefore));
  Tap(*next);
  EXPECT_EQ(pages->cardIndex, 1);
  EXPECT_EQ(Engine().toolView, 1);
  TPDAUIEngineElement* rotate = map->FindElementById(DString("btnToolViewRotate"));
  ASSERT_NE(rotate, nullptr);
  TRectIG r;
  rotate->GetAbsoluteRect(r);
  EXPECT_GT(r.Width(), 0);
  EXPECT_EQ(app->MainPage()->HitTest((r.left + r.right) / 2, (r.top + r.bottom) / 2), rotate);
  Tap(*next);
  EXPECT_EQ(pages->cardIndex, 0);
  // The tool bar's own buttons run their commands, not the map's tap.
  auto* bar = dynamic_cast<TPDAUIEngineElementToolBar*>(map->Element(TPageMap::kTlbMainToolBar));
  ASSERT_NE(bar, nullptr);
  for (int i = 0; i < bar->ChildCount(); ++i) {
    auto* entry = dynamic_cast<TPDAUIEngineElementMenuItem*>(bar->ChildAt(i));
    if (entry == nullptr || !entry->visible || entry->command == nullptr || entry->command->idComanda != kCmdView3D) continue;
    visor->BorraRegistros();
    Tap(*entry);
    const std::vector<int> ran = Ran();
    EXPECT_NE(std::find(ran.begin(), ran.end(), 269), ran.end());
  }
  TPuntoCoord cursorAfter;
  ASSERT_TRUE(visor->GetCursor(cursorAfter));
  EXPECT_EQ(cursorAfter.LonLat().lon, cursorBefore.LonLat().lon);
  EXPECT_EQ(cursorAfter.LonLat().lat, cursorBefore.LonLat().lat);
  Tap(*back);
  EXPECT_EQ(Engine().toolView, 0);
}

// Mute keeps its mark after the tap and the page's refreshes.
TEST_F(MapTest, MuteShowsAsAHeldDownButtonUntilItIsTappedAgain) {
  TPDAUIEngineElement* mute = map->Element(TPageMap::kBtnMute);
  ASSERT_NE(mute, nullptr);
  const bool mutedAtStart = Engine().GetSoundMute() != 0;
  for (int tap = 1; tap <= 2; ++tap) {
    SCOPED_TRACE(tap);
    Tap(*mute);
    map->OnTimer(TPageMap::kRefreshInterval, 0);
    const bool muted = Engine().GetSoundMute() != 0;
    EXPECT_EQ(muted, tap == 1 ? !mutedAtStart : mutedAtStart);
    EXPECT_EQ(mute->checked != 0, muted);
    EXPECT_EQ(mute->VisualState() == TPDAUIEngineElement::kStatePressed, muted);
  }
}

// The Track button starts a recording when none runs, pauses and resumes
// it; its picture shows a recorder at work (paused too) and, once stopped,
// the start again, through the page's refreshes.
TEST_F(MapTest, TheTrackButtonStartsARecordingAndShowsWhetherOneRuns) {
  TConfig& config = app->engineInterface.Config();
  TPDAUIEngineElement* track = map->Element(TPageMap::kBtnTrackPause);
  ASSERT_NE(track, nullptr);
  ASSERT_EQ(config.recordingState.GetValor(), 0);
  const struct {
    int state;
    const char* image;
  } kTaps[] = {{1, "pageStatusTrackPause"}, {-1, "pageStatusTrackPause"}, {1, "pageStatusTrackPause"}};
  for (const auto& tap : kTaps) {
    SCOPED_TRACE(tap.state);
    Tap(*track);
    EXPECT_EQ(config.recordingState.GetValor(), tap.state);
    EXPECT_STREQ(track->image.Get_str(), tap.image);
    map->OnTimer(TPageMap::kRefreshInterval, 0);
    EXPECT_STREQ(track->image.Get_str(), tap.image) << "after a refresh";
    EXPECT_EQ(track->checked != 0, tap.state == -1);
    // The status page comes up over the map; Escape leaves it.
    EXPECT_NE(Engine().TopPage(), app->MainPage());
    zw_display::KeyDown(app->mainWindow, VK_ESCAPE);
    zw_display::KeyUp(app->mainWindow, VK_ESCAPE);
    PassTime(300);
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
  }
  app->ExecuteAppCommand(kCmdTrackStop, nullptr, -1, nullptr);
  map->OnTimer(TPageMap::kRefreshInterval, 0);
  EXPECT_EQ(config.recordingState.GetValor(), 0);
  EXPECT_STREQ(track->image.Get_str(), "commonCommand453");
  EXPECT_EQ(track->checked, 0);
}

// A recording stopped before the vehicle moved has one point: it is not
// kept (so never saved) and the user is told why; one that moved is kept.
TEST_F(MapTest, ATrackOfFewerThanTwoPointsIsNotKept) {
  const auto recordedTracks = [this] {
    int n = 0;
    const TElementoGPS* tracks = visor->GetDatos()->GetCarpetaTracks();
    for (int i = 0; tracks != nullptr && i < tracks->NumHijos(); ++i)
      n += tracks->Hijo(i)->Name().strstr("Recorded track") == 0 ? 1 : 0;
    return n;
  };
  const auto record = [this] {
    Tap(*map->Element(TPageMap::kBtnTrackPause));
    zw_display::KeyDown(app->mainWindow, VK_ESCAPE);  // the status page
    zw_display::KeyUp(app->mainWindow, VK_ESCAPE);
    PassTime(300);
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
  };
  const int before = recordedTracks();
  TGPSSimulado::Global().Aparca();  // the vehicle stands still
  ASSERT_NO_FATAL_FAILURE(record());
  EXPECT_EQ(recordedTracks(), before + 1);
  app->ExecuteAppCommand(kCmdTrackStop, nullptr, -1, nullptr);
  PassTime(300);
  EXPECT_EQ(recordedTracks(), before) << "the one-point track is gone";
  auto* notice = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(notice, nullptr) << "the user is told";
  EXPECT_STREQ(notice->text.Get_str(), Engine().GetTranslatedText(DString("{K141}")).Get_str());
  VectorP<TElementoGPS> toSave(10, 10, false);
  visor->GetDatos()->GetElemParaGuardar(toSave);
  for (int i = 0; i < toSave.Count(); ++i) EXPECT_NE(toSave.At(i)->Name().strstr("Recorded track"), 0);
  zw_display::KeyDown(app->mainWindow, VK_ESCAPE);
  zw_display::KeyUp(app->mainWindow, VK_ESCAPE);
  PassTime(300);
  ASSERT_EQ(Engine().TopPage(), app->MainPage());

  TGPSSimulado::Global().Start();  // back on its loop, moving
  ASSERT_NO_FATAL_FAILURE(record());
  PassTime(5000);
  app->ExecuteAppCommand(kCmdTrackStop, nullptr, -1, nullptr);
  PassTime(300);
  EXPECT_EQ(recordedTracks(), before + 1) << "a track that moved is kept";
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

// The message strip hides itself; the page's next refresh gives the map
// its place back instead of leaving an empty strip.
TEST_F(MapTest, TheMapTakesBackThePlaceOfAHiddenMessage) {
  const int height = gadget->screenRect.Height();
  Send("changeAutoCenter");
  TPDAUIEngineElement* message = map->Element(TPageMap::kBoxAutoHideMessage);
  ASSERT_TRUE(message->visible);
  EXPECT_LT(gadget->screenRect.Height(), height);
  message->OnTimer(message->timerInterval, Engine().GetMilliseconds());
  ASSERT_FALSE(message->visible);
  map->OnTimer(TPageMap::kRefreshInterval, 0);
  EXPECT_EQ(gadget->screenRect.Height(), height);
}

// Guidance to a place up the road: the map draws the route ahead of the
// vehicle, which it keeps following.
TEST_F(MapPictures, TheMapDrawsTheRouteAhead) {
  TGeoCode place;
  place.nombre = "Market corner";
  place.coord = TPuntoCoord(1.0100, 40.0100);
  ASSERT_TRUE(app->engineInterface.Navega({&place}));
  app->engineInterface.visor->SetEscala(4.0);  // the whole way in view
  Advance(300);
  EXPECT_TRUE(app->engineInterface.Navegacion_Activada());
  ExpectPicture("map-route");
  app->engineInterface.StopNavigation();
}

namespace {

// A user's drive on the test clock: the destination shown, the map then
// following the vehicle along the route with the strip telling the next
// manoeuvre, its distance and its street, and the arrival told.
class GuidancePictures : public MapPictures {
 protected:
  void TearDown() override {
    if (app != nullptr) app->engineInterface.StopNavigation();
    MapPictures::TearDown();
  }
  TPageMap* Map() { return app->MainPage()->MapPage(); }
  TVisor_ZuntemapPocket* Visor() { return app->engineInterface.visor; }
  // Whether the element and every box round it are shown.
  static bool Shown(const TPDAUIEngineElement* element) {
    for (; element != nullptr; element = element->parent)
      if (!element->visible) return false;
    return true;
  }
  // Whether the vehicle is drawn inside the map.
  bool VehicleOnScreen() {
    TPuntoCoord at;
    double course = 0.0;
    TPointIG pixel;
    const TRectIG& r = Map()->Gadget()->screenRect;
    return Visor()->GetPosicion(at, course) && Visor()->CoordsAPantalla(at, pixel) && pixel.x >= r.left &&
           pixel.x < r.right && pixel.y >= r.top && pixel.y < r.bottom;
  }
  static TValCampo Field(int32_t id) {
    TValCampo value;
    TTablaCampos::Global().Valor(id, value);
    return value;
  }
  void Drag() {
    const TPointIG middle = MapMiddle();
    zw_display::PointerDown(app->mainWindow, middle.x, middle.y);
    for (int step = 1; step <= 5; ++step) {
      Advance(20);
      zw_display::PointerMove(app->mainWindow, middle.x + 40 * step, middle.y + 60 * step);
    }
    zw_display::PointerUp(app->mainWindow, middle.x + 200, middle.y + 300);
    Advance(300);
  }
};

}  // namespace

TEST_F(GuidancePictures, AnAddressIsDrivenToWithTheMapFollowingAndTheStripTelling) {
  // The strip as Settings > Map turns it on.
  app->engineInterface.Config().navigationInfo.SetValor(true);
  TGeoCode address;
  address.localidad = "Portavella";
  address.calle = "Market Street";
  address.numero = 30;
  ASSERT_TRUE(app->engineInterface.ReCalcula_Coord_Geocode(address));
  app->engineInterface.Moving_Map_Goto_Geocode(address);
  Advance(TPageMap::kRefreshInterval + 100);  // the page's next look at its boxes
  ASSERT_TRUE(app->engineInterface.Navegacion_Activada());
  EXPECT_FALSE(Visor()->SiguePosicion()) << "the destination is shown first";
  const demo::TLonLat shown = Visor()->GetCentro();
  EXPECT_NEAR(shown.lon, address.coord.Lon(), 1e-4);
  EXPECT_NEAR(shown.lat, address.coord.Lat(), 1e-4);
  // The strip over the map, and its own menu button in place of the row's.
  TPDAUIEngineElement* strip = Map()->Element(TPageMap::kBoxNextManuobreContainer);
  TPDAUIEngineElement* stripMenu = Map()->FindElementById(DString("btnGuidanceMenu"));
  ASSERT_NE(stripMenu, nullptr);
  EXPECT_TRUE(Shown(strip));
  EXPECT_TRUE(Shown(stripMenu));
  EXPECT_FALSE(Shown(Map()->Element(TPageMap::kBoxMenu)));

  // The vehicle sets off: the map follows it from then on.
  Advance(TEngineMapa::kPausaSalida);
  EXPECT_TRUE(Visor()->SiguePosicion());
  EXPECT_TRUE(VehicleOnScreen());
  const double toTurn = Field(kCampoDistanciaManiobra).numero;
  EXPECT_GT(toTurn, 0.0);
  EXPECT_GE(Field(kCampoManiobra).numero, 0.0) << "a manoeuvre ahead";
  EXPECT_FALSE(Field(kCampoCartel).texto.IsEmpty()) << "the street it leads into";
  EXPECT_TRUE(Shown(Map()->Element(TPageMap::kUserControlMapInfoNext)));
  ExpectPicture("guidance-strip");
  Advance(3000);
  EXPECT_LT(Field(kCampoDistanciaManiobra).numero, toTurn) << "closer";

  // Panned away, "Centre" brings the vehicle back; so does Escape.
  for (const char* event : {"changeAutoCenter", "cancel"}) {
    SCOPED_TRACE(event);
    Drag();
    EXPECT_FALSE(Visor()->SiguePosicion());
    TPDAUIEngineCommand command(nullptr, event);
    Map()->OnCommand(command);
    Advance(300);
    EXPECT_TRUE(Visor()->SiguePosicion());
    EXPECT_TRUE(VehicleOnScreen());
  }

  // The menu is open when the vehicle arrives: the notice comes over it.
  Tap(*stripMenu);
  ASSERT_NE(dynamic_cast<TPageMenu*>(Engine().TopPage()), nullptr) << "the strip's menu button opens the menu";
  for (int second = 0; second < 600 && app->engineInterface.Navegacion_Activada(); ++second) {
    Advance(1000);
    // The map keeps the vehicle in view all the way.
    ASSERT_TRUE(VehicleOnScreen()) << second;
  }
  EXPECT_FALSE(app->engineInterface.Navegacion_Activada());
  Advance(300);
  auto* notice = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(notice, nullptr);
  EXPECT_STREQ(notice->text.Get_str(), "You have arrived at your destination");
  // The vehicle stays at the destination.
  Advance(10000);
  TPuntoCoord at;
  double course = 0.0;
  ASSERT_TRUE(Visor()->GetPosicion(at, course));
  EXPECT_LT(DistanciaMetros(at.Lon(), at.Lat(), address.coord.Lon(), address.coord.Lat()), 30.0);
  EXPECT_EQ(Field(kCampoVelocidad).numero, 0.0);
}

// Panned during guidance, the map goes back to the vehicle once the pointer
// has left it alone for the setting's seconds (each touch starts the wait
// again); the Centre button and its message tell whether the map follows.
// Following turned off by the user stays off, and turning it off keeps the
// view where it is; with the setting at 0 a pan stays.
TEST_F(GuidancePictures, APanDuringGuidanceReturnsToTheVehicleAfterTheQuietTime) {
  TGeoCode address;
  address.localidad = "Portavella";
  address.calle = "Market Street";
  address.numero = 30;
  ASSERT_TRUE(app->engineInterface.ReCalcula_Coord_Geocode(address));
  app->engineInterface.Moving_Map_Goto_Geocode(address);
  Advance(TEngineMapa::kPausaSalida + 1000);
  ASSERT_TRUE(Visor()->SiguePosicion());
  TPDAUIEngineElement* centre = Map()->Element(TPageMap::kBtnAutoCenter);
  ASSERT_NE(centre, nullptr);
  const auto message = [this] { return std::string(Map()->Element(TPageMap::kLblAutoHideMessage)->label.Get_str()); };
  const auto text = [this](const char* key) { return std::string(Engine().GetTranslatedText(DString(key)).Get_str()); };
  Advance(TPageMap::kRefreshInterval + 500);  // the page's next look at its buttons
  EXPECT_NE(centre->pressed, 0) << "held down while the map follows";
  const uint32_t quiet = static_cast<uint32_t>(app->engineInterface.Config().autoCentreSeconds.GetValor()) * 1000u;
  ASSERT_EQ(quiet, 10000u) << "a navigator's usual";

  Drag();
  EXPECT_FALSE(Visor()->SiguePosicion());
  Advance(quiet - 2000);
  EXPECT_FALSE(Visor()->SiguePosicion()) << "not before the quiet time";
  EXPECT_EQ(centre->pressed, 0);
  Drag();
  Advance(quiet - 2000);
  EXPECT_FALSE(Visor()->SiguePosicion()) << "the second pan started the wait again";
  // Past the quiet time and the engine's next beat, which comes with the
  // page's refresh.
  Advance(2000 + TPageMap::kRefreshInterval + 500);
  EXPECT_TRUE(Visor()->SiguePosicion()) << "back on the vehicle";
  Advance(TPageMap::kRefreshInterval + 500);
  EXPECT_TRUE(VehicleOnScreen());
  EXPECT_NE(centre->pressed, 0);

  // Escape turns following off and leaves the view where it was.
  const demo::TLonLat shown = Visor()->GetCentro();
  zw_display::KeyDown(app->mainWindow, 0x1B);
  zw_display::KeyUp(app->mainWindow, 0x1B);
  zw_display::RunPending();
  EXPECT_FALSE(Visor()->SiguePosicion());
  const demo::TLonLat after = Visor()->GetCentro();
  EXPECT_NEAR(after.lon, shown.lon, 1e-6);
  EXPECT_NEAR(after.lat, shown.lat, 1e-6);
  EXPECT_EQ(message(), text("{R155}"));
  Advance(quiet + 2000);
  EXPECT_FALSE(Visor()->SiguePosicion()) << "the user's choice holds";
  EXPECT_EQ(centre->pressed, 0);
  Tap(*centre);
  EXPECT_TRUE(Visor()->SiguePosicion());
  EXPECT_EQ(message(), text("{R154}"));
  EXPECT_NE(message(), text("{R153}"));

  app->engineInterface.Config().autoCentreSeconds.SetValor(0);
  Drag();
  Advance(3 * quiet);
  EXPECT_FALSE(Visor()->SiguePosicion()) << "the setting at 0 leaves the map where the user put it";
}

// The map by night draws the same street names in its night colours.
TEST_F(GuidancePictures, StreetNamesByDayAndByNight) {
  Visor()->SetEscala(1.0);
  Advance(300);
  ExpectPicture("map-street-names");
  TCommandZuntemapadv night(kCmdDayNight, "1");
  Visor()->EjecutaComanda(night);
  Map()->Invalidate();
  Advance(300);
  ExpectPicture("map-street-names-night");
}

// The arrival notice stands over the map, which stays in view (dimmed)
// round it, by day and by night; its OK closes it and the map is whole again.
TEST_F(GuidancePictures, TheArrivalNoticeLeavesTheMapInViewByDayAndByNight) {
  TGeoCode address;
  address.localidad = "Portavella";
  address.calle = "Market Street";
  address.numero = 30;
  ASSERT_TRUE(app->engineInterface.ReCalcula_Coord_Geocode(address));
  app->engineInterface.Moving_Map_Goto_Geocode(address);
  Advance(TPageMap::kRefreshInterval + 100);
  ASSERT_TRUE(app->engineInterface.Navegacion_Activada());
  for (int second = 0; second < 600 && app->engineInterface.Navegacion_Activada(); ++second) Advance(1000);
  ASSERT_FALSE(app->engineInterface.Navegacion_Activada()) << "arrived";
  Advance(300);
  auto* notice = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(notice, nullptr);
  ASSERT_STREQ(notice->text.Get_str(), "You have arrived at your destination");

  // The band above the notice's card: the map's streets and blocks show
  // there in many colours, where a backdrop would paint one.
  const auto coloursAboveCard = [this] {
    Engine().Invalidate(1);
    zw_display::RunPending();
    const zw_display::Frame frame = zw_display::ReadFrame(app->mainWindow);
    std::set<uint32_t> colours;
    for (int y = 40; y < 200; ++y)
      for (int x = 0; x < frame.width; ++x) colours.insert(frame.pixels[static_cast<size_t>(y * frame.width + x)]);
    return colours.size();
  };
  EXPECT_GT(coloursAboveCard(), 8u) << "by day";
  ExpectPicture("arrival-notice");
  TCommandZuntemapadv night(kCmdDayNight, "1");
  Visor()->EjecutaComanda(night);
  Map()->Invalidate();
  Advance(300);
  ASSERT_EQ(Engine().TopPage(), notice);
  EXPECT_GT(coloursAboveCard(), 8u) << "by night";
  ExpectPicture("arrival-notice-night");

  ASSERT_NE(TTestPeer::BtnYes(*notice), nullptr);
  Tap(*TTestPeer::BtnYes(*notice));
  Advance(300);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

// The first tap after a quiet while acts on what the user sees: within the
// tool view's hold the strip's buttons take it, and a tap that comes just
// after the tool view went by itself, where its strip was, brings the tool
// view back and goes to the button there. Later, a tap there is the map's
// and only brings the tool view back.
TEST_F(MapTest, TheFirstTapAfterAQuietWhileActsOnTheToolView) {
  auto* pages = dynamic_cast<TPDAUIEngineElementSliderBox*>(map->Element(TPageMap::kSliderBoxButtons));
  ASSERT_NE(pages, nullptr);
  TPDAUIEngineElement* next = map->Element(TPageMap::kBtnChangeViewButtons);
  ASSERT_NE(next, nullptr);
  auto tapAt = [this](const TPointIG& p) {
    zw_display::PointerDown(app->mainWindow, p.x, p.y);
    Pump(80);
    zw_display::PointerUp(app->mainWindow, p.x, p.y);
    Pump(200);
  };
  auto openToolView = [&]() {
    const TPointIG middle = MapMiddle();
    tapAt(middle);
    ASSERT_EQ(Engine().toolView, 1);
  };
  // Waits on the program's own ticks until the tool view has gone by itself.
  auto waitForToolViewToGo = [&]() {
    for (int waited = 0; Engine().toolView != 0 && waited < 8000; waited += 50) Pump(50);
    ASSERT_EQ(Engine().toolView, 0);
  };
  ASSERT_NO_FATAL_FAILURE(openToolView());
  TRectIG r;
  next->GetAbsoluteRect(r);
  const TPointIG pager((r.left + r.right) / 2, (r.top + r.bottom) / 2);

  // Quiet for most of the hold: the tap still pages.
  Pump(2500);
  ASSERT_EQ(Engine().toolView, 1);
  int card = pages->cardIndex;
  tapAt(pager);
  EXPECT_NE(pages->cardIndex, card) << "a tap within the hold";
  EXPECT_EQ(Engine().toolView, 1);

  // The tap comes just as the tool view went.
  ASSERT_NO_FATAL_FAILURE(waitForToolViewToGo());
  card = pages->cardIndex;
  tapAt(pager);
  EXPECT_EQ(Engine().toolView, 1) << "the tool view came back";
  EXPECT_NE(pages->cardIndex, card) << "and the pager took the tap";

  // The tool bar's first item with a command runs it the same way.
  auto* bar = dynamic_cast<TPDAUIEngineElementToolBar*>(map->Element(TPageMap::kTlbMainToolBar));
  ASSERT_NE(bar, nullptr);
  if (pages->cardIndex != 0) tapAt(pager);
  ASSERT_EQ(pages->cardIndex, 0);
  TPDAUIEngineElementMenuItem* first = nullptr;
  for (int i = 0; i < bar->ChildCount() && first == nullptr; ++i) {
    auto* entry = dynamic_cast<TPDAUIEngineElementMenuItem*>(bar->ChildAt(i));
    if (entry != nullptr && entry->visible && entry->command != nullptr) first = entry;
  }
  ASSERT_NE(first, nullptr);
  first->GetAbsoluteRect(r);
  const TPointIG item((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  const int id = first->command->idComanda;
  ASSERT_NO_FATAL_FAILURE(waitForToolViewToGo());
  visor->BorraRegistros();
  tapAt(item);
  const std::vector<int> ran = Ran();
  EXPECT_NE(std::find(ran.begin(), ran.end(), id), ran.end()) << "the tool bar's item ran its command";

  // Long after the tool view went, the same place is the map's.
  Pump(300);
  ASSERT_NO_FATAL_FAILURE(waitForToolViewToGo());
  Pump(static_cast<int>(TPageMap::kLateTapGrace) + 500);
  card = pages->cardIndex;
  tapAt(pager);
  EXPECT_EQ(Engine().toolView, 1) << "the tap on the map brought the tool view";
  EXPECT_EQ(pages->cardIndex, card) << "and paged nothing";
}

namespace {

// The program on a screen whose size the configuration names.
void ConfigureScreen(int width, int height) {
  TConfig settings;
  settings.screenWidth.SetValor(width);
  settings.screenHeight.SetValor(height);
  DString error;
  ASSERT_TRUE(settings.Save(error)) << error.Get_str();
}

// The cell of the open command menu whose item runs the command, paging on
// through the screens until one shows it; null when none does.
TPDAUIEngineElement* MenuCellOf(TPageMenu& menu, int command, const std::function<void(TPDAUIEngineElement&)>& tap) {
  for (int screen = 0; screen < menu.Screens(); ++screen) {
    auto* cells = dynamic_cast<TPDAUIEngineElementBox*>(menu.Element(TPageMenu::kBoxMenuItems));
    if (cells == nullptr) return nullptr;
    TPDAUIEngineElement* next = nullptr;
    for (int i = 0; i < cells->ChildCount(); ++i) {
      TPDAUIEngineElement* cell = cells->ChildAt(i);
      const auto* item = static_cast<const TItemComanda*>(cell->userData);
      if (item != nullptr && item->idComanda == command) return cell;
      if (cell->onCommand.Strcmp("showNextPage") == 0) next = cell;
    }
    if (next == nullptr) return nullptr;
    tap(*next);
  }
  return nullptr;
}

class LandscapePictures : public PictureTest {
 protected:
  // The whole window painted again and compared with the reference of
  // that name, at the screen's own size.
  void ExpectLandscapePicture(const std::string& name) {
    Engine().Invalidate(1);
    zw_display::RunPending();
    const zw_display::Frame frame = zw_display::ReadFrame(app->mainWindow);
    ASSERT_EQ(frame.width, 800);
    ASSERT_EQ(frame.height, 480);
    if (!InWindow() || !zw_pictures::UpdatingReferences()) {
      zw_pictures::ExpectReference(app->mainWindow, frame, ZW_REFERENCES, name);
    }
    if (InWindow()) ExpectWindowShows(frame, name);
  }
};

}  // namespace

// A configuration that names an 800 x 480 screen starts the program on it in
// landscape: the map page's landscape layout and the menu across the screen.
TEST_F(LandscapePictures, TheMainPageAndTheMenuOnAConfiguredLandscapeScreen) {
  ASSERT_NO_FATAL_FAILURE(ConfigureScreen(800, 480));
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  EXPECT_NE(Engine().skinSettings.landscape, 0);
  TPageMap* map = app->MainPage()->MapPage();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->forceLandscapeFile, 1);
  ExpectLandscapePicture("landscape-map");
  app->ExecuteAppCommand(kCmdMenu, nullptr, -1, "");
  Advance(300);
  ASSERT_NE(dynamic_cast<TPageMenu*>(Engine().TopPage()), nullptr);
  ExpectLandscapePicture("landscape-menu");
}

// The menu's "Rotate screen" turns the portrait screen to landscape: the
// window and the pages follow, and the next start keeps the turn. A screen
// size the screen cannot take leaves it as it is and says so in the log.
TEST_F(AppTest, TheMenusRotateScreenTurnsToLandscapeAndTheNextStartKeepsIt) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  ASSERT_EQ(Engine().skinSettings.screenWidth, 480);
  app->ExecuteAppCommand(kCmdMenu, nullptr, -1, "");
  Pump(300);
  auto* menu = dynamic_cast<TPageMenu*>(Engine().TopPage());
  ASSERT_NE(menu, nullptr);
  TPDAUIEngineElement* rotate = MenuCellOf(*menu, kCmdRotateScreen, [this](TPDAUIEngineElement& e) { Tap(e); });
  ASSERT_NE(rotate, nullptr) << "the menu offers Rotate screen";
  Tap(*rotate);
  Pump(300);
  EXPECT_EQ(Engine().skinSettings.screenWidth, 800);
  EXPECT_EQ(Engine().skinSettings.screenHeight, 480);
  EXPECT_NE(Engine().skinSettings.landscape, 0);
  Engine().ClosePagesUntilFirst();
  Pump(300);
  const zw_display::Frame frame = zw_display::ReadFrame(app->mainWindow);
  EXPECT_EQ(frame.width, 800);
  EXPECT_EQ(frame.height, 480);
  TPageMap* map = app->MainPage()->MapPage();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->forceLandscapeFile, 1);

  app.reset();
  zw_display::Reset();
  ASSERT_TRUE(zw_display::UseBackend("headless"));
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  Pump(300);
  EXPECT_EQ(Engine().skinSettings.screenWidth, 800) << "the turn is kept";
  EXPECT_NE(Engine().skinSettings.landscape, 0);

  // A size no screen has: the screen keeps its own, and the log tells.
  app.reset();
  zw_display::Reset();
  ASSERT_TRUE(zw_display::UseBackend("headless"));
  {
    TConfig settings;
    settings.displayOrientation.SetValor(0);
    settings.screenWidth.SetValor(-5);
    settings.screenHeight.SetValor(100000);
    DString error;
    ASSERT_TRUE(settings.Save(error)) << error.Get_str();
  }
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  EXPECT_EQ(Engine().skinSettings.screenWidth, 480);
  EXPECT_EQ(Engine().skinSettings.screenHeight, 800);
  std::ifstream log(data.Native("ZunteWayfen/ZunteWayfen.log"));
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("The configured screen size -5 x 100000"), std::string::npos);
}

// Escape takes the menu off the screen at once; the stack lets it go at the
// next tick. A tap on the map page's menu button in between, where the
// hidden menu has its own bottom button, goes to the page the user sees:
// the menu opens again.
TEST_F(MapTest, ATapJustAfterEscapeLeftTheMenuGoesToThePageShown) {
  TPDAUIEngineElement* button = map->FindElementById(DString("btnNavigationMenu"));
  ASSERT_NE(button, nullptr);
  Tap(*button);
  auto* menu = dynamic_cast<TPageMenu*>(Engine().TopPage());
  ASSERT_NE(menu, nullptr);
  TRectIG r;
  button->GetAbsoluteRect(r);
  const TPointIG at((r.left + r.right) / 2, (r.top + r.bottom) / 2);

  zw_display::KeyDown(app->mainWindow, VK_ESCAPE);
  zw_display::KeyUp(app->mainWindow, VK_ESCAPE);
  zw_display::RunPending();
  ASSERT_EQ(Engine().TopPage(), menu);
  ASSERT_TRUE(menu->closing) << "the menu waits for the tick to leave the stack";

  zw_display::PointerDown(app->mainWindow, at.x, at.y);
  zw_display::RunPending();
  zw_display::PointerUp(app->mainWindow, at.x, at.y);
  Pump(300);
  auto* again = dynamic_cast<TPageMenu*>(Engine().TopPage());
  ASSERT_NE(again, nullptr) << "the tap went to the hidden menu";
  EXPECT_FALSE(again->closing);
  EXPECT_EQ(Engine().toolView, 0);
}
