// TConfig: the engine's configuration as the application sees it, every
// setting it reads or writes by its role, over one store (null: the
// engine's own). Names of the stored settings are the engine's.
#pragma once

#include "Config.h"
#include "ConfigSettings.h"
#include "DString.h"

class TConfig {
 public:
  explicit TConfig(TConfigStore* store = nullptr);
  TConfig(const TConfig&) = delete;
  TConfig& operator=(const TConfig&) = delete;

  TConfigStore& Store() const { return *m_store; }
  // The file of the store: the one set, else TConfigFile::DefaultPath at
  // the time of the call.
  void SetFilePath(const char* path) { m_path = path; }
  DString FilePath() const;
  bool Load(DString& error);
  bool Save(DString& error) const;

  // Creates the configured folders (data, photos, tracks) that are missing;
  // with force, also the application-data folder's own sub-folders. False
  // when one could not be created.
  bool Crea_Carpetas(bool force);
  // Replaces the folder macros in text by their folders: "%APPDATA%" the
  // application-data folder, "%DATA%", "%TRACKS%" and "%PHOTOS%" the
  // configured data, tracks and photo folders (each, when not configured,
  // the application-data folder's own: itself, "Tracks", "Photos"). Letter
  // case is ignored; other "%" texts stay. True when something changed.
  bool Decodifica_MacrosZuntemap(DString& text) const;
  // The host name of the system's web services, without "http://".
  DString ServidorWeb() const;

  // A field-list setting by its stored name: the list, the setting that
  // offers its fields and its kind word (compared with singleFieldKind).
  struct TListaCampos {
    TstringConfig* lista = nullptr;
    const TstringConfig* ofrecidos = nullptr;
    int32_t tipo = 0;
  };
  // Null lista for a name that is no field-list setting.
  TListaCampos ListaCampos(const DString& name);

 private:
  TConfigStore* m_store;
  DString m_path;

 public:
  // --- Window and screen ---------------------------------------------
  TvarConfig screenMode{"ScreenMode", 0, m_store};
  TvarConfig screenSizeMode{"ScreenSizeMode", 0, m_store};
  TvarConfig windowLeft{"WindowLeft", 0, m_store};
  TvarConfig windowTop{"WindowTop", 0, m_store};
  // The window's own size; 0: the screen's.
  TvarConfig windowWidth{"WindowWidth", 0, m_store};
  TvarConfig windowHeight{"WindowHeight", 0, m_store};
  TstringConfig windowPlacement{"WindowPlacement", "", m_store};  // "mode,x,y,width,height"
  TdoubleConfig uiScale{"UIScale", 1.0, m_store};
  // The screen the program starts on (800 x 480 is landscape); the size in
  // force is written back at every start.
  TvarConfig screenWidth{"ScreenWidth", 480, m_store};
  TvarConfig screenHeight{"ScreenHeight", 800, m_store};
  TvarConfig displayOrientation{"DisplayOrientation", 0, m_store};  // 0, 1 (90), 2 (180), 4 (270)
  TboolConfig rememberOrientation{"RememberOrientation", false, m_store};
  TvarConfig doubleBufferMode{"DoubleBufferMode", 1, m_store};
  TvarConfig openGL{"OpenGL", 0, m_store};

  // --- Skin, themes, fonts, language ---------------------------------------
  TstringConfig skinName{"SkinName", "default", m_store};
  // The login service's address (empty: none here) and how long a login
  // waits for its answer.
  TstringConfig loginServer{"LoginServer", "", m_store};
  TvarConfig loginTimeoutMs{"LoginTimeoutMs", 15000, m_store};
  TstringConfig themeFirst{"ThemeFirst", "day", m_store};  // the default skin's pair
  TstringConfig themeSecond{"ThemeSecond", "night", m_store};
  TvarConfig themeMode{"ThemeMode", 0, m_store};  // 1: the pair swapped
  TboolConfig nightMode{"NightMode", false, m_store};
  TboolConfig autoDayNight{"AutoDayNight", true, m_store};
  TstringConfig fontsFolder{"FontsFolder", "", m_store};
  TstringConfig fontLoaderText{"FontLoaderText", "", m_store};
  TvarConfig fontLoaderValue{"FontLoaderValue", 0, m_store};
  TvarConfig language{"Language", 0, m_store};
  TvarConfig languageNumber{"LanguageNumber", 1, m_store};  // web services' language

  // --- Pointer, sounds, device ---------------------------------------------
  TvarConfig paintPointerMode{"PaintPointerMode", 0, m_store};
  TvarConfig pointerHoldTime{"PointerHoldTime", 600, m_store};
  TvarConfig uiValue1{"UIValue1", 0, m_store};
  TvarConfig uiValue2{"UIValue2", 0, m_store};
  TboolConfig pageTransitions{"PageTransitions", true, m_store};
  TboolConfig interfaceSounds{"InterfaceSounds", true, m_store};
  TvarConfig soundVolume{"SoundVolume", 80, m_store};
  TvarConfig dayBrightness{"DayBrightness", 100, m_store};
  TvarConfig nightBrightness{"NightBrightness", 40, m_store};
  TvarConfig tapTolerance{"TapTolerance", 8, m_store};
  TboolConfig doubleClickOnMap{"DoubleClickOnMap", true, m_store};

  // --- Folders -----------------------------------------------------------
  TstringConfig dataFolder{"DataFolder", "", m_store};
  TstringConfig photoFolder{"PhotoFolder", "", m_store};
  TstringConfig tracksFolder{"TracksFolder", "", m_store};
  TstringConfig screenshotFolders{"ScreenshotFolders", "", m_store};
  TboolConfig screenshotOption{"ScreenshotOption", false, m_store};
  TstringConfig storageCards{"StorageCards", "", m_store};  // ";"-separated roots

  // --- Watches and warnings ------------------------------------------------
  TboolConfig batteryWatchOff{"BatteryWatchOff", false, m_store};  // also hides the battery
  TboolConfig warnPowerLoss{"WarnPowerLoss", false, m_store};
  TboolConfig warningSwitch1{"WarningSwitch1", true, m_store};
  TboolConfig warningSwitch2{"WarningSwitch2", true, m_store};
  TboolConfig friendsAdvice{"FriendsAdvice", true, m_store};
  TvarConfig gpsSetting{"GPSSetting", 0, m_store};
  // The serial port of a real receiver (the simulated one needs none).
  TstringConfig gpsPort{"GPSPort", "COM1:", m_store};
  TvarConfig suspendValue{"SuspendValue", 0, m_store};
  TvarConfig command197Value{"Command197Value", 0, m_store};
  TboolConfig flag292{"Flag292", false, m_store};

  // --- Map page ------------------------------------------------------------
  TboolConfig mute{"Mute", false, m_store};
  TintConfigRtng roadMode{"RoadMode", 1, 0, 1, m_store};  // 1: on road
  TintConfigRtngMode routingMode{"RoutingMode", 0, m_store};
  // 0: the route simulator page closes when the drive starts; 1: it stays.
  TintConfigRtng simulatorMode{"SimulatorMode", 0, 0, 1, m_store};
  TboolConfig fullScreen{"FullScreen", false, m_store};
  TboolConfig zoomRepeat{"ZoomRepeat", true, m_store};
  TdoubleConfig lockSpeed{"LockSpeed", 0.0, m_store};
  // The next manoeuvre and its street on the map while guiding; Settings >
  // Map turns it off.
  TboolConfig navigationInfo{"NavigationInfo", true, m_store};
  // Seconds after a pan during guidance before the map follows the vehicle
  // again; 0: it stays where the user put it.
  TintConfigRtng autoCentreSeconds{"AutoCentreSeconds", 10, 0, 3600, m_store};
  TintConfigRtng dataBarStart{"DataBarStart", 0, 0, 2, m_store};
  TvarConfig mapMode{"MapMode", 0, m_store};
  TboolConfig lowerBar{"LowerBar", false, m_store};
  TboolConfig hideMenuButton{"HideMenuButton", false, m_store};
  TboolConfig toolBar{"ToolBar", true, m_store};
  TstringConfig boxList{"BoxList", "500,501,502,503,505", m_store};
  TintConfigRtng trackLogStatus{"TrackLogStatus", 0, -1, 1, m_store};
  TstringConfig sliderState{"SliderState", "", m_store};  // "a|b"
  TboolConfig mapTouch{"MapTouch", true, m_store};
  TintConfigRtng tapAction{"TapAction", 0, 0, 2, m_store};
  TvarConfig statusPage{"StatusPage", 0, m_store};
  TboolConfig hideZoomButtons{"HideZoomButtons", false, m_store};
  TvarConfig propertiesReturn{"PropertiesReturn", 0, m_store};
  // The first start asks for the language; the choice is stored as "never".
  TstringConfig initialSteps{"InitialSteps", "stepShowPageIdioma:first", m_store};
  // The first-run steps: the advice page, the login at start, the
  // navigation to resume or to start, and whether the steps ask to resume.
  TboolConfig adviceEnabled{"AdviceEnabled", true, m_store};
  TboolConfig loginOnStart{"LoginOnStart", false, m_store};
  TstringConfig navigateTo{"NavigateTo", "", m_store};
  TstringConfig previousNavigation{"PreviousNavigation", "", m_store};
  TboolConfig askContinueNavigation{"AskContinueNavigation", false, m_store};
  TvarConfig subMenuStyle{"SubMenuStyle", 0, m_store};  // 1: sub-menus as lists
  TboolConfig hideQuit{"HideQuit", false, m_store};      // the menu's quit button hidden

  // --- Widgets -------------------------------------------------------------
  TintConfigRtng manoeuvreDisplay{"ManoeuvreDisplay", 1, 0, 1, m_store};
  TboolConfig laneDisplay{"LaneDisplay", true, m_store};
  TboolConfig bigSpeedLabel{"BigSpeedLabel", false, m_store};
  TintConfigRtng speedAlertMode{"SpeedAlertMode", 0, 0, 4, m_store};
  // Seconds an alert pop-up stays; negative: until the user closes it.
  TintConfigRtng alertPopupSeconds{"AlertPopupSeconds", 8, -1, 3600, m_store};
  TintConfigRtng mapScaleDisplay{"MapScaleDisplay", 1, 0, 2, m_store};
  TboolConfig hideMoreButton{"HideMoreButton", false, m_store};
  TboolConfig showFileName{"ShowFileName", false, m_store};
  TvarConfig lineLimit{"LineLimit", 2, m_store};
  TvarConfig coordinateFormat{"CoordinateFormat", 0, m_store};
  TvarConfig satellitesOverlay{"SatellitesOverlay", 0, m_store};
  TboolConfig showInMapZoomButtons{"ShowInMapZoomButtons", true, m_store};
  TboolConfig showInMapContextMenu{"ShowInMapContextMenu", true, m_store};
  // The banner list's address (http, https, file or a path); empty: no banners.
  TstringConfig adsServer{"AdsServer", "", m_store};
  // The weather server's address (http, https, file or a path): command 174
  // fetches the report from it; empty: no weather.
  TstringConfig weatherServer{"WeatherServer", "", m_store};
  TvarConfig showInMapCancel{"ShowInMapCancel", 0, m_store};
  TintConfigRtng chartZoomAxis{"ChartZoomAxis", 0, 0, 2, m_store};
  TvarConfig propertiesCloseAtOnce{"PropertiesCloseAtOnce", 1, m_store};
  // The kind word of the field-list settings that hold one field only.
  TvarConfig singleFieldKind{"SingleFieldKind", 2, m_store};
  // The roots ("%"-macros allowed, ";"-separated) of the folders that a
  // folder setting may take.
  TstringConfig folderValue{"FolderValue", "%APPDATA%", m_store};
  // The sound file played with the alerts; empty: the skin's own.
  TstringConfig alertSound{"AlertSound", "", m_store};

  // --- Data pages, trees, simulator ---------------------------------------
  // The data bar of a first start: speed, distance to the next turn, time
  // of arrival, altitude and satellite reception; then three full-screen
  // pages: the trip, the position and the time.
  TstringConfig dataPages{"DataPages", "21,300,310,41,363;Trip_8:21,300,310,317,315;Position_5:41,47,21;Time_3:86,349",
                          m_store};
  TstringConfig dataPagesAntPlus{"DataPagesAntPlus", "", m_store};
  // The data page of the training under way, one entry of the data-pages
  // text ("name_layout:fields", or the fields alone); empty or "-" while
  // there is none. The settings' "Training page" edits its fields from the
  // ones its "...Offered" partner offers.
  TstringConfig trainingPage{"TrainingPage", "", m_store};
  TstringConfig trainingPageOffered{"TrainingPageOffered", "21,300,310,41,363,86,349,47,317,315", m_store};
  TboolConfig dataPagesSelector{"DataPagesSelector", false, m_store};
  TvarConfig dataPageIndex{"DataPageIndex", 0, m_store};
  // Field lists edited on their own: each is shown with the fields its
  // "...Offered" partner offers. 401: the data bar's list; 2634: an
  // object's fields, one pair for folders and chats, one for kind 17 and
  // one for every other kind.
  TstringConfig fieldList401{"FieldList401", "", m_store};
  TstringConfig fieldList401Offered{"FieldList401Offered", "21,300,310,41,363,86,349,47,317,315", m_store};
  TstringConfig fieldList2634{"FieldList2634", "", m_store};
  TstringConfig fieldList2634Offered{"FieldList2634Offered", "19,41,300,310", m_store};
  TstringConfig fieldList2634Kind17{"FieldList2634Kind17", "", m_store};
  TstringConfig fieldList2634Kind17Offered{"FieldList2634Kind17Offered", "19,41,300", m_store};
  TstringConfig fieldList2634Other{"FieldList2634Other", "", m_store};
  TstringConfig fieldList2634OtherOffered{"FieldList2634OtherOffered", "19,41,300,310,86", m_store};
  TboolConfig hideTrackBox{"HideTrackBox", false, m_store};
  TvarConfig recordingState{"RecordingState", 0, m_store};
  TvarConfig recordDisable{"RecordDisable", 0, m_store};
  TintConfigRtngMode vehicleProfile{"VehicleProfile", 0, m_store};
  TboolConfig fetchFlag1{"FetchFlag1", false, m_store};
  TboolConfig fetchFlag2{"FetchFlag2", false, m_store};
  TboolConfig loadAnimation{"LoadAnimation", false, m_store};
  TboolConfig playOnSelection{"PlayOnSelection", false, m_store};
  TstringConfig trackCategories{"TrackCategories", "", m_store};
  // The POI categories the user hid (FiltroCategorias.h).
  TstringConfig poiHiddenCategories{"POIHiddenCategories", "", m_store};
  TstringConfig treeFilter{"TreeFilter", "", m_store};
  TvarConfig fullSourceList{"FullSourceList", 0, m_store};
  TvarConfig simulator{"Simulator", 1, m_store};
  TboolConfig hideBattery{"HideBattery", false, m_store};
  TboolConfig hideBrightness{"HideBrightness", false, m_store};
  // Non-zero: the shutdown page shows no brightness slider.
  TvarConfig hideBrightnessSlider{"HideBrightnessSlider", 0, m_store};
  TboolConfig hideGPSSettings{"HideGPSSettings", false, m_store};
  TboolConfig halfScaleSignal{"HalfScaleSignal", false, m_store};

  // --- Recent lists --------------------------------------------------------
  TConfigRecent recentFiles{"RecentFile", 10, m_store};
  TConfigRecent recentLocalities{"RecentLocality", 10, m_store};
};
