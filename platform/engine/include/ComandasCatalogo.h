// What the engine knows about each of its commands: name, icon, whether it
// repeats while its key is held, whether running it closes a menu; the
// state table that menus show; and the command sets offered for tool bars
// and keys.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "DString.h"
#include "Vectors.h"

class TVectorComandas;

// The command's display name in the current language. False, name "?"
// and the id, for a command the engine does not have. The third argument
// is accepted for callers and not used.
bool NomComanda(int id, DString& name, void* unused = nullptr);
// The command's cell in the tool-bar icon strip; -1 for none.
int IDiconComanda(int id, bool large, bool pressed);
bool ComandaRepetitiva(int id);
bool ComandaCierraMenu(int id);
// A command of the catalogue (10, the separator, included).
bool ComandaExiste(int id);

// The state of a command as a menu shows it.
struct TEstadoComanda {
  int32_t tipo = 0;       // 1: a check item
  uint8_t marcado = 0;    // ticked
  uint8_t visible = 1;
  uint8_t habilitado = 1; // enabled
};

// The states of the commands, by (id, argument); a state set for the empty
// argument holds for every argument of that id that has none of its own.
// Unknown commands are visible and enabled. Any thread.
class TCommandStates {
 public:
  static TCommandStates& Global();

  TEstadoComanda Get(int id, const char* argument) const;
  // Like Get, but false (state untouched) when none was set for the id.
  bool Busca(int id, const char* argument, TEstadoComanda& state) const;
  void Set(int id, const char* argument, const TEstadoComanda& state);
  void Clear();

 private:
  mutable std::mutex m_lock;
  std::map<std::pair<int, std::string>, TEstadoComanda> m_states;
};

// Default contents of the engine's command lists.
void FillMenuOnRoad(TVectorComandas& list);
void FillMenuGeneral(TVectorComandas& list);
// The on-road and general menus' commands in groups (a sub-list each).
void FillMenuOnRoadGroups(TVectorComandas& list);
void FillMenuGeneralGroups(TVectorComandas& list);
void FillMenuPedestrian(TVectorComandas& list);
void FillToolsOffRoad(TVectorComandas& list);
void FillToolBar(TVectorComandas& list);
void FillToolsMap(TVectorComandas& list);
// The map's tools with the data-pages editor first.
void FillToolsDataPages(TVectorComandas& list);
void FillContextMap(TVectorComandas& list);
void FillToolsObject(TVectorComandas& list);

// Commands offered for the tool bar (...Wayfen_2) and for hardware keys
// (...Wayfen_1, which starts with -1, no command). Replace the list's contents.
void Set_Comandas_Disponibles_ToolBar_Wayfen_1(VectorS<int>& ids);
void Set_Comandas_Disponibles_ToolBar_Wayfen_2(VectorS<int>& ids);
