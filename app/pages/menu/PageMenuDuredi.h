// The command menu of the bottom-bar skins: the top-level groups stand as
// icon buttons in a bar at the bottom, and the group chosen there opens in
// the paged item area above, with the sub-menus, commands and stacks of
// the standard menu.
#pragma once

#include "CommandMenuPage.h"
#include "skin/PDAUIEngineSkinNames.h"

class TPageMenuDuredi : public TCommandMenuPage {
 public:
  enum ElementIndex : int {
    kLblTitle, kBoxMenuItems, kBoxMenuItemTemplate, kBtnMenuItemNextTemplate, kBtnMenuItemBottomTemplate,
    kBoxButtons, kBoxBack,
    kElementCount
  };
  // What the names of the skins with this menu contain.

  TPageMenuDuredi(TWayfenApp* app, int initialSubMenu);

  void BuildMenuLevel(TVectorComandas* list, TItemComanda* focus) override;

  TPDAUIEngineElement* Element(int index) const { return m_elements[index]; }

 protected:
  void OnLayoutLoaded() override;
  const char* SkinKind() const override { return skin_names::kDuredi; }
  bool OnOwnCommand(TPDAUIEngineCommand& event) override;
  TVectorComandas* ChooseRootList() const override;
  bool ReloadsMenu(const TItemComanda& item, bool ran) const override;

 private:
  static const TPDAUIEngineEventRow<TPageMenuDuredi> kOwnEvents[];

  void SwitchToOnRoad(TPDAUIEngineCommand&);
  void SwitchToOffRoad(TPDAUIEngineCommand&);
  void FirstLoad(TVectorComandas* root);
  void BuildBottomBar(TVectorComandas* list);
  // Shows the bottom button of sender pressed and the others not.
  void PressBottomButton(const TPDAUIEngineElement* sender);
  void BottomClicked(TPDAUIEngineCommand& event);
  // The mode switch; a menu on its top level starts again from the list of
  // the mode now in force, its bar included.
  void SwitchMode(bool onRoad);
  // The switch, where the skin has one, shows the mode in force beside the
  // bar of groups.
  void ShowRoadMode(bool shown);
  void AddNextButton(TPDAUIEngineElementBox& items);
  void FillItem(const DString& name, const DString& icon, TItemComanda& item, TPDAUIEngineElementBox& box) override;
  void SetShown(int index, bool shown);
  TPDAUIEngineElementBox* Box(int index) const;

  TPDAUIEngineElement* m_elements[kElementCount] = {};
  // The on-road / off-road switch: its box and buttons, which a skin may
  // leave out.
  TPDAUIEngineElement* m_boxRoadMode = nullptr;
  TPDAUIEngineElement* m_btnOnRoad = nullptr;
  TPDAUIEngineElement* m_btnOffRoad = nullptr;
};
