// The tools the engine offers for one data object, or for the map, as a
// list with one level of sub-lists. The engine's command list is built
// into a hidden command menu, whose entries the rows stand for; a chosen
// leaf runs its command after the page has closed.
#pragma once

#include <cstdint>

#include "Comandas.h"
#include "PDAUIEngineEventName.h"
#include "elements/PDAUIEngineElementLink.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "ListMenuPage.h"

class TElementoGPS;
class TPDAUIEngineElementMenu;
class TPDAUIEngineElementSliderBox;

class TPageToolsMenu : public TListMenuPage {
 public:
  // The tools flags of the status pages' menu.
  static constexpr int kStatusPagesFlags = 0x8000;

  // object: the engine's, may be null (the map's tools); flags: the engine's
  // tools flags, passed through.
  TPageToolsMenu(TWayfenApp* app, TElementoGPS* object, int flags);
  ~TPageToolsMenu() override;
  TPageToolsMenu(const TPageToolsMenu&) = delete;
  TPageToolsMenu& operator=(const TPageToolsMenu&) = delete;

  void OnCommand(TPDAUIEngineCommand& event) override;
  void Detach() override;

  // The page that hears a chosen tool first (its opener, when it asks);
  // a tool it leaves unhandled runs through the engine's queue.
  TPDAUIEngineElementLink eventTarget;
  // A row of this command shows the check image; -1 none.
  int32_t markedCommand = -1;

  TPDAUIEngineElementListBox* MainList() const { return lstItems; }
  TPDAUIEngineElementListBox* SubList() const { return lstSubItems; }

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageToolsMenu> kEvents[];

  void CloseWhenObjectGone(TPDAUIEngineCommand&);
  void RunRow(TPDAUIEngineCommand&);
  void Load();
  // True when the menu was opened for an object the engine has deleted since.
  bool ObjectGone() const;
  void FillCommandList(TPDAUIEngineElementListBox* list, TPDAUIEngineElementMenu* menu);
  // The row for one entry of the menu, or null when it shows none.
  TPDAUIEngineElementListBox::ListBoxItem* NewRow(TPDAUIEngineElement* entry, TPDAUIEngineElementListBox* list);
  void SelectFirstEnabled(TPDAUIEngineElementListBox* list);
  void RowChosen();
  void OpenSubList(TPDAUIEngineElementListBox::ListBoxItem& row);
  // Raises the entry's command and closes with 1.
  void RunEntry(TPDAUIEngineElement* entry);
  void ToolClicked(TPDAUIEngineCommand& event);
  void Cancel(TPDAUIEngineCommand&);
  // The answer of a command run elsewhere.
  void Reply(TPDAUIEngineCommand& event);

  // Owned by the page, never in its tree; its entries point at m_commands.
  TPDAUIEngineElementMenu* m_menu;
  int32_t m_flags;
  TElementoGPS* m_object;
  TVectorComandas m_commands;
};
