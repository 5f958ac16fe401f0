// The command executor: runs one command record, answering the caller's
// reply event at once or when the page opened for the command closes.
#include <cstring>
#include <string>

#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "ThreadITV.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "AppCommands.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/map/PageMain.h"

namespace {

// Commands whose pages this program does not have yet, with the page's class.
struct MissingPage {
  int id;
  const char* page;
};
const MissingPage kMissingPages[] = {
    {kCmdShowOnMap, "TPageShowInMap"},
    {kCmdZoomToIt, "TPageShowInMap"},
    {kCmdData, "TPageArbolDeDatos"},
    {kCmdProperties, "TPageProperties3"},
    {kCmdTrackProperties, "TPageProperties3"},
    {kCmdRouteProperties, "TPageProperties3"},
    {kCmdWaypointProperties, "TPageProperties3"},
    {kCmdMapProperties, "TPageProperties3"},
    {kCmdWeather, "TPageWeather"},
    {kCmdShowHome, "TPageShowInMap"},
    {kCmdBrightness, "TPageProperties3"},
    {kCmdAudio, "TPageProperties3"},
    {kCmdAutonomy, "TPageProperties3"},
    {kCmdWhereAmI, "TPageWhereIAm"},
    {kCmdFindAddress, "TPageMenuAddress"},
    {kCmdAddressDestination, "TPageMenuAddress"},
    {kCmdHistory, "TPageMenuHistoric"},
    {kCmdMyDestinations, "TPageMenuMyDestinations"},
    {kCmdChooseOnMap, "TPageMenuChooseWithMap"},
    {kCmdDestinationOnMap, "TPageMenuChooseWithMap"},
    {kCmdManageDestinations, "TPageMenuMyDestinationsManager"},
    {kCmdWaypoints, "TPageArbolDeDatos"},
    {kCmdTracks, "TPageArbolDeDatos"},
    {kCmdRoutes, "TPageArbolDeDatos"},
    {kCmdMaps, "TPageArbolDeDatos"},
    {kCmdPointsOfInterest, "TPageArbolDeDatos"},
    {kCmdSettings, "TPageProperties3"},
    {kCmdMapSettings, "TPageProperties3"},
    {kCmdGpsSettings, "TPageProperties3"},
    {kCmdTripLog, "TPageTriplog3"},
    {kCmdDestination, "TPageDestination3"},
    {kCmdRouteSimulator, "TPageRouteSimulator"},
    {kCmdNewDestination, "TPageMenuMyDestinationsManagerNew"},
    {kCmdPhotos, "TPageArbolDeDatos"},
    {kCmdFilter, "TPageArbolDeDatos"},
    {kCmdCurrentTrack, "TPageProperties3"},
    {kCmdNearbyPointsOfInterest, "TPageMenuPOIS"},
    {kCmdItinerary, "TPageMenuItinerary"},
    {kCmdGoByCourseAndDistance, "TPageMenuGotoByCourseAndDistance"},
    {kCmdFindPointOfInterest, "TPageMenuPOIS"},
    {kCmdManageMyDestinations, "TPageMenuMyDestinationsManager"},
    {kCmdFindPlaceName, "TPageMenuPOISByName"},
};

const char* MissingPageOf(int id) {
  for (const MissingPage& row : kMissingPages) {
    if (row.id == id) return row.page;
  }
  return nullptr;
}

// How long the notice of a missing page stays before it closes itself.
const int kNoticeSeconds = 3;

// Tells the user, briefly, that the command's page is not there yet: a
// notice that closes itself and answers nobody. Asked again while that
// notice shows, the one notice is enough.
void ShowNotAvailableNotice(TWayfenApp& app, int id) {
  TPDAUIEngine* engine = app.Engine();
  if (engine == nullptr || engine->shuttingDown) return;
  DString name;
  if (!app.engineInterface.NomComanda(id, name) || name.Length() == 0) name = "This function";
  app.engineInterface.Sustituye_Id_Idioma(name);
  DString text(name);
  text << ": not available in this version yet.";
  auto* top = dynamic_cast<TPageMessageBox*>(engine->TopPage());
  if (top != nullptr && !top->closing && top->text.Strcmp(text.Get_str()) == 0) return;
  auto* notice = new TPageMessageBox(&app, kNoticeSeconds);
  notice->type = TPageMessageBox::kInformation;
  notice->text = text;
  notice->answeredByCaller = 1;
  engine->OpenPage(notice);
}

}  // namespace

// The commands that the application runs itself, by id; every other
// command shows the notice of its missing page or goes to the map view.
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
    {kCmdFindAddress, &TWayfenAppCommands::CheckAddressMap},
    {kCmdAddressDestination, &TWayfenAppCommands::CheckAddressMap},
    {kCmdItinerary, &TWayfenAppCommands::CheckItineraryMap},
    {kCmdRouteSimulator, &TWayfenAppCommands::CheckSimulatorMap},
    {kCmdFindPointOfInterest, &TWayfenAppCommands::CheckPoiMap},
    {kCmdFindPlaceName, &TWayfenAppCommands::CheckPlaceNameMap},
    {kCmdShowHome, &TWayfenAppCommands::CheckHome},
    {kCmdPhotos, &TWayfenAppCommands::OpenPhotoFolder},
    // The tool-bar and receiver pages.
    {kCmdSatellites, &TWayfenAppCommands::OpenSatellitesPage},
    {kCmdToolBarButtons, &TWayfenAppCommands::OpenToolbarSelector},
    {kCmdTrackProfile, &TWayfenAppCommands::OpenTrackGraph},
    {kCmdRouteProfile, &TWayfenAppCommands::OpenTrackGraph},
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

int TWayfenApp::PageNotAvailable(int id, const char* page, TPDAUIEngineCommand* reply) {
  DString log("ExecuteCommand ");
  log << id << ": the page " << page << " is not available";
  LogLine(log.Get_str());
  TWayfenAppCommands::ReplyNow(reply, 0);
  ShowNotAvailableNotice(*this, id);
  return 0;
}

int TWayfenApp::ExecuteCommand(TCommandZuntemapadv& record, TPDAUIEngineCommand* reply, intptr_t extra1,
                               intptr_t extra2, TPDAUIEngineElementBox* host, intptr_t extra3) {
  if (engineInterface.visor != nullptr && !engineInterface.visor->PreCommandLog(record)) return 0;
  if (uiEngine == nullptr) return 0;
  TWayfenAppCommands commands(*this, record, reply, extra1, extra2, host, extra3);
  int result = 0;
  if (commands.Run(result)) return result;
  if (const char* page = MissingPageOf(record.idComanda)) return PageNotAvailable(record.idComanda, page, reply);
  return commands.DefaultPath();
}
