#include "PageContextMenu.h"

#include "Comandas.h"
#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementMenu.h"
#include "elements/PDAUIEngineElementMenuItem.h"

namespace {

const char kItemEvent[] = "toolsMenuItemClicked";
const char kItemEventEnd[] = "toolsMenuItemClickedEnd";

}  // namespace

TPageContextMenu::TPageContextMenu(TWayfenApp* appIn, int contextFlagsIn, int fieldIdIn, int extraIn)
    : TListMenuPage(appIn, "pageContextMenu"),
      contextFlags(contextFlagsIn),
      fieldId(fieldIdIn),
      extra(extraIn),
      m_commands(std::make_unique<TVectorComandas>()) {}

TPageContextMenu::~TPageContextMenu() = default;

const TPDAUIEngineEventRow<TPageContextMenu> TPageContextMenu::kEvents[] = {
    {"load", &TPageContextMenu::Load},
    {"menuItemClicked", &TPageContextMenu::MenuItemClicked},
    {kItemEvent, &TPageContextMenu::RunCommand},
    // A data change keeps the rows (the menu is the one the user opened) and stops here.
    {"zunteEngine_datosModificados", &TPageContextMenu::Absorb},
    {"cancel", &TPageContextMenu::Cancel},
};

void TPageContextMenu::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event) && !Reply(event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageContextMenu::Absorb(TPDAUIEngineCommand&) {}

void TPageContextMenu::Detach() {
  ForgetElements();
  TPDAUIEngineElementPage::Detach();
  // The tree, the hidden menu with it, is gone: a reload builds them again.
  m_menu = nullptr;
}

void TPageContextMenu::Load(TPDAUIEngineCommand&) {
  if (m_menu == nullptr) {
    m_menu = new TPDAUIEngineElementMenu();
    AddChild(m_menu);
  }
  m_menu->SetVisible(false);
  FillSourceList();
  m_menu->RemoveAllChildren();
  app->BuildCommandMenu(m_menu, nullptr, m_commands.get(), 0, kItemEvent, 0, fieldId, 0, false, true);
  if (m_commands->Count() == 0) {
    Close(0);
    return;
  }
  FindElements();
  ShowMenuTitle(*m_menu);
  FillCommandList(lstItems, m_menu);
  ShowMainCard();
  Relayout();
  Invalidate();
}

// The map's menu (for its selected object) or the data field's.
void TPageContextMenu::FillSourceList() {
  m_commands->Vacia();
  TEngineDoor& engineLibrary = app->EngineDoor();
  TVisor_ZuntemapPocket* view = engineLibrary.MapView();
  if (fieldId == kMapMenu) {
    if ((contextFlags & kFlagClearSelection) != 0 && view != nullptr) view->SetObjetoSeleccionado(nullptr, -1, true);
    m_subject = view != nullptr ? view->GetObjetoSeleccionado() : nullptr;
    engineLibrary.GetContextMenuMapa(*m_commands, static_cast<uint32_t>(contextFlags), m_subject);
    return;
  }
  engineLibrary.GetContextMenuPolivData(*m_commands, fieldId);
  for (int i = m_commands->BaseIndex() + m_commands->Count() - 1; i >= m_commands->BaseIndex(); --i) {
    const int32_t command = m_commands->At(i)->idComanda;
    // A data field's menu never offers the data-pages editor or the removal
    // of the field: they act on the page the menu covers.
    if (command == kCmdDataFields || command == kCmdRemoveDataField) m_commands->RemoveAt(i);
  }
}

void TPageContextMenu::FillCommandList(TPDAUIEngineElementListBox* list, TPDAUIEngineElementMenu* menu) {
  if (list == nullptr || menu == nullptr) return;
  list->items.Clear(true);
  list->scrollBar.position = 0;
  list->selectedIndex = -1;
  for (int i = 0; i < menu->ChildCount(); ++i) {
    if (auto* entry = dynamic_cast<TPDAUIEngineElementMenuItem*>(menu->ChildAt(i))) AddRow(*list, *entry);
  }
  if (focusToFirstVisibleElementOnLoad) {
    for (int i = 0; i < list->items.Count(); ++i) {
      if (!list->items.At(i)->enabled) continue;
      list->selectedIndex = i;
      break;
    }
  }
  SetFocus(list);
}

// One row for an entry of the engine library's list, or for an entry of
// the skin's own with a command text; the rest (separators) are skipped.
bool TPageContextMenu::AddRow(TPDAUIEngineElementListBox& list, TPDAUIEngineElementMenuItem& entry) {
  TItemComanda* command = entry.command;
  if (command != nullptr && command->idComanda == kCmdSeparator) return false;
  if (command == nullptr && entry.onCommand.IsEmpty()) return false;
  auto row = std::make_unique<TPDAUIEngineElementListBox::ListBoxItem>(list.items.Count());
  row->data = &entry;
  bool shown = entry.visible;
  if (command != nullptr) {
    shown = true;
    FillCommandRow(*row, *command, TCommandZuntemapadv(command->idComanda, command->parametro.Get_str()), shown);
    row->arrowShown = entry.SubMenu() != nullptr && entry.SubMenu()->ChildCount() > 0;
  } else {
    row->label = entry.label;
    row->checked = entry.checked;
    row->checkBoxShown = entry.checked != 0;
    row->enabled = entry.IsEnabled();
  }
  row->label.Primera_Letra_Mayusculas();
  if (!shown) return false;
  list.AddItem(row.release());
  return true;
}

void TPageContextMenu::MenuItemClicked(TPDAUIEngineCommand&) {
  const bool mainList = !ShowingSubList();
  TPDAUIEngineElementListBox* list = ShownList();
  if (list == nullptr || list->selectedIndex < 0 || list->selectedIndex >= list->items.Count()) return;
  TPDAUIEngineElementListBox::ListBoxItem& row = *list->items.At(list->selectedIndex);
  auto* entry = static_cast<TPDAUIEngineElementMenuItem*>(row.data);
  if (entry == nullptr) return;
  TPDAUIEngineElementMenu* sub = entry->SubMenu();
  const bool hasSubList = sub != nullptr && sub->ChildCount() > 0;
  if (hasSubList) {
    if (mainList) OpenSubList(*entry, row.label, row.image);
    return;
  }
  ClickLeaf(*entry, mainList);
}

void TPageContextMenu::OpenSubList(TPDAUIEngineElementMenuItem& entry, const DString& title, TDibIG* icon) {
  FillCommandList(lstSubItems, entry.SubMenu());
  ShowSubList(title, icon);
  Relayout();
  Invalidate();
}

// The entry raises its command (and this page runs it) before the page
// closes; what the command does may already have closed the page.
void TPageContextMenu::ClickLeaf(TPDAUIEngineElementMenuItem& entry, bool mainList) {
  // The field chooser takes the page's extra argument (the field's place).
  if (mainList && entry.command != nullptr && entry.command->idComanda == kCmdFieldSelector) entry.pointer = extra;
  if (!mainList) SetVisible(false);
  Watch watch(this);
  entry.Activate(0, 0);
  if (watch.PageAlive() && !closing) Close(1);
}

// The map's selection may have moved on since the menu was built (the
// release of the long press that opened it is a tap on the map): an object's
// commands act on the object the menu was made for, or on none once it is
// gone.
void TPageContextMenu::SelectSubject() {
  TVisor_ZuntemapPocket* view = app->EngineDoor().MapView();
  if (fieldId != kMapMenu || m_subject == nullptr || view == nullptr) return;
  view->SetObjetoSeleccionado(view->IsValidObject(m_subject) ? m_subject : nullptr, -1, false);
}

void TPageContextMenu::RunCommand(TPDAUIEngineCommand& event) {
  SelectSubject();
  TPDAUIEngineElement* target = parent != nullptr ? parent : eventTarget.Get();
  if (target != nullptr) {
    Watch alive(this);
    target->OnCommand(event);
    if (!alive.PageAlive() || event.handled != 0) return;
    event.handled = 1;
  }
  auto* entry = dynamic_cast<TPDAUIEngineElementMenuItem*>(event.sender);
  if (entry == nullptr || entry->command == nullptr) return;
  // The entry is a token of the answer only: the answer may come once the
  // page is gone.
  TPDAUIEngineCommand reply(this, kItemEventEnd);
  reply.data = entry;
  reply.x = entry->command->idComanda;
  const DString argument(entry->command->parametro);
  app->ExecuteAppCommand(
      reply.x, &reply, -1, argument.Get_str(),
      {.first = entry->pointer, .second = entry->callerValue1, .third = entry->callerValue2});
}

void TPageContextMenu::Cancel(TPDAUIEngineCommand&) {
  if (ShowingSubList()) {
    ShowMainList();
    Relayout();
    Invalidate();
    return;
  }
  Close(0);
}

// The answer of a command run from this menu.
bool TPageContextMenu::Reply(TPDAUIEngineCommand& event) {
  if (!Is(event, kItemEventEnd) || event.data == nullptr) return false;
  if (event.result != 0 && !closing) {
    if (engine->shuttingDown) {
      Close(1);
    } else if (event.x == kCmdQuit) {
      TVisor_ZuntemapPocket* view = app->EngineDoor().MapView();
      if (view != nullptr && view->CompruebaComanda(1, kCmdQuit)) {
        app->EngineDoor().RegistraGPS2("----> SHUTDOWN TPageContextMenu::OnLoad", true);
        engine->Shutdown();
        Close(1);
      }
    } else {
      Close(1);
    }
  }
  const int count = engine->PageCount();
  if (count > 1) {
    TPDAUIEngineElementPage* second = engine->PageAt(count - 2);
    if (second != nullptr && second != this) second->OnCommand(event);
  }
  event.handled = 1;
  return true;
}
