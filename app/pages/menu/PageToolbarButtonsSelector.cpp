/*
 * Lets the user choose and order the buttons of the tool bar that belongs to the mode in force.
 * The choice lives in m_selected as an ordered list of command ids, and the rows on screen are
 * only a picture of it: each edit changes the ids, sets m_modified and has BuildList make the rows
 * anew. Save writes the choice to file, then puts it into the list in force and tells the rest of
 * the program. Two static helpers apply the same test, Sound, to stored lists.
 */
#include "PageToolbarButtonsSelector.h"

#include "Comandas.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "EngineDoor.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "PDAUIEngineKeyCodes.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "pages/dialogs/PageMessageBox.h"

namespace {

// The routing-mode value that has a tool bar of its own.
constexpr int kRoutingModeOwnToolBar = 3;

// Raises an event of the page's own on the page.
void Raise(TPDAUIEngineElementPage& page, const char* name) {
  // The page is its own sender, and the event is handled before this call returns.
  TPDAUIEngineCommand event(&page, name);
  page.OnCommand(event);
}

// The command that a row, or one of its children, holds.
int HeldCommand(const TPDAUIEngineElement* element) {
  // The -1 for a missing sender is refused by Check, Uncheck and Move, so such an event changes
  // nothing.
  return element != nullptr ? element->numericTag : -1;
}

void HoldCommand(TPDAUIEngineElement* element, int command) {
  if (element != nullptr) element->numericTag = command;
}

bool Contains(const VectorS<int>& ids, int id) {
  for (int i = 0; i < ids.Count(); ++i) {
    if (*ids.At(ids.BaseIndex() + i) == id) return true;
  }
  return false;
}

}  // namespace

TPageToolbarButtonsSelector::TPageToolbarButtonsSelector(TWayfenApp* appIn)
    : TAppPage(appIn, "pageToolbarButtonsSelector") {}

TPageToolbarButtonsSelector::~TPageToolbarButtonsSelector() = default;

TVectorComandas* TPageToolbarButtonsSelector::ChosenList(TEngineDoor& iface) {
  TConfig& config = iface.Config();
  // The road mode is tested first, so on the road the navigation bar is chosen whatever the
  // routing mode.
  if (config.roadMode.GetValor() == 1) return iface.ListaComandas(TEngineDoor::kToolBarNavigation);
  if (config.routingMode.GetValor() == kRoutingModeOwnToolBar) {
    return iface.ListaComandas(TEngineDoor::kToolBarData);
  }
  return iface.ListaComandas(TEngineDoor::kToolBarMap);
}

void TPageToolbarButtonsSelector::SoundCommands(const TVectorComandas& list, TEngineDoor& iface,
                                                VectorS<int>& ids) {
  // The result doubles as the memory for repeats and for the limit, so it has to start empty. The
  // list itself is left unchanged, unlike in KeepSoundCommands.
  ids.Clear(true);
  for (int i = list.BaseIndex(); i < list.BaseIndex() + list.Count(); ++i) {
    // An invalid entry becomes -1, which Sound turns down like an unknown command.
    const int id = list.IsValid(i) ? list.At(i)->idComanda : -1;
    if (Sound(id, ids, iface)) ids.Insert(id);
  }
}

// Cleans the list in place in two passes: empty entries go first, so that the second pass can read
// each item's id. They are not counted in the result, which covers only unknown, repeated or
// surplus commands.
int TPageToolbarButtonsSelector::KeepSoundCommands(TVectorComandas& list, TEngineDoor& iface) {
  VectorS<int> kept;
  int dropped = 0;
  for (int i = list.BaseIndex() + list.Count() - 1; i >= list.BaseIndex(); --i) {
    // Running backwards keeps the indexes still to be visited valid while entries are removed.
    if (!list.IsValid(i)) list.RemoveAt(i);
  }
  for (int i = list.BaseIndex(); i < list.BaseIndex() + list.Count();) {
    const int id = list.At(i)->idComanda;
    if (Sound(id, kept, iface)) {
      kept.Insert(id);
      ++i;
      continue;
    }
    // The index stays put, because the next entry moves into the gap. With known commands 5, 5, 9,
    // the second 5 is dropped at index 1, 9 slides there and is kept, and 1 is returned.
    list.RemoveAt(i);
    ++dropped;
  }
  if (dropped == 0) return 0;
  DString line("Tool bar ");
  line << list.nombreFichero << ": " << dropped << " unknown, repeated or surplus entries left out";
  iface.Log(line.Get_str());
  return dropped;
}

bool TPageToolbarButtonsSelector::Sound(int id, const VectorS<int>& kept, TEngineDoor& iface) {
  DString name;
  // The tests run left to right, so a negative id never reaches the engine. The name is fetched
  // only to learn whether the command exists.
  return id >= 0 && iface.NomComanda(id, name) && !Contains(kept, id) && kept.Count() < kMaxButtons;
}

void TPageToolbarButtonsSelector::OnLayoutLoaded() {
  Load();
}

void TPageToolbarButtonsSelector::Load() {
  boxElements = FindElementById(DString("boxElements"));
  boxElementTemplate = FindElementById(DString("boxElementTemplate"));
  btnOk = FindElementById(DString("btnOk"));
  if (boxElementTemplate != nullptr) boxElementTemplate->SetVisible(false);
  m_selected.Clear(true);
  if (TVectorComandas* list = ChosenList(app->EngineDoor()))
    SoundCommands(*list, app->EngineDoor(), m_selected);
  // No row of a real command holds -1, so the first build moves the focus nowhere.
  BuildList(-1, -1);
}

void TPageToolbarButtonsSelector::OnKeyDown(int keyCode, bool& handled, bool& noCharacters) {
  TPDAUIEngineElement* focused = focusedElement;
  if (focused != nullptr && focused->tagName.Strcmp("checkbox") == 0 && (keyCode == kKeyLeft || keyCode == kKeyRight)) {
    // The check box holds its row's command just as the move buttons do, so it can stand in for
    // them as the sender.
    TPDAUIEngineCommand move(focused, keyCode == kKeyLeft ? "moveUp" : "moveDown");
    OnCommand(move);
    handled = true;
    return;
  }
  TPDAUIEngineElementPage::OnKeyDown(keyCode, handled, noCharacters);
}

const TPDAUIEngineEventRow<TPageToolbarButtonsSelector> TPageToolbarButtonsSelector::kEvents[] = {
    {"fieldChecked", &TPageToolbarButtonsSelector::CheckField},
    {"fieldUnchecked", &TPageToolbarButtonsSelector::UncheckField},
    {"moveUp", &TPageToolbarButtonsSelector::MoveUp},
    {"moveDown", &TPageToolbarButtonsSelector::MoveDown},
    {"reset", &TPageToolbarButtonsSelector::ResetMenus},
    {"ok", &TPageToolbarButtonsSelector::Save},
    {"cancel", &TPageToolbarButtonsSelector::Cancel},
    {"showCancelAdvice", &TPageToolbarButtonsSelector::AskBeforeCancel},
    {"showCancelAdviceEnd", &TPageToolbarButtonsSelector::CancelAnswered},
};

void TPageToolbarButtonsSelector::OnCommand(TPDAUIEngineCommand& event) {
  // Events that still arrive while the page is closing are dropped, so they cannot change or save
  // the choice.
  if (closing) return;
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageToolbarButtonsSelector::CheckField(TPDAUIEngineCommand& event) {
  Check(CommandOf(event));
}

void TPageToolbarButtonsSelector::UncheckField(TPDAUIEngineCommand& event) {
  Uncheck(CommandOf(event));
}

void TPageToolbarButtonsSelector::MoveUp(TPDAUIEngineCommand& event) {
  Move(CommandOf(event), -1);
}

void TPageToolbarButtonsSelector::MoveDown(TPDAUIEngineCommand& event) {
  Move(CommandOf(event), 1);
}

void TPageToolbarButtonsSelector::ResetMenus(TPDAUIEngineCommand&) {
  app->ExecuteAppCommand(kCmdResetMenus, nullptr, -1, nullptr);
}

void TPageToolbarButtonsSelector::Cancel(TPDAUIEngineCommand&) {
  if (m_modified != 0) {
    Raise(*this, "showCancelAdvice");
  } else {
    Close(0);
  }
}

void TPageToolbarButtonsSelector::CancelAnswered(TPDAUIEngineCommand& event) {
  // Only a yes from a message box closes the page; any other answer or sender leaves it open with
  // the edits kept.
  const auto* box = dynamic_cast<const TPageMessageBox*>(event.sender);
  if (box != nullptr && box->resultCode == TPageMessageBox::kYes) Close(0);
}

int TPageToolbarButtonsSelector::CommandOf(const TPDAUIEngineCommand& event) {
  return HeldCommand(event.sender);
}

int TPageToolbarButtonsSelector::IndexOf(int command) const {
  for (int i = 0; i < m_selected.Count(); ++i) {
    if (*m_selected.At(i) == command) return i;
  }
  return -1;
}

void TPageToolbarButtonsSelector::Check(int command) {
  if (command < 0) return;
  m_modified = 1;
  // When the bar is full the command is not added, and the rebuild below shows its row unticked
  // again.
  if (m_selected.Count() < kMaxButtons) m_selected.Insert(command);
  BuildList(command, -1);
}

void TPageToolbarButtonsSelector::Uncheck(int command) {
  if (command < 0) return;
  m_modified = 1;
  int lowest = -1;
  // Walks from the end so that removal does not shift entries still to be checked, and so that
  // lowest ends as the smallest index removed.
  for (int i = m_selected.Count() - 1; i >= 0; --i) {
    if (*m_selected.At(i) != command) continue;
    m_selected.RemoveAt(i);
    lowest = i;
  }
  // The focus goes to the row that takes the freed place instead of following the command. With 4,
  // 7, 9 chosen, unticking 7 gives index 1, where 9 now stands.
  BuildList(command, lowest);
}

void TPageToolbarButtonsSelector::Move(int command, int step) {
  if (command < 0) return;
  m_modified = 1;
  const int from = IndexOf(command);
  const int to = from + step;
  // Both ends need testing: a command that is not chosen has from = -1, and a step down would make
  // to = 0, a valid place. The first row moving up and the last moving down are left where they
  // are.
  if (from >= 0 && to >= 0 && to < m_selected.Count()) m_selected.Swap(from, to);
  BuildList(command, -1);
}

void TPageToolbarButtonsSelector::BuildList(int focusCommand, int focusIndex) {
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(boxElements);
  if (box == nullptr) return;
  // The template may sit among the rows: it stays, every clone goes.
  for (int i = box->ChildCount() - 1; i >= 0; --i) {
    // Going from the end keeps the remaining indexes right while children are taken out.
    if (box->ChildAt(i) != boxElementTemplate) box->RemoveChild(box->ChildAt(i));
  }
  VectorS<int> allowed;
  app->EngineDoor().Set_Comandas_Disponibles_ToolBar_Wayfen_2(allowed);
  const int count = m_selected.Count();
  for (int i = 0; i < count; ++i) {
    const int command = *m_selected.At(i);
    // A chosen command that is not allowed at present gets a hidden row. It stays in m_selected,
    // so it keeps its place and is saved with the others.
    TPDAUIEngineElement* row = AddRow(command, true, Contains(allowed, command));
    if (row == nullptr) continue;
    if (auto* up = dynamic_cast<TPDAUIEngineElementBox*>(row)->FindElementById(DString("btnMoveUp"))) {
      up->SetVisible(i > 0);
    }
    if (auto* down = dynamic_cast<TPDAUIEngineElementBox*>(row)->FindElementById(DString("btnMoveDown"))) {
      down->SetVisible(i < count - 1);
    }
  }
  for (int i = allowed.BaseIndex(); i < allowed.BaseIndex() + allowed.Count(); ++i) {
    // Commands not chosen follow below the chosen ones, in the order in which the engine offers
    // them.
    if (!Contains(m_selected, *allowed.At(i))) AddRow(*allowed.At(i), false, true);
  }
  UpdateLayout();
  FocusRow(focusCommand, focusIndex);
  Invalidate();
}

TPDAUIEngineElement* TPageToolbarButtonsSelector::AddRow(int command, bool chosen, bool shown) {
  if (boxElementTemplate == nullptr) return nullptr;
  auto* row = dynamic_cast<TPDAUIEngineElementBox*>(boxElementTemplate->Clone());
  if (row == nullptr) return nullptr;
  // The unchecked cast relies on BuildList, which returns early unless boxElements is a box;
  // another caller would have to make the same test.
  static_cast<TPDAUIEngineElementBox*>(boxElements)->AddChild(row);
  row->SetVisible(shown);
  HoldCommand(row, command);
  const char* const parts[] = {"chkElement", "btnMoveUp", "btnMoveDown"};
  // The row's parts hold the command too, because an event comes from the part clicked and
  // CommandOf reads the sender alone, without looking at its parents.
  for (const char* part : parts) HoldCommand(row->FindElementById(DString(part)), command);
  if (TPDAUIEngineElement* check = row->FindElementById(DString("chkElement"))) {
    DString name;
    app->EngineDoor().NomComanda(command, name);
    app->EngineDoor().Sustituye_Id_Idioma(name);
    check->SetText(name);
    check->SetChecked(chosen);
    // The event names the change a click will bring, so a ticked row raises "fieldUnchecked".
    check->onCommand = chosen ? "fieldUnchecked" : "fieldChecked";
  }
  if (!chosen) {
    for (const char* part : {"btnMoveUp", "btnMoveDown"}) {
      if (TPDAUIEngineElement* button = row->FindElementById(DString(part))) button->SetVisible(false);
    }
  }
  return row;
}

// Looks for a row by position when focusIndex is 0 or more, otherwise by command, and puts the
// focus on its check box.
void TPageToolbarButtonsSelector::FocusRow(int focusCommand, int focusIndex) {
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(boxElements);
  if (box == nullptr) return;
  TPDAUIEngineElement* target = nullptr;
  int rowIndex = 0;
  for (int i = 0; i < box->ChildCount() && target == nullptr; ++i) {
    auto* row = dynamic_cast<TPDAUIEngineElementBox*>(box->ChildAt(i));
    // The template is passed over without being counted, so row positions agree with indexes in
    // m_selected wherever it sits in the box.
    if (row == nullptr || row == boxElementTemplate) continue;
    const bool wanted = focusIndex < 0 ? HeldCommand(row) == focusCommand : rowIndex == focusIndex;
    if (wanted) target = row->FindElementById(DString("chkElement"));
    ++rowIndex;
  }
  // An index past the rows falls back to the row of the command.
  if (target == nullptr && focusIndex >= 0) {
    // The call by command has a negative index and cannot come back here, so this repeats once at
    // most.
    FocusRow(focusCommand, -1);
    return;
  }
  if (target == nullptr) return;
  SetFocus(target);
  target->ScrollIntoView();
}

void TPageToolbarButtonsSelector::Save(TPDAUIEngineCommand&) {
  TVectorComandas* list = ChosenList(app->EngineDoor());
  if (list == nullptr) return;
  // The choice is written first: a failed write leaves both the stored
  // tool bar and the one on screen as they were, and the page open with
  // the choice, so that the user may try again or cancel.
  TVectorComandas written(list->nombre.Get_str(), list->nombreFichero.Get_str(), nullptr);
  // The temporary list carries the name and file name of the one in force, so it is written in
  // that list's place.
  Fill(written);
  if (!written.GuardaXML()) {
    app->ShowMessageBox(written.LastError().Get_str(), "", TMessageBoxOptions::kErrorNotice, 0, nullptr, nullptr);
    return;
  }
  // The tool bars on screen point at the items in force: they are retired,
  // not deleted, while anything still shows them.
  app->commandItems.Retire(*list);
  // Fill only adds entries, so the list has to be empty at this point; otherwise the old buttons
  // would stay in front of the new.
  Fill(*list);
  Watch alive(this);
  // Pages that react to the broadcast may end this one, hence the check before closing.
  app->BroadcastDataModified(nullptr, 0);
  if (alive.PageAlive()) Close(1);
}

void TPageToolbarButtonsSelector::Fill(TVectorComandas& list) const {
  for (int i = 0; i < m_selected.Count(); ++i) {
    // The order of m_selected becomes the order of the buttons.
    list.Anyade_Comanda(*m_selected.At(i), false, nullptr, nullptr, nullptr, -1, nullptr);
  }
}

void TPageToolbarButtonsSelector::AskBeforeCancel(TPDAUIEngineCommand&) {
  const DString text = engine->GetTranslatedText(DString("{E318}"));
  // The last argument names the event that brings the answer back, which kEvents leads to
  // CancelAnswered.
  app->ShowMessageBox(text.Get_str(), "", TMessageBoxOptions::kAskYesNo, 0, nullptr, "showCancelAdviceEnd");
}
