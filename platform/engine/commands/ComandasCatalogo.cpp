#include "ComandasCatalogo.h"

#include <initializer_list>

#include "Comandas.h"
#include "Idioma.h"

namespace {

struct TCommandInfo {
  int id;
  const char* name;
  int icon;         // cell of the icon strip, -1 none
  bool repeats;     // repeats while its key is held
  bool keepsMenu;   // running it leaves the menu open
};

// The commands of the engine, sorted by id.
constexpr TCommandInfo kCommands[] = {
    {10, "-", -1, false, false},
    {11, "Back", 0, false, false},
    {12, "Menu", 1, false, false},
    {101, "Zoom in", 2, true, true},
    {102, "Zoom out", 3, true, true},
    {105, "Move map", 4, false, false},
    {115, "Change view", 5, false, false},
    {123, "Show on map", 6, false, false},
    {126, "Data", 7, false, false},
    {128, "Full screen", 8, false, false},
    {129, "Day / night", 9, false, false},
    {130, "Map mode", 10, false, false},
    {136, "Full screen (soft)", -1, false, false},
    {142, "Rotate map", 11, false, true},
    {147, "Skins", 12, false, false},
    {150, "Attachments", -1, false, false},
    {151, "Properties", 13, false, false},
    {157, "Zoom to it", 14, false, false},
    {169, "Reload skin", -1, false, false},
    {174, "Weather", 15, false, false},
    {183, "Calibrate screen", 16, false, false},
    {184, "Rotate screen", 17, false, false},
    {185, "Show home", 18, false, false},
    {187, "Brightness", 19, false, false},
    {188, "Where am I?", 20, false, false},
    {193, "Data pages", 21, false, false},
    {194, "Interface scale", -1, false, false},
    {197, "Apply setting", -1, false, false},
    {198, "Road book alarm", -1, false, false},
    {199, "Language", 22, false, false},
    {205, "Save track", 23, false, false},
    {230, "Data fields", 24, false, false},
    {232, "Satellites", 25, false, false},
    {235, "Stop navigation", 26, false, false},
    {240, "Remove data field", -1, false, true},
    {247, "Lists", 27, false, false},
    {269, "3D view", 28, false, true},
    {271, "Go home", 29, false, false},
    {272, "Find address", 30, false, false},
    {273, "History", 31, false, false},
    {274, "My destinations", 32, false, false},
    {275, "Choose on map", 33, false, false},
    {276, "On road / off road", 34, false, false},
    {278, "Address destination", 30, false, false},
    {279, "Destination on map", 33, false, false},
    {290, "North up", 35, false, true},
    {291, "Heading up", 36, false, true},
    {292, "Auto zoom", 37, false, true},
    {312, "Route here", 38, false, false},
    {354, "Track properties", 13, false, false},
    {367, "Manage destinations", 32, false, false},
    {401, "Data bar fields", 24, false, false},
    {405, "Waypoints", 39, false, false},
    {451, "Route properties", 13, false, false},
    {501, "Settings", 40, false, false},
    {502, "Save", 41, false, false},
    {503, "Save as", 41, false, false},
    {506, "Quit", 42, false, false},
    {508, "Tool bar buttons", 43, false, false},
    {509, "Recent files", 44, false, true},
    {545, "Log in", -1, false, false},
    {546, "Hardware keys", 45, false, false},
    {547, "Lock / unlock", 46, false, false},
    {548, "Locked input", -1, false, false},
    {549, "Screen off", 47, false, false},
    {550, "Screenshot", 48, false, false},
    {551, "Lock keys", 46, false, false},
    {561, "Map settings", 40, false, false},
    {562, "Audio", 49, false, false},
    {564, "Window mode", -1, false, false},
    {577, "Interface status", -1, false, false},
    {578, "Tracks", 50, false, false},
    {595, "Reset settings", -1, false, false},
    {596, "Autonomy", 51, false, false},
    {600, "Status", 52, false, false},
    {612, "Reset menus", -1, false, false},
    {615, "Control", 52, false, false},
    {616, "Trip log", 53, false, false},
    {617, "Destination", 54, false, false},
    {671, "Battery low", -1, false, false},
    {672, "Power lost", -1, false, false},
    {673, "Alarm", -1, false, false},
    {674, "Power warning", -1, false, false},
    {675, "Switch off", 42, false, false},
    {680, "Low storage", -1, false, false},
    {702, "Routes", 55, false, false},
    {751, "Waypoint properties", 13, false, false},
    {755, "Track profile", 56, false, false},
    {802, "Maps", 57, false, false},
    {807, "Route simulator", 58, false, false},
    {851, "Map properties", 13, false, false},
    {865, "Route profile", 56, false, false},
    {870, "List elements", 27, false, false},
    {1013, "GPS settings", 40, false, false},
    {1101, "New destination", 59, false, false},
    {1504, "About", 60, false, false},
    {1517, "Font language", -1, false, false},
    {2302, "Photos", 61, false, false},
    {2434, "Volume up", 62, true, true},
    {2435, "Volume down", 63, true, true},
    {2437, "Filter", -1, false, false},
    {2438, "Points of interest", 64, false, false},
    {2439, "Shut down", 42, false, false},
    {2443, "Current track", 50, false, false},
    {2445, "Tools", 65, false, false},
    {2447, "Centre or data", -1, false, false},
    {2463, "Nearby points of interest", 64, false, false},
    {2464, "Field selector", 24, false, false},
    {2465, "Itinerary", 66, false, false},
    {2470, "Go by course and distance", 67, false, false},
    {2486, "Map tools", -1, false, false},
    {2508, "Find point of interest", 64, false, false},
    {2512, "Auto centre", 68, false, true},
    {2519, "My destinations (manage)", 32, false, false},
    {2528, "Find place name", 64, false, false},
    {2611, "Storage card changed", -1, false, false},
    {2634, "Fields of the object", 24, false, false},
    {3001, "Main menu", 1, false, false},
    {3007, "Menu (paged)", 1, false, false},
    {3015, "Check", -1, false, true},
    {3027, "Open web address", -1, false, false},
    {3059, "Radars", 69, false, false},
    {3068, "Switch map view", 5, false, false},
    {3203, "Friends", 70, false, false},
    {3204, "Friends (web)", 70, false, false},
    {3304, "Share screenshot", 48, false, false},
    {4500, "Accounts", 71, false, false},
    {4700, "Download alert", -1, false, false},
};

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

void Fill(TVectorComandas& list, std::initializer_list<int> ids) {
  for (const int id : ids) list.Anyade_Comanda(id);
}

}  // namespace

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

int IDiconComanda(int id, bool, bool) {
  const TCommandInfo* info = Find(id);
  return info != nullptr ? info->icon : -1;
}

bool ComandaRepetitiva(int id) {
  const TCommandInfo* info = Find(id);
  return info != nullptr && info->repeats;
}

bool ComandaCierraMenu(int id) {
  const TCommandInfo* info = Find(id);
  return info == nullptr || !info->keepsMenu;
}

bool ComandaExiste(int id) {
  return Find(id) != nullptr;
}

TCommandStates& TCommandStates::Global() {
  static TCommandStates states;
  return states;
}

TEstadoComanda TCommandStates::Get(int id, const char* argument) const {
  TEstadoComanda state;
  Busca(id, argument, state);
  return state;
}

bool TCommandStates::Busca(int id, const char* argument, TEstadoComanda& state) const {
  std::lock_guard<std::mutex> lock(m_lock);
  auto it = m_states.find({id, argument != nullptr ? argument : ""});
  if (it == m_states.end()) it = m_states.find({id, ""});
  if (it == m_states.end()) return false;
  state = it->second;
  return true;
}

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
  Fill(list, {272, 274, 273, 275, 2465, 235, 807, 509, 502, 199, 501, 1504, 506});
  TVectorComandas& tools = list.Anyade_Comanda(2445)->SubLista();
  Fill(tools, {232, 550, 546, 508, 547});
}

void FillMenuGeneral(TVectorComandas& list) {
  Fill(list, {126, 405, 578, 702, 802, 2438, 509, 502, 503, 232, 600, 616, 199, 501, 1504, 506});
}

void FillMenuPedestrian(TVectorComandas& list) {
  Fill(list, {2508, 274, 273, 405, 578, 232, 616, 199, 501, 506});
}

void FillToolBar(TVectorComandas& list) {
  Fill(list, {101, 102, 269, 2512, 12});
}

void FillToolsMap(TVectorComandas& list) {
  Fill(list, {1101, 205, 550, 2302, 10, 290, 291, 292});
}

void FillContextMap(TVectorComandas& list) {
  Fill(list, {1101, 312, 123, 10, 2463});
}

void FillToolsObject(TVectorComandas& list) {
  Fill(list, {151, 123, 157, 870});
}

void Set_Comandas_Disponibles_ToolBar_Wayfen_1(VectorS<int>& ids) {
  ids.Clear(true);
  for (const int id : {-1, 12, 11, 101, 102, 269, 2512, 547, 550, 2434, 2435, 232, 506, 2439})
    ids.Insert(id);
}

void Set_Comandas_Disponibles_ToolBar_Wayfen_2(VectorS<int>& ids) {
  ids.Clear(true);
  for (const int id : {12, 101, 102, 269, 2512, 290, 291, 292, 105, 142, 550, 232, 272, 274, 2465,
                       235, 547})
    ids.Insert(id);
}
