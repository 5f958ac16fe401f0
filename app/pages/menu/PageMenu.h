// The application's command menu: the engine's command list as a grid of
// icon boxes, one screen at a time, with nested sub-menus, a title path and
// a header with the on-road / off-road switch. A leaf runs its command
// through the command executor; the events it shares with the other
// command menus are the base's.
#pragma once

#include "CommandMenuPage.h"
#include "DString.h"

class TItemComanda;
class TPDAUIEngineElementBox;
class TVectorComandas;
class TWayfenApp;

class TPageMenu : public TCommandMenuPage {
 public:
  // The page's elements, looked up at load (see kElementIds).
  enum ElementIndex : int {
    kLblTitle, kBoxCaption, kBoxHeader, kBoxHeaderBackgroundOn, kBoxHeaderBackgroundOff, kBoxHeaderBackground,
    kBtnOnRoad, kBtnOffRoad, kBtnQuit, kBoxMenuItems, kBoxMenuItemMainTemplate, kBoxMenuItemTemplate,
    kBoxSubMenuItems, kBoxSubMenuItemTemplate, kBtnCancel, kBtnMap, kBoxButtons, kSliderMenu,
    kElementCount
  };

  // initialSubMenu: the command id whose sub-menu the page opens on, -1 for
  // the top level.
  TPageMenu(TWayfenApp* app, int initialSubMenu);


  // Fills an item box: its id, label, icon, command, the item it stands for
  // (none for the next-screen button) and the item's state in the map view.
  void FillMenuItem(const DString& name, const DString& icon, const DString& checkedIcon, const char* command,
                    TItemComanda* item, TPDAUIEngineElementBox& box);
  void BuildMenuLevel(TVectorComandas* list, TItemComanda* focus) override;

  TPDAUIEngineElement* Element(int index) const { return m_elements[index]; }

 protected:
  void OnLayoutLoaded() override;
  bool OnOwnCommand(TPDAUIEngineCommand& event) override;
  // An item of the list: the checked icon is the icon and "Checked".
  void FillItem(const DString& name, const DString& icon, TItemComanda& item, TPDAUIEngineElementBox& box) override;
  // The slider slides to the screen laid out next.
  void StartNextScreenSlide() override;

 private:
  static const TPDAUIEngineEventRow<TPageMenu> kOwnEvents[];

  void PageSizeChanged(TPDAUIEngineCommand&);
  void LookUpElements();
  TPDAUIEngineElement* BuildListStyle(TVectorComandas& list, TItemComanda* focus);
  TPDAUIEngineElement* BuildPagedStyle(TVectorComandas& list, TItemComanda* focus, bool rootMode);
  // The [first, end) range of the list that the current screen shows.
  void ScreenRange(TVectorComandas& list, int shownCount, int& first, int& end) const;
  void AddNextScreenButton(TPDAUIEngineElementBox& items, TPDAUIEngineElementBox& itemTemplate);
  TPDAUIEngineElementBox* NewItemBox(int templateIndex, TItemComanda& item);
  void ShowHeader(bool rootMode);
  void HideQuitWhenAsked();
  void SetShown(int index, bool shown);
  TPDAUIEngineElementBox* Box(int index) const;

  TPDAUIEngineElement* m_elements[kElementCount] = {};
  bool m_listStyleSubMenus = false;
};
