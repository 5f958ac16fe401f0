/*
 * Shows the children of an engine object as rows and turns a choice into an answer to the engine
 * library or a context menu of commands. Load finds the layout's elements and calls FillList,
 * which Refill and MenuItemDone call again to rebuild the rows. Rows hold plain pointers to engine
 * elements, so SelectedElement checks one with Valid before handing it on. Dismiss,
 * ElementSelected and MenuItemDone call Answer before Close, and the destructor covers other
 * endings; m_answered lets just the first answer through.
 */
#include "PageListas.h"

#include "Comandas.h"
#include "ElementoGPS.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementMenu.h"
#include "elements/PDAUIEngineElementMenuItem.h"

namespace {

// The strip of the element icons and its cell.
const char kElementIcons[] = "elements32_tn";
constexpr int kIconCell = 32;

}  // namespace

TPageListas::TPageListas(TWayfenApp* appIn, TElementoGPS* ownerIn, int contextFlagsIn, int modeIn)
    : TDialogPage(appIn, "pageListas"),
      owner(ownerIn),
      contextFlags(contextFlagsIn),
      mode(modeIn),
      app(appIn),
      m_commands(std::make_unique<TVectorComandas>()) {}

TPageListas::~TPageListas() {
  // A page closed by others (a replacing page, the end of the program)
  // still tells the engine library that nothing was chosen.
  Answer(0, nullptr);
}

const TPDAUIEngineEventRow<TPageListas> TPageListas::kEvents[] = {
    {"load", &TPageListas::Load},
    // The notice of an empty list closed: marked handled, so that it is not run as a command.
    {"messageBoxEmptyListEnd", &TPageListas::Absorb},
    {"listBoxElementSelected", &TPageListas::ElementSelected},
    {"showContextMenu", &TPageListas::ShowContextMenu},
    {"menuItemClicked", &TPageListas::RunMenuItem},
    {"menuItemClickedEnd", &TPageListas::MenuItemDone},
    {"zunteEngine_datosModificados", &TPageListas::Refill},
    {"cancel", &TPageListas::Dismiss},
};

void TPageListas::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageListas::ShowContextMenu(TPDAUIEngineCommand& event) {
  ShowContextMenu(event.x, event.y);
}

void TPageListas::Dismiss(TPDAUIEngineCommand&) {
  Answer(0, nullptr);
  Close(0);
}

void TPageListas::Load(TPDAUIEngineCommand&) {
  lblTitle = FindElementById(DString("lblTitle"));
  lstItems = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementById(DString("lstItems")));
  ctmContextMenu = dynamic_cast<TPDAUIEngineElementMenu*>(FindElementById(DString("ctmContextMenu")));
  btnCancel = FindElementById(DString("btnCancel"));
  if (ctmContextMenu != nullptr) ctmContextMenu->SetVisible(false);
  FillList();
  // FillList focuses the list only when it has rows, so an empty page gives the focus to the
  // cancel button.
  if (focusToFirstVisibleElementOnLoad && elements.Count() == 0 && btnCancel != nullptr) SetFocus(btnCancel);
}

bool TPageListas::Valid(const TElementoGPS* element) const {
  return element != nullptr && ElementoGPS_EsValido(element);
}

// The owner's elements are its children; its name is the title.
void TPageListas::FillList() {
  // Emptied before the owner is checked: an owner that is no longer valid gives an empty list, not
  // the old pointers.
  elements.Clear(false);
  if (Valid(owner)) {
    for (int i = 0; i < owner->NumHijos(); ++i) elements.Insert(owner->Hijo(i));
    if (lblTitle != nullptr) {
      DString title;
      owner->GetName(title);
      lblTitle->SetText(title);
    }
  }
  // Modes 0 to 3 force the cancel button into view; another mode leaves it as the layout set it.
  if (btnCancel != nullptr && mode >= 0 && mode <= 3) btnCancel->SetVisible(true);
  if (lstItems == nullptr) return;
  lstItems->items.Clear(true);
  for (int i = 0; i < elements.Count(); ++i) AddRow(*elements.At(i));
  // Each rebuild moves the selection back to the first row, or to -1 when there is none.
  lstItems->selectedIndex = elements.Count() > 0 ? 0 : -1;
  if (elements.Count() > 0) SetFocus(lstItems);
  Relayout();
  Invalidate();
}

// The icon comes from the first source that GetIcon fills: a bitmap of the element's own, a cell
// number in the icon strip, or a file name. The index starts at -1 because 0 is a usable cell.
void TPageListas::AddRow(TElementoGPS& element) {
  auto* item = new TPDAUIEngineElementListBox::ListBoxItem(lstItems->items.Count());
  item->data = &element;
  int index = -1;
  DString file;
  TDibIG* own = element.GetIcon(index, file);
  if (own != nullptr) {
    item->image = own;
  } else if (index >= 0) {
    item->image = resources.GetSubBitmap(kElementIcons, index, kIconCell, kIconCell);
  } else if (file.Length() > 0) {
    item->image = resources.GetBitmap(file.Get_str());
  }
  element.GetName(item->label);
  DString description;
  if (element.GetDescription(description, false) && description.Length() > 0) {
    item->description = description;
    item->descriptionShown = true;
  }
  lstItems->AddItem(item);
}

// Gives null for no selection, an index outside the rows, or an element that has stopped being
// valid since its row was built.
TElementoGPS* TPageListas::SelectedElement() const {
  if (lstItems == nullptr || lstItems->selectedIndex < 0 || lstItems->selectedIndex >= lstItems->items.Count()) {
    return nullptr;
  }
  auto* element = static_cast<TElementoGPS*>(lstItems->items.At(lstItems->selectedIndex)->data);
  return Valid(element) ? element : nullptr;
}

// In modes 1 to 3 a valid element is the answer and closes the page with 1. In mode 0, or when the
// row's element is no longer valid, the menu opens instead.
void TPageListas::ElementSelected(TPDAUIEngineCommand& event) {
  TElementoGPS* chosen = SelectedElement();
  if (chosen != nullptr && mode >= 1 && mode <= 3) {
    Answer(1, chosen);
    Close(1);
    return;
  }
  ShowContextMenu(event.x, event.y);
}

void TPageListas::ShowContextMenu(int px, int py) {
  TElementoGPS* object = SelectedElement();
  // Without a usable row the menu is for the owner itself; if that is invalid too, null is passed
  // on.
  if (object == nullptr) object = Valid(owner) ? owner : nullptr;
  TVisor_ZuntemapPocket* view = app->EngineDoor().MapView();
  if (view != nullptr) view->SetObjetoSeleccionado(object, -1, true);
  if (ctmContextMenu == nullptr) return;
  // The entries point into the list: they go first.
  ctmContextMenu->RemoveAllChildren();
  m_commands->Vacia();
  app->EngineDoor().GetContextMenuMapa(*m_commands, static_cast<uint32_t>(contextFlags), object);
  const int shown = app->BuildCommandMenu(ctmContextMenu, nullptr, m_commands.get(), 0, "menuItemClicked", 0, 0, 0,
                                          false, true);
  if (shown > 0) ctmContextMenu->Show(px, py);
}

void TPageListas::RunMenuItem(TPDAUIEngineCommand& event) {
  auto* item = dynamic_cast<TPDAUIEngineElementMenuItem*>(event.sender);
  if (item == nullptr || item->command == nullptr) return;
  app->RunMenuItem(*item, this);
}

void TPageListas::MenuItemDone(TPDAUIEngineCommand& event) {
  // The command may already have closed the page, and a result of 0 leaves the rows as they are.
  if (closing || event.result == 0) return;
  if (app->EngineDoor().ComandaCierraMenu(event.x)) {
    // The page closes with 1, yet the engine library hears 0 with no element, since a command ran
    // and nothing was chosen.
    Answer(0, nullptr);
    Close(1);
    return;
  }
  FillList();
}

void TPageListas::Refill(TPDAUIEngineCommand&) {
  if (lstItems == nullptr) {
    FillList();
    return;
  }
  // Read before FillList, which throws the rows away, and put back afterwards so that the user's
  // place in the list survives.
  const float position = lstItems->scrollBar.position;
  FillList();
  lstItems->scrollBar.position = position;
  Invalidate();
}

void TPageListas::Answer(int answer, TElementoGPS* chosen) {
  if (m_answered) return;
  // Set before the call, so that an EndLists that leads back here, by closing the page for
  // instance, is not answered twice.
  m_answered = true;
  bool keepOpen = false;
  app->EngineDoor().EndLists(owner, answer, chosen, keepOpen);
}
