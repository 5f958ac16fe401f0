// The map page's tool bar as a full page: the command list the map page
// hands over, shown as a menu; a chosen command runs and the page closes.
#pragma once

#include "AppMenusKeeper.h"
#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TPDAUIEngineElementMenu;
class TVectorComandas;

class TPageMapToolbar : public TAppPage {
 public:
  // commands: the map page's (the engine's list); the page keeps no copy.
  TPageMapToolbar(TWayfenApp* app, TVectorComandas* commands);
  ~TPageMapToolbar() override;

  void OnCommand(TPDAUIEngineCommand& event) override;

  TPDAUIEngineElementMenu* Menu() const { return mnuMenu; }

 private:
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageMapToolbar> kEvents[];

  void FocusMenu(TPDAUIEngineCommand&);
  void RunItem(TPDAUIEngineCommand& event);
  void CloseOnDataChange(TPDAUIEngineCommand&);
  void Cancel(TPDAUIEngineCommand&);
  void ItemClicked(TPDAUIEngineCommand& event);
  void ItemClickedEnd(TPDAUIEngineCommand& event);
  void RefreshItems(TPDAUIEngineCommand&);
  // The answer of a command run elsewhere.
  void Reply(TPDAUIEngineCommand& event);

  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  TPDAUIEngineElementMenu* mnuMenu = nullptr;
  TVectorComandas* m_commands;
  // The menu's entries point at the list's items: they live while this does.
  TCommandItemsKeeper::Claim m_items;
};
