/*
 * Turns the commands the engine offers for one object, or for the map, into list rows and runs the
 * one chosen. Load fetches the commands, builds a hidden menu from them and makes rows that point
 * at the menu's entries, which in turn point at the commands, so a reload or the destructor clears
 * rows, then menu, then commands. A chosen row goes through RowChosen, which either opens the
 * sub-list or has RunEntry pass the command to ToolClicked. There eventTarget hears it first, and
 * the engine's queue gets it if it is left unhandled. ObjectGone is asked at each load, data
 * change and tool click, because the page does not own its object.
 */
#include "PageToolsMenu.h"

#include "CommandReply.h"
#include "ComandasZuntemap.h"
#include "ElementoGPS.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementMenu.h"
#include "elements/PDAUIEngineElementMenuItem.h"

namespace {

using Row = TPDAUIEngineElementListBox::ListBoxItem;

// The unchecked cast relies on NewRow, which stores a TPDAUIEngineElementMenuItem as the row's
// data.
TPDAUIEngineElementMenuItem* EntryOf(const Row& row) {
  return static_cast<TPDAUIEngineElementMenuItem*>(row.data);
}

}  // namespace

TPageToolsMenu::TPageToolsMenu(TWayfenApp* appIn, TElementoGPS* object, int flags)
    : TListMenuPage(appIn, "pageToolsMenu"),
      m_menu(new TPDAUIEngineElementMenu()),
      m_flags(flags),
      m_object(object) {}

TPageToolsMenu::~TPageToolsMenu() {
  // The rows point at the menu's entries, and the entries at the commands.
  if (lstItems != nullptr) lstItems->items.Clear(true);
  if (lstSubItems != nullptr) lstSubItems->items.Clear(true);
  delete m_menu;
  m_commands.Vacia();
}

void TPageToolsMenu::OnLayoutLoaded() {
  Load();
}

// A null object stands for the map's tools and never counts as gone.
bool TPageToolsMenu::ObjectGone() const {
  return m_object != nullptr && !ElementoGPS_EsValido(m_object);
}

void TPageToolsMenu::Load() {
  FindElements();
  // The tools of an object the engine deleted meanwhile are no tools.
  if (ObjectGone()) {
    if (!closing) Close(0);
    return;
  }
  // The rows go before the entries they point at.
  if (lstItems != nullptr) lstItems->items.Clear(true);
  if (lstSubItems != nullptr) lstSubItems->items.Clear(true);
  m_menu->RemoveAllChildren();
  m_commands.Vacia();
  app->EngineDoor().GetTools(&m_commands, m_object, static_cast<uint32_t>(m_flags));
  // The event name given here is the one RunEntry raises for a chosen row; kEvents maps it to
  // ToolClicked.
  app->BuildCommandMenu(m_menu, nullptr, &m_commands, 0, "toolsMenuItemClicked", 0, 0, 0, false, true);
  if (m_commands.Count() == 0) {
    Close(0);
    return;
  }
  ShowMenuTitle(*m_menu);
  FillCommandList(lstItems, m_menu);
  ShowMainCard();
  UpdateLayout();
}


// Serves the main list and the sub-list alike; a null menu leaves the list empty. Entries for
// which NewRow returns null are skipped, so a row's index can differ from its entry's index in the
// menu: go through the row's data, not its position.
void TPageToolsMenu::FillCommandList(TPDAUIEngineElementListBox* list, TPDAUIEngineElementMenu* menu) {
  if (list == nullptr) return;
  list->items.Clear(true);
  list->scrollBar.position = 0.0f;
  for (int i = 0; menu != nullptr && i < menu->ChildCount(); ++i) {
    if (Row* row = NewRow(menu->ChildAt(i), list)) list->AddItem(row);
  }
  // With -1 RowChosen does nothing, so no command can run until a row is selected.
  list->selectedIndex = -1;
  if (focusToFirstVisibleElementOnLoad) SelectFirstEnabled(list);
  SetFocus(list);
  list->Invalidate();
}

Row* TPageToolsMenu::NewRow(TPDAUIEngineElement* element, TPDAUIEngineElementListBox* list) {
  auto* entry = dynamic_cast<TPDAUIEngineElementMenuItem*>(element);
  if (entry == nullptr) return nullptr;
  TItemComanda* command = entry->command;
  if (command == nullptr && entry->onCommand.IsEmpty()) return nullptr;
  // The engine's placeholders are never a row.
  if (command != nullptr && command->idComanda == kCmdSeparator) return nullptr;
  auto* row = new Row(DString(), nullptr, entry);
  bool shown = entry->visible;
  if (command != nullptr) {
    const TCommandZuntemapadv record(command->idComanda, command->parametro.Get_str(), m_object);
    FillCommandRow(*row, *command, record, shown);
    // RowChosen makes the same double test before opening a sub-list, so keep the two alike: the
    // arrow then shows just on rows that have a sub-menu to open.
    row->arrowShown = command->HasSubLista() && entry->SubMenu() != nullptr;
    if (command->idComanda == markedCommand) {
      row->image = resources.GetBitmap("pageMenuButtonCheck");
      // showImage belongs to the list, not to the row, so one marked row switches it on for the
      // whole list.
      list->showImage = true;
    }
  } else {
    row->label = entry->label;
    row->checked = entry->checked;
    row->checkBoxShown = entry->checked != 0;
    row->enabled = entry->enabled;
  }
  row->label.Primera_Letra_Mayusculas();
  if (!shown) {
    // No list has taken the row yet, so it is freed here.
    delete row;
    return nullptr;
  }
  return row;
}

// When no row is enabled the selection stays as it was, which is -1 after the reset in
// FillCommandList.
void TPageToolsMenu::SelectFirstEnabled(TPDAUIEngineElementListBox* list) {
  for (int i = 0; i < list->items.Count(); ++i) {
    if (!list->items.At(i)->enabled) continue;
    list->selectedIndex = i;
    return;
  }
}




const TPDAUIEngineEventRow<TPageToolsMenu> TPageToolsMenu::kEvents[] = {
    {"zunteEngine_datosModificados", &TPageToolsMenu::CloseWhenObjectGone},
    {"menuItemClicked", &TPageToolsMenu::RunRow},
    {"toolsMenuItemClicked", &TPageToolsMenu::ToolClicked},
    {"cancel", &TPageToolsMenu::Cancel},
};

void TPageToolsMenu::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) Reply(event);
}

void TPageToolsMenu::CloseWhenObjectGone(TPDAUIEngineCommand&) {
  if (ObjectGone() && !closing) Close(0);
}

void TPageToolsMenu::RunRow(TPDAUIEngineCommand&) {
  if (!closing) RowChosen();
}

void TPageToolsMenu::RowChosen() {
  TPDAUIEngineElementListBox* list = ShownList();
  if (list == nullptr || list->selectedIndex < 0 || list->selectedIndex >= list->items.Count()) return;
  Row& row = *list->items.At(list->selectedIndex);
  TPDAUIEngineElementMenuItem* entry = EntryOf(row);
  if (entry == nullptr || !row.enabled) return;
  const bool hasSubMenu = entry->command != nullptr && entry->command->HasSubLista() && entry->SubMenu() != nullptr;
  if (!hasSubMenu) {
    RunEntry(entry);
  } else if (!ShowingSubList()) {
    // Reached only from the main list. A row with a sub-menu inside the sub-list does nothing, as
    // the page shows one level.
    OpenSubList(row);
  }
}

void TPageToolsMenu::OpenSubList(Row& row) {
  // The row belongs to the main list, so refilling the sub-list does not delete it before its
  // label and image are used below.
  FillCommandList(lstSubItems, EntryOf(row)->SubMenu());
  ShowSubList(row.label, row.image);
  UpdateLayout();
  Invalidate();
}

void TPageToolsMenu::RunEntry(TPDAUIEngineElement* entry) {
  // What the command's first hearer does may close this page.
  Watch alive(this);
  TPDAUIEngineCommand clicked(entry, "toolsMenuItemClicked");
  ToolClicked(clicked);
  // PageAlive must be tested first: closing is a member and cannot be read once the page is
  // deleted.
  if (alive.PageAlive() && !closing) Close(1);
}

void TPageToolsMenu::ToolClicked(TPDAUIEngineCommand& event) {
  auto* entry = dynamic_cast<TPDAUIEngineElementMenuItem*>(event.sender);
  if (entry == nullptr || entry->command == nullptr) return;
  if (ObjectGone()) {
    if (!closing) Close(0);
    return;
  }
  // The record is copied first: the hearer may delete the page and the
  // entry with it.
  TCommandZuntemapadv record(entry->command->idComanda, entry->command->parametro.Get_str(), m_object);
  TPDAUIEngineElement* target = eventTarget;
  if (target != nullptr && target != this) {
    // Preset to handled, so a hearer that takes the command need not set anything; one that does
    // not want it must write 0 for the command to reach the queue.
    event.handled = 1;
    target->OnCommand(event);
    if (event.handled != 0) return;
  }
  app->PostEngineCommand(record);
}

// Goes back one step at a time: from the sub-list to the main list, and from there out of the page
// with 0.
void TPageToolsMenu::Cancel(TPDAUIEngineCommand&) {
  if (!ShowingSubList()) {
    Close(0);
    return;
  }
  ShowMainList();
  UpdateLayout();
  Invalidate();
}

void TPageToolsMenu::Reply(TPDAUIEngineCommand& event) {
  command_reply::PassOn(*this, *app, event);
}

void TPageToolsMenu::Detach() {
  // The tree goes with the detach: the next load finds the elements again.
  ForgetElements();
  TPDAUIEngineElementPage::Detach();
}
