// The application's command menu: the engine's command list as a grid of
// icon boxes, one screen at a time, with nested sub-menus, a title path and
// a header with the on-road / off-road switch. A leaf runs its command
// through the command executor. Its event table is in PageMenuEvents.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "AppMenusKeeper.h"
#include "DString.h"
#include "elements/PDAUIEngineElementPage.h"

class TItemComanda;
class TPDAUIEngineElementBox;
class TVectorComandas;
class TWayfenApp;

class TPageMenu : public TPDAUIEngineElementPage {
 public:
  // The page's elements, looked up at load (see kElementIds).
  enum ElementIndex : int {
    kLblTitle, kBoxCaption, kBoxHeader, kBoxHeaderBackgroundOn, kBoxHeaderBackgroundOff, kBoxHeaderBackground,
    kBtnOnRoad, kBtnOffRoad, kBtnQuit, kBoxMenuItems, kBoxMenuItemMainTemplate, kBoxMenuItemTemplate,
    kBoxSubMenuItems, kBoxSubMenuItemTemplate, kBtnCancel, kBtnMap, kBoxButtons, kSliderMenu,
    kElementCount
  };
  // Cells of a screen when the item box has no table layout.
  static constexpr int kDefaultItemsPerScreen = 6;
  // Paging stops here: items past the last screen's range are not shown.
  static constexpr int kMaxScreens = 4;

  // initialSubMenu: the command id whose sub-menu the page opens on, -1 for
  // the top level.
  TPageMenu(TWayfenApp* app, int initialSubMenu);
  ~TPageMenu() override;

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* owner, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  // Enter and space run the focused element's command.
  void OnKeyDown(int keyCode, bool& handled, bool& noCharacters) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  // Fills an item box: its id, label, icon, command, the item it stands for
  // (none for the next-screen button) and the item's state in the map view.
  void FillMenuItem(const DString& name, const DString& icon, const DString& checkedIcon, const char* command,
                    TItemComanda* item, TPDAUIEngineElementBox& box);
  // Rebuilds the screen of the list; focus, when given, is the item whose
  // box takes the focus.
  void BuildMenuLevel(TVectorComandas* list, TItemComanda* focus);

  // The number of screens for the visible items, each screen showing one
  // cell less than perScreen beside the next-screen button.
  static int ScreenCount(int shownCount, int perScreen);

  TPDAUIEngineElement* Element(int index) const { return m_elements[index]; }
  int CurrentScreen() const { return m_currentScreen; }
  int Screens() const { return m_screenCount; }
  int ItemsPerScreen() const { return m_itemsPerScreen; }
  int MenuDepth() const { return static_cast<int>(m_menus.size()); }
  TVectorComandas* TopList() const { return m_menus.empty() ? nullptr : m_menus.back(); }

 private:
  friend class TPageMenuEvents;
  struct CommandState {
    int kind = 0;
    bool checked = false;
    bool visible = true;
    bool enabled = true;
  };
  void LookUpElements();
  // Claims the command items in force, unless the last claim holds them.
  void ClaimItems();
  TVectorComandas* ChooseRootList() const;
  // The first load, or a load with another root list: start from the root.
  void StartFromRoot(TVectorComandas* root);
  CommandState StateOf(const TItemComanda& item) const;
  TPDAUIEngineElement* BuildListStyle(TVectorComandas& list, TItemComanda* focus);
  TPDAUIEngineElement* BuildPagedStyle(TVectorComandas& list, TItemComanda* focus, bool rootMode);
  // The [first, end) range of the list that the current screen shows.
  void ScreenRange(TVectorComandas& list, int shownCount, int& first, int& end) const;
  void AddNextScreenButton(TPDAUIEngineElementBox& items, TPDAUIEngineElementBox& itemTemplate);
  TPDAUIEngineElementBox* NewItemBox(int templateIndex, TItemComanda& item);
  void SetItemImage(TPDAUIEngineElement* picture, const DString& name);
  void ShowTitle();
  void ShowHeader(bool rootMode);
  void ApplyFocus(TPDAUIEngineElement* target);
  // Runs a command of the menu's own (276, 2462, 506) with argument -1.
  void Run(int command);
  // Leaving a sub-menu opened from command 3006 after a command ran in it.
  void LeaveRouteMenu();
  void SetShown(int index, bool shown);
  TPDAUIEngineElementBox* Box(int index) const;
  bool OnRoad() const;
  DString Translated(const char* text) const;

  TWayfenApp* app;
  TPDAUIEngineElement* m_elements[kElementCount] = {};
  int m_initialSubMenu;
  bool m_listStyleSubMenus = false;
  // The lists on screen, top last; the engine owns them.
  std::vector<TVectorComandas*> m_menus;
  // One title per menu-stack entry.
  std::vector<DString> m_titles;
  // The items opened or run, most recent last; the engine owns them.
  std::vector<TItemComanda*> m_path;
  int m_itemsPerScreen = 0;
  int m_screenCount = 0;
  int m_currentScreen = -1;
  bool m_commandRan = false;
  bool m_loaded = false;
  TVectorComandas* m_rootList = nullptr;
  // One claim on each generation of command items the page has shown: the
  // lists above, the path and the item boxes point at them.
  std::vector<TCommandItemsKeeper::Claim> m_commandItems;
};
