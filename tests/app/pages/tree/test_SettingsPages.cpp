// The settings pages: the engine's settings objects in the property editor,
// opened by their commands; "ok" saves the configuration, "cancel" takes
// the changes back, a failed save keeps the old file and tells the user.
// Also the current track's page and the speed warning a setting turns on.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "AppTesting.h"
#include "CamposAjustes.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "ElementosGPS.h"
#include "EngineDevice.h"
#include "GeoCode.h"
#include "SafeSave.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementTrackBar.h"
#include "pages/dialogs/PageFileOpen.h"
#include "pages/dialogs/PageInputComboBox.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/tree/PageProperties3.h"
#include "pages/trip/PageRadars.h"
#include "pages/trip/PageSpeedAlert.h"
#include "pages/map/PageMain.h"
#include "pages/map/PageMap.h"
#include "widgets/UserControlMapInfoCurrent.h"
#include "widgets/UserControlProperties.h"

namespace {

constexpr int kEscapeKey = 27;

class SettingsPagesTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
  }
  void TearDown() override {
    SetSaveFailureAfterBytes(-1);
    TEngineDevice::Global().Reset();
    PictureTest::TearDown();
  }

  TConfig& Config() { return app->engineInterface.Config(); }

  TPageProperties3* Run(int id, const char* argument = "") {
    app->ExecuteAppCommand(id, nullptr, -1, argument);
    PassTime(300);
    return dynamic_cast<TPageProperties3*>(Engine().TopPage());
  }
  TPDAUIEngineElement* Editor(TPageProperties3& page, const char* kind, int32_t field) {
    DString key(kind);
    key << ":" << field;
    return page.Editor() != nullptr ? page.Editor()->TryFindElementById(key) : nullptr;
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
  void Escape() {
    zw_display::KeyDown(app->mainWindow, kEscapeKey);
    zw_display::KeyUp(app->mainWindow, kEscapeKey);
    PassTime(300);
  }
  // Opens the combo's list of choices, taps the choice and "OK".
  void Choose(TPageProperties3& page, int32_t field, int index) {
    auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(Editor(page, "combobox", field));
    ASSERT_NE(combo, nullptr);
    combo->ScrollIntoView();
    PassTime(100);
    Tap(*combo);
    auto* choices = dynamic_cast<TPageInputComboBox*>(Engine().TopPage());
    ASSERT_NE(choices, nullptr);
    TPDAUIEngineElementListBox* list = TTestPeer::LstItems(*choices);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->items.Count(), index);
    TRectIG where;
    list->GetAbsoluteRect(where);
    const TRectIG& item = list->items.At(list->items.BaseIndex() + index)->itemRect;
    const int x = where.left + (item.left + item.right) / 2, y = where.top + (item.top + item.bottom) / 2;
    zw_display::PointerDown(app->mainWindow, x, y);
    PassTime(50);
    zw_display::PointerUp(app->mainWindow, x, y);
    PassTime(300);
    if (Engine().TopPage() != choices) return;
    TPDAUIEngineElement* ok = choices->FindElementById(DString("btnOk"));
    ASSERT_NE(ok, nullptr);
    Tap(*ok);
  }
  // A check box without a text takes taps on its square only.
  void Check(TPageProperties3& page, int32_t field) {
    TPDAUIEngineElement* box = Editor(page, "checkbox", field);
    ASSERT_NE(box, nullptr);
    box->ScrollIntoView();
    PassTime(100);
    TRectIG square;
    box->GetAbsoluteRect(square);
    zw_display::PointerDown(app->mainWindow, square.left + 8, (square.top + square.bottom) / 2);
    PassTime(50);
    zw_display::PointerUp(app->mainWindow, square.left + 8, (square.top + square.bottom) / 2);
    PassTime(300);
  }
  std::string ConfigFile() {
    std::ifstream in(EngineNativePath(Config().FilePath().Get_str()));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string Name(const TElementoGPS* object) { return object != nullptr ? object->Name().Get_str() : ""; }
};

}  // namespace

// Each command opens the properties page on its own settings object, in its
// mode; Escape closes it back to the map.
TEST_F(SettingsPagesTest, EachCommandOpensItsSettingsObject) {
  const struct {
    int id;
    const char* argument;
    const char* object;
    int mode;
    const char* kind;
    int32_t field;
  } cases[] = {
      {kCmdSettings, "", "general", 0, "button", kCampoAjustesMapa},
      {kCmdSettings, "gps", "gps", 0, "checkbox", kCampoReceptorSimulado},
      {kCmdMapSettings, "", "map", 0, "combobox", kCampoModoAlertaVelocidad},
      {kCmdMapSettings, "vehicle", "vehicle", 0, "combobox", kCampoPerfilVehiculo},
      {kCmdGpsSettings, "", "gps", 0, "textbox", kCampoPuertoGPS},
      {kCmdBrightness, "", "brightness", 2, "trackbar", kCampoBrilloDia},
      {kCmdAudio, "", "audio", 2, "trackbar", kCampoVolumen},
      {kCmdAutonomy, "", "autonomy", 2, "checkbox", kCampoOcultarBateria},
      {kCmdMapSettings, "catfilters", "catfilters", 0, "checkbox", kCampoCategoriaPOI + 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " " << c.argument);
    TPageProperties3* page = Run(c.id, c.argument);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Name(page->EditedObject()), c.object);
    EXPECT_EQ(page->EditorMode(), c.mode);
    EXPECT_NE(Editor(*page, c.kind, c.field), nullptr);
    Escape();
    EXPECT_EQ(Engine().TopPage(), app->MainPage());
  }
}

// The battery's row shows the device's level and cannot be changed.
TEST_F(SettingsPagesTest, TheAutonomyPageShowsTheBatteryAsItIs) {
  TEngineDevice::Global().SetBattery(37);
  TPageProperties3* page = Run(kCmdAutonomy);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Editor(*page, "textbox", kCampoBateria), nullptr);
  TValCampo value;
  ASSERT_TRUE(page->EditedObject()->GetFieldValue(kCampoBateria, value, false, false));
  EXPECT_EQ(value.numero, 37);
  DString error;
  EXPECT_FALSE(page->EditedObject()->SetFieldValue(kCampoBateria, value, error));
  EXPECT_FALSE(error.IsEmpty());
  Escape();
}

// An unknown settings name: its error in a message box, no page.
TEST_F(SettingsPagesTest, AnUnknownNameIsToldInAMessageBox) {
  for (int id : {kCmdSettings, kCmdMapSettings, kCmdGpsSettings}) {
    SCOPED_TRACE(id);
    app->ExecuteAppCommand(id, nullptr, -1, "nonsense");
    PassTime(300);
    auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
    ASSERT_NE(box, nullptr);
    EXPECT_NE(std::string(box->text.Get_str()).find("nonsense"), std::string::npos) << box->text.Get_str();
    Engine().ClosePagesUntilFirst();
    PassTime(300);
  }
}

// Through the general page into the map's sub-level: the speed alert set to
// its warning page, back up, "ok": saved, and a new start of the program
// reads it.
// At night the theme row shows the look in force, the night variant of the
// stored theme: taking that row again keeps the stored theme as it was.
TEST_F(SettingsPagesTest, TakingTheThemeInForceAtNightKeepsTheStoredTheme) {
  if (!Config().nightMode.IsOn()) {
    ASSERT_EQ(app->ExecuteAppCommand(kCmdDayNight, nullptr, -1, ""), 1);
  }
  PassTime(300);
  ASSERT_TRUE(Config().nightMode.IsOn());
  const std::string stored = Config().themeFirst.GetValor().Get_str();
  const std::string night = stored + "dark";
  ASSERT_STREQ(Engine().skinSettings.themeName.Get_str(), night.c_str());
  TPageProperties3* page = Run(kCmdSettings);
  ASSERT_NE(page, nullptr);
  auto* theme = dynamic_cast<TPDAUIEngineElementComboBox*>(Editor(*page, "combobox", kCampoTema));
  ASSERT_NE(theme, nullptr);
  const int inForce = theme->GetSelectedIndex();
  ASSERT_GE(inForce, 0);
  ASSERT_NO_FATAL_FAILURE(Choose(*page, kCampoTema, inForce));
  if (Engine().TopPage() == page) Done(*page);
  PassTime(300);
  EXPECT_STREQ(Config().themeFirst.GetValor().Get_str(), stored.c_str());
  EXPECT_STREQ(Engine().skinSettings.themeName.Get_str(), night.c_str());
}

TEST_F(SettingsPagesTest, OkSavesTheEditAndTheNextStartReadsIt) {
  ASSERT_EQ(Config().speedAlertMode.GetValor(), 0);
  TPageProperties3* page = Run(kCmdSettings);
  ASSERT_NE(page, nullptr);
  ExpectPicture("settings-general");
  TPDAUIEngineElement* map = Editor(*page, "button", kCampoAjustesMapa);
  ASSERT_NE(map, nullptr);
  Tap(*map);
  ASSERT_NE(Editor(*page, "combobox", kCampoModoAlertaVelocidad), nullptr);
  Choose(*page, kCampoModoAlertaVelocidad, 4);
  Check(*page, kCampoMostrarCarriles);
  ExpectPicture("settings-map");
  // Back to the general level: nothing is saved yet.
  Done(*page);
  ASSERT_EQ(Engine().TopPage(), page);
  ASSERT_NE(Editor(*page, "button", kCampoAjustesMapa), nullptr);
  EXPECT_EQ(ConfigFile().find("SpeedAlertMode=4"), std::string::npos);
  Done(*page);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_NE(ConfigFile().find("SpeedAlertMode=4"), std::string::npos);
  EXPECT_NE(ConfigFile().find("LaneDisplay=0"), std::string::npos);

  app.reset();
  TConfigStore::Global().Clear();
  Start(u"", false);
  ASSERT_EQ(started, 1);
  EXPECT_EQ(Config().speedAlertMode.GetValor(), 4);
  EXPECT_FALSE(Config().laneDisplay.IsOn());
}

// The map settings' two rows of the next-manoeuvre widgets: "Next
// manoeuvre" on its small picture gives the map's information strip the
// compass, or the name of the map file on show once "File name in place of
// the compass" is ticked; on its full picture the receiver's state. "ok"
// saves both, and the next start reads them.
TEST_F(SettingsPagesTest, TheNextManoeuvreRowsChooseWhatTheMapsInformationShows) {
  ASSERT_EQ(Config().manoeuvreDisplay.GetValor(), 1);
  ASSERT_FALSE(Config().showFileName.IsOn());
  DString file;
  ASSERT_TRUE(app->engineInterface.CurrentFileName(file)) << "the demo world's start shows a map file";
  auto* current = dynamic_cast<TUserControlMapInfoCurrent*>(
      app->MainPage()->MapPage()->Element(TPageMap::kUserControlMapInfoCurrent));
  ASSERT_NE(current, nullptr);
  // The strip shares its place with the data bar: "1/2" slides to it.
  TPDAUIEngineElement* changeView = app->MainPage()->MapPage()->FindElementById(DString("btnChangeView"));
  ASSERT_NE(changeView, nullptr);
  Tap(*changeView);
  struct Case {
    int display;
    bool fileName;
    bool compass;
    const char* label;
  };
  const Case kCases[] = {
      {0, false, true, nullptr},
      {0, true, false, file.Get_str()},
      {1, true, false, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.display << " " << c.fileName);
    TPageProperties3* page = Run(kCmdMapSettings);
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(Choose(*page, kCampoPantallaManiobra, c.display));
    if (Config().showFileName.IsOn() != c.fileName) {
      ASSERT_NO_FATAL_FAILURE(Check(*page, kCampoNombreFichero));
    }
    Done(*page);
    ASSERT_EQ(Engine().TopPage(), app->MainPage());
    EXPECT_EQ(Config().manoeuvreDisplay.GetValor(), c.display);
    EXPECT_EQ(Config().showFileName.IsOn(), c.fileName);
    PassTime(TUserControlMapInfoCurrent::kRefreshMs + 100);
    Engine().Invalidate(1);
    PassTime(100);
    EXPECT_EQ(current->compass->visible, c.compass);
    EXPECT_EQ(current->valueLabel->visible, !c.compass);
    if (c.label != nullptr) {
      EXPECT_STREQ(current->valueLabel->label.Get_str(), c.label);
    }
  }
  EXPECT_NE(ConfigFile().find("ManoeuvreDisplay=1"), std::string::npos);
  EXPECT_NE(ConfigFile().find("ShowFileName=1"), std::string::npos);

  app.reset();
  TConfigStore::Global().Clear();
  Start(u"", false);
  ASSERT_EQ(started, 1);
  EXPECT_EQ(Config().manoeuvreDisplay.GetValor(), 1);
  EXPECT_TRUE(Config().showFileName.IsOn());
}

// The alert sound's chooser opens among the sounds beside the program, its
// ".." leads up out of them and back; the sound chosen is the setting, kept
// by the next start.
TEST_F(SettingsPagesTest, TheAlertSoundIsChosenAmongTheSoundsBesideTheProgram) {
  TPageProperties3* page = Run(kCmdSettings);
  ASSERT_NE(page, nullptr);
  TPDAUIEngineElement* files = Editor(*page, "button", kCampoAjustesArchivos);
  ASSERT_NE(files, nullptr);
  files->ScrollIntoView();
  PassTime(100);
  Tap(*files);
  TPDAUIEngineElement* sound = Editor(*page, "combobox", kCampoSonidoAviso);
  ASSERT_NE(sound, nullptr);
  Tap(*sound);
  auto* chooser = dynamic_cast<TPageFileOpen*>(Engine().TopPage());
  ASSERT_NE(chooser, nullptr);
  const auto names = [&] {
    std::vector<std::string> listed;
    auto& entries = TTestPeer::EntryNames(*chooser);
    for (int i = 0; i < entries.Count(); ++i) listed.push_back(entries.At(i)->Get_str());
    return listed;
  };
  // A tap on a row opens its folder or takes its file.
  const auto choose = [&](const std::string& name) {
    const std::vector<std::string> listed = names();
    const auto found = std::find(listed.begin(), listed.end(), name);
    ASSERT_NE(found, listed.end()) << name;
    TPDAUIEngineElementListBox* list = TTestPeer::LstElements(*chooser);
    const int row = static_cast<int>(found - listed.begin());
    list->EnsureItemVisible(row);
    Engine().Invalidate(1);
    PassTime(100);
    TRectIG where;
    list->GetAbsoluteRect(where);
    const TRectIG& item = list->items.At(row)->itemRect;
    const int x = where.left + (item.left + item.right) / 2, y = where.top + (item.top + item.bottom) / 2;
    zw_display::PointerDown(app->mainWindow, x, y);
    PassTime(50);
    zw_display::PointerUp(app->mainWindow, x, y);
    PassTime(300);
  };
  const std::vector<std::string> sounds = {"..", "alertBeep.wav", "alertChime.wav", "soundMessageBox.wav"};
  EXPECT_EQ(names(), sounds);

  Tap(*chooser->FindElementById(DString("btnOpenFolderParent")));
  const std::vector<std::string> above = names();
  EXPECT_NE(std::find(above.begin(), above.end(), "sounds"), above.end()) << "one folder up";
  EXPECT_NE(std::find(above.begin(), above.end(), "skins"), above.end()) << "one folder up";
  ASSERT_NO_FATAL_FAILURE(choose("sounds"));
  EXPECT_EQ(names(), sounds);
  ASSERT_NO_FATAL_FAILURE(choose("alertChime.wav"));
  ASSERT_EQ(Engine().TopPage(), page);
  Done(*page);
  Done(*page);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());

  app.reset();
  TConfigStore::Global().Clear();
  Start(u"", false);
  ASSERT_EQ(started, 1);
  const std::string chosen = Config().alertSound.GetValor().Get_str();
  EXPECT_NE(chosen.find("sounds"), std::string::npos) << chosen;
  EXPECT_NE(chosen.find("alertChime.wav"), std::string::npos) << chosen;
}

// Escape (cancel) on a sub-level's edits and on a typed text: every setting
// is as before and the file is not written.
TEST_F(SettingsPagesTest, CancelTakesEveryChangeBack) {
  const std::string before = ConfigFile();
  TPageProperties3* page = Run(kCmdGpsSettings);
  ASSERT_NE(page, nullptr);
  Check(*page, kCampoReceptorSimulado);
  EXPECT_EQ(Config().simulator.GetValor(), 0) << "the edit shows at once";
  DString error;
  TValCampo port;
  port.hayValor = 1;
  port.texto = "COM7:";
  ASSERT_TRUE(app->engineInterface.Modifica_Campo_Global3(page->EditedObject(), kCampoPuertoGPS, port, error));
  Escape();
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(Config().simulator.GetValor(), 1);
  EXPECT_STREQ(Config().gpsPort.GetValor().Get_str(), "COM1:");
  EXPECT_EQ(ConfigFile(), before);
}

// The POI categories' level: a tick per category, all shown at first.
// Unticked categories are hidden; cancel shows them all again, "ok" keeps
// the hidden ones, and the POI list around the position leaves them out.
TEST_F(SettingsPagesTest, ThePoiCategoriesLevelHidesCategoriesFromThePoiList) {
  TPageProperties3* page = Run(kCmdMapSettings, "catfilters");
  ASSERT_NE(page, nullptr);
  TValCampo value;
  ASSERT_TRUE(page->EditedObject()->GetFieldValue(kCampoCategoriaPOI + 2, value, false, false));
  EXPECT_EQ(value.numero, 1);
  EXPECT_STREQ(app->engineInterface.Nombre_Campo(kCampoCategoriaPOI + 2).Get_str(), "Restaurant");
  Check(*page, kCampoCategoriaPOI + 5);
  Check(*page, kCampoCategoriaPOI + 2);
  EXPECT_STREQ(Config().poiHiddenCategories.GetValor().Get_str(), "2,5");
  Escape();
  EXPECT_STREQ(Config().poiHiddenCategories.GetValor().Get_str(), "");

  page = Run(kCmdMapSettings, "catfilters");
  ASSERT_NE(page, nullptr);
  Check(*page, kCampoCategoriaPOI + 2);
  Done(*page);
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_NE(ConfigFile().find("POIHiddenCategories=2"), std::string::npos);
  VectorS<TGeoCode> near;
  TGeoCode here;
  ASSERT_TRUE(app->engineInterface.GetGeocode(here, kGeoActual));
  ASSERT_TRUE(app->engineInterface.GetProximityPOIS(4, 0, 0, here, "", nullptr, &near));
  ASSERT_GT(near.Count(), 0);
  for (int i = 0; i < near.Count(); ++i) EXPECT_NE(near.At(i)->categoria, 2) << near.At(i)->nombre.Get_str();
  // A value other than shown or hidden is refused.
  page = Run(kCmdMapSettings, "catfilters");
  ASSERT_NE(page, nullptr);
  value.numero = 2;
  DString error;
  EXPECT_FALSE(page->EditedObject()->SetFieldValue(kCampoCategoriaPOI + 3, value, error));
  EXPECT_NE(std::string(error.Get_str()).find("Hotel"), std::string::npos) << error.Get_str();
  Escape();
  EXPECT_STREQ(Config().poiHiddenCategories.GetValor().Get_str(), "2");
}

// Values outside a setting's range or choices are refused with the reason
// and leave the setting as it is.
TEST_F(SettingsPagesTest, BadValuesAreRefusedWithTheReason) {
  TPageProperties3* page = Run(kCmdMapSettings);
  ASSERT_NE(page, nullptr);
  TElementoGPS& map = *page->EditedObject();
  const struct {
    int32_t field;
    double number;
    const char* text;
  } cases[] = {
      {kCampoModoAlertaVelocidad, 5, ""},
      {kCampoModoAlertaVelocidad, -1, ""},
      {kCampoModoAlertaVelocidad, 2.5, ""},
      {kCampoVelocidadBloqueo, 301, ""},
      {kCampoVelocidadBloqueo, std::nan(""), ""},
      {kCampoSegundosAviso, -2, ""},
      {kCampoSegundosAviso, 1e12, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.field << " " << c.number);
    TValCampo value;
    value.hayValor = 1;
    value.numero = c.number;
    value.texto = c.text;
    DString error;
    EXPECT_FALSE(map.SetFieldValue(c.field, value, error));
    EXPECT_FALSE(error.IsEmpty());
  }
  TPageProperties3* gps = Run(kCmdGpsSettings);
  ASSERT_NE(gps, nullptr);
  for (const char* text : {"COM1\n", "\x01", "a-very-long-port-name-that-no-receiver-would-ever-have-0123456789abcdef"}) {
    TValCampo value;
    value.hayValor = 1;
    value.texto = text;
    DString error;
    EXPECT_FALSE(gps->EditedObject()->SetFieldValue(kCampoPuertoGPS, value, error)) << text;
  }
  EXPECT_EQ(Config().speedAlertMode.GetValor(), 0);
  EXPECT_EQ(Config().alertPopupSeconds.GetValor(), 8);
  EXPECT_STREQ(Config().gpsPort.GetValor().Get_str(), "COM1:");
  Engine().ClosePagesUntilFirst();
  PassTime(300);
}

// A save that fails keeps the old file, takes the edit back and tells the user.
TEST_F(SettingsPagesTest, AFailedSaveKeepsTheOldFileAndTellsTheUser) {
  TPageProperties3* page = Run(kCmdMapSettings);
  ASSERT_NE(page, nullptr);
  Choose(*page, kCampoMostrarEscala, 2);
  Done(*page);
  ASSERT_EQ(Config().mapScaleDisplay.GetValor(), 2);
  const std::string written = ConfigFile();
  ASSERT_NE(written.find("MapScaleDisplay=2"), std::string::npos);

  SetSaveFailureAfterBytes(0);
  page = Run(kCmdMapSettings);
  ASSERT_NE(page, nullptr);
  Choose(*page, kCampoMostrarEscala, 0);
  Done(*page);
  auto* box = dynamic_cast<TPageMessageBox*>(Engine().TopPage());
  ASSERT_NE(box, nullptr) << "the user is told";
  EXPECT_NE(std::string(box->text.Get_str()).find("could not be saved"), std::string::npos) << box->text.Get_str();
  EXPECT_EQ(ConfigFile(), written);
  EXPECT_EQ(Config().mapScaleDisplay.GetValor(), 2);
  SetSaveFailureAfterBytes(-1);
  Engine().ClosePagesUntilFirst();
  PassTime(300);
}

// The device pages act at once: the volume reaches the device as the bar
// moves and stays, saved, however the page closes.
TEST_F(SettingsPagesTest, TheDevicePagesActAtOnceAndKeepTheirChanges) {
  TPageProperties3* page = Run(kCmdAudio);
  ASSERT_NE(page, nullptr);
  auto* volume = dynamic_cast<TPDAUIEngineElementTrackBar*>(Editor(*page, "trackbar", kCampoVolumen));
  ASSERT_NE(volume, nullptr);
  volume->value = 30;
  TPDAUIEngineCommand moved(volume, "trackBarValueChanged");
  page->Editor()->OnCommand(moved);
  EXPECT_EQ(TEngineDevice::Global().GetVolume(), 30);
  Check(*page, kCampoSilencio);
  EXPECT_TRUE(TEngineDevice::Global().GetMute());
  Escape();
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
  EXPECT_EQ(Config().soundVolume.GetValor(), 30);
  EXPECT_NE(ConfigFile().find("SoundVolume=30"), std::string::npos);
  EXPECT_TRUE(TEngineDevice::Global().GetMute());

  page = Run(kCmdBrightness);
  ASSERT_NE(page, nullptr);
  auto* day = dynamic_cast<TPDAUIEngineElementTrackBar*>(Editor(*page, "trackbar", kCampoBrilloDia));
  ASSERT_NE(day, nullptr);
  day->value = 55;
  TPDAUIEngineCommand brighter(day, "trackBarValueChanged");
  page->Editor()->OnCommand(brighter);
  const int shown = Config().nightMode.IsOn() ? Config().nightBrightness.GetValor() : 55;
  EXPECT_EQ(TEngineDevice::Global().GetBrightness(), shown);
  Done(*page);
  EXPECT_EQ(Config().dayBrightness.GetValor(), 55);
}

// The current track: the driven track on the properties page, in the
// viewing mode, under its title, its chart showing the whole track.
TEST_F(SettingsPagesTest, TheCurrentTrackOpensOnItsPage) {
  TValCampo value;
  app->engineInterface.Retorna_Val_Campo_Global(356, value, false, false);
  auto* track = static_cast<TTrackRutaBase*>(value.objeto);
  ASSERT_NE(track, nullptr);
  TPageProperties3* page = Run(kCmdCurrentTrack);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->EditedObject(), track);
  EXPECT_EQ(page->EditorMode(), 7);
  EXPECT_STREQ(page->titleText.Get_str(), app->engineInterface.Get_Idioma_Menu(1011).Get_str());
  EXPECT_EQ(track->graficaDesde, -2.0f);
  EXPECT_EQ(track->graficaHasta, -2.0f);
  Escape();
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

// The speed warning: off at first, so a fast simulated drive shows none
// under the limit sign (here on the radars page); once the map settings
// set the warning page, the same drive shows it.
TEST_F(SettingsPagesTest, TheWarningPageSetInTheSettingsShowsWhenTheSimulatorDrivesFast) {
  auto ownedRadars = std::make_unique<TPageRadars>(app.get());
  TPageRadars* radars = ownedRadars.get();
  Engine().OpenPage(std::move(ownedRadars));
  TGeoCode from, to;
  from.tipo = kGeoActual;
  to.tipo = kGeoCoordenadas;
  to.coord = TPuntoCoord(1.0010, 40.0030);
  ASSERT_TRUE(app->engineInterface.Simulate(from, to));
  PassTime(3000);
  TValCampo speed, limit;
  ASSERT_GT(TTablaCampos::Global().Valor(21, speed), TTablaCampos::Global().Valor(352, limit));
  EXPECT_EQ(Engine().TopPage(), radars);

  TPageProperties3* page = Run(kCmdMapSettings);
  ASSERT_NE(page, nullptr);
  Choose(*page, kCampoModoAlertaVelocidad, 4);
  Done(*page);
  PassTime(2000);
  EXPECT_NE(dynamic_cast<TPageSpeedAlert*>(Engine().TopPage()), nullptr);
  Engine().ClosePagesUntilFirst();
  PassTime(300);
}

// The general settings run past the screen: a finger dragged up from a
// row's title brings the last row into view and runs nothing, and the
// wheel scrolls the rows back up.
TEST_F(SettingsPagesTest, TheRowsFollowADraggedFingerAndTheWheel) {
  TPageProperties3* page = Run(kCmdSettings);
  ASSERT_NE(page, nullptr);
  auto* rows = dynamic_cast<TPDAUIEngineElementBox*>(page->Editor()->FindElementById(DString("boxFields")));
  ASSERT_NE(rows, nullptr);
  ASSERT_NE(rows->scrollBar, nullptr);
  ASSERT_TRUE(rows->scrollBar->visible) << "the rows fit on the screen";
  TRectIG view;
  rows->TPDAUIEngineElement::GetAbsoluteRect(view);
  // The last row, cut off by the bottom edge, and a title to press on in
  // the lower half (a title takes no tap, so the rows take the drag).
  TPDAUIEngineElement* last = nullptr;
  TPDAUIEngineElement* title = nullptr;
  for (int i = 0; i < rows->ChildCount(); ++i) {
    TPDAUIEngineElement* row = rows->ChildAt(i);
    if (!row->visible) continue;
    last = row;
    auto* box = dynamic_cast<TPDAUIEngineElementBox*>(row);
    TPDAUIEngineElement* label = box != nullptr ? box->FindElementById(DString("lblFieldTitle")) : nullptr;
    TRectIG t;
    if (label != nullptr) label->GetAbsoluteRect(t);
    if (label != nullptr && t.top > (view.top + view.bottom) / 2 && t.bottom < view.bottom) title = label;
  }
  ASSERT_NE(last, nullptr);
  ASSERT_NE(title, nullptr);
  TRectIG r;
  last->GetAbsoluteRect(r);
  ASSERT_GT(r.bottom, view.bottom) << "the last row shows already";
  TRectIG from;
  title->GetAbsoluteRect(from);
  const int x = from.left + 10, startY = (from.top + from.bottom) / 2, endY = view.top + 20;
  zw_display::PointerDown(app->mainWindow, x, startY);
  PassTime(30);
  for (int step = 1; step <= 10; ++step) {
    zw_display::PointerMove(app->mainWindow, x, startY + (endY - startY) * step / 10);
    PassTime(20);
  }
  // Held still before the lift, so that the rows stop where the finger did.
  PassTime(1000);
  zw_display::PointerUp(app->mainWindow, x, endY);
  PassTime(300);
  EXPECT_EQ(Engine().TopPage(), page) << "the drag ran a row";
  last->GetAbsoluteRect(r);
  EXPECT_LE(r.bottom, view.bottom) << "the rows did not follow the finger";
  const float dragged = rows->scrollBar->position;
  EXPECT_GT(dragged, 0.0f);

  zw_display::Wheel(app->mainWindow, (view.left + view.right) / 2, (view.top + view.bottom) / 2, 120);
  PassTime(100);
  EXPECT_LT(rows->scrollBar->position, dragged) << "the wheel did not scroll the rows";
  Escape();
  EXPECT_EQ(Engine().TopPage(), app->MainPage());
}

namespace {

// The settings rows under the finger, on the test clock.
class SettingsScroll : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    testClock = true;
    ASSERT_NO_FATAL_FAILURE(StartToMainPage());
    page = dynamic_cast<TPageProperties3*>(RunCommand(kCmdSettings));
    ASSERT_NE(page, nullptr);
    rows = dynamic_cast<TPDAUIEngineElementBox*>(page->Editor()->FindElementById(DString("boxFields")));
    ASSERT_NE(rows, nullptr);
    ASSERT_NE(rows->scrollBar, nullptr);
    ASSERT_TRUE(rows->scrollBar->visible) << "the rows fit on the screen";
    rows->TPDAUIEngineElement::GetAbsoluteRect(view);
  }

  TPDAUIEngineElementPage* RunCommand(int id) {
    app->ExecuteAppCommand(id, nullptr, -1, "");
    PassTime(300);
    return Engine().TopPage();
  }

  // Time passing as the program's message loop spends it: a new frame
  // whenever a page animates.
  void PassFrames(int milliseconds, int step = 20) {
    for (int spent = 0; spent < milliseconds; spent += step) {
      if (Engine().IsAnyPageAnimating()) Engine().Invalidate(1);
      Advance(static_cast<uint32_t>(step));
    }
  }

  // A finger put down at (x, fromY), moved to toY in ten steps over
  // moveMs, and lifted.
  void Drag(int x, int fromY, int toY, int moveMs) {
    zw_display::PointerDown(app->mainWindow, x, fromY);
    PassFrames(20);
    for (int step = 1; step <= 10; ++step) {
      zw_display::PointerMove(app->mainWindow, x, fromY + (toY - fromY) * step / 10);
      PassFrames(moveMs / 10);
    }
    zw_display::PointerUp(app->mainWindow, x, toY);
  }

  TPageProperties3* page = nullptr;
  TPDAUIEngineElementBox* rows = nullptr;
  TRectIG view;
};

// A quick long flick sends the rows to their end, where the fling stops:
// the program paints no more frames for it.
TEST_F(SettingsScroll, AFlingToTheEndStopsThere) {
  TPDAUIEngineElementVScrollBar& bar = *rows->scrollBar;
  const float end = bar.MaximumPosition();
  // On the margin of a row in the lower half, which takes no tap, so that
  // the rows take the drag.
  int x = -1, fromY = -1;
  for (int i = rows->ChildCount() - 1; i >= 0 && x < 0; --i) {
    TRectIG r;
    rows->ChildAt(i)->GetAbsoluteRect(r);
    if (!rows->ChildAt(i)->visible || r.bottom > view.bottom || r.top < (view.top + view.bottom) / 2) continue;
    x = r.left + 3;
    fromY = (r.top + r.bottom) / 2;
  }
  ASSERT_GE(x, 0);
  ASSERT_FALSE(page->HitTest(x, fromY)->isClickable);
  const int toY = fromY - std::min(200, static_cast<int>(end) - 40);
  Drag(x, fromY, toY, 100);
  PassFrames(20);
  ASSERT_TRUE(bar.IsAnimating()) << "no fling";
  EXPECT_LT(bar.position, end);
  int frames = 0;
  for (int spent = 0; spent < 5000 && bar.IsAnimating(); spent += 20, ++frames) PassFrames(20);
  EXPECT_EQ(bar.position, end);
  EXPECT_FALSE(bar.IsAnimating()) << "the fling never ends";
  EXPECT_LT(frames, 100);
  PassFrames(200);
  EXPECT_FALSE(Engine().IsAnyPageAnimating());
}

}  // namespace
