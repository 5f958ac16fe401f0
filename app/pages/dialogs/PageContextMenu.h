// The context menu of the map, of a selected map object and of a data
// field: the engine library's commands for it as a list, a second list for
// a chosen sub-menu. A chosen command runs through the command executor.
#pragma once

#include <memory>

#include "PDAUIEngineEventName.h"
#include "elements/PDAUIEngineElementLink.h"
#include "pages/menu/ListMenuPage.h"

class TElementoGPS;
class TVectorComandas;
class TPDAUIEngineElementListBox;
class TPDAUIEngineElementMenu;
class TPDAUIEngineElementMenuItem;
class TPDAUIEngineElementSliderBox;

class TPageContextMenu : public TListMenuPage {
 public:
  // The menu of the map and its selected object, not of a data field.
  static constexpr int32_t kMapMenu = -1;
  // The context flag that starts the map menu without a selected object.
  static constexpr int32_t kFlagClearSelection = 0x800;

  TPageContextMenu(TWayfenApp* app, int contextFlags, int fieldId, int extra);
  ~TPageContextMenu() override;

  void OnCommand(TPDAUIEngineCommand& event) override;
  void Detach() override;

  // The page that hears a chosen command first (its opener, when it asks);
  // a command it leaves unhandled runs through the command executor.
  TPDAUIEngineElementLink eventTarget;

  int32_t ContextFlags() const { return contextFlags; }
  int32_t FieldId() const { return fieldId; }

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageContextMenu> kEvents[];

  void Absorb(TPDAUIEngineCommand&);

  void Load(TPDAUIEngineCommand&);
  void FillSourceList();
  void FillCommandList(TPDAUIEngineElementListBox* list, TPDAUIEngineElementMenu* menu);
  bool AddRow(TPDAUIEngineElementListBox& list, TPDAUIEngineElementMenuItem& entry);
  void MenuItemClicked(TPDAUIEngineCommand&);
  void OpenSubList(TPDAUIEngineElementMenuItem& entry, const DString& title, TDibIG* icon);
  void ClickLeaf(TPDAUIEngineElementMenuItem& entry, bool mainList);
  void RunCommand(TPDAUIEngineCommand& event);
  void SelectSubject();
  void Cancel(TPDAUIEngineCommand&);
  bool Reply(TPDAUIEngineCommand& event);
  // In the page's tree, never shown: the rows are made from its entries.
  TPDAUIEngineElementMenu* m_menu = nullptr;
  int32_t contextFlags;
  int32_t fieldId;
  int32_t extra;
  // The map object whose commands the menu lists (not owned; it may go
  // while the menu shows): the object its commands act on.
  TElementoGPS* m_subject = nullptr;
  // The menu's entries point into it; it lives as long as the page.
  std::unique_ptr<TVectorComandas> m_commands;
};
