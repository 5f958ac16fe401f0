// The command menu of the dark skins: one scrolled list of cells per level
// (a flowing grid on the first two levels, a plain list from the third on),
// with the sub-menu stack, the title path and the commands of the standard
// menu, but no on-road header and no quit button.
#pragma once

#include "CommandMenuPage.h"
#include "skin/PDAUIEngineSkinNames.h"

class TPageMenu3 : public TCommandMenuPage {
 public:
  enum ElementIndex : int {
    kLblTitle, kBoxCaption, kBoxContainer, kBoxMenuItems, kBoxMenuItemTemplate, kBoxMenuItemTemplateLevel3,
    kBtnCancel, kBtnMap, kBtnDown, kBtnUp, kBoxButtons,
    kElementCount
  };
  // From this depth of the menu stack on, the level is a plain list.
  static constexpr int kListDepth = 3;

  TPageMenu3(TWayfenApp* app, int initialSubMenu);

  void BuildMenuLevel(TVectorComandas* list, TItemComanda* focus) override;

  // The cells of a flowing grid of count items: filled up to whole rows.
  static int FlowCells(int count, bool landscape);

  TPDAUIEngineElement* Element(int index) const { return m_elements[index]; }

 protected:
  void OnLayoutLoaded() override;
  const char* SkinKind() const override { return skin_names::kDarkness; }
  bool OnOwnCommand(TPDAUIEngineCommand& event) override;

 private:
  static const TPDAUIEngineEventRow<TPageMenu3> kOwnEvents[];

  void ScrollUp(TPDAUIEngineCommand&);
  void ScrollDown(TPDAUIEngineCommand&);
  void FillItem(const DString& name, const DString& icon, TItemComanda& item, TPDAUIEngineElementBox& box) override;
  void LinkScrollButtons();
  // Moves the container's content by a view's height up or down.
  void SetShown(int index, bool shown);
  TPDAUIEngineElementBox* Box(int index) const;

  TPDAUIEngineElement* m_elements[kElementCount] = {};
};
