// The trip pages (the dark skins' dashboard, destination and trip log), the
// where-am-I, speed-alert and weather pages and the radars page, on the
// real application object: each opened as the program opens it, its main
// path and its way back.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "AppTesting.h"
#include "CamposGlobal.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "DemoTrack.h"
#include "GeoCode.h"
#include "GrabadorTrack.h"
#include "LoopbackHttpServer.h"
#include "ServicioTiempo.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementAutoFitLabel.h"
#include "elements/PDAUIEngineElementBox.h"
#include "pages/data/DataPagesSetting.h"
#include "pages/data/PagePolivalentData.h"
#include "pages/dialogs/PageStatus.h"
#include "pages/menu/PageMenu.h"
#include "pages/menu/PageMenu3.h"
#include "pages/trip/PageControl3.h"
#include "pages/trip/PageRadars.h"
#include "pages/trip/PageSpeedAlert.h"
#include "pages/trip/PageTripData3.h"
#include "pages/trip/PageWeather.h"
#include "pages/trip/PageWhereIAm.h"
#include "widgets/GadgetPolivalentDataItem.h"

namespace {

std::string Text(const TPDAUIEngineElement* element) {
  return element != nullptr ? element->label.Get_str() : "<none>";
}

// The field ids of the data items under a box, in order.
std::vector<int32_t> ItemFields(TPDAUIEngineElement& root) {
  VectorP<TPDAUIEngineElement> elements(32, 16, false);
  root.CollectElements(elements, false);
  std::vector<int32_t> fields;
  for (int i = 0; i < elements.Count(); ++i) {
    if (dynamic_cast<TGadgetPolivalentDataItem*>(elements.At(i)) != nullptr) fields.push_back(elements.At(i)->numericTag);
  }
  return fields;
}

}  // namespace

class TripPagesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    testClock = true;
    StartToMainPage();
  }
  void TearDown() override {
    app->engineInterface.StopNavigation();
    AppTest::TearDown();
  }

  template <class TPage>
  TPage* Top() { return dynamic_cast<TPage*>(Engine().TopPage()); }

  template <class TPage>
  TPage* RunCommand(int id) {
    app->ExecuteAppCommand(id, nullptr, -1, nullptr);
    PassTime(300);
    return Top<TPage>();
  }

  TPDAUIEngineElement* Element(TPDAUIEngineElementPage& page, const char* id) {
    return page.FindElementById(DString(id));
  }

  // A tap on the first element of the page that raises the event.
  void TapCommand(TPDAUIEngineElementPage& page, const char* event) {
    VectorP<TPDAUIEngineElement> elements(64, 32, false);
    page.CollectElements(elements, false);
    for (int i = 0; i < elements.Count(); ++i) {
      TPDAUIEngineElement* e = elements.At(i);
      if (e->onCommand.Strcmp(event) == 0 && e->visible) {
        Tap(*e);
        return;
      }
    }
    ADD_FAILURE() << "nothing on the page raises " << event;
  }

  void LoadDarkSkin() {
    DString skin("darkness.cskin"), error;
    TPDAUIEngineSkinSettings& s = Engine().skinSettings;
    ASSERT_TRUE(Engine().LoadSkin(skin, DString(s.themeName), DString(s.secondThemeName), DString(s.themeName), error))
        << error.Get_str();
    app->engineInterface.Config().skinName.SetValor("darkness.cskin");
    app->MainPage()->MarkForReload();
    PassTime(300);
  }

  void GuideTo(const char* name) {
    TGeoCode place;
    place.nombre = name;
    place.coord = TPuntoCoord(1.0100, 40.0100);
    ASSERT_TRUE(app->engineInterface.Navega({&place}));
    PassTime(1100);
  }

  void SetDataBar(const char* text) {
    DString error;
    TDataPagesSetting setting(*app);
    ASSERT_TRUE(setting.Store(setting.Setting(), DString(text), error)) << error.Get_str();
  }

  TConfig& Config() { return app->engineInterface.Config(); }
};

// The dark skin starts on its control page, once: a later reload of the
// main page (a skin or orientation change) opens none.
TEST_F(AppTest, TheDarkSkinStartsOnItsControlPageOnlyAtTheFirstLoad) {
  struct Case {
    const char* skin;
    int controlPages;
  };
  const Case cases[] = {{"default", 0}, {"darkness.cskin", 1}};
  auto controlPages = [this]() {
    int count = 0;
    for (int i = 0; i < Engine().PageCount(); ++i) {
      count += dynamic_cast<TPageControl3*>(Engine().PageAt(i)) != nullptr ? 1 : 0;
    }
    return count;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skin);
    TearDown();
    SetUp();
    UseTestClock();
    app = std::make_unique<TestApp>(u"", false);
    TConfig& config = app->engineInterface.Config();
    config.skinName.SetValor(c.skin);
    DString error;
    ASSERT_TRUE(config.Save(error)) << error.Get_str();
    ASSERT_EQ(app->Init(), 1);
    ASSERT_EQ(app->Run(), 0);
    PassTime(600);
    ASSERT_NO_FATAL_FAILURE(AnswerFirstStartLanguage());
    EXPECT_EQ(controlPages(), c.controlPages);
    for (int i = Engine().PageCount() - 1; i > 0; --i) Engine().PageAt(i)->Close(0);
    PassTime(300);
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
    app->MainPage()->MarkForReload();
    PassTime(300);
    EXPECT_EQ(controlPages(), 0) << "a reload opens no control page";
  }
}

// 615 on the dark skin opens the dashboard; the recorder's buttons record,
// pause and stop, the pause button taking the look of each state.
TEST_F(TripPagesTest, TheDashboardRecordsPausesAndStops) {
  ASSERT_NO_FATAL_FAILURE(LoadDarkSkin());
  auto* page = RunCommand<TPageControl3>(kCmdControl);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Text(Element(*page, "lblDestination")), "Morning loop") << "the track being driven";
  TTablaCampos::Global().FijaSinValor(356);
  PassTime(1100);
  EXPECT_EQ(Text(Element(*page, "lblDestination")), TPageControl3::kNotNavigating);
  TTablaCampos::Global().SueltaTodos();
  EXPECT_EQ(Text(Element(*page, "lblTitleDestination")), "Destination");
  EXPECT_EQ(Text(Element(*page, "lblTitleTriplog")), "Trip log");
  EXPECT_EQ(Text(Element(*page, "lblTrackStatus")), "Stopped");
  EXPECT_FALSE(Element(*page, "btnTrackStop")->IsEnabled()) << "nothing to stop";

  TapCommand(*page, "trackRecord");
  EXPECT_EQ(Config().recordingState.GetValor(), 1);
  EXPECT_EQ(Text(Element(*page, "lblTrackStatus")), "Recording");
  PassTime(3000);  // a track of a few points, which the stop keeps
  TapCommand(*page, "trackRecord");  // recording already: nothing runs
  EXPECT_EQ(Config().recordingState.GetValor(), 1);

  TapCommand(*page, "trackPause");
  EXPECT_EQ(Config().recordingState.GetValor(), -1);
  TPDAUIEngineElement* pause = Element(*page, "btnTrackPause");
  EXPECT_EQ(Text(pause), "Resume");
  EXPECT_TRUE(pause->IsPressed()) << "a paused recorder shows its pause button pressed";
  EXPECT_EQ(pause->style.backgrounds[TPDAUIEngineElement::kStateNormal].imageName.Strcmp("commonButtonYellow"), 0);

  TapCommand(*page, "trackStop");
  EXPECT_EQ(Config().recordingState.GetValor(), 0);
  EXPECT_FALSE(pause->IsPressed());
  EXPECT_EQ(pause->style.backgrounds[TPDAUIEngineElement::kStateNormal].imageName.Strcmp("commonButtonGreen"), 0);

  zw_display::KeyDown(app->mainWindow, VK_ESCAPE);
  zw_display::KeyUp(app->mainWindow, VK_ESCAPE);
  PassTime(300);
  EXPECT_EQ(Engine().TopPage(), app->MainPage()) << "Escape is the dashboard's cancel";
}

// While guiding the dashboard shows the trip to the destination; the
// profile follows its setting; the refresh comes every second.
TEST_F(TripPagesTest, TheDashboardFollowsTheTripAndTheProfile) {
  ASSERT_NO_FATAL_FAILURE(LoadDarkSkin());
  auto* page = RunCommand<TPageControl3>(kCmdControl);
  ASSERT_NE(page, nullptr);
  ASSERT_NO_FATAL_FAILURE(GuideTo("Market corner"));
  EXPECT_NE(Text(Element(*page, "lblMainField")).find(" km, "), std::string::npos);
  EXPECT_EQ(Text(Element(*page, "lblSecondField2")), Text(Element(*page, "lblMainField")));
  Config().vehicleProfile.SetValor(2);
  Config().hideTrackBox.SetValor(true);
  PassTime(1100);
  EXPECT_EQ(Text(Element(*page, "lblProfile")), Engine().GetTranslatedText(DString("{R122}")).Get_str());
  EXPECT_FALSE(Element(*page, "boxTrack")->visible);
  Config().recordDisable.SetValor(3);
  Config().hideTrackBox.SetValor(false);
  PassTime(1100);
  EXPECT_FALSE(Element(*page, "btnTrackRecord")->IsEnabled());
  EXPECT_FALSE(Element(*page, "btnTrackPause")->IsEnabled());
}

// The dashboard's ways on: the trip log and the destination come back to
// it; "next" goes to the data pages; the menu is the dark one; the map
// closes everything.
TEST_F(TripPagesTest, TheDashboardLeadsToTheTripPagesAndBack) {
  ASSERT_NO_FATAL_FAILURE(LoadDarkSkin());
  auto* page = RunCommand<TPageControl3>(kCmdControl);
  ASSERT_NE(page, nullptr);
  TapCommand(*page, "goToTriplogPage");
  auto* triplog = Top<TPageTriplog3>();
  ASSERT_NE(triplog, nullptr);
  TapCommand(*triplog, "goToDestinationPage");
  EXPECT_EQ(Engine().TopPage(), page) << "the trip log closes back to the dashboard";
  TapCommand(*page, "goToDestinationPage");
  auto* destination = Top<TPageDestination3>();
  ASSERT_NE(destination, nullptr);
  TapCommand(*destination, "cancel");
  EXPECT_EQ(Engine().TopPage(), page);

  TapCommand(*page, "showMenu");
  ASSERT_NE(Top<TPageMenu3>(), nullptr);
  Engine().TopPage()->Close(0);
  PassTime(300);
  ASSERT_EQ(Engine().TopPage(), page);
  TapCommand(*page, "returnToMap");
  EXPECT_EQ(Engine().TopPage(), app->MainPage());

  // The dark data pages, built from the dark skin's own page; the program
  // goes on when they close.
  page = RunCommand<TPageControl3>(kCmdControl);
  ASSERT_NE(page, nullptr);
  TapCommand(*page, "next");
  auto* dataPages = Top<TPagePolivalentData>();
  ASSERT_NE(dataPages, nullptr);
  EXPECT_EQ(Engine().shuttingDown, 0);
  for (const char* id : {"lblTitle", "boxSlider", "boxPageTemplate0", "boxPageTemplate12", "boxFieldTemplate",
                         "btnPrevious", "btnNext", "btnCancel"}) {
    EXPECT_NE(dataPages->FindElementById(DString(id)), nullptr) << id;
  }
  TPDAUIEngineCommand leave(nullptr, "cancel");
  dataPages->OnCommand(leave);
  PassTime(300);
  EXPECT_EQ(Top<TPagePolivalentData>(), nullptr);
  EXPECT_EQ(Engine().shuttingDown, 0);
}

// Outside the dark skins 615 is the status page; a dashboard opened there
// all the same offers no menu.
TEST_F(TripPagesTest, OutsideTheDarkSkinsTheControlCommandIsTheStatusPage) {
  EXPECT_NE(RunCommand<TPageStatus>(kCmdControl), nullptr);
  Engine().ClosePagesUntilFirst();
  PassTime(300);
  auto ownedPage = std::make_unique<TPageControl3>(app.get());
  TPageControl3* page = ownedPage.get();
  Engine().OpenPage(std::move(ownedPage));
  PassTime(300);
  TPDAUIEngineCommand menu(nullptr, "showMenu");
  page->OnCommand(menu);
  PassTime(300);
  EXPECT_EQ(Engine().TopPage(), page);
}

// The destination and trip-log pages show the data bar's fields in eight
// boxes: the bar's own, then empty ones; "-" gives empty boxes only.
TEST_F(TripPagesTest, TheTripDataPagesShowTheDataBarInEightBoxes) {
  struct Case {
    const char* text;
    std::vector<int32_t> destination;  // four boxes
    std::vector<int32_t> triplog;      // six boxes
  };
  const Case cases[] = {
      {"5,7,9", {5, 7, 9, -1}, {5, 7, 9, -1, -1, -1}},
      {"Bar_3:21,0,41;Page:86", {21, 41, -1, -1}, {21, 41, -1, -1, -1, -1}},
      {"-", {-1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_NO_FATAL_FAILURE(SetDataBar(c.text));
    auto* destination = RunCommand<TPageDestination3>(kCmdDestination);
    ASSERT_NE(destination, nullptr);
    ASSERT_NE(destination->Page(), nullptr);
    EXPECT_EQ(ItemFields(*destination->Page()), c.destination);
    TapCommand(*destination, "cancel");
    auto* triplog = RunCommand<TPageTriplog3>(kCmdTripLog);
    ASSERT_NE(triplog, nullptr);
    EXPECT_EQ(ItemFields(*triplog->Page()), c.triplog);
    TapCommand(*triplog, "returnToMap");
    EXPECT_EQ(Engine().TopPage(), app->MainPage());
  }
  VectorS<int32_t> ids(8, 8);
  TPageTripData3::PageFields(DString("-"), ids);
  EXPECT_EQ(ids.Count(), 7) << "the \"-\" takes a box's place and fills none";
}

// In the dark skin a box's title carries its units: they show once, not
// again in the units label the value fills.
TEST_F(TripPagesTest, TheDarkTripPagesShowEachUnitOnce) {
  ASSERT_NO_FATAL_FAILURE(LoadDarkSkin());
  ASSERT_NO_FATAL_FAILURE(SetDataBar("5,7,9,21"));
  auto* triplog = RunCommand<TPageTriplog3>(kCmdTripLog);
  ASSERT_NE(triplog, nullptr);
  PassTime(1100);
  VectorP<TPDAUIEngineElement> elements(64, 32, false);
  triplog->CollectElements(elements, false);
  int withUnits = 0;
  for (int i = 0; i < elements.Count(); ++i) {
    auto* item = dynamic_cast<TGadgetPolivalentDataItem*>(elements.At(i));
    if (item == nullptr) continue;
    const std::string unit = Str_Unidad_Campo(item->numericTag).Get_str();
    if (unit.empty()) continue;
    SCOPED_TRACE(item->numericTag);
    TPDAUIEngineElement* above = item->parent;
    while (above != nullptr && above->numericTag != item->numericTag) above = above->parent;
    auto* box = dynamic_cast<TPDAUIEngineElementBox*>(above);
    ASSERT_NE(box, nullptr);
    int shown = 0;
    VectorP<TPDAUIEngineElement> inBox(16, 16, false);
    box->CollectElements(inBox, false);
    for (int j = 0; j < inBox.Count(); ++j) {
      const TPDAUIEngineElement* label = inBox.At(j);
      const bool named = label->id.Strcmp("lblTitle") == 0 || label->id.Strcmp("lblUnits") == 0;
      shown += named && label->visible && Text(label).find(unit) != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(shown, 1) << unit;
    ++withUnits;
  }
  EXPECT_GT(withUnits, 0) << "no field with units to look at";
}

// "refreshButtons" is the destination page's own event only.
TEST_F(TripPagesTest, OnlyTheDestinationPageTakesRefreshButtons) {
  auto* triplog = RunCommand<TPageTriplog3>(kCmdTripLog);
  ASSERT_NE(triplog, nullptr);
  TPDAUIEngineCommand refresh(nullptr, "refreshButtons");
  triplog->OnCommand(refresh);
  EXPECT_EQ(refresh.handled, 0);
  Engine().ClosePagesUntilFirst();
  PassTime(300);
  auto* destination = RunCommand<TPageDestination3>(kCmdDestination);
  ASSERT_NE(destination, nullptr);
  TPDAUIEngineCommand again(nullptr, "refreshButtons");
  destination->OnCommand(again);
  EXPECT_EQ(again.handled, 1);
}

// Where am I: the address and coordinates of the current position, the
// map in its place mode; cancel closes.
TEST_F(TripPagesTest, WhereAmIShowsThePlaceAndCloses) {
  auto* page = RunCommand<TPageWhereIAm>(kCmdWhereAmI);
  ASSERT_NE(page, nullptr);
  TGeoCode place;
  ASSERT_TRUE(app->engineInterface.GetGeocode(place, 0));
  DString whole;
  place.A_StrTot(whole, false, 0);
  EXPECT_EQ(Text(Element(*page, "lblCoordinates")), whole.Get_str());
  EXPECT_NE(Text(Element(*page, "lblCurrentAddress")).find(place.localidad.Get_str()), std::string::npos);
  TapCommand(*page, "cancel");
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

// Where am I after the map was moved away from the vehicle: the page's map
// shows the vehicle's arrow whole, well inside its edges.
TEST_F(TripPagesTest, WhereAmIShowsTheVehicleWholeAfterTheMapWasMoved) {
  TVisor_ZuntemapPocket* visor = app->engineInterface.visor;
  visor->SetSiguePosicion(false);
  visor->SetCentro(demo::kTownLon + 0.02, demo::kTownLat + 0.02);
  PassTime(300);
  auto* page = RunCommand<TPageWhereIAm>(kCmdWhereAmI);
  ASSERT_NE(page, nullptr);
  PassTime(300);
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(Element(*page, "boxVisor2D"));
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->ChildCount(), 1);
  TRectIG map;
  box->ChildAt(0)->GetAbsoluteRect(map);
  TPuntoCoord at;
  double course = 0.0;
  ASSERT_TRUE(visor->GetPosicion(at, course));
  TPointIG pixel;
  ASSERT_TRUE(visor->CoordsAPantalla(at, pixel));
  constexpr int kArrowReach = 16;  // the arrow's half length and more
  EXPECT_GE(pixel.y - map.top, kArrowReach);
  EXPECT_GE(map.bottom - pixel.y, kArrowReach);
  EXPECT_GE(pixel.x - map.left, kArrowReach);
  EXPECT_GE(map.right - pixel.x, kArrowReach);
  TapCommand(*page, "cancel");
}

// Mode 4 of the speed alert: the warning opens over the page that shows
// the limit sign (here the radars page) while the speed is above the limit
// and closes by itself once it is not; the user may close it first.
TEST_F(TripPagesTest, TheSpeedWarningComesAndGoesWithTheLimit) {
  Config().speedAlertMode.SetValor(4);
  auto ownedRadars = std::make_unique<TPageRadars>(app.get());
  TPageRadars* radars = ownedRadars.get();
  Engine().OpenPage(std::move(ownedRadars));
  PassTime(300);
  TTablaCampos::Global().FijaNumero(352, 50, "50", 0);
  TTablaCampos::Global().FijaNumero(99, 50, "50", 0);
  TTablaCampos::Global().FijaNumero(21, 80, "80", 0);
  PassTime(1000);
  auto* alert = Top<TPageSpeedAlert>();
  ASSERT_NE(alert, nullptr) << "above the limit the warning shows";
  EXPECT_EQ(Element(*alert, "imbImage")->image.Strcmp("commonSpeedLimitWarning"), 0)
      << "without the program's own picture the skin's stays";
  TapCommand(*alert, "close");
  EXPECT_EQ(Top<TPageSpeedAlert>(), nullptr);
  PassTime(1000);
  ASSERT_NE(Top<TPageSpeedAlert>(), nullptr) << "still above: it comes again";
  TTablaCampos::Global().FijaNumero(21, 40, "40", 0);
  PassTime(1000);
  EXPECT_EQ(Engine().TopPage(), radars) << "below the limit it goes by itself";
  TTablaCampos::Global().SueltaTodos();
  TapCommand(*radars, "returnToMap");
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

// The radars page: the fields fill its containers in order, the turn box
// follows field 319, the status page over it offers neither way back, the
// options are the command menu on the radars' sub-menu.
TEST_F(TripPagesTest, TheRadarsPagePlacesItsFieldsAndLeadsOn) {
  auto ownedPage = std::make_unique<TPageRadars>(app.get());
  TPageRadars* page = ownedPage.get();
  Engine().OpenPage(std::move(ownedPage));
  PassTime(300);
  EXPECT_EQ(ItemFields(*page), (std::vector<int32_t>{47, 352, 351, 319, 21, 98, 379, 306, 41, 86}));
  EXPECT_TRUE(Element(*page, "boxBiestable1")->visible) << "no turn ahead";
  EXPECT_FALSE(Element(*page, "boxBiestable2")->visible);
  ASSERT_NO_FATAL_FAILURE(GuideTo("Market corner"));
  PassTime(600);
  EXPECT_FALSE(Element(*page, "boxBiestable1")->visible);
  EXPECT_TRUE(Element(*page, "boxBiestable2")->visible) << "a turn ahead";

  TapCommand(*page, "showStatusPage");
  auto* status = Top<TPageStatus>();
  ASSERT_NE(status, nullptr);
  EXPECT_FALSE(status->FindElementById(DString("btnMap"))->visible);
  EXPECT_FALSE(status->FindElementById(DString("btnCancel"))->visible);
  zw_display::KeyDown(app->mainWindow, VK_ESCAPE);
  zw_display::KeyUp(app->mainWindow, VK_ESCAPE);
  PassTime(300);
  ASSERT_EQ(Engine().TopPage(), page);

  TapCommand(*page, "options");
  ASSERT_NE(Top<TPageMenu>(), nullptr);
  Engine().TopPage()->Close(0);
  PassTime(300);
  ASSERT_EQ(Engine().TopPage(), page);
  TapCommand(*page, "returnToMap");
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

// Opened from the Tools menu, the radars page's "Map" leads to the map, not
// back to the menu. A field drawn as a picture without a number (the
// heading's compass, the battery) shows no units beside it; fields shown as
// numbers keep theirs.
TEST_F(TripPagesTest, TheRadarsPageLeadsToTheMapAndShowsUnitsOnlyBesideNumbers) {
  Engine().OpenPage(std::make_unique<TPageMenu>(app.get(), kCmdTools));
  PassTime(300);
  ASSERT_NE(Top<TPageMenu>(), nullptr);
  auto* page = RunCommand<TPageRadars>(kCmdRadars);
  ASSERT_NE(page, nullptr);
  PassTime(600);
  struct Case {
    int32_t field;
    bool units;
  };
  const Case kCases[] = {{47, false}, {98, false}, {21, true}, {351, true}};
  VectorP<TPDAUIEngineElement> elements(64, 16, false);
  page->CollectElements(elements, false);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.field);
    TPDAUIEngineElement* units = nullptr;
    for (int i = 0; i < elements.Count(); ++i) {
      auto* item = dynamic_cast<TGadgetPolivalentDataItem*>(elements.At(i));
      auto* box = item != nullptr && item->numericTag == c.field ? dynamic_cast<TPDAUIEngineElementBox*>(item->parent) : nullptr;
      if (box != nullptr) units = box->FindElementById(DString("lblUnits"));
    }
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->visible, c.units);
    if (c.units) {
      EXPECT_NE(Text(units), "");
    }
  }
  TapCommand(*page, "returnToMap");
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(Engine().PageCount(), 1);
}

// Each field of the radars page is named, and a value shown as text fills
// its box instead of keeping the small text of a data bar.
TEST_F(TripPagesTest, TheRadarsFieldsAreNamedAndTheirValuesFillTheirBoxes) {
  auto ownedPage = std::make_unique<TPageRadars>(app.get());
  TPageRadars* page = ownedPage.get();
  Engine().OpenPage(std::move(ownedPage));
  PassTime(600);
  VectorP<TPDAUIEngineElement> elements(64, 16, false);
  page->CollectElements(elements, false);
  int checked = 0;
  for (int i = 0; i < elements.Count(); ++i) {
    auto* item = dynamic_cast<TGadgetPolivalentDataItem*>(elements.At(i));
    if (item == nullptr) continue;
    SCOPED_TRACE(item->numericTag);
    auto* box = dynamic_cast<TPDAUIEngineElementBox*>(item->parent);
    ASSERT_NE(box, nullptr);
    if (TPDAUIEngineElement* title = box->FindElementById(DString("lblTitle"))) {
      EXPECT_EQ(Text(title).find("Field"), std::string::npos);
    }
    if (item->numericTag != 41 && item->numericTag != 86) continue;
    auto* value = dynamic_cast<TPDAUIEngineElementAutoFitLabel*>(item->ChildAt(0));
    ASSERT_NE(value, nullptr);
    ASSERT_FALSE(value->label.IsEmpty());
    EXPECT_GT(value->font.size, item->font.size);
    EXPECT_GE(value->font.size * 3, value->height) << "the text takes a third of its box at least";
    ++checked;
  }
  EXPECT_EQ(checked, 2);
  TapCommand(*page, "returnToMap");
}

// Without a weather server the request fails at once: the map says why and
// how to set one, in the user's language, while the page says the same and
// offers no Refresh; the reason is in the log. Then the panel goes from the
// map after its notice time, without a tap.
TEST_F(TripPagesTest, AFailedWeatherRequestIsANoticeThatGoes) {
  app->engineInterface.Config().weatherServer.SetValor("");
  // The panel's reason is written in its error colour, over the map's top.
  const auto reasonPixels = [&] {
    const TRectIG& r = app->MainPage()->MapPage()->Gadget()->screenRect;
    const zw_display::Frame frame = zw_display::ReadFrame(app->mainWindow);
    int n = 0;
    for (int y = std::max(0, r.top); y < std::min(frame.height, r.top + 120); ++y) {
      for (int x = std::max(0, r.left); x < std::min(frame.width, r.right); ++x) {
        n += (frame.pixels[static_cast<size_t>(y) * frame.width + x] & 0xFFFFFF) == 0xB02820u ? 1 : 0;
      }
    }
    return n;
  };
  struct Case {
    int language;
    const char* reason;  // the map's first words of the reason
  };
  const Case kCases[] = {{0, "No weather server"}, {1, "No hay"}, {4, "\xD7\x9C\xD7\x90 "}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(app->engineInterface.CambiaIdioma(c.language));
    // Chosen in the menu: the menu goes, so that the map shows above the page.
    TPDAUIEngineCommand showMenu(nullptr, "showMenu");
    app->MainPage()->MapPage()->OnCommand(showMenu);
    PassTime(300);
    auto* menu = Top<TPageMenu>();
    ASSERT_NE(menu, nullptr);
    TPDAUIEngineCommand reply(menu, "menuItemClickedEnd");
    app->ExecuteAppCommand(kCmdWeather, &reply, -1, nullptr);
    PassTime(300);
    auto* page = Top<TPageWeather>();
    ASSERT_NE(page, nullptr);
    for (int i = 1; i < Engine().PageCount() - 1; ++i) EXPECT_NE(Engine().PageAt(i)->closing, 0) << "the menu goes";
    TServicioTiempo* service = app->engineInterface.visor->GetServicioTiempo();
    const TServicioTiempo::TInforme report = service->Informe();
    EXPECT_EQ(report.estado, TServicioTiempo::kFallido);
    EXPECT_EQ(report.error.strstr(c.reason), 0) << report.error.Get_str();
    EXPECT_GE(report.ayuda.strstr("WeatherServer"), 0) << "how to set one";
    EXPECT_FALSE(Element(*page, "btnOk")->IsEnabled()) << "nothing to ask";
    EXPECT_STREQ(Element(*page, "lblText")->label.Get_str(), Engine().GetTranslatedText(DString("{K140}")).Get_str());
    EXPECT_GT(reasonPixels(), 20) << "the map shows the reason while the page is open";
    TapCommand(*page, "cancel");
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
  }
  ASSERT_TRUE(app->engineInterface.CambiaIdioma(0));
  TServicioTiempo* service = app->engineInterface.visor->GetServicioTiempo();
  PassTime(500);
  EXPECT_GT(reasonPixels(), 20) << "the reason shows";
  PassTime(static_cast<int>(TServicioTiempo::kAvisoSinServidorMs) + 1500);
  EXPECT_EQ(service->Informe().estado, TServicioTiempo::kSinInforme);
  EXPECT_EQ(reasonPixels(), 0) << "the panel went with the notice";
  std::ifstream log(data.Native("ZunteWayfen/ZunteWayfen.log"));
  const std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("Weather: No weather server is set"), std::string::npos);
}

// The weather comes from the weather server through the engine's
// downloads, on the real clock: a report, garbage, nothing at all, and a
// server that keeps the program waiting.
class WeatherPageTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    StartToMainPage();
  }

  void UseServer(const std::string& path) {
    std::string address = "http://127.0.0.1:" + std::to_string(server.Port()) + path;
    app->engineInterface.Config().weatherServer.SetValor(address.c_str());
  }

  TServicioTiempo::TInforme WaitForReport() {
    TServicioTiempo* service = app->engineInterface.visor->GetServicioTiempo();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (service->Informe().estado == TServicioTiempo::kPidiendo && std::chrono::steady_clock::now() < end) {
      Pump(50);
    }
    return service->Informe();
  }

  TPageWeather* OpenWeather() {
    app->ExecuteAppCommand(kCmdWeather, nullptr, -1, nullptr);
    Pump(100);
    return dynamic_cast<TPageWeather*>(Engine().TopPage());
  }

  std::atomic<int> requests{0};
  std::string lastTarget;
  LoopbackHttpServer server{[this](int connection, const std::string& target) {
    ++requests;
    lastTarget = target;
    if (target.rfind("/report", 0) == 0) {
      const std::string body = "# weather\nplace=Portavella\nsky=Cloudy\ntemperature=14\nwind=12\n";
      LoopbackHttpServer::SendAll(connection, LoopbackHttpServer::Head("200 OK", "text/plain", body.size()) + body);
    } else if (target.rfind("/garbage", 0) == 0) {
      const std::string body("\x89PNG\r\n\x1a\n\0\0garbage", 17);
      LoopbackHttpServer::SendAll(connection, LoopbackHttpServer::Head("200 OK", "text/plain", body.size()) + body);
    } else if (target.rfind("/slow", 0) == 0) {
      server.WaitForPeerOrStop(connection);
    }
    // Anything else: the connection closes without an answer.
  }};
};

TEST_F(WeatherPageTest, TheReportArrivesAndShowsOnTheMap) {
  UseServer("/report");
  auto* page = OpenWeather();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->FindElementById(DString("btnOk"))->IsEnabled()) << "Refresh works while a server is set";
  EXPECT_STREQ(page->FindElementById(DString("lblText"))->label.Get_str(),
               Engine().GetTranslatedText(DString("{K63}")).Get_str());
  const TServicioTiempo::TInforme report = WaitForReport();
  ASSERT_EQ(report.estado, TServicioTiempo::kListo) << report.error.Get_str();
  EXPECT_STREQ(report.lugar.Get_str(), "Portavella");
  EXPECT_STREQ(report.cielo.Get_str(), "Cloudy");
  EXPECT_EQ(report.temperatura, 14.0);
  EXPECT_EQ(report.viento, 12.0);
  EXPECT_NE(lastTarget.find("lat="), std::string::npos) << "the request names the position";
  TPDAUIEngineCommand ok(nullptr, "ok");
  page->OnCommand(ok);
  EXPECT_EQ(Engine().TopPage(), page) << "OK asks again and stays";
  EXPECT_EQ(WaitForReport().estado, TServicioTiempo::kListo);
  EXPECT_EQ(requests.load(), 2);
  Tap(*page->FindElementById(DString("btnCancel")));
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

// Garbage, no answer and no server set end in a failed report with its
// reason; the page stays usable.
TEST_F(WeatherPageTest, BadAnswersEndInAReasonNotAReport) {
  const struct {
    const char* path;
    const char* reason;
  } cases[] = {{"/garbage", "not a weather report"}, {"/nothing", "did not answer"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    UseServer(c.path);
    auto* page = OpenWeather();
    ASSERT_NE(page, nullptr);
    const TServicioTiempo::TInforme report = WaitForReport();
    EXPECT_EQ(report.estado, TServicioTiempo::kFallido);
    EXPECT_GE(report.error.strstr(c.reason), 0) << report.error.Get_str();
    Tap(*page->FindElementById(DString("btnCancel")));
    EXPECT_EQ(Engine().TopPage(), app->MainPage());
  }
  app->engineInterface.Config().weatherServer.SetValor("");
  ASSERT_NE(OpenWeather(), nullptr);
  EXPECT_EQ(app->engineInterface.visor->GetServicioTiempo()->Informe().estado, TServicioTiempo::kFallido);
}

// A server that never answers keeps no one waiting: the page answers taps
// and closes, and the program ends at once.
TEST_F(WeatherPageTest, ASlowServerDoesNotHoldTheProgram) {
  UseServer("/slow");
  auto* page = OpenWeather();
  ASSERT_NE(page, nullptr);
  Pump(500);
  EXPECT_EQ(app->engineInterface.visor->GetServicioTiempo()->Informe().estado, TServicioTiempo::kPidiendo);
  const auto before = std::chrono::steady_clock::now();
  Tap(*page->FindElementById(DString("btnCancel")));
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  app.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
}

// The report's reader, as a table.
TEST(WeatherReport, ReadsOnlySoundReports) {
  const struct {
    std::string text;
    bool read;
  } cases[] = {
      {"sky=Sunny\ntemperature=21.5\n", true},
      {"temperature=-3\r\nsky=Snow\r\nwind=40\r\nplace=Brenna\r\n", true},
      {"sky=Sunny\n", false},
      {"temperature=21\n", false},
      {"sky=Sunny\ntemperature=hot\n", false},
      {"sky=Sunny\ntemperature=999\n", false},
      {"sky=Sunny\ntemperature=nan\n", false},
      {"sky=Sunny\ntemperature=20\nwind=-5\n", false},
      {std::string("sky=Sunny\ntemperature=20\n\0", 26), false},
      {"sky=Sun\x01ny\ntemperature=20\n", false},
      {"sky=" + std::string(400, 'x') + "\ntemperature=20\n", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TServicioTiempo::TInforme report;
    EXPECT_EQ(TServicioTiempo::LeeInforme(c.text.data(), c.text.size(), report), c.read);
  }
}

// The pages on the fixed June morning.
class TripPictures : public PictureTest {
 protected:
  void Command(int id) {
    app->ExecuteAppCommand(id, nullptr, -1, "");
    Advance(300);
  }
  void CloseAll() {
    Engine().ClosePagesUntilFirst();
    Advance(300);
  }
};

TEST_F(TripPictures, TheTripPages) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  Command(kCmdDestination);
  ASSERT_NE(dynamic_cast<TPageDestination3*>(Engine().TopPage()), nullptr);
  ExpectPicture("trip-destination");
  CloseAll();
  Command(kCmdTripLog);
  ASSERT_NE(dynamic_cast<TPageTriplog3*>(Engine().TopPage()), nullptr);
  ExpectPicture("trip-log");
  CloseAll();
  Command(kCmdWhereAmI);
  ASSERT_NE(dynamic_cast<TPageWhereIAm*>(Engine().TopPage()), nullptr);
  ExpectPicture("where-am-i");
  CloseAll();
  Engine().OpenPage(std::make_unique<TPageRadars>(app.get()));
  Advance(600);
  ExpectPicture("radars");
  CloseAll();
  Engine().OpenPage(std::make_unique<TPageSpeedAlert>(app.get()));
  Advance(300);
  ExpectPicture("speed-alert");
}

TEST_F(TripPictures, TheDarkDashboard) {
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  DString skin("darkness.cskin"), error;
  TPDAUIEngineSkinSettings& s = Engine().skinSettings;
  ASSERT_TRUE(Engine().LoadSkin(skin, DString(s.themeName), DString(s.secondThemeName), DString(s.themeName), error));
  app->engineInterface.Config().skinName.SetValor("darkness.cskin");
  app->MainPage()->MarkForReload();
  Advance(300);
  Command(kCmdControl);
  ASSERT_NE(dynamic_cast<TPageControl3*>(Engine().TopPage()), nullptr);
  ExpectPicture("control-darkness");
}

TEST_F(TripPictures, TheWeatherOverTheMap) {
  LoopbackHttpServer server{[](int connection, const std::string&) {
    const std::string body = "place=Portavella\nsky=Cloudy\ntemperature=14\nwind=12\n";
    LoopbackHttpServer::SendAll(connection, LoopbackHttpServer::Head("200 OK", "text/plain", body.size()) + body);
  }};
  ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  const std::string address = "http://127.0.0.1:" + std::to_string(server.Port()) + "/weather";
  app->engineInterface.Config().weatherServer.SetValor(address.c_str());
  Command(kCmdWeather);
  ASSERT_NE(dynamic_cast<TPageWeather*>(Engine().TopPage()), nullptr);
  TServicioTiempo* service = app->engineInterface.visor->GetServicioTiempo();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (service->Informe().estado == TServicioTiempo::kPidiendo && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(service->Informe().estado, TServicioTiempo::kListo);
  ExpectPicture("weather");
}
