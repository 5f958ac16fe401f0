// The command executor: runs one command record, answering the caller's
// reply event at once or when the page opened for the command closes.

#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "ThreadITV.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "AppCommands.h"
#include "pages/map/PageMain.h"

// The commands that the application runs itself, by id; every other
// command goes to the map view.
const TWayfenAppCommands::Row TWayfenAppCommands::kRows[] = {
    // Pages and screen.
    {kCmdBack, &TWayfenAppCommands::CancelTopPage},
    {kCmdChangeView, &TWayfenAppCommands::ChangeView},
    {kCmdFullScreen, &TWayfenAppCommands::ToggleFullScreen},
    {kCmdFullScreenSoft, &TWayfenAppCommands::FullScreenSoft},
    {kCmdReloadSkin, &TWayfenAppCommands::ReloadSkin},
    {kCmdRotateScreen, &TWayfenAppCommands::RotateScreen},
    {kCmdInterfaceScale, &TWayfenAppCommands::ApplyInterfaceScale},
    {kCmdApplySetting, &TWayfenAppCommands::ApplyBackBufferSetting},
    {kCmdWindowMode, &TWayfenAppCommands::WindowMode},
    {kCmdTools, &TWayfenAppCommands::ShowToolsMenu},
    {kCmdCentreOrData, &TWayfenAppCommands::CentreOrShowData},
    {kCmdSwitchMapView, &TWayfenAppCommands::SwitchMapView},
    {kCmdTrafficEvents, &TWayfenAppCommands::NothingDone},
    {kCmdQuiet2540, &TWayfenAppCommands::NothingDone},
    {kCmdQuiet2541, &TWayfenAppCommands::NothingDone},
    {kCmdQuiet4523, &TWayfenAppCommands::NothingDone},
    {kCmdQuiet4524, &TWayfenAppCommands::NothingDone},
    {kCmdQuiet4525, &TWayfenAppCommands::NothingDone},
    {kCmdQuiet4526, &TWayfenAppCommands::NothingDone},
    // Questions and warnings.
    {kCmdCalibrateScreen, &TWayfenAppCommands::CalibrateScreen},
    {kCmdRoadBookAlarm, &TWayfenAppCommands::RoadBookAlarm},
    {kCmdQuit, &TWayfenAppCommands::AskToQuit},
    {kCmdResetSettings, &TWayfenAppCommands::ResetSettingsOrMenus},
    {kCmdResetMenus, &TWayfenAppCommands::ResetSettingsOrMenus},
    {kCmdPowerLost, &TWayfenAppCommands::PowerLostWarning},
    {kCmdAlarm, &TWayfenAppCommands::AlarmWarning},
    {kCmdPowerWarning, &TWayfenAppCommands::PowerWarning},
    {kCmdLowStorage, &TWayfenAppCommands::LowStorageWarning},
    // Locks and power.
    {kCmdLockUnlock, &TWayfenAppCommands::ToggleLock},
    {kCmdLockedInput, &TWayfenAppCommands::LockedInputNotice},
    {kCmdScreenOff, &TWayfenAppCommands::ScreenOff},
    {kCmdLockKeys, &TWayfenAppCommands::LockKeys},
    {kCmdShutDown, &TWayfenAppCommands::ShutDownWhileLocked},
    {kCmdBatteryLow, &TWayfenAppCommands::BatteryLow},
    {kCmdStatus, &TWayfenAppCommands::OpenStatusPage},
    {kCmdControl, &TWayfenAppCommands::OpenStatusPage},
    {kCmdVolumeUp, &TWayfenAppCommands::VolumeKey},
    {kCmdVolumeDown, &TWayfenAppCommands::VolumeKey},
    // Device and data.
    {kCmdRemoveDataField, &TWayfenAppCommands::RemoveDataField},
    {kCmdScreenshot, &TWayfenAppCommands::TakeScreenshot},
    {kCmdStorageCardChanged, &TWayfenAppCommands::StorageCardChanged},
    // The pages of this program.
    {kCmdLanguage, &TWayfenAppCommands::OpenLanguagePage},
    {kCmdLists, &TWayfenAppCommands::OpenListsPage},
    {kCmdSave, &TWayfenAppCommands::OpenSaveFilesPage},
    {kCmdSaveAs, &TWayfenAppCommands::OpenSaveFilesPage},
    {kCmdListElements, &TWayfenAppCommands::OpenElementList},
    {kCmdAbout, &TWayfenAppCommands::OpenAboutPage},
    {kCmdFriendsWeb, &TWayfenAppCommands::ShowFriendsTerms},
    {kCmdDownloadAlert, &TWayfenAppCommands::AskDownload},
    {kCmdDataPages, &TWayfenAppCommands::OpenDataPages},
    {kCmdDataFields, &TWayfenAppCommands::OpenDataPagesEditor},
    {kCmdFieldSelector, &TWayfenAppCommands::OpenFieldChooser},
    {kCmdDataBarFields, &TWayfenAppCommands::OpenDataBarFields},
    {kCmdFieldsOfObject, &TWayfenAppCommands::OpenObjectFields},
    {kCmdSkins, &TWayfenAppCommands::OpenSkinManager},
    {kCmdHardwareKeys, &TWayfenAppCommands::OpenKeysSelector},
    {kCmdInterfaceStatus, &TWayfenAppCommands::OpenInterfaceStatus},
    {kCmdLogIn, &TWayfenAppCommands::OpenLoginPage},
    {kCmdAccounts, &TWayfenAppCommands::OpenCredentials},
    // What the map view runs.
    {kCmdDayNight, &TWayfenAppCommands::BusyMapCommand},
    {kCmdOnRoadOffRoad, &TWayfenAppCommands::BusyMapCommand},
    {kCmdSaveTrack, &TWayfenAppCommands::ShowObjectText},
    {kCmdGoHome, &TWayfenAppCommands::GoHome},
    {kCmdRouteHere, &TWayfenAppCommands::RouteHere},
    {kCmdSwitchOff, &TWayfenAppCommands::SwitchOff},
    {kCmdMapTools, &TWayfenAppCommands::MapTools},
    {kCmdShareScreenshot, &TWayfenAppCommands::ShareScreenshot},
    {kCmdMenu, &TWayfenAppCommands::MenuKey},
    {kCmdPagedMenu, &TWayfenAppCommands::MenuKey},
    {kCmdMainMenu, &TWayfenAppCommands::MainMenu},
    // Pages that first need map data or a home.
    {kCmdFindAddress, &TWayfenAppCommands::OpenAddressPage},
    {kCmdAddressDestination, &TWayfenAppCommands::OpenAddressPage},
    {kCmdChooseOnMap, &TWayfenAppCommands::OpenChooseWithMapPage},
    {kCmdDestinationOnMap, &TWayfenAppCommands::OpenChooseWithMapPage},
    {kCmdGoByCourseAndDistance, &TWayfenAppCommands::OpenCourseAndDistancePage},
    {kCmdItinerary, &TWayfenAppCommands::OpenItinerary},
    {kCmdRouteSimulator, &TWayfenAppCommands::OpenRouteSimulator},
    {kCmdFindPointOfInterest, &TWayfenAppCommands::OpenPoiList},
    {kCmdFindPlaceName, &TWayfenAppCommands::OpenPoiNameSearch},
    {kCmdShowHome, &TWayfenAppCommands::CheckHome},
    {kCmdPhotos, &TWayfenAppCommands::OpenPhotoFolder},
    // The place pages.
    {kCmdHistory, &TWayfenAppCommands::OpenHistoric},
    {kCmdMyDestinations, &TWayfenAppCommands::OpenMyDestinations},
    {kCmdManageDestinations, &TWayfenAppCommands::OpenDestinationsManager},
    {kCmdManageMyDestinations, &TWayfenAppCommands::OpenDestinationsManager},
    {kCmdNewDestination, &TWayfenAppCommands::OpenNewDestination},
    {kCmdNearbyPointsOfInterest, &TWayfenAppCommands::OpenPoiList},
    // The tool-bar and receiver pages.
    {kCmdSatellites, &TWayfenAppCommands::OpenSatellitesPage},
    {kCmdToolBarButtons, &TWayfenAppCommands::OpenToolbarSelector},
    {kCmdTrackProfile, &TWayfenAppCommands::OpenTrackGraph},
    {kCmdRouteProfile, &TWayfenAppCommands::OpenTrackGraph},
    // The data tree, the properties page and the show-in-map page.
    {kCmdData, &TWayfenAppCommands::OpenDataTree},
    {kCmdWaypoints, &TWayfenAppCommands::OpenDataTree},
    {kCmdTracks, &TWayfenAppCommands::OpenDataTree},
    {kCmdRoutes, &TWayfenAppCommands::OpenDataTree},
    {kCmdMaps, &TWayfenAppCommands::OpenDataTree},
    {kCmdPointsOfInterest, &TWayfenAppCommands::OpenDataTree},
    {kCmdFilter, &TWayfenAppCommands::FilterDataTree},
    {kCmdProperties, &TWayfenAppCommands::OpenObjectProperties},
    {kCmdTrackProperties, &TWayfenAppCommands::OpenObjectProperties},
    {kCmdRouteProperties, &TWayfenAppCommands::OpenObjectProperties},
    {kCmdWaypointProperties, &TWayfenAppCommands::OpenObjectProperties},
    {kCmdMapProperties, &TWayfenAppCommands::OpenObjectProperties},
    {kCmdShowOnMap, &TWayfenAppCommands::ShowSelectedInMap},
    {kCmdZoomToIt, &TWayfenAppCommands::ShowSelectedInMap},
    // The trip pages and the small map pages.
    {kCmdTripLog, &TWayfenAppCommands::OpenTripPage},
    {kCmdDestination, &TWayfenAppCommands::OpenTripPage},
    {kCmdWeather, &TWayfenAppCommands::OpenTripPage},
    {kCmdWhereAmI, &TWayfenAppCommands::OpenTripPage},
    {kCmdRadars, &TWayfenAppCommands::OpenTripPage},
    // The settings pages and the current track.
    {kCmdSettings, &TWayfenAppCommands::OpenSettings},
    {kCmdMapSettings, &TWayfenAppCommands::OpenSettings},
    {kCmdGpsSettings, &TWayfenAppCommands::OpenSettings},
    {kCmdBrightness, &TWayfenAppCommands::ShowDeviceSettings},
    {kCmdAudio, &TWayfenAppCommands::ShowDeviceSettings},
    {kCmdAutonomy, &TWayfenAppCommands::ShowDeviceSettings},
    {kCmdCurrentTrack, &TWayfenAppCommands::ShowCurrentTrack},
};

TWayfenAppCommands::Handler TWayfenAppCommands::HandlerOf(int id) {
  for (const Row& row : kRows) {
    if (row.id == id) return row.run;
  }
  return nullptr;
}

bool TWayfenAppCommands::Run(int& result) {
  result = 0;
  const Handler run = HandlerOf(m_record.idComanda);
  return run != nullptr && (this->*run)(result);
}

int TWayfenApp::ExecuteAppCommand(int id, TPDAUIEngineCommand* reply, int32_t last, const char* argument,
                                  intptr_t extra1, intptr_t extra2, TPDAUIEngineElementBox* host,
                                  intptr_t extra3) {
  TCommandZuntemapadv record(id, argument, nullptr, 0, 0);
  record.extra = last;
  return ExecuteCommand(record, reply, extra1, extra2, host, extra3);
}

void TWayfenApp::PostEngineCommand(const TCommandZuntemapadv& record) {
  if (uiEngine == nullptr) return;
  TPDAUIEngineCommand event;
  event.name = "ZunteEngCommand:";
  event.name << record.idComanda;
  if (record.argumento.Length() > 0) event.name << "," << record.argumento;
  uiEngine->PostEvent(event);
}

int AppCallbackEjecutaComanda(void* user, TCommandZuntemapadv* record, bool runNow) {
  TWayfenApp& app = *static_cast<TWayfenApp*>(user);
  if (record == nullptr) return 0;
  // Commands touch pages: one asked to run now from another thread is
  // posted all the same and runs on the UI thread.
  if (runNow && TThreadITV::InMainThreadNow()) return app.ExecuteCommand(*record, nullptr, 0, 0, nullptr, 0);
  app.PostEngineCommand(*record);
  return 0;
}

int TWayfenApp::ExecuteCommand(TCommandZuntemapadv& record, TPDAUIEngineCommand* reply, intptr_t extra1,
                               intptr_t extra2, TPDAUIEngineElementBox* host, intptr_t extra3) {
  if (engineInterface.visor != nullptr && !engineInterface.visor->PreCommandLog(record)) return 0;
  if (uiEngine == nullptr) return 0;
  TWayfenAppCommands commands(*this, record, reply, extra1, extra2, host, extra3);
  int result = 0;
  if (commands.Run(result)) return result;
  return commands.DefaultPath();
}
