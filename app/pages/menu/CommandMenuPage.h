// What the stacked command menus of the dark and the bottom-bar skins
// share: the menu, title and path stacks over the engine's command lists,
// a leaf run through the command executor and its answer, cancel and the
// way back to the map. Each variant lays its levels out itself.
#pragma once

#include <memory>
#include <vector>

#include "AppMenusKeeper.h"
#include "DString.h"
#include "MapCommandState.h"
#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TItemComanda;
class TPDAUIEngineElementBox;
class TVectorComandas;
class TWayfenApp;

class TCommandMenuPage : public TAppPage {
 public:
  // Told when the recent files are asked for and there are none.
  static constexpr const char* kNoRecentFilesText = "{N12}";
  // Cells of a screen when the item box has no table layout.
  static constexpr int kDefaultItemsPerScreen = 6;
  // Paging stops here: items past the last screen's range are not shown.
  static constexpr int kMaxScreens = 4;

  // initialSubMenu: the command id whose sub-menu the page opens on, -1 for
  // the top level; 509 opens on the recent files.
  TCommandMenuPage(TWayfenApp* app, const char* skinPage, int initialSubMenu);
  ~TCommandMenuPage() override;

  // Enter and space run the focused element's command.
  void OnKeyDown(int keyCode, bool& handled, bool& noCharacters) override;
  // Built again in the skin now loaded; when the menu belongs to one kind
  // of skin, a skin of another kind has no such menu page, and the menu
  // closes instead.
  void Reload(int a, int b) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  // Rebuilds the level of the list; focus, when given, is the item whose
  // box takes the focus.
  virtual void BuildMenuLevel(TVectorComandas* list, TItemComanda* focus) = 0;

  int MenuDepth() const { return static_cast<int>(m_menus.size()); }
  TVectorComandas* TopList() const { return m_menus.empty() ? nullptr : m_menus.back(); }
  int CurrentScreen() const { return m_currentScreen; }
  int Screens() const { return m_screenCount; }
  int ItemsPerScreen() const { return m_itemsPerScreen; }

  // The screens for count items, perScreen on a screen: each screen but the
  // last gives one cell to the next-screen button.
  static int ScreenCount(int count, int perScreen);

  // The answer of the command-state query for an item.
  using CommandState = TMapCommandState;

 protected:
  // What the names of the skins that have this menu contain; null when
  // every skin has it.
  virtual const char* SkinKind() const { return nullptr; }
  // The variant's own events first: true when it took the event.
  virtual bool OnOwnCommand(TPDAUIEngineCommand& event);
  // Called on "showNextPage" between the step to the next screen and its
  // layout.
  virtual void StartNextScreenSlide() {}
  // The on-road list, the routing-mode list or the general list.
  virtual TVectorComandas* ChooseRootList() const;
  // The root list (or the initial sub-menu) as the only level.
  void StartFromRoot(TVectorComandas* root);
  // The levels after a load: a reload under the same root list lays the
  // top level out again, a first load or another root list starts from the
  // root. False when that closed the page.
  bool ShowLevelsAfterLoad();
  // The list that the initial sub-menu id names in root, with its title;
  // root and "{H163}" when none does.
  TVectorComandas* InitialList(TVectorComandas* root, DString& title) const;
  // Fills what every variant's item box shows the same way: id, label,
  // item, command, visibility and enabling. The state it answers has the
  // check already inverted for the item.
  CommandState FillCommon(const DString& name, const char* command, TItemComanda* item,
                          TPDAUIEngineElementBox& box, bool renameBox);
  CommandState StateOf(const TItemComanda& item) const;
  // Fills a copy of the item template for the item: its name and icon name.
  virtual void FillItem(const DString& name, const DString& icon, TItemComanda& item,
                        TPDAUIEngineElementBox& box) = 0;
  // Adds to items a filled copy of the template for each item of the list
  // from first up to end whose mode is not "hidden"; the copy of focus
  // when it is enabled, else null.
  TPDAUIEngineElement* AddItemBoxes(TVectorComandas& list, int first, int end, TPDAUIEngineElementBox& items,
                                    TPDAUIEngineElementBox& itemTemplate, TItemComanda* focus);
  // The check of an item box: imgImageCheck shown when checked. A check
  // item (kind 1) shows imgImageUncheck when not checked, unless its checked
  // icon exists and imgImage is visible: then no check image shows and
  // imgImage takes the checked icon when checked.
  void ShowCheck(TPDAUIEngineElementBox& box, const CommandState& state, const DString& checkedIcon);
  void SetItemImage(TPDAUIEngineElement* picture, const DString& name);
  // The 3D-view command's picture shows the engine's 3D mode: mode 1 the
  // checked icon, mode 2 the checked icon followed by "2".
  void ShowThreeDMode(TPDAUIEngineElement* picture, const TItemComanda& item, const DString& checkedIcon);
  // The cells of a screen of the item box: its table's columns times rows,
  // else kDefaultItemsPerScreen; at least two (an item beside the
  // next-screen button).
  static int CellsPerScreen(const TPDAUIEngineElementBox* items);
  // The translated titles from the second (top level) or the first, joined
  // by " > ", with the screen number when there are several.
  DString JoinedTitle() const;
  // The focus of a rebuilt level: cleared on a pointer-driven device.
  void ApplyFocus(TPDAUIEngineElement* target);
  void ClaimItems();
  // Runs a command of the menu's own (the road-mode switch, the end of the
  // route menu, quit) with argument -1.
  void Run(int command);
  // Leaving a sub-menu opened from the route menu after a command ran in
  // it ends the route menu.
  void LeaveRouteMenu();
  bool OnRoad() const;
  // Runs the road-mode switch when the mode in force is not the one asked
  // for.
  void SwitchRoadMode(bool onRoad);
  DString Translated(const char* text) const;
  // The recent files as a level of their own, each cell opening its file;
  // without any, the notice that there are none.
  void OpenRecentFiles(const TItemComanda& item);
  // Commands after which the menu shows other lists or other names.
  virtual bool ReloadsMenu(const TItemComanda& item, bool ran) const;
  // The key-down flags a handled Enter sets: both, or the first alone.
  bool m_setsBothKeyFlags = true;

  int m_initialSubMenu;
  // The lists on screen, top last; the engine owns them.
  std::vector<TVectorComandas*> m_menus;
  std::vector<DString> m_titles;
  // The items opened or run, most recent last.
  std::vector<TItemComanda*> m_path;
  int m_itemsPerScreen = kDefaultItemsPerScreen;
  int m_screenCount = 0;
  int m_currentScreen = -1;
  bool m_commandRan = false;
  bool m_loaded = false;
  TVectorComandas* m_rootList = nullptr;
  // The level OpenRecentFiles made; owned here, unlike the engine's lists.
  std::unique_ptr<TVectorComandas> m_recentFiles;

 private:
  static const TPDAUIEngineEventRow<TCommandMenuPage> kEvents[];

  void ItemClicked(TPDAUIEngineCommand& event);
  void ItemClickedEnd(TPDAUIEngineCommand& event);
  void SetModeOnRoad(TPDAUIEngineCommand&);
  void SetModeOffRoad(TPDAUIEngineCommand&);
  void NextScreen(TPDAUIEngineCommand&);
  void DataModified(TPDAUIEngineCommand&);
  void Cancel(TPDAUIEngineCommand&);
  void RadarsEnd(TPDAUIEngineCommand&);
  void Quit(TPDAUIEngineCommand&);
  void ReturnToMap(TPDAUIEngineCommand&);

  std::vector<TCommandItemsKeeper::Claim> m_commandItems;
};

// Shared helpers of the menu pages.
namespace menu_items {
// Reloads the menu page in the skin now loaded, or closes it when that
// skin's name does not contain kind.
void ReloadOrClose(TPDAUIEngineElementPage& page, const char* kind, void (*reload)(TPDAUIEngineElementPage&));
// The list's k-th item (0-based), or null.
TItemComanda* ItemAt(TVectorComandas& list, int k);
bool HasSubMenu(const TItemComanda& item);
// "pageMenuIcon" and the command id, or the item's own icon name.
DString IconOf(const TItemComanda& item);
DString Suffixed(const DString& name, const char* suffix);
// The label of an item: language keys replaced, '>' as blanks, trimmed.
DString LabelText(TWayfenApp& app, const DString& name);
}  // namespace menu_items
