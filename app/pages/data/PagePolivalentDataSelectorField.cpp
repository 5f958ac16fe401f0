/*
 * Fills a list box with group headers and field rows, and on "ok" puts the picked field in place
 * of an old one in the stored text. Load finds the elements and calls FillList, which rebuilds the
 * rows again when a group is toggled. Header rows carry the number 0 and their group in spare,
 * field rows carry their field number and tree level 1, and the handlers tell rows apart by these
 * values. A null textSetting means the grouped list and the data-pages setting; otherwise the
 * fields come from fieldSource and the result goes to textSetting.
 */
#include "PagePolivalentDataSelectorField.h"

#include "Campos.h"
#include "CamposGlobal.h"
#include "ConfigSettings.h"
#include "DataPagesSetting.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineKeyCodes.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "skin/PDAUIEngineSkinNames.h"

namespace {

// The keys of some devices' wheel, handed to the list as the arrows.
constexpr int kWheelDown = 195;
constexpr int kWheelUp = 194;
// The cells of the group header's picture: open and closed.
constexpr int kCellExpanded = 63;
constexpr int kCellCollapsed = 9;
constexpr int kCellSize = 32;

}  // namespace

TPagePolivalentDataSelectorField::TPagePolivalentDataSelectorField(TWayfenApp* appIn, int32_t positionIn,
                                                                   int32_t fieldIn)
    : TAppPage(appIn, "pagePolivalentDataSelectorField"), position(positionIn), field(fieldIn) {}

TPagePolivalentDataSelectorField::TPagePolivalentDataSelectorField(TWayfenApp* appIn, int32_t fieldIn,
                                                                   const TstringConfig* source,
                                                                   TstringConfig* setting)
    : TAppPage(appIn, "pagePolivalentDataSelectorField"),
      position(-1),
      field(fieldIn),
      fieldSource(source),
      textSetting(setting) {}

void TPagePolivalentDataSelectorField::OnKeyDown(int keyCode, bool& handled, bool& noCharacters) {
  // The wheel codes are translated only under this kind of skin and once Load has found the list;
  // in other cases the key takes the page's normal path.
  const bool quelt = skin_names::IsSkinOfKind(engine->skinSettings.skinName, skin_names::kQuelt);
  if (quelt && lstItems != nullptr && (keyCode == kWheelDown || keyCode == kWheelUp)) {
    lstItems->OnKeyDown(keyCode == kWheelDown ? kKeyDown : kKeyUp, handled, noCharacters);
    return;
  }
  TPDAUIEngineElementPage::OnKeyDown(keyCode, handled, noCharacters);
}

const TPDAUIEngineEventRow<TPagePolivalentDataSelectorField> TPagePolivalentDataSelectorField::kEvents[] = {
    {"load", &TPagePolivalentDataSelectorField::Load},
    {"showHideall", &TPagePolivalentDataSelectorField::ShowAllOrChosen},
    {"listboxSelectedIndexChanged", &TPagePolivalentDataSelectorField::SelectionChanged},
    {"listBoxElementImageSelected", &TPagePolivalentDataSelectorField::ImageSelected},
    {"ok", &TPagePolivalentDataSelectorField::Ok},
    {"cancel", &TPagePolivalentDataSelectorField::Cancel},
};

void TPagePolivalentDataSelectorField::OnCommand(TPDAUIEngineCommand& event) {
  // An event without a row in kEvents is marked as not handled, so the sender can tell that this
  // page did nothing with it.
  if (!DispatchEvent(*this, kEvents, event)) event.handled = 0;
}

void TPagePolivalentDataSelectorField::ShowAllOrChosen(TPDAUIEngineCommand&) {
  FillList();
  Invalidate();
}

void TPagePolivalentDataSelectorField::Cancel(TPDAUIEngineCommand&) {
  Close(0);
}

void TPagePolivalentDataSelectorField::Load(TPDAUIEngineCommand&) {
  lstItems = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementById(DString("lstItems"), true));
  btnOk = FindElementById(DString("btnOk"), true);
  // Stays off until a field row is picked, since a header or an empty selection gives Ok nothing
  // to write.
  EnableOk(false);
  if (lstItems == nullptr) return;
  // This text has to match the ImageSelected row of kEvents, or opening and closing groups would
  // stop working.
  lstItems->onCommand = "listBoxElementImageSelected";
  FillList();
  if (lstItems->selectedIndex < 0) FillList();
  SetFocus(lstItems);
}

void TPagePolivalentDataSelectorField::EnableOk(bool on) {
  if (btnOk != nullptr) btnOk->SetEnabled(on);
}

void TPagePolivalentDataSelectorField::FillList() {
  if (lstItems == nullptr) return;
  TCampos offered;
  const bool grouped = textSetting == nullptr;
  if (grouped) {
    offered.Set_Campos_Disponibles_MovingMap(3);
  } else if (fieldSource != nullptr) {
    offered << fieldSource->GetValor().Get_str();
  }
  // The groups are registered on the first grouped fill only; later fills work with the states
  // that Toggle has changed since.
  if (firstFill && grouped) {
    groupStates.AddGroupsOf(offered);
    firstFill = 0;
  }
  const int selected = lstItems->selectedIndex;
  // Read before the rows are cleared, because the number comes from the selected row. A selected
  // header gives 0, which selects nothing below; with no valid selection the field to be replaced
  // is looked for.
  const int32_t wanted = selected >= 0 && selected < lstItems->items.Count()
                             ? lstItems->items.At(selected)->userValue
                             : field;
  lstItems->items.Clear(true);
  lstItems->selectedIndex = -1;
  bool headed = false;
  int32_t previousGroup = 0;
  for (int i = 0; i < offered.Count(); ++i) {
    const TDatosCampo& offeredField = offered.At(i);
    // A header starts whenever the group differs from the previous field's, so fields of one group
    // must be adjacent to share a header. The headed flag covers a first group numbered 0, which
    // equals the initial previousGroup.
    if (!headed || offeredField.grupo != previousGroup) {
      auto* header = new TPDAUIEngineElementListBox::ListBoxItem(0);
      header->label = TDatosCampo::GetDescripcionGrupo(offeredField.grupo);
      header->spare = offeredField.grupo;
      const int cell = groupStates.Expanded(offeredField.grupo) ? kCellExpanded : kCellCollapsed;
      header->image = resources.GetSubBitmap("elements32_tn", cell, kCellSize, kCellSize);
      lstItems->AddItem(header);
      headed = true;
      previousGroup = offeredField.grupo;
    }
    // Tested after the header is added, so a closed group still shows the header that opens it.
    // The setting form lists its fields whatever the group states.
    if (grouped && !groupStates.Expanded(offeredField.grupo)) continue;
    auto* item = new TPDAUIEngineElementListBox::ListBoxItem(offeredField.campo);
    item->label = Nombre_Campo(offeredField.campo, 0);
    item->spare = offeredField.grupo;
    item->treeLevel = 1;
    // The count before AddItem is the index the new row will get: with one header in the list it
    // is 1, the second row. If the field is offered twice, the later row ends up selected.
    if (offeredField.campo == wanted && wanted != 0) lstItems->selectedIndex = lstItems->items.Count();
    lstItems->AddItem(item);
  }
  Relayout();
  if (lstItems->selectedIndex >= 0) lstItems->EnsureItemVisible(lstItems->selectedIndex);
}

void TPagePolivalentDataSelectorField::SelectionChanged(TPDAUIEngineCommand& event) {
  if (lstItems == nullptr) return;
  const int selected = lstItems->selectedIndex;
  if (selected < 0 || selected >= lstItems->items.Count()) return;
  const TPDAUIEngineElementListBox::ListBoxItem& item = *lstItems->items.At(selected);
  // A y of -1 stands for a selection made without the pointer. For the rows FillList makes, a
  // header turns "ok" off either way and a numbered field turns it on.
  const bool byPointer = event.y != -1;
  if (item.userValue == 0 && byPointer) {
    EnableOk(false);
  } else if (item.treeLevel == 0) {
    if (!byPointer) EnableOk(false);
  } else {
    EnableOk(true);
  }
}

void TPagePolivalentDataSelectorField::ImageSelected(TPDAUIEngineCommand& event) {
  if (lstItems == nullptr) return;
  const int selected = lstItems->selectedIndex;
  if (selected < 0 || selected >= lstItems->items.Count()) return;
  const TPDAUIEngineElementListBox::ListBoxItem& item = *lstItems->items.At(selected);
  // Only a pointer event on a row numbered 0, a header, goes on to toggle its group.
  if (item.userValue != 0 || event.y == -1) {
    EnableOk(true);
    return;
  }
  groupStates.Toggle(item.spare);
  // Kept before FillList, which rebuilds the rows and may scroll to a selected one.
  const int scroll = static_cast<int>(lstItems->scrollBar.position);
  FillList();
  // FillList leaves no selection here, because the selected header's number is 0. Toggling changes
  // rows below the header, so its old index still finds it when its group forms one run.
  lstItems->selectedIndex = selected < lstItems->items.Count() ? selected : -1;
  lstItems->scrollBar.position = static_cast<float>(scroll);
  if (lstItems->selectedIndex >= 0) lstItems->EnsureItemVisible(lstItems->selectedIndex);
  EnableOk(false);
  Invalidate();
}

void TPagePolivalentDataSelectorField::Ok(TPDAUIEngineCommand&) {
  const int selected = lstItems != nullptr ? lstItems->selectedIndex : -1;
  // Without a field row selected the page stays open and nothing is written.
  if (selected < 0 || selected >= lstItems->items.Count() || lstItems->items.At(selected)->userValue == 0) return;
  const int32_t chosen = lstItems->items.At(selected)->userValue;
  TDataPagesSetting setting(*app);
  // The local setting object is needed in both forms: even when the text belongs to textSetting,
  // its Store does the saving.
  TstringConfig& target = textSetting != nullptr ? *textSetting : setting.Setting();
  const DString before = target.GetValor();
  bool replaced = false;
  // With a position of 259 the place is box 3 of page 1, as 259 = 1 * 256 + 3.
  const DString text = TDataPagesText::ReplaceField(before, position, field, chosen, replaced);
  if (!replaced) {
    Close(0);
    return;
  }
  // Picking the same field again counts as replaced but not as changed: the text is stored and
  // announced, yet the page closes with 0.
  const bool changed = text.Strcmp(before.Get_str()) != 0;
  DString error;
  // On failure the page stays open with its selection, so the user can try again or cancel.
  if (!setting.Store(target, text, error)) {
    setting.ShowSaveError(error);
    return;
  }
  // Sent after the store, so that a receiver reading the setting finds the new text.
  app->BroadcastDataModified(nullptr, 0);
  Close(changed ? 1 : 0);
}
