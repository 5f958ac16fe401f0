// The command executor: runs one command record, answering the caller's
// reply event at once or when the page opened for the command closes.

#include "AppCommands.h"
#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineCommandText.h"
#include "ThreadITV.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementMenuItem.h"
#include "pages/map/PageMain.h"

// The commands that the application runs itself, by id; every other
// command goes to the map view. The rows come in groups, each group's
// handlers in the file named after it (AppCommands<Group>.cpp); the parts
// that the groups share are in AppCommands.cpp.
const TWayfenAppCommands::Row TWayfenAppCommands::kRows[] = {
    // Screen.
    {kCmdBack, &TWayfenAppCommands::CancelTopPage},
    {kCmdFullScreen, &TWayfenAppCommands::ToggleFullScreen},
    {kCmdFullScreenSoft, &TWayfenAppCommands::ShowFullScreenSoft},
    {kCmdWindowMode, &TWayfenAppCommands::SwitchToWindowMode},
    {kCmdReloadSkin, &TWayfenAppCommands::ReloadSkin},
    {kCmdRotateScreen, &TWayfenAppCommands::RotateScreen},
    {kCmdInterfaceScale, &TWayfenAppCommands::ApplyInterfaceScale},
    {kCmdApplySetting, &TWayfenAppCommands::ApplyBackBufferSetting},
    {kCmdCalibrateScreen, &TWayfenAppCommands::CalibrateScreen},
    {kCmdChangeView, &TWayfenAppCommands::ChangeMapView},
    {kCmdCentreOrData, &TWayfenAppCommands::CentreOrShowData},
    {kCmdSwitchMapView, &TWayfenAppCommands::SwitchMapView},
    {kCmdScreenshot, &TWayfenAppCommands::TakeScreenshot},
    // Menus.
    {kCmdMenu, &TWayfenAppCommands::ShowMenu},
    {kCmdPagedMenu, &TWayfenAppCommands::ShowMenu},
    {kCmdMainMenu, &TWayfenAppCommands::OpenMainMenu},
    {kCmdTools, &TWayfenAppCommands::ShowToolsMenu},
    {kCmdMapTools, &TWayfenAppCommands::OpenMapTools},
    // Warnings.
    {kCmdQuit, &TWayfenAppCommands::AskToQuit},
    {kCmdResetSettings, &TWayfenAppCommands::ResetSettingsOrMenus},
    {kCmdResetMenus, &TWayfenAppCommands::ResetSettingsOrMenus},
    {kCmdRoadBookAlarm, &TWayfenAppCommands::ShowRoadBookAlarm},
    {kCmdPowerLost, &TWayfenAppCommands::PowerLostWarning},
    {kCmdAlarm, &TWayfenAppCommands::AlarmWarning},
    {kCmdPowerWarning, &TWayfenAppCommands::PowerWarning},
    {kCmdLowStorage, &TWayfenAppCommands::LowStorageWarning},
    {kCmdBatteryLow, &TWayfenAppCommands::BatteryLowWarning},
    // Locks.
    {kCmdLockUnlock, &TWayfenAppCommands::ToggleLock},
    {kCmdLockedInput, &TWayfenAppCommands::ShowLockedNotice},
    {kCmdScreenOff, &TWayfenAppCommands::ToggleScreenOffLock},
    {kCmdLockKeys, &TWayfenAppCommands::ToggleKeysLock},
    {kCmdShutDown, &TWayfenAppCommands::OpenShutdownOrUnlock},
    {kCmdSwitchOff, &TWayfenAppCommands::SwitchOff},
    // Device.
    {kCmdStatus, &TWayfenAppCommands::OpenStatusPage},
    {kCmdControl, &TWayfenAppCommands::OpenStatusPage},
    {kCmdVolumeUp, &TWayfenAppCommands::StepVolume},
    {kCmdVolumeDown, &TWayfenAppCommands::StepVolume},
    {kCmdSatellites, &TWayfenAppCommands::OpenSatellitesPage},
    {kCmdStorageCardChanged, &TWayfenAppCommands::TellStorageCardChange},
    // System.
    {kCmdLanguage, &TWayfenAppCommands::OpenLanguagePage},
    {kCmdSkins, &TWayfenAppCommands::OpenSkinManager},
    {kCmdHardwareKeys, &TWayfenAppCommands::OpenKeysSelector},
    {kCmdToolBarButtons, &TWayfenAppCommands::OpenToolbarSelector},
    {kCmdInterfaceStatus, &TWayfenAppCommands::OpenInterfaceStatus},
    {kCmdAbout, &TWayfenAppCommands::OpenAboutPage},
    // Files.
    {kCmdLists, &TWayfenAppCommands::OpenListsPage},
    {kCmdSave, &TWayfenAppCommands::OpenSaveFilesPage},
    {kCmdSaveAs, &TWayfenAppCommands::OpenSaveFilesPage},
    {kCmdListElements, &TWayfenAppCommands::OpenElementList},
    {kCmdRecentFiles, &TWayfenAppCommands::OpenRecentFiles},
    // Online.
    {kCmdLogIn, &TWayfenAppCommands::OpenLoginPage},
    {kCmdAccounts, &TWayfenAppCommands::OpenCredentials},
    {kCmdFriendsWeb, &TWayfenAppCommands::OpenFriendsAfterTerms},
    {kCmdDownloadAlert, &TWayfenAppCommands::AskDownload},
    {kCmdShareScreenshot, &TWayfenAppCommands::ShareScreenshot},
    // DataPages.
    {kCmdDataPages, &TWayfenAppCommands::OpenDataPages},
    {kCmdDataFields, &TWayfenAppCommands::OpenDataPagesEditor},
    {kCmdFieldSelector, &TWayfenAppCommands::OpenFieldChooser},
    {kCmdDataBarFields, &TWayfenAppCommands::OpenDataBarFields},
    {kCmdFieldsOfObject, &TWayfenAppCommands::OpenObjectFields},
    {kCmdRemoveDataField, &TWayfenAppCommands::RemoveDataField},
    // Map.
    {kCmdDayNight, &TWayfenAppCommands::SwitchDayNight},
    {kCmdOnRoadOffRoad, &TWayfenAppCommands::RunWithBusyBox},
    {kCmdSaveTrack, &TWayfenAppCommands::SaveTrack},
    {kCmdGoHome, &TWayfenAppCommands::GoHome},
    {kCmdRouteHere, &TWayfenAppCommands::RouteHere},
    // Search.
    {kCmdFindAddress, &TWayfenAppCommands::OpenAddressPage},
    {kCmdAddressDestination, &TWayfenAppCommands::OpenAddressPage},
    {kCmdChooseOnMap, &TWayfenAppCommands::OpenChooseWithMapPage},
    {kCmdDestinationOnMap, &TWayfenAppCommands::OpenChooseWithMapPage},
    {kCmdGoByCourseAndDistance, &TWayfenAppCommands::OpenCourseAndDistancePage},
    // Places.
    {kCmdHistory, &TWayfenAppCommands::OpenHistoric},
    {kCmdMyDestinations, &TWayfenAppCommands::OpenMyDestinations},
    {kCmdManageDestinations, &TWayfenAppCommands::OpenDestinationsManager},
    {kCmdManageMyDestinations, &TWayfenAppCommands::OpenDestinationsManager},
    {kCmdNewDestination, &TWayfenAppCommands::OpenNewDestination},
    {kCmdNearbyPointsOfInterest, &TWayfenAppCommands::OpenPoiList},
    {kCmdFindPointOfInterest, &TWayfenAppCommands::OpenPoiList},
    {kCmdFindPlaceName, &TWayfenAppCommands::OpenPoiNameSearch},
    {kCmdItinerary, &TWayfenAppCommands::OpenItinerary},
    {kCmdRouteSimulator, &TWayfenAppCommands::OpenRouteSimulator},
    // Trip.
    {kCmdTripLog, &TWayfenAppCommands::OpenTripPage},
    {kCmdDestination, &TWayfenAppCommands::OpenTripPage},
    {kCmdWeather, &TWayfenAppCommands::OpenTripPage},
    {kCmdWhereAmI, &TWayfenAppCommands::OpenTripPage},
    {kCmdRadars, &TWayfenAppCommands::OpenTripPage},
    {kCmdTrackProfile, &TWayfenAppCommands::OpenTrackGraph},
    {kCmdRouteProfile, &TWayfenAppCommands::OpenTrackGraph},
    // Tree.
    {kCmdData, &TWayfenAppCommands::OpenDataTree},
    {kCmdWaypoints, &TWayfenAppCommands::OpenDataTree},
    {kCmdTracks, &TWayfenAppCommands::OpenDataTree},
    {kCmdRoutes, &TWayfenAppCommands::OpenDataTree},
    {kCmdMaps, &TWayfenAppCommands::OpenDataTree},
    {kCmdPointsOfInterest, &TWayfenAppCommands::OpenDataTree},
    {kCmdPhotos, &TWayfenAppCommands::OpenPhotosTree},
    {kCmdFilter, &TWayfenAppCommands::FilterDataTree},
    {kCmdProperties, &TWayfenAppCommands::OpenObjectProperties},
    {kCmdTrackProperties, &TWayfenAppCommands::OpenObjectProperties},
    {kCmdRouteProperties, &TWayfenAppCommands::OpenObjectProperties},
    {kCmdWaypointProperties, &TWayfenAppCommands::OpenObjectProperties},
    {kCmdMapProperties, &TWayfenAppCommands::OpenObjectProperties},
    {kCmdCurrentTrack, &TWayfenAppCommands::ShowCurrentTrack},
    {kCmdShowOnMap, &TWayfenAppCommands::ShowSelectedInMap},
    {kCmdZoomToIt, &TWayfenAppCommands::ShowSelectedInMap},
    {kCmdShowHome, &TWayfenAppCommands::ShowHomeInMap},
    // Settings.
    {kCmdSettings, &TWayfenAppCommands::OpenSettings},
    {kCmdMapSettings, &TWayfenAppCommands::OpenSettings},
    {kCmdGpsSettings, &TWayfenAppCommands::OpenSettings},
    {kCmdBrightness, &TWayfenAppCommands::ShowDeviceSettings},
    {kCmdAudio, &TWayfenAppCommands::ShowDeviceSettings},
    {kCmdAutonomy, &TWayfenAppCommands::ShowDeviceSettings},
};

// Returning true tells Run that the command is finished, so ExecuteCommand does not go on to
// DefaultPath and the map view never sees it. The result parameter is left alone, which means the
// caller gets the 0 that Run stored before the call.
bool TWayfenAppCommands::NothingDone(int&) {
  return true;
}

// The list of ids answered with nothing is tested before the table, so an id that is in both gets
// NothingDone and its row is never reached. A null return is the normal answer for a command that
// the application does not run itself, and Run turns it into false.
TWayfenAppCommands::Handler TWayfenAppCommands::HandlerOf(int id) {
  if (IsCommandIn(kCmdsAnsweredWithNothing, id)) return &TWayfenAppCommands::NothingDone;
  // The scan goes from the top and stops at the first match, so if an id had two rows the lower
  // one would have no effect. The order of the rows matters for nothing else.
  for (const Row& row : kRows) {
    if (row.id == id) return row.run;
  }
  return nullptr;
}

// False means one of two things: the id has no handler, or its handler ran and declined by
// returning false. ExecuteCommand treats both alike and goes on to DefaultPath, so a handler that
// has finished its work must return true, or the command is handled a second time there.
bool TWayfenAppCommands::Run(int& result) {
  // This is set before the lookup so that a handler which returns true without storing a result
  // still yields a defined 0.
  result = 0;
  // Several ids share one handler, for instance kCmdVolumeUp and kCmdVolumeDown both lead to
  // StepVolume. The handler gets no id as a parameter, so it has to tell its commands apart by the
  // record.
  const Handler run = HandlerOf(m_record.idComanda);
  // The null test comes first and short-circuits, since calling through a null member pointer is
  // undefined behaviour.
  return run != nullptr && (this->*run)(result);
}

// Wraps an id and a text argument in a record for callers that have none, then takes the common
// way through ExecuteCommand. The record is a local and ends with this call, so a pointer to it
// must not be kept by anything that outlives the command, such as a page.
int TWayfenApp::ExecuteAppCommand(int id, TPDAUIEngineCommand* reply, int32_t last, const char* argument,
                                  const TAppCommandExtras& extras) {
  TCommandZuntemapadv record(id, argument, nullptr, 0, 0);
  // The constructor call above does not receive this value, so it has to be stored before the
  // record is handed on. Callers in these files pass -1.
  record.extra = last;
  // The host goes between the second and the third extra in the parameter list. The first, second
  // and third extras are plain integers, so the compiler would not notice if two of them were
  // swapped.
  return ExecuteCommand(record, reply, extras.first, extras.second, extras.host, extras.third);
}

// Runs the command behind a clicked entry and names "menuItemClickedEnd" as the event that answers
// the owner. The entry must have its command set, as TWayfenAppMenus::Build does for the entries
// it makes, because it is read here without a test.
void TWayfenApp::RunMenuItem(TPDAUIEngineElementMenuItem& item, TPDAUIEngineElement* owner) {
  TPDAUIEngineCommand reply(owner, "menuItemClickedEnd");
  // The reply carries the entry itself in data and the command id in x, so whoever receives the
  // event can tell which entry it answers.
  reply.data = &item;
  reply.x = item.command->idComanda;
  const DString argument(item.command->parametro);
  // The three values that the menu's creator gave to BuildCommandMenu come back here as the
  // extras: pointer as first, value1 as second and value2 as third. The host is not named and so
  // keeps its default.
  ExecuteAppCommand(reply.x, &reply, -1, argument.Get_str(),
                    {.first = item.pointer, .second = item.callerValue1, .third = item.callerValue2});
}

// Turns the record into command text for the engine's event queue instead of running it. Only the
// id and the argument go into that text, so record.extra does not travel with a posted command.
// Without an engine the command is dropped silently.
void TWayfenApp::PostEngineCommand(const TCommandZuntemapadv& record) {
  if (uiEngine == nullptr) return;
  TPDAUIEngineCommand event;
  event.name = EngineCommandText(record.idComanda, record.argumento);
  uiEngine->PostEvent(event);
}

// The user pointer must be the TWayfenApp, as it is cast back without a check. The caller sees the
// command's own result only when it runs at once on the UI thread; a null record and a posted
// command both give 0, so 0 does not prove that the command has run.
int AppCallbackEjecutaComanda(void* user, TCommandZuntemapadv* record, bool runNow) {
  TWayfenApp& app = *static_cast<TWayfenApp*>(user);
  if (record == nullptr) return 0;
  // Commands touch pages: one asked to run now from another thread is
  // posted all the same and runs on the UI thread.
  if (runNow && TThreadITV::InMainThreadNow()) return app.ExecuteCommand(*record, nullptr, 0, 0, nullptr, 0);
  // Two cases arrive here: runNow was false, on whatever thread, or runNow was true on a thread
  // other than the main one.
  app.PostEngineCommand(*record);
  return 0;
}

// The common entry for direct calls, menu clicks and the callback above. Two conditions can end
// the command early with 0, before a handler is looked up. After that the application's own
// handlers get the first chance and DefaultPath takes what they leave.
int TWayfenApp::ExecuteCommand(TCommandZuntemapadv& record, TPDAUIEngineCommand* reply, intptr_t extra1,
                               intptr_t extra2, TPDAUIEngineElementBox* host, intptr_t extra3) {
  // Despite its name this call also decides: when it returns false, the command is not run. Before
  // there is a map view the question is skipped and the command goes on.
  if (engineInterface.visor != nullptr && !engineInterface.visor->PreCommandLog(record)) return 0;
  if (uiEngine == nullptr) return 0;
  // The object is made for this one command and destroyed on return, so its members hold state for
  // a single run and nothing carries over to the next command.
  TWayfenAppCommands commands(*this, record, reply, extra1, extra2, host, extra3);
  int result = 0;
  if (commands.Run(result)) return result;
  // Reached for ids without a handler and for handlers that returned false. The local result is
  // not used on this way; DefaultPath supplies its own.
  return commands.DefaultPath();
}
