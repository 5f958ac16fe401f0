// The editor's rows: one checked row per field of the selected entry, in
// its order, then the fields not in it under their group headers.
#include "Campos.h"
#include "CamposGlobal.h"
#include "PDAUIEngine.h"
#include "PagePolivalentDataSelector.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementComboBox.h"

namespace {

// The offered fields' rows sit this much to the right of their headers.
constexpr int32_t kFieldRowIndent = 10;

// The list entry that carries the important field of a layout, counted
// from 1; 0 when the layout has none.
int ImportantEntry(int32_t layout) {
  switch (layout) {
    case 5:
    case 8:
    case 12:
      return 3;
    case 7:
      return 4;
    case 10:
      return 6;
    default:
      return 0;
  }
}

// Text that is no number gives 0, which the row builders treat as no field.
int32_t IdOf(const DString& text) {
  int32_t id = 0;
  return TDataPagesText::ParseNumber(text, id) ? id : 0;
}

// Compares the parsed numbers rather than the texts, one entry after another.
bool InList(const VectorS<DString>& ids, int32_t field) {
  for (int i = 0; i < ids.Count(); ++i) {
    if (IdOf(*ids.At(i)) == field) return true;
  }
  return false;
}

void ShowPart(TPDAUIEngineElementBox& row, const char* id, bool shown, bool enabled = true) {
  TPDAUIEngineElement* part = row.FindElementById(DString(id));
  // A row may lack the part, in which case there is nothing to show or hide.
  if (part == nullptr) return;
  part->SetVisible(shown);
  part->SetEnabled(enabled);
}

}  // namespace

// Clones the template into an unchecked row at the end of boxElements. Field rows and group
// headers are both made here and differ in their command and in what the tag means: a field number
// or a group number. Returns null when the template or the container is missing or the clone is no
// box.
TPDAUIEngineElementBox* TPagePolivalentDataSelector::NewRow(const DString& rowId, const DString& text,
                                                            const char* command, int32_t tag) {
  if (boxElementTemplate == nullptr || boxElements == nullptr) return nullptr;
  auto* row = dynamic_cast<TPDAUIEngineElementBox*>(boxElementTemplate->Clone());
  if (row == nullptr) return nullptr;
  row->id = rowId;
  row->SetVisible(true);
  boxElements->AddChild(row);
  if (TPDAUIEngineElement* check = row->FindElementById(DString("chkElement"))) {
    check->SetText(text);
    check->onCommand = command;
    check->numericTag = tag;
    check->SetChecked(false);
  }
  // The move buttons carry the same tag as the check box, so an event from either names its field,
  // and FocusedField gets the same number from any of the three.
  for (const char* button : {"btnMoveUp", "btnMoveDown"}) {
    if (TPDAUIEngineElement* move = row->FindElementById(DString(button))) move->numericTag = tag;
  }
  return row;
}

void TPagePolivalentDataSelector::AddCheckedRows(const VectorS<DString>& ids, int32_t layout) {
  // Layout 1 shows no move buttons.
  const bool movable = layout != 1;
  for (int i = 0; i < ids.Count(); ++i) {
    const int32_t field = IdOf(*ids.At(i));
    // Skipped entries still count in i, so the arrows and the important mark follow positions in
    // the list, not rows on screen. With "12,506,7" in layout 5, field 7 is entry 3 and gets the
    // mark although it is the second row.
    if (field == 0 || field == kHiddenField) continue;
    DString rowId("boxElement");
    rowId << field;
    TPDAUIEngineElementBox* row = NewRow(rowId, Nombre_Campo(field, 0), "fieldUnchecked", field);
    // A missing template would fail for the remaining fields too, so the loop ends.
    if (row == nullptr) return;
    if (TPDAUIEngineElement* check = row->FindElementById(DString("chkElement"))) check->SetChecked(true);
    // The first entry cannot go up and the last cannot go down; a single entry has both buttons
    // disabled.
    ShowPart(*row, "btnMoveUp", movable, i > 0);
    ShowPart(*row, "btnMoveDown", movable, i < ids.Count() - 1);
    ShowPart(*row, "imgImportant", ImportantEntry(layout) == i + 1);
  }
}

void TPagePolivalentDataSelector::AddOfferedRows(const VectorS<DString>& ids) {
  TCampos offered;
  if (wholeList != 0 || fieldSource == nullptr) {
    offered.Set_Campos_Disponibles_MovingMap(3);
  } else {
    offered << fieldSource->GetValor().Get_str();
  }
  bool headed = false;
  int32_t headerGroup = 0;
  for (int i = 0; i < offered.Count(); ++i) {
    const TDatosCampo& field = offered.At(i);
    // Comes before the header test, so a group whose fields are already all in the list gets no
    // header.
    if (InList(ids, field.campo)) continue;
    if (!headed || field.grupo != headerGroup) {
      headed = true;
      headerGroup = field.grupo;
      DString rowId("boxGroup");
      rowId << field.grupo;
      TPDAUIEngineElementBox* header =
          NewRow(rowId, TDatosCampo::GetDescripcionGrupo(field.grupo), "groupChecked", field.grupo);
      if (header == nullptr) return;
      // The header's mark tells whether its group is open.
      if (TPDAUIEngineElement* check = header->FindElementById(DString("chkElement")))
        check->SetChecked(groupStates.Expanded(field.grupo));
      for (const char* part : {"btnMoveUp", "btnMoveDown", "imgImportant"}) ShowPart(*header, part, false);
    }
    // Comes after the header, which must stay visible for a closed group to be opened. Without the
    // whole list the group states are ignored and the fields are shown.
    if (wholeList != 0 && !groupStates.Expanded(field.grupo)) continue;
    DString rowId("boxElement");
    rowId << field.campo;
    TPDAUIEngineElementBox* row = NewRow(rowId, Nombre_Campo(field.campo, 0), "fieldChecked", field.campo);
    if (row == nullptr) return;
    for (const char* part : {"btnMoveUp", "btnMoveDown", "imgImportant"}) ShowPart(*row, part, false);
    // Changes the clone's own margin, so the indent does not add up from row to row.
    if (wholeList != 0) row->style.margin.left += kFieldRowIndent;
  }
}

int32_t TPagePolivalentDataSelector::FocusedField() {
  TPDAUIEngineElement* focused = focusedElement.Get();
  // The focus counts only when it is on a direct child of a row, which puts boxElements two levels
  // up.
  if (focused == nullptr || focused->parent == nullptr || focused->parent->parent != boxElements) return 0;
  return focused->numericTag;
}

// Puts the focus on the first row, then moves it to the checked row with the given tag if there is
// one. A field that was just unchecked has no such row, so the focus stays at the top.
void TPagePolivalentDataSelector::RestoreFocus(int32_t field) {
  if (boxElements == nullptr || boxElements->ChildCount() == 0) return;
  auto* first = dynamic_cast<TPDAUIEngineElementBox*>(boxElements->ChildAt(0));
  if (first != nullptr) {
    if (TPDAUIEngineElement* check = first->FindElementById(DString("chkElement"))) SetFocus(check);
  }
  if (field == 0) return;
  for (int i = 0; i < boxElements->ChildCount(); ++i) {
    auto* row = dynamic_cast<TPDAUIEngineElementBox*>(boxElements->ChildAt(i));
    TPDAUIEngineElement* check = row != nullptr ? row->FindElementById(DString("chkElement")) : nullptr;
    if (check != nullptr && check->checked != 0 && check->numericTag == field) SetFocus(check);
  }
}

// Rebuilds the rows of one entry from the working copies. The caller must pass a valid index,
// which is used for both lists and heads.
void TPagePolivalentDataSelector::BuildRows(int selected) {
  VectorS<DString> ids(8, 8);
  const DString& list = *lists.At(selected);
  // A "-" or an empty text stands for a page without fields and leaves ids empty, so the rows are
  // just the offered ones.
  if (list.Strcmp("-") != 0 && !list.IsEmpty()) list.Separa_En_Palabras(",", ids, -1, true);
  const int32_t layout = TDataPagesText::LayoutOfHead(*heads.At(selected));
  // Has to be read before the rows are removed, since it is found through the focused element's
  // parents.
  const int32_t focused = FocusedField();
  if (boxElements != nullptr) boxElements->RemoveAllChildren();
  AddCheckedRows(ids, layout);
  // Counts the list's entries, including hidden or unreadable ones that got no row.
  fieldCountOnShow = ids.Count();
  AddOfferedRows(ids);
  UpdateLayout();
  RestoreFocus(focused);
  if (btnAddPage != nullptr) btnAddPage->SetEnabled(true);
  // Entry 0 cannot be removed, and at least three entries must exist: with two, entry 1 stays as
  // well.
  if (btnRemovePage != nullptr) btnRemovePage->SetEnabled(selected != 0 && lists.Count() >= 3);
  Invalidate();
}
