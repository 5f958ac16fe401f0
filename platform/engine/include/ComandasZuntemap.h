// The engine's command ids by name. Menus, keys, tool bars, pages and the
// engine's command records carry these numbers; the application's command
// executor, the engine's command catalogue and the tests name them here,
// never by the bare number. The values are fixed: saved menus and key
// files store them.
#pragma once

#include <cstddef>
#include <cstdint>

enum TComandasZuntemap : int32_t {
  kCmdSeparator = 10,
  kCmdBack = 11,
  kCmdMenu = 12,
  kCmdZoomIn = 101,
  kCmdZoomOut = 102,
  kCmdMoveMap = 105,
  kCmdChangeView = 115,
  kCmdShowOnMap = 123,
  kCmdData = 126,
  kCmdFullScreen = 128,
  kCmdDayNight = 129,
  kCmdMapMode = 130,
  kCmdFullScreenSoft = 136,
  kCmdRotateMap = 142,
  kCmdSkins = 147,
  kCmdAttachments = 150,
  kCmdProperties = 151,
  kCmdZoomToIt = 157,
  // Deletes the record's object (else the selected one) from the data tree,
  // or a chat message from its conversation, once the user says yes.
  kCmdDeleteObject = 160,
  kCmdReloadSkin = 169,
  kCmdWeather = 174,
  kCmdCalibrateScreen = 183,
  kCmdRotateScreen = 184,
  kCmdShowHome = 185,
  kCmdBrightness = 187,
  kCmdWhereAmI = 188,
  kCmdDataPages = 193,
  kCmdLoginMyWayfen = 200,
  kCmdConnectGps = 201,
  kCmdTrackActivate = 202,
  kCmdInterfaceScale = 194,
  kCmdApplySetting = 197,
  kCmdRoadBookAlarm = 198,
  kCmdLanguage = 199,
  kCmdSaveTrack = 205,
  kCmdDataFields = 230,
  kCmdSatellites = 232,
  kCmdStopNavigation = 235,
  kCmdRemoveDataField = 240,
  kCmdLists = 247,
  kCmdView3D = 269,
  kCmdGoHome = 271,
  kCmdFindAddress = 272,
  kCmdHistory = 273,
  kCmdMyDestinations = 274,
  kCmdChooseOnMap = 275,
  kCmdOnRoadOffRoad = 276,
  kCmdAddressDestination = 278,
  kCmdDestinationOnMap = 279,
  kCmdTrackRecord = 290,
  kCmdTrackStop = 291,
  kCmdTrackPause = 292,
  kCmdRouteHere = 312,
  kCmdTrackProperties = 354,
  kCmdManageDestinations = 367,
  kCmdDataBarFields = 401,
  kCmdWaypoints = 405,
  kCmdRouteProperties = 451,
  kCmdSettings = 501,
  kCmdSave = 502,
  kCmdSaveAs = 503,
  kCmdQuit = 506,
  kCmdToolBarButtons = 508,
  kCmdRecentFiles = 509,
  // The recent files: the n-th is this id + n.
  kCmdRecentFile = 510,
  kCmdLogIn = 545,
  kCmdHardwareKeys = 546,
  kCmdLockUnlock = 547,
  kCmdLockedInput = 548,
  kCmdScreenOff = 549,
  kCmdScreenshot = 550,
  kCmdLockKeys = 551,
  kCmdOpenFile = 554,
  kCmdMapSettings = 561,
  kCmdAudio = 562,
  // Runs on the setting its argument names ("section|key").
  kCmdSetting = 566,
  kCmdWindowMode = 564,
  kCmdInterfaceStatus = 577,
  kCmdTracks = 578,
  kCmdResetSettings = 595,
  kCmdAutonomy = 596,
  kCmdStatus = 600,
  kCmdResetMenus = 612,
  kCmdControl = 615,
  kCmdTripLog = 616,
  kCmdDestination = 617,
  kCmdBatteryLow = 671,
  kCmdPowerLost = 672,
  kCmdAlarm = 673,
  kCmdPowerWarning = 674,
  kCmdSwitchOff = 675,
  kCmdLowStorage = 680,
  kCmdRoutes = 702,
  kCmdTrackEnd = 708,
  kCmdWaypointProperties = 751,
  kCmdTrackProfile = 755,
  kCmdMaps = 802,
  kCmdRouteSimulator = 807,
  kCmdMapProperties = 851,
  kCmdRouteProfile = 865,
  kCmdListElements = 870,
  kCmdGpsSettings = 1013,
  kCmdNewDestination = 1101,
  kCmdAbout = 1504,
  kCmdFontLanguage = 1517,
  kCmdPhotos = 2302,
  kCmdVolumeUp = 2434,
  kCmdVolumeDown = 2435,
  kCmdFilter = 2437,
  kCmdPointsOfInterest = 2438,
  kCmdShutDown = 2439,
  kCmdCurrentTrack = 2443,
  kCmdTools = 2445,
  kCmdCentreOrData = 2447,
  // Run once on leaving the route menu after a command ran in it.
  kCmdRouteCheck = 2462,
  kCmdNearbyPointsOfInterest = 2463,
  kCmdFieldSelector = 2464,
  kCmdItinerary = 2465,
  kCmdGoByCourseAndDistance = 2470,
  kCmdNavigateTo = 2480,
  kCmdMapTools = 2486,
  kCmdFindPointOfInterest = 2508,
  kCmdAutoCentre = 2512,
  kCmdManageMyDestinations = 2519,
  kCmdTrafficEvents = 2522,
  kCmdFindPlaceName = 2528,
  kCmdStorageCardChanged = 2611,
  kCmdCloseData = 2613,
  kCmdFieldsOfObject = 2634,
  kCmdMainMenu = 3001,
  kCmdRouteMenu = 3006,
  kCmdPagedMenu = 3007,
  kCmdCheck = 3015,
  kCmdOpenWebAddress = 3027,
  kCmdLoginAnswer = 3066,
  kCmdLogout = 3067,
  kCmdRadars = 3059,
  kCmdSwitchMapView = 3068,
  kCmdFriends = 3203,
  kCmdFriendsWeb = 3204,
  kCmdShareScreenshot = 3304,
  kCmdAccounts = 4500,
  kCmdDownloadAlert = 4700,
  // An object's command after which its property control, and the data
  // tree, close the pages down to the map.
  kCmdObjectBackToMap = 758,
};

// Sets of commands that the program treats alike. The engine library gives
// the members known only by number no meaning the program uses beyond the
// set, so the set names them.

// Taken by the program and answered with nothing done; the map view never
// sees them.
constexpr int32_t kCmdsAnsweredWithNothing[] = {kCmdTrafficEvents, 2540, 2541, 4523, 4524, 4525, 4526};
// The engine library's own commands (the map view runs them) that still run
// while the keys are locked, when they come as engine command texts.
constexpr int32_t kCmdsEngineWhileLocked[] = {2442, 2550, 3221};
// Commands of the data tree's objects after which the pages close down to
// the map.
constexpr int32_t kCmdsTreeBackToMap[] = {453, kCmdObjectBackToMap, 853, kCmdFriendsWeb};

// Whether id is one of the set's commands.
template <std::size_t N>
constexpr bool IsCommandIn(const int32_t (&set)[N], int32_t id) {
  for (int32_t member : set) {
    if (member == id) return true;
  }
  return false;
}
