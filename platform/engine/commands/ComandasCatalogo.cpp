/*
 * Describes the engine's commands in one constant table and builds the default menus and tool bars
 * from their ids. The name, icon and behaviour questions all look the id up through Find and have
 * a fixed answer for an unknown one. TCommandStates separately keeps the changing state of
 * commands, by id and argument, behind a mutex. The menu fillers only append, so the caller hands
 * them an empty list, as RellenaDefecto does.
 */
#include "ComandasCatalogo.h"

#include <initializer_list>

#include "Comandas.h"
#include "ComandasZuntemap.h"
#include "Idioma.h"

namespace {

// One row of the table. Several commands may share an icon cell, as the property commands share
// cell 13, so a cell does not lead back to one command.
struct TCommandInfo {
  int id;
  const char* name;
  int icon;         // cell of the icon strip, -1 none
  bool repeats;     // repeats while its key is held
  bool keepsMenu;   // running it leaves the menu open
};

// The commands of the engine, sorted by id.
constexpr TCommandInfo kCommands[] = {
    {kCmdSeparator, "-", -1, false, false},
    {kCmdBack, "Back", 0, false, false},
    {kCmdMenu, "Menu", 1, false, false},
    {kCmdZoomIn, "Zoom in", 2, true, true},
    {kCmdZoomOut, "Zoom out", 3, true, true},
    {kCmdMoveMap, "Move map", 4, false, false},
    {kCmdChangeView, "Change view", 5, false, false},
    {kCmdShowOnMap, "Show on map", 6, false, false},
    {kCmdData, "Data", 7, false, false},
    {kCmdFullScreen, "Full screen", 8, false, false},
    {kCmdDayNight, "Day / night", 9, false, false},
    {kCmdMapMode, "Map mode", 10, false, false},
    {kCmdFullScreenSoft, "Full screen (soft)", -1, false, false},
    {kCmdRotateMap, "Rotate map", 11, false, true},
    {kCmdSkins, "Skins", 12, false, false},
    {kCmdAttachments, "Attachments", -1, false, false},
    {kCmdProperties, "Properties", 13, false, false},
    {kCmdZoomToIt, "Zoom to it", 14, false, false},
    {kCmdDeleteObject, "Delete", -1, false, false},
    {kCmdReloadSkin, "Reload skin", -1, false, false},
    {kCmdWeather, "Weather", 15, false, false},
    {kCmdCalibrateScreen, "Calibrate screen", 16, false, false},
    {kCmdRotateScreen, "Rotate screen", 17, false, false},
    {kCmdShowHome, "Show home", 18, false, false},
    {kCmdBrightness, "Brightness", 19, false, false},
    {kCmdWhereAmI, "Where am I?", 20, false, false},
    {kCmdDataPages, "Data pages", 21, false, false},
    {kCmdInterfaceScale, "Interface scale", -1, false, false},
    {kCmdApplySetting, "Apply setting", -1, false, false},
    {kCmdRoadBookAlarm, "Road book alarm", -1, false, false},
    {kCmdLanguage, "Language", 22, false, false},
    {kCmdSaveTrack, "Save track", 23, false, false},
    {kCmdDataFields, "Data fields", 24, false, false},
    {kCmdSatellites, "Satellites", 25, false, false},
    {kCmdStopNavigation, "Stop navigation", 26, false, false},
    {kCmdRemoveDataField, "Remove data field", -1, false, true},
    {kCmdLists, "Lists", 27, false, false},
    {kCmdView3D, "3D view", 28, false, true},
    {kCmdGoHome, "Go home", 29, false, false},
    {kCmdFindAddress, "Find address", 30, false, false},
    {kCmdHistory, "History", 31, false, false},
    {kCmdMyDestinations, "My destinations", 32, false, false},
    {kCmdChooseOnMap, "Choose on map", 33, false, false},
    {kCmdOnRoadOffRoad, "On road / off road", 34, false, false},
    {kCmdAddressDestination, "Address destination", 30, false, false},
    {kCmdDestinationOnMap, "Destination on map", 33, false, false},
    {kCmdTrackRecord, "Record track", 35, false, true},
    {kCmdTrackStop, "Stop recording", 36, false, true},
    {kCmdTrackPause, "Pause recording", 37, false, true},
    {kCmdRouteHere, "Route here", 38, false, false},
    {kCmdTrackProperties, "Track properties", 13, false, false},
    {kCmdManageDestinations, "Manage destinations", 32, false, false},
    {kCmdDataBarFields, "Data bar fields", 24, false, false},
    {kCmdWaypoints, "Waypoints", 39, false, false},
    {kCmdRouteProperties, "Route properties", 13, false, false},
    {kCmdSettings, "Settings", 40, false, false},
    {kCmdSave, "Save", 41, false, false},
    {kCmdSaveAs, "Save as", 41, false, false},
    {kCmdQuit, "Quit", 42, false, false},
    {kCmdToolBarButtons, "Tool bar buttons", 43, false, false},
    {kCmdRecentFiles, "Recent files", 44, false, true},
    {kCmdLogIn, "Log in", -1, false, false},
    {kCmdHardwareKeys, "Hardware keys", 45, false, false},
    {kCmdLockUnlock, "Lock / unlock", 46, false, false},
    {kCmdLockedInput, "Locked input", -1, false, false},
    {kCmdScreenOff, "Screen off", 47, false, false},
    {kCmdScreenshot, "Screenshot", 48, false, false},
    {kCmdLockKeys, "Lock keys", 46, false, false},
    {kCmdOpenFile, "Open file", 44, false, false},
    {kCmdMapSettings, "Map settings", 40, false, false},
    {kCmdAudio, "Audio", 49, false, false},
    {kCmdWindowMode, "Window mode", -1, false, false},
    {kCmdInterfaceStatus, "Interface status", -1, false, false},
    {kCmdTracks, "Tracks", 50, false, false},
    {kCmdResetSettings, "Reset settings", -1, false, false},
    {kCmdAutonomy, "Autonomy", 51, false, false},
    {kCmdStatus, "Status", 52, false, false},
    {kCmdResetMenus, "Reset menus", -1, false, false},
    {kCmdControl, "Control", 52, false, false},
    {kCmdTripLog, "Trip log", 53, false, false},
    {kCmdDestination, "Destination", 54, false, false},
    {kCmdBatteryLow, "Battery low", -1, false, false},
    {kCmdPowerLost, "Power lost", -1, false, false},
    {kCmdAlarm, "Alarm", -1, false, false},
    {kCmdPowerWarning, "Power warning", -1, false, false},
    {kCmdSwitchOff, "Switch off", 42, false, false},
    {kCmdLowStorage, "Low storage", -1, false, false},
    {kCmdRoutes, "Routes", 55, false, false},
    {kCmdWaypointProperties, "Waypoint properties", 13, false, false},
    {kCmdTrackProfile, "Track profile", 56, false, false},
    {kCmdMaps, "Maps", 57, false, false},
    {kCmdRouteSimulator, "Route simulator", 58, false, false},
    {kCmdMapProperties, "Map properties", 13, false, false},
    {kCmdRouteProfile, "Route profile", 56, false, false},
    {kCmdListElements, "List elements", 27, false, false},
    {kCmdGpsSettings, "GPS settings", 40, false, false},
    {kCmdNewDestination, "New destination", 59, false, false},
    {kCmdAbout, "About", 60, false, false},
    {kCmdFontLanguage, "Font language", -1, false, false},
    {kCmdPhotos, "Photos", 61, false, false},
    {kCmdVolumeUp, "Volume up", 62, true, true},
    {kCmdVolumeDown, "Volume down", 63, true, true},
    {kCmdFilter, "Filter", -1, false, false},
    {kCmdPointsOfInterest, "Points of interest", 64, false, false},
    {kCmdShutDown, "Shut down", 42, false, false},
    {kCmdCurrentTrack, "Current track", 50, false, false},
    {kCmdTools, "Tools", 65, false, false},
    {kCmdCentreOrData, "Centre or data", -1, false, false},
    {kCmdNearbyPointsOfInterest, "Nearby points of interest", 64, false, false},
    {kCmdFieldSelector, "Field selector", 24, false, false},
    {kCmdItinerary, "Itinerary", 66, false, false},
    {kCmdGoByCourseAndDistance, "Go by course and distance", 67, false, false},
    {kCmdMapTools, "Map tools", -1, false, false},
    {kCmdFindPointOfInterest, "Find point of interest", 64, false, false},
    {kCmdAutoCentre, "Auto centre", 68, false, true},
    {kCmdManageMyDestinations, "My destinations (manage)", 32, false, false},
    {kCmdFindPlaceName, "Find place name", 64, false, false},
    {kCmdStorageCardChanged, "Storage card changed", -1, false, false},
    {kCmdFieldsOfObject, "Fields of the object", 24, false, false},
    {kCmdMainMenu, "Main menu", 1, false, false},
    {kCmdPagedMenu, "Menu (paged)", 1, false, false},
    {kCmdCheck, "Check", -1, false, true},
    {kCmdOpenWebAddress, "Open web address", -1, false, false},
    {kCmdRadars, "Radars", 69, false, false},
    {kCmdSwitchMapView, "Switch map view", 5, false, false},
    {kCmdFriends, "Friends", 70, false, false},
    {kCmdFriendsWeb, "Friends (web)", 70, false, false},
    {kCmdShareScreenshot, "Share screenshot", 48, false, false},
    {kCmdAccounts, "Accounts", 71, false, false},
    {kCmdDownloadAlert, "Download alert", -1, false, false},
};

// Binary search, which works only while kCommands stays in ascending order of id: a row put in the
// wrong place may not be found, and its command then counts as unknown. With seven rows it looks
// at row 3 first, then at row 1 or 5. Returns null for an id that has no row.
const TCommandInfo* Find(int id) {
  int low = 0;
  int high = static_cast<int>(sizeof kCommands / sizeof kCommands[0]) - 1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    if (kCommands[mid].id == id) return &kCommands[mid];
    if (kCommands[mid].id < id) low = mid + 1; else high = mid - 1;
  }
  return nullptr;
}

// Appends the ids in the order given, as plain items without argument, icon, mode or text of their
// own. What the list already holds stays in front of them.
void Fill(TVectorComandas& list, std::initializer_list<int> ids) {
  for (const int id : ids) list.Anyade_Comanda(id);
}

}  // namespace

// Sets name in both cases, so a caller such as Nombre can ignore the result. An unknown id 999
// gives "?999" and false; a known one goes through the language table together with the name from
// its row.
bool NomComanda(int id, DString& name, void*) {
  const TCommandInfo* info = Find(id);
  if (info == nullptr) {
    name = "?";
    name << id;
    return false;
  }
  name = TIdiomas::Global().NombreComanda(id, info->name);
  return true;
}

// The two flags do not change the answer. The result -1 stands both for a command without an icon
// and for an unknown id; ComandaExiste tells the two apart.
int IDiconComanda(int id, bool, bool) {
  const TCommandInfo* info = Find(id);
  return info != nullptr ? info->icon : -1;
}

bool ComandaRepetitiva(int id) {
  const TCommandInfo* info = Find(id);
  return info != nullptr && info->repeats;
}

// An unknown id closes the menu, as does any command whose row does not say otherwise. Zoom in has
// keepsMenu set, so it gives false and can be pressed again in the open menu.
bool ComandaCierraMenu(int id) {
  const TCommandInfo* info = Find(id);
  return info == nullptr || !info->keepsMenu;
}

bool ComandaExiste(int id) {
  return Find(id) != nullptr;
}

// The one shared table of states, made on the first call. The language makes that first call
// thread-safe, and m_lock guards the uses after it.
TCommandStates& TCommandStates::Global() {
  static TCommandStates states;
  return states;
}

// For callers that need no difference between a state that was never set and a default one: both
// come back as a default TEstadoComanda. Busca tells them apart.
TEstadoComanda TCommandStates::Get(int id, const char* argument) const {
  TEstadoComanda state;
  Busca(id, argument, state);
  return state;
}

// Looks for the state of this very argument first, then for the one stored without an argument. A
// state set for id 5 with no argument thus also answers for 5 with "x", but one set for 5 with "x"
// does not answer for plain 5. A null argument counts as an empty one. When nothing is found,
// state is left as it was.
bool TCommandStates::Busca(int id, const char* argument, TEstadoComanda& state) const {
  std::lock_guard<std::mutex> lock(m_lock);
  auto it = m_states.find({id, argument != nullptr ? argument : ""});
  if (it == m_states.end()) it = m_states.find({id, ""});
  if (it == m_states.end()) return false;
  // Copied while the lock is held, since another thread may replace or clear the entry as soon as
  // it is released.
  state = it->second;
  return true;
}

// Replaces any earlier state of the same id and argument. A state set with an argument hides the
// general one of that id for this argument only.
void TCommandStates::Set(int id, const char* argument, const TEstadoComanda& state) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_states[{id, argument != nullptr ? argument : ""}] = state;
}

void TCommandStates::Clear() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_states.clear();
}

// The main menus are shown as grids of cells, where a separator would be an
// empty cell: they hold none.
void FillMenuOnRoad(TVectorComandas& list) {
  // These sixteen cells come first, Tools is the seventeenth and the screen rotation the
  // eighteenth. Adding or removing an id here moves every cell after it.
  Fill(list,
       {kCmdFindAddress, kCmdMyDestinations, kCmdHistory, kCmdChooseOnMap, kCmdItinerary, kCmdStopNavigation,
        kCmdRouteSimulator, kCmdRecentFiles, kCmdSave, kCmdLanguage, kCmdDataPages, kCmdDataFields, kCmdSettings,
        kCmdAbout, kCmdInterfaceStatus, kCmdQuit});
  // The reference stays good while the list grows, because the item and its sub-list are each
  // allocated on their own and the list holds only pointers to items.
  TVectorComandas& tools = list.Anyade_Comanda(kCmdTools)->SubLista();
  Fill(tools, {kCmdSatellites, kCmdScreenshot, kCmdHardwareKeys, kCmdToolBarButtons, kCmdLockUnlock, kCmdSkins});
  // Last, so that turning the screen by chance is not a neighbour's slip.
  list.Anyade_Comanda(kCmdRotateScreen);
}

// The off-road counterpart of FillMenuOnRoad: seventeen cells, then Tools as a sub-menu, then the
// file command. The tools come from FillToolsOffRoad, so a change there shows in the general,
// grouped and pedestrian menus alike.
void FillMenuGeneral(TVectorComandas& list) {
  Fill(list, {kCmdData, kCmdWaypoints, kCmdTracks, kCmdRoutes, kCmdMaps, kCmdPointsOfInterest, kCmdPhotos,
              kCmdRecentFiles, kCmdSave, kCmdSaveAs, kCmdSatellites, kCmdStatus, kCmdTripLog, kCmdLanguage,
              kCmdSettings, kCmdAbout, kCmdQuit});
  FillToolsOffRoad(list.Anyade_Comanda(kCmdTools)->SubLista());
  // Last, so that the cells before it keep their places on the screens.
  list.Anyade_Comanda(kCmdOpenFile);
}

namespace {

// The names of the groups that have no command of their own to name them.
constexpr const char* kGroupSystem = "{H1340}";
// Given to the item as its own text, which Nombre returns before it asks the catalogue. Without it
// the group would carry the name of kCmdRecentFiles, which is just one of the commands inside.
constexpr const char* kGroupFiles = "{H1341}";

// Appends a group item and returns its still empty sub-menu for the caller to fill. With text left
// null the group is named after its command; the id also serves for the icon.
TVectorComandas& Group(TVectorComandas& list, int id, const char* text = nullptr) {
  return list.Anyade_Comanda(id, false, nullptr, nullptr, nullptr, -1, text)->SubLista();
}

}  // namespace

// The same commands in groups, for a skin whose menu shows the top level
// as a bar of groups: each group's commands open above the bar, and the
// second group, the one such a menu opens first, is the main one.
void FillMenuOnRoadGroups(TVectorComandas& list) {
  // Each statement adds one group, so their order is the order on the bar. Moving this one behind
  // the next would change which group is second and so opens first.
  Fill(Group(list, kCmdData), {kCmdDataPages, kCmdDataFields, kCmdRecentFiles, kCmdSave});
  Fill(Group(list, kCmdDestination), {kCmdFindAddress, kCmdMyDestinations, kCmdHistory, kCmdChooseOnMap,
                                      kCmdItinerary, kCmdStopNavigation, kCmdRouteSimulator});
  Fill(Group(list, kCmdTools),
       {kCmdSatellites, kCmdScreenshot, kCmdHardwareKeys, kCmdToolBarButtons, kCmdLockUnlock, kCmdSkins});
  // The group and a command inside it both have the id kCmdSettings. GetId2 therefore gives the
  // same text for both, and only the sub-menu and the group's own text set them apart.
  Fill(Group(list, kCmdSettings, kGroupSystem),
       {kCmdLanguage, kCmdSettings, kCmdAbout, kCmdInterfaceStatus, kCmdQuit, kCmdRotateScreen});
}

// Holds the commands of FillMenuGeneral in four groups, so a command added to one of the two
// belongs in the other as well. Data is the second group here, and kCmdData also appears as the
// first command inside it.
void FillMenuGeneralGroups(TVectorComandas& list) {
  Fill(Group(list, kCmdRecentFiles, kGroupFiles), {kCmdOpenFile, kCmdRecentFiles, kCmdSave, kCmdSaveAs});
  Fill(Group(list, kCmdData),
       {kCmdData, kCmdWaypoints, kCmdTracks, kCmdRoutes, kCmdMaps, kCmdPointsOfInterest, kCmdPhotos});
  FillToolsOffRoad(Group(list, kCmdTools));
  Fill(Group(list, kCmdSettings, kGroupSystem),
       {kCmdSatellites, kCmdStatus, kCmdTripLog, kCmdLanguage, kCmdSettings, kCmdAbout, kCmdQuit});
}

// A shorter main menu: ten cells and Tools as the eleventh, again without separators.
void FillMenuPedestrian(TVectorComandas& list) {
  Fill(list, {kCmdFindPointOfInterest, kCmdMyDestinations, kCmdHistory, kCmdWaypoints, kCmdTracks,
              kCmdSatellites, kCmdTripLog, kCmdLanguage, kCmdSettings, kCmdQuit});
  FillToolsOffRoad(list.Anyade_Comanda(kCmdTools)->SubLista());
}

// The off-road Tools: where the user is, the weather there, the speed
// cameras, the friends and the online accounts. Six, one screen of a
// sub-menu.
void FillToolsOffRoad(TVectorComandas& list) {
  Fill(list, {kCmdWhereAmI, kCmdWeather, kCmdRadars, kCmdFriends, kCmdLogIn, kCmdAccounts});
}

void FillToolBar(TVectorComandas& list) {
  Fill(list, {kCmdZoomIn, kCmdZoomOut, kCmdView3D, kCmdAutoCentre, kCmdMenu});
}

// The separator parts the commands that make or show something from the three that control the
// recording of a track.
void FillToolsMap(TVectorComandas& list) {
  Fill(list, {kCmdNewDestination, kCmdSaveTrack, kCmdScreenshot, kCmdPhotos, kCmdSeparator, kCmdTrackRecord,
              kCmdTrackStop, kCmdTrackPause});
}

// Puts the data fields and a separator in front of the map tools. Calling FillToolsMap instead of
// repeating its ids keeps the two lists the same from there on, ten entries in all here.
void FillToolsDataPages(TVectorComandas& list) {
  Fill(list, {kCmdDataFields, kCmdSeparator});
  FillToolsMap(list);
}

void FillContextMap(TVectorComandas& list) {
  Fill(list, {kCmdNewDestination, kCmdRouteHere, kCmdShowOnMap, kCmdSeparator, kCmdNearbyPointsOfInterest});
}

void FillToolsObject(TVectorComandas& list) {
  Fill(list, {kCmdProperties, kCmdShowOnMap, kCmdZoomToIt, kCmdListElements});
}

// Unlike the menu fillers, this one empties ids first, so calling it again gives the same list and
// not a doubled one.
void Set_Comandas_Disponibles_ToolBar_Wayfen_1(VectorS<int>& ids) {
  ids.Clear(true);
  // The element type is written out because -1 is a plain int: a bare braced list compiles here
  // only if all its elements have one type.
  for (const int id : std::initializer_list<int>{-1, kCmdMenu, kCmdTools, kCmdBack, kCmdZoomIn, kCmdZoomOut,
                                                 kCmdView3D, kCmdAutoCentre, kCmdLockUnlock, kCmdScreenshot,
                                                 kCmdVolumeUp, kCmdVolumeDown, kCmdSatellites, kCmdQuit, kCmdShutDown})
    ids.Insert(id);
}

// A separate choice of ids, not an extension of the first: it adds track recording and
// destinations but leaves out the volume and quit commands. It also empties ids before filling
// them.
void Set_Comandas_Disponibles_ToolBar_Wayfen_2(VectorS<int>& ids) {
  ids.Clear(true);
  for (const int id :
       {kCmdMenu, kCmdZoomIn, kCmdZoomOut, kCmdView3D, kCmdAutoCentre, kCmdTrackRecord, kCmdTrackStop,
        kCmdTrackPause, kCmdMoveMap, kCmdRotateMap, kCmdScreenshot, kCmdSatellites, kCmdFindAddress,
        kCmdMyDestinations, kCmdItinerary, kCmdStopNavigation, kCmdLockUnlock})
    ids.Insert(id);
}
