// The command menus: the engine library describes every menu as a command
// list; these turn a list into menu entries (TWayfenApp::BuildCommandMenu)
// and bring the entries' ticked, visible and enabled states up to date
// before a menu shows again (TWayfenApp::RefreshCommandMenu).
//
// The entries belong to the menu they are added to. An entry points at its
// command item, which stays the caller's: the list must outlive the menu's
// entries (pages keep their lists for as long as their menus).
#pragma once

#include <cstdint>

#include "DString.h"

class TItemComanda;
class TPDAUIEngineElement;
class TPDAUIEngineElementMenu;
class TPDAUIEngineElementMenuItem;
class TPDAUIEngineResourceManager;
class TVectorComandas;
class TWayfenApp;

// What every entry built from one list keeps for its caller.
struct TCommandMenuCaller {
  const char* eventName = "";
  intptr_t pointer = 0;
  int32_t value1 = 0;
  int32_t value2 = 0;
};

class TWayfenAppMenus {
 public:
  explicit TWayfenAppMenus(TWayfenApp& app) : m_app(app) {}

  // The number of visible entries after the separators are tidied.
  int Build(TPDAUIEngineElementMenu& menu, TPDAUIEngineElementMenuItem* templateEntry,
            const TVectorComandas& list, int depth, const TCommandMenuCaller& caller, bool insertAtFront,
            bool noIcons);
  void Refresh(TPDAUIEngineElementMenu& menu, uint8_t& changed);

  // Hides a separator that follows another one and a trailing one; the
  // number of visible children counted on the way (a trailing separator
  // included).
  static int TidySeparators(TPDAUIEngineElementMenu& menu);

 private:
  // A clone of the template, or a new entry in the menu's look.
  TPDAUIEngineElementMenuItem* NewEntry(TPDAUIEngineElementMenu& menu, TPDAUIEngineElementMenuItem* templateEntry);
  void AddSeparator(TPDAUIEngineElementMenu& menu, bool insertAtFront);
  // The command's name, translated, without "&", first letter a capital.
  DString EntryText(const DString& name) const;
  void SetIcon(TPDAUIEngineElementMenuItem& entry, const TItemComanda& command);
  // Sets the entry's icon from the named bitmap and its "Pressed" and
  // "Disabled" variants; false (nothing changed) when the skin lacks it.
  bool SetNamedIcon(TPDAUIEngineElementMenuItem& entry, const DString& name);
  // The state the map view reports for the command (none without a map
  // view); true when the entry's visibility changed.
  bool ApplyState(TPDAUIEngineElementMenuItem& entry, const TItemComanda& command);
  // The sub-menu of a command with a sub-list, built into the entry; false
  // when it shows nothing.
  bool AddSubList(TPDAUIEngineElementMenu& menu, TPDAUIEngineElementMenuItem& entry, const TItemComanda& command,
                  int depth, const TCommandMenuCaller& caller, bool insertAtFront);
  void AddRecentFilesMenu(TPDAUIEngineElementMenu& menu, TPDAUIEngineElementMenuItem& entry);
  void RefreshEntry(TPDAUIEngineElementMenuItem& entry, uint8_t& changed);
  void FillRecentFiles(TPDAUIEngineElementMenu& subMenu);
  void AddNoRecentFilesNotice(TPDAUIEngineElementMenu& subMenu);
  // Pressed icon of the 3D switch (269) and icon of command 292.
  void RefreshSwitchIcons(TPDAUIEngineElementMenuItem& entry, int id);
  TPDAUIEngineResourceManager* Resources(TPDAUIEngineElement& element) const;
  bool DarknessSkin() const;

  // Which parts of its look an element takes from another.
  enum LookPart : unsigned {
    kLookForegrounds = 1,
    kLookBorders = 2,
    kLookBackgrounds = 4,
    kLookPadding = 8,
    kLookFont = 16,
  };
  static void CopyLook(const TPDAUIEngineElement& from, TPDAUIEngineElement& to, unsigned parts);

  TWayfenApp& m_app;
};
