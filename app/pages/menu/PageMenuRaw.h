// The command menu of the list skins: one level of the command list as
// rows of a list box. A row with a sub-menu opens another such page on
// top, so that the page stack is the menu path; a command leaves every
// menu page open.
#pragma once

#include <vector>

#include "AppMenusKeeper.h"
#include "DString.h"
#include "PDAUIEngineEventName.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "pages/AppPage.h"

class TItemComanda;
class TVectorComandas;

class TPageMenuRaw : public TAppPage {
 public:
  // item: the item whose sub-menu the page shows; null for the root list.
  TPageMenuRaw(TWayfenApp* app, TItemComanda* item);

  void OnCommand(TPDAUIEngineCommand& event) override;
  // Built again in the skin now loaded; in a skin without list menus the
  // page closes instead.
  void Reload(int a, int b) override;

  TPDAUIEngineElementListBox* List() const { return lstItems; }
  TVectorComandas* Shown() const { return m_list; }

 private:
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageMenuRaw> kEvents[];

  void Cancel(TPDAUIEngineCommand&);
  void ReturnToMap(TPDAUIEngineCommand&);
  void FillList();
  void FillList(TPDAUIEngineCommand&) { FillList(); }
  void ClaimItems();
  // A row for the command, its check box and states as the map view gives them.
  TPDAUIEngineElementListBox::ListBoxItem* NewRow(TItemComanda* item);
  // The command of the selected row; null for none.
  const void* SelectedRowData() const;
  void RunSelected(TPDAUIEngineCommand&);
  TVectorComandas* RootList() const;
  // The on-road / off-road switch of the top level: the mode changes when
  // it differs, and the list of the mode now in force is shown.
  void SetModeOnRoad(TPDAUIEngineCommand&) { SwitchRoadMode(true); }
  void SetModeOffRoad(TPDAUIEngineCommand&) { SwitchRoadMode(false); }
  void SwitchRoadMode(bool onRoad);
  // The switch shows the mode in force, on the top level only.
  void ShowRoadMode();
  bool OnRoad() const;

  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* boxCaption = nullptr;
  TPDAUIEngineElementListBox* lstItems = nullptr;
  // The switch's box and buttons; a skin may leave them out.
  TPDAUIEngineElement* boxHeader = nullptr;
  TPDAUIEngineElement* btnOnRoad = nullptr;
  TPDAUIEngineElement* btnOffRoad = nullptr;
  TItemComanda* m_item;
  TVectorComandas* m_list = nullptr;
  // The rows point at the engine's items: the claims keep them while the
  // page shows them, also when the engine reads its lists again.
  std::vector<TCommandItemsKeeper::Claim> m_commandItems;
};
