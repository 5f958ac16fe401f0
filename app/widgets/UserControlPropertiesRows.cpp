// The property editor's rows: the object's title, one row per field with
// the editor its kind code asks for, the buttons by mode and the titles.
#include <algorithm>
#include <cmath>

#include "CamposGlobal.h"
#include "ElementoGPS.h"
#include "ElementosGPS.h"
#include "MapCommandState.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineLength.h"
#include "StringNomFitx.h"
#include "UserControlProperties.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "WidgetSupport.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementPage.h"
#include "elements/PDAUIEngineElementTextBox.h"
#include "elements/PDAUIEngineElementTrackBar.h"
#include "elements/PDAUIEngineElementVScrollBar.h"
#include "skin/PDAUIEngineSkinNames.h"
#include "widgets/GadgetElementoGPSAutoPintable.h"

namespace {

// Kind codes of the fields (their magnitudes) that choose an editor.
enum Kind : int32_t {
  kKindText = 0,
  // The events handler repeats this code and several others as constants of its own; change a
  // number in both places or neither.
  kKindTime = 10,
  kKindDate = 16,
  kKindDialog = 18,
  kKindIconList = 19,
  kKindCheck = 22,
  kKindFreeText = 25,
  // Shown as a button. ReadRow also asks the map view whether the command is visible and enabled
  // at the moment.
  kKindAction = 26,
  kKindObject = 27,
  kKindFolder = 28,
  kKindFile = 29,
  kKindMore = 30,
  kKindPlainText = 32,
  kKindCoordinates = 33,
  kKindCoordinates2 = 34,
  kKindLevel = 36,
  kKindLevel255 = 40,
  kKindFile2 = 42,
  kKindGeocode = 47,
  kKindPlainText2 = 49,
  // The slider's position is 255 minus the stored number.
  kKindInverted255 = 52,
  kKindEncrypted = 100,
  kKindTheme = 101,
  // The first of a pair gives the row's title and the field after it gives the text, so two fields
  // make one row. ReadRow drops either of them if it has no value.
  kKindPairFirst = 104,
  kKindPairSecond = 105,
  // ReadRow skips these fields whether or not they have a value.
  kKindHidden = 106,
  kKindEditableList = 107,
};

constexpr int kSeparatorHeight = 3;
constexpr uint32_t kSeparatorColour = 0x424242;
constexpr int kIconListItemWidth = 40;
// Read-only fields of this display style show in a cell of the icon table,
// with their icon from the strip of 24 x 24 field icons.
constexpr int32_t kStyleIconCell = 4;
constexpr const char* kIconStrip = "buttonsCampos24";
constexpr int kIconCell = 24;
// Upper end for the slider kinds other than kKindLevel, which keeps the maximum of its template.
constexpr int kMaxTrack = 255;

// BuildEditor uses a slider for these kinds unless the field is a setting, which gets a combo.
bool IsTrackKind(int32_t k) {
  return k == kKindLevel || k == kKindLevel255 || k == kKindInverted255;
}

// Kinds whose combo opens a dialog. If such a field has options of its own, BuildCombo prefers the
// list, since it tests for options first.
bool IsDialogKind(int32_t k) {
  return k == kKindDialog || k == kKindFreeText || k == kKindFolder || k == kKindFile || k == kKindCoordinates ||
         k == kKindCoordinates2 || k == kKindFile2;
}

DString Trimmed(const DString& text) {
  DString out(text);
  out.Saca_EspaciosTabs_AntesDespues();
  return out;
}

// The fill event of a dialog combo by kind.
const char* DialogEvent(int32_t kind, bool isSetting) {
  // The kind goes before isSetting: a folder, file or coordinates field keeps its own dialog even
  // as a setting. These names are not in the event table, so they reach HandleDialogs.
  if (kind == kKindFolder) return "showFolderOpen";
  if (kind == kKindFile || kind == kKindFile2) return "showFileOpen";
  if (kind == kKindCoordinates || kind == kKindCoordinates2) return "showCoordinatesInputBox";
  return isSetting ? "showDataFieldChooser" : "showEjecutaDialogPropiedad";
}

// A copied box copies its children before it has an engine: once the copy
// is in the tree, each child is loaded into it (engine, page, parent).
void LoadCopiedChildren(TPDAUIEngineElementBox& box) {
  for (int i = 0; i < box.ChildCount(); ++i) {
    TPDAUIEngineElement* child = box.ChildAt(i);
    // A child that already has an engine is not loaded a second time, but the walk still goes down
    // into it.
    if (child->engine == nullptr) child->OnLoad(box.engine, box.page, &box, nullptr, nullptr);
    if (auto* inner = dynamic_cast<TPDAUIEngineElementBox*>(child)) LoadCopiedChildren(*inner);
  }
}

}  // namespace

// Null when the skin does not provide the slot. Otherwise the caller owns the copy until it is
// added to a box, and must delete it if that does not happen.
TPDAUIEngineElement* TUserControlProperties::Clone(int slot) {
  TPDAUIEngineElement* source = m_slots[slot];
  return source != nullptr ? source->Clone() : nullptr;
}

// Throws away every row and builds them anew from the object or from the nested list on top of the
// stack. Pointers to editors and to field descriptors from before the call are no longer valid.
// The second parameter is not read.
void TUserControlProperties::RebuildFieldRows(int32_t fieldId, const TCampos*) {
  int scroll = 0;
  ClearRows(scroll);
  if (ObjectKnown()) {
    ShowObjectTitle();
    FillFieldList(fieldId);
    BuildRows();
  } else {
    // Nothing to show: no object yet, or the engine deleted it.
    for (int slot : {kBoxHead, kBtnToolsMenu, kBtnZoomTo, kBtnOk, kBtnCancel, kBoxButtons})
      widgets::Show(m_slots[slot], false);
    // The descriptors and the stack belong to an object that is no longer there, so they go
    // together with the nested mark.
    fields.lista.Clear(true);
    stack.Clear(true);
    nested = false;
  }
  if (object != nullptr) {
    ShowButtonsByMode();
    ShowHeadAndTitles();
  }
  // The scroll position noted in ClearRows is handed over here, after the new rows exist.
  EndRebuild(scroll);
}

void TUserControlProperties::ClearRows(int& scroll) {
  // The focus is saved while the focused editor still exists.
  if (page != nullptr) page->SaveFocus();
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(m_slots[kBoxFields]);
  scroll = 0;
  // Both pointers refer to elements inside the box that is emptied below. They are reset first, so
  // they do not outlive those elements even on the early return.
  iconTable = nullptr;
  firstFocus = nullptr;
  if (box == nullptr) return;
  // Read before the rows go, since an empty box has nothing left to scroll.
  if (box->scrollBar != nullptr) scroll = static_cast<int>(box->scrollBar->position);
  box->RemoveAllChildren();
  // A new table goes in first, above the rows, and belongs to the box. It stays hidden until
  // PutInIconCell puts a cell into it.
  iconTable = new TPDAUIEngineElementBox();
  iconTable->layoutKind = TPDAUIEngineElementBox::kTable;
  iconTable->layoutColumns = 2;
  iconTable->layoutRows = 4;
  iconTable->flex = 1;
  iconTable->SetAttribute("layoutTableOnCellOverflowYResizeCell", "true");
  iconTable->isFocusable = false;
  iconTable->visible = false;
  box->AddChild(iconTable);
}

void TUserControlProperties::ShowObjectTitle() {
  DString info;
  bool hasPrevious = false, hasNext = false;
  // The same answer that shows the two buttons here is what StepElement relies on when it gives
  // the focus back to a visible one.
  app->EngineDoor().ElementoGPS_Siguientes_Info(object, info, hasPrevious, hasNext);
  widgets::Show(m_slots[kBtnElementPrevious], hasPrevious);
  widgets::Show(m_slots[kBtnElementNext], hasNext);
  DString title;
  TElementoGPS* parentObject = object->GetParent();
  if (parentObject != nullptr && mode != kModeViewNested) {
    DString parentName;
    parentObject->GetName(parentName);
    // The tree's root is the container of everything, not worth naming.
    if (!parentName.IsEmpty() && parentObject->GetParent() != nullptr) title << parentName << " > ";
  }
  DString name;
  object->GetName(name);
  title << name;
  // A name may carry more text after a "|", which is not shown: "Track|x" becomes "Track". A title
  // that starts with the bar is left whole.
  const int bar = title.FindChar('|');
  if (bar > 0) title = title.SubString(0, bar);
  widgets::SetText(m_slots[kLblTitle], title);
  widgets::SetText(m_slots[kLblElementTitle], DString(""));
}

// With an empty stack the fields are the object's own; otherwise they are those of the top entry,
// whose field code also replaces the caller's fieldId.
void TUserControlProperties::FillFieldList(int32_t& fieldId) {
  if (stack.Count() == 0) {
    object->GetFields(fields);
  } else {
    const TDatosCampo& inner = *stack.At(stack.BaseIndex() + stack.Count() - 1);
    fields.lista.Clear(true);
    if (inner.subCampos != nullptr) fields = *inner.subCampos;
    fieldId = inner.campo;
  }
  // Kept in step with the stack in this one place on each fill; End reads it to choose between
  // popping the stack and going to the parent.
  nested = stack.Count() > 0;
}

void TUserControlProperties::BuildRows() {
  firstFieldName = "";
  for (int i = 0; i < fields.Count(); ++i) {
    TRowInput row;
    if (!ReadRow(i, row, firstFieldName)) continue;
    // Takes the loop's index by reference: a pair of fields moves it forward by one, so the second
    // field gets no row of its own.
    BuildRow(i, row);
  }
  TPDAUIEngineElement* elementTitle = m_slots[kLblElementTitle];
  if (elementTitle != nullptr && !firstFieldName.IsEmpty()) {
    DString shown(elementTitle->label);
    const int bar = shown.FindChar('|');
    if (bar >= 0) shown = shown.SubString(0, bar);
    // A heading that merely repeats the first field's name is cleared. Text after a "|" is left
    // out of the comparison.
    if (shown.Strcmp(firstFieldName.Get_str()) == 0) widgets::SetText(elementTitle, DString(""));
  }
}

// Collects what BuildRow needs and returns false for a field that gets no row. The input keeps a
// pointer into the field list, which is valid until that list is filled again.
bool TUserControlProperties::ReadRow(int index, TRowInput& row, DString& firstName) {
  row.field = &fields.At(index);
  const int32_t fid = row.field->campo;
  if (!object->IsFieldShown(fid)) return false;
  row.kind = object->GetFieldKind(fid);
  row.name = Nombre_Campo(fid, 0);
  // Taken from the first field before the tests for value and kind, so the name is known even if
  // that field ends up without a row. "Name: x" gives "Name".
  if (index == 0) {
    const int colon = row.name.FindChar(':');
    firstName = colon >= 0 ? row.name.SubString(0, colon) : row.name;
  }
  const bool hasValue = object->GetFieldValue(fid, row.value, false, false);
  // A missing value drops the two pair kinds alone; other fields still get a row, with an empty
  // editor.
  if (row.kind == kKindHidden || (!hasValue && (row.kind == kKindPairFirst || row.kind == kKindPairSecond)))
    return false;
  row.editMode = object->GetFieldEditMode(fid);
  if (row.kind == kKindAction && app->EngineDoor().MapView() != nullptr) {
    TCommandZuntemapadv record(GetCommandCampoReg(fid), nullptr, object);
    const TMapCommandState state = MapViewCommandState(app->EngineDoor().MapView(), record);
    if (!state.visible) return false;
    // The edit mode 0 makes BuildButton grey the text and FinishEditor disable the button.
    if (!state.enabled) row.editMode = 0;
  }
  // Just the shown copy is shortened to the file's name with its extension; the object's value
  // stays as it is.
  if (row.kind == kKindFile) row.value.texto = TStringNomFitx(row.value.texto.Get_str()).nom_fitx_ext();
  if (row.kind == kKindFolder) {
    TStringNomFitx path(row.value.texto.Get_str());
    path.ReducePathUser(true);
    row.value.texto = path;
  }
  DString setting, settingText;
  // Whether the field is a setting outranks its kind in several branches of BuildEditor.
  row.isSetting = object->GetFieldSetting(fid, setting, settingText);
  return true;
}

void TUserControlProperties::BuildRow(int& index, TRowInput& input) {
  auto* boxFields = dynamic_cast<TPDAUIEngineElementBox*>(m_slots[kBoxFields]);
  auto* row = dynamic_cast<TPDAUIEngineElementBox*>(Clone(kBoxFieldTemplate));
  if (boxFields == nullptr || row == nullptr) {
    // One of the two may be missing while the other exists. A row that never got into the box has
    // no owner, so it is deleted here.
    delete row;
    return;
  }
  boxFields->AddChild(row);
  LoadCopiedChildren(*row);
  row->SetVisible(true);
  row->SetEnabled(true);
  TPDAUIEngineElement* title = row->FindElementById(DString("lblFieldTitle"), false);
  TPDAUIEngineElement* remove = row->FindElementById(DString("btnFieldRemove"), false);
  // The units start out hidden; BuildTextEditor shows them when the value has a unit.
  widgets::Show(row->FindElementById(DString("lblFieldUnits"), false), false);
  DString name = Trimmed(input.name);
  // "Speed" becomes "Speed:", a name that already ends in a colon is left alone, and an empty name
  // gets none.
  if (!name.IsEmpty() && name.LastChar() != ':') name << ":";
  widgets::SetText(title, name);
  auto* valueBox = dynamic_cast<TPDAUIEngineElementBox*>(row->FindElementById(DString("boxFieldValue"), false));
  // A separator has no editor: a thin stretched line takes the place of the value, and both the
  // title and the remove button are hidden.
  if (input.field->campo == kSeparatorField) {
    if (valueBox != nullptr) {
      auto* line = new TPDAUIEngineElementBox();
      line->minimumHeight = kSeparatorHeight;
      line->style.backgrounds[kStateNormal].kind = TPDAUIEngineBackground::kColor;
      line->style.backgrounds[kStateNormal].color = TColorIG(kSeparatorColour);
      line->align = kStretch;
      valueBox->AddChild(line);
    }
    widgets::Show(title, false);
    widgets::Show(remove, false);
    return;
  }
  BuildEditor(*row, index, input);
  // A button names its field itself: its row has no title.
  if (input.name.IsEmpty()) widgets::SetText(title, DString(""));
  if (title != nullptr && title->label.IsEmpty()) widgets::Show(title, false);
  if (remove == nullptr) return;
  const bool removable = object->IsFieldRemovable(input.field->campo);
  widgets::Show(remove, removable);
  if (removable) {
    remove->onCommand = "eliminaPropiedad";
    // The same descriptor as in the editor, so that RemoveValue finds its field through the
    // button.
    remove->userData = const_cast<TDatosCampo*>(input.field);
  }
}

// The order of the branches is the rule: a slider or check box comes before the question whether
// the field has options, and a read-only field becomes a label only if no earlier branch took it.
// An editor made here has no owner until FinishEditor puts it into the row.
TPDAUIEngineElement* TUserControlProperties::BuildEditor(TPDAUIEngineElementBox& row, int& index,
                                                         TRowInput& input) {
  const int32_t k = input.kind;
  const bool hasNested = input.field->subCampos != nullptr;
  const bool edit = input.editMode != 0;
  TPDAUIEngineElement* editor = nullptr;
  const char* prefix = "label:";
  if (IsTrackKind(k) && !input.isSetting) {
    // Objects of type kTipoCarpeta named exactly "audio" get the volume template for their slider.
    const bool volume = object->GetTipo() == kTipoCarpeta && object->Name().Strcmp("audio") == 0;
    auto* track = dynamic_cast<TPDAUIEngineElementTrackBar*>(Clone(volume ? kTkbTrackBarVolume : kTkbTrackBar));
    if (track != nullptr) {
      if (k != kKindLevel) track->maximumValue = kMaxTrack;
      // A value beyond the slider's ends (or not a number) sits at the end.
      const int number = std::clamp(TruncToInt(input.value.numero), track->minimumValue,
                                    std::max(track->minimumValue, track->maximumValue));
      // A stored 300 is first held at 255. For the inverted kind 200 is shown at position 55,
      // which WriteTrackBar turns back into 200.
      track->value = k == kKindInverted255 ? kMaxTrack - number : number;
      track->SetAttribute("showValueAsText", "true");
      track->onCommand = "trackBarValueChanged";
    }
    editor = track;
    prefix = "trackbar:";
  } else if (k == kKindIconList && !hasNested) {
    editor = BuildCombo(input, kCbbTemplateIconized);
    prefix = "combobox:";
  } else if (k == kKindCheck && !hasNested) {
    editor = Clone(kChkTemplate);
    if (editor != nullptr) {
      editor->checked = input.value.numero != 0 ? 1 : 0;
      editor->onCommand = "checkBoxValueChanged";
    }
    prefix = "checkbox:";
  } else if ((k == kKindAction || k == kKindGeocode || k == kKindObject || k == kKindMore || hasNested) &&
             !(hasNested && input.isSetting)) {
    editor = BuildButton(input);
    prefix = "button:";
  } else if (object->IsFieldSelfPainted(input.field->campo) || object->HasFieldOptions(input.field->campo) ||
             k == kKindTheme || IsDialogKind(k) || input.isSetting) {
    // The self-painted case is asked first because such a field needs the gadget that knows the
    // object, not a copy of the plain combo.
    editor = object->IsFieldSelfPainted(input.field->campo) ? BuildSelfPainted(input) : BuildCombo(input, kCbbTemplate);
    prefix = "combobox:";
  } else if (k == kKindEncrypted) {
    editor = Clone(kBtnStringEncryptTemplate);
    if (editor != nullptr) {
      // The button shows a fixed text in place of the stored value.
      editor->label = engine->GetTranslatedText(DString("{R239}"));
      editor->flex = 1;
      editor->onCommand = "showStringEncriptValue";
    }
    prefix = "button:";
  } else if (k == kKindPairFirst || !edit) {
    // BuildLabel and BuildTextEditor call FinishEditor themselves. Leaving here avoids adding the
    // editor to the row twice.
    return BuildLabel(row, index, input);
  } else {
    return BuildTextEditor(row, input);
  }
  if (editor != nullptr) FinishEditor(row, *editor, input, prefix);
  return editor;
}

// Prepares one of four combos: icon list, list of options, themes, or one that opens a dialog. The
// first two get their entries when the list opens, the themes are filled in at once.
TPDAUIEngineElement* TUserControlProperties::BuildCombo(TRowInput& input, int slot) {
  auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(Clone(slot));
  if (combo == nullptr) return nullptr;
  const int32_t k = input.kind;
  const int32_t fid = input.field->campo;
  if (k == kKindIconList && slot == kCbbTemplateIconized) {
    // The value shows as a name: the file's name without folder and extension.
    DString shown(" ");
    // The blank in front is part of the value: FillCombo compares it with IconChoiceKey, which
    // adds the same blank.
    shown << Trimmed(TStringNomFitx(input.value.texto.Get_str()).nom_fitx_sinext());
    combo->value = shown;
    combo->hideImageInSelectedItem = false;
    if (combo->list != nullptr) {
      // The width follows the skin's scale: at 1.5 the 40 becomes 60.
      combo->list->minimumItemWidth = static_cast<int>(kIconListItemWidth * widgets::SkinScale());
      combo->list->showImage = true;
    }
    combo->beforeShowListCommand = "fillElementFieldOptionsCombo";
    combo->onCommand = "comboBoxValueChanged";
  } else if (object->IsFieldSelfPainted(fid) || object->HasFieldOptions(fid)) {
    if (!object->IsFieldSelfPainted(fid)) object->GetFieldValue(fid, input.value, false, true);
    if (k == kKindEditableList) {
      TValCampo second;
      object->GetFieldValueEx(fid, second, false, true, false, false);
      combo->mode = TPDAUIEngineElementComboBox::kModeDefault;
      combo->SetAttribute("editable", "true");
      // A second text, when there is one, replaces the first in the editable field.
      if (!second.texto.IsEmpty()) input.value.texto = second.texto;
    }
    combo->value = Trimmed(input.value.texto);
    combo->beforeShowListCommand = object->IsFieldSelfPainted(fid) ? "fillElementFieldOptionsComboAutoPintable"
                                                                  : "fillElementFieldOptionsCombo";
    combo->onCommand = "comboBoxValueChanged";
  } else if (k == kKindTheme) {
    // The theme on screen, which the night or a choice by hand may have
    // changed from the stored one.
    const DString& inForce = engine->skinSettings.themeName;
    combo->value = Trimmed(inForce.IsEmpty() ? input.value.texto : inForce);
    // Must come after the value is set: FillThemes looks for the value among the theme names and
    // replaces it with the title that is shown.
    FillThemes(*combo);
    combo->onCommand = "comboBoxValueUIThemeChanged";
  } else {
    // A combo that opens a dialog instead of a list.
    combo->value = input.value.texto;
    // A setting without a value shows a fixed translated text, so the combo is not left blank.
    if (input.isSetting && combo->value.IsEmpty()) combo->value = engine->GetTranslatedText(DString("{E174}"));
    combo->beforeShowListCommand = DialogEvent(k, input.isSetting);
  }
  return combo;
}

void TUserControlProperties::FillThemes(TPDAUIEngineElementComboBox& combo) {
  VectorS<DString> entries;
  SplitThemes(engine->skinSettings.themeList, entries);
  for (int i = 0; i < entries.Count(); ++i) {
    const DString& entry = *entries.At(i);
    const int equals = entry.FindChar('=');
    // An entry has the form name=title. In "Day=Light look" the sign is at index 3, so the name is
    // characters 0 to 2 and the title starts at 4.
    const DString name = entry.SubString(0, equals);
    // The skin may name its themes by text keys.
    const DString title = engine->GetTranslatedText(entry.SubString(equals + 1));
    // Titles are added in the order of the split list, without leaving one out, because
    // ThemeChanged finds the theme by its position.
    combo.AddItem(title);
    TPDAUIEngineElementListBox::ListBoxItem* item = combo.list->items.At(combo.list->items.BaseIndex() + combo.ItemCount() - 1);
    // Marks the light themes.
    if (item != nullptr) item->userWord = skin_names::IsNightTheme(entry) ? 0 : 1;
    if (combo.value.Strcmp(name.Get_str()) == 0) {
      combo.value = title;
      combo.list->selectedIndex = combo.ItemCount() - 1;
    }
  }
}

// Cuts the list at each ";" and keeps the pieces that contain a "=". The text "a=A;;b=B" gives
// "a=A" and "b=B"; the empty piece is dropped.
void TUserControlProperties::SplitThemes(const DString& list, VectorS<DString>& entries) {
  entries.Clear(true);
  int start = 0;
  // Runs one step past the last character so that the final entry is taken even without a ";"
  // behind it.
  for (int i = 0; i <= list.Length(); ++i) {
    if (i < list.Length() && list.Get_str()[i] != ';') continue;
    const DString entry = list.SubString(start, i);
    if (entry.FindChar('=') >= 0) entries.Insert(entry);
    start = i + 1;
  }
}

TPDAUIEngineElement* TUserControlProperties::BuildSelfPainted(TRowInput& input) {
  // Created directly and not cloned, because the gadget needs the application, the object and the
  // field from the start.
  auto* gadget = new TGadgetElementoGPSAutoPintable(app, object, input.field->campo);
  // The template's look is copied before the value and the commands are set, so the copy cannot
  // overwrite them.
  if (m_slots[kCbbTemplateAutoPintable] != nullptr) gadget->CopyFrom(*m_slots[kCbbTemplateAutoPintable]);
  gadget->value = Trimmed(input.value.texto);
  gadget->beforeShowListCommand = "fillElementFieldOptionsComboAutoPintable";
  gadget->onCommand = "comboBoxValueChanged";
  return gadget;
}

TPDAUIEngineElement* TUserControlProperties::BuildButton(TRowInput& input) {
  TPDAUIEngineElement* button = Clone(kBtnTemplate);
  if (button == nullptr) return nullptr;
  button->label = input.name;
  button->flex = 1;
  // The name has moved onto the button. Emptying it here makes BuildRow clear and hide the row's
  // title.
  input.name = "";
  const int32_t k = input.kind;
  // The first two names are not in the event table and reach HandleDialogs; "showElement" leads to
  // ShowFieldElement, which opens the nested list or the inner object.
  button->onCommand = k == kKindAction ? "ejecutaAccion" : k == kKindGeocode ? "editGeocode" : "showElement";
  if (k == kKindAction || k == kKindMore) ApplyActionLook(*button, input);
  if (input.editMode == 0) {
    // Applied after ApplyActionLook, which sets foregrounds too; the other way round a read-only
    // button would lose its grey.
    for (int state = 0; state < kStateCount; ++state) button->style.foregrounds[state] = TColorIG(0x808080u);
  }
  return button;
}

void TUserControlProperties::ApplyActionLook(TPDAUIEngineElement& button, const TRowInput& input) {
  if (input.field->campo == -1) return;
  int look = input.field->estilo;
  // Style 1 stands for the usual look of the kind: 3, the filled button, for an action and 2, the
  // one with an image at its end, for kKindMore. Styles other than 1 to 3 keep the template's
  // look.
  if (look == 1) look = input.kind == kKindAction ? 3 : 2;
  if (look == 2) {
    button.style.foregrounds[kStateNormal] = TColorIG(0u);
    button.SetAttribute("image", "commonMoreItems3");
    button.SetAttribute("imageAlign", "End");
    button.SetAttribute("mix", "true");
  } else if (look == 3) {
    button.SetAttribute("background", "commonButton");
    button.SetAttribute("pressedBackground", "commonButtonPressed");
    button.SetAttribute("disabledBackground", "commonButtonDisabled");
    button.SetAttribute("focusBackground", "commonButtonFocused");
    for (int state = 0; state < kStateCount; ++state) button.style.foregrounds[state] = TColorIG(0xFFFFFFu);
  }
}

// Texts take any key. Other kinds are limited to number keys, show their unit beside the box, and
// are turned back into a number by TextChanged.
TPDAUIEngineElement* TUserControlProperties::BuildTextEditor(TPDAUIEngineElementBox& row, TRowInput& input) {
  auto* text = dynamic_cast<TPDAUIEngineElementTextBox*>(Clone(kTxtTemplate));
  if (text == nullptr) return nullptr;
  const int32_t k = input.kind;
  if (k == kKindText || k == kKindPlainText || k == kKindPlainText2) {
    text->value = Trimmed(input.value.texto);
    text->onlyAcceptKeyCharNumbers = false;
  } else {
    // Times and dates are left out of the limit because they are typed with ":" and "/", which
    // ReadTimeOrDate expects.
    if (k != kKindTime && k != kKindDate) text->onlyAcceptKeyCharNumbers = true;
    TPDAUIEngineElement* units = row.FindElementById(DString("lblFieldUnits"), false);
    const DString unit = TUnidades::Nombre_Unidad(input.value.unidad, false);
    widgets::SetText(units, unit);
    widgets::Show(units, !unit.IsEmpty());
    object->GetFieldValue(input.field->campo, input.value, false, false);
    text->value = Trimmed(input.value.texto);
  }
  text->onCommand = "textBoxValueChanged";
  FinishEditor(row, *text, input, "textbox:");
  return text;
}

TPDAUIEngineElement* TUserControlProperties::BuildLabel(TPDAUIEngineElementBox& row, int& index,
                                                        TRowInput& input) {
  TPDAUIEngineElement* shownLabel = Clone(kLblTemplate);
  if (shownLabel == nullptr) return nullptr;
  DString text(input.value.texto);
  if (input.kind == kKindPairFirst) {
    // The first field's value, not its name, becomes the row's title.
    widgets::SetText(row.FindElementById(DString("lblFieldTitle"), false), input.value.texto);
    text = "";
    if (index + 1 < fields.Count()) {
      const int32_t next = fields.At(index + 1).campo;
      TValCampo second;
      if (object->GetFieldKind(next) == kKindPairSecond && object->GetFieldValue(next, second, false, false)) {
        text = second.texto;
        // Tells the loop in BuildRows that the next field is used up: a pair at 4 and 5 leaves the
        // index at 5, and the loop goes on with 6. Without a usable second field the index stays
        // and the label is empty.
        ++index;
      }
    }
  } else if (input.kind != kKindText) {
    const DString unit = TUnidades::Nombre_Unidad(input.value.unidad, false);
    // A number keeps its unit in the same label, separated by a blank, while the text box shows it
    // in an element of its own.
    if (!unit.IsEmpty()) text << " " << unit;
  }
  if (input.name.Strcmp("DeviceID") == 0 && row.layoutKind == TPDAUIEngineElementBox::kHorizontal)
    row.layoutKind = TPDAUIEngineElementBox::kVertical;
  shownLabel->label = Trimmed(text);
  if (input.field->estilo == kStyleIconCell && input.editMode == 0 && iconTable != nullptr) {
    // PutInIconCell deletes the label when it cannot place it, so in that case the pointer must
    // not be handed on.
    return PutInIconCell(row, *shownLabel, input) ? shownLabel : nullptr;
  }
  FinishEditor(row, *shownLabel, input, "label:");
  // FinishEditor has just disabled the label of a read-only field; it is enabled again so that it
  // does not count as a disabled element.
  shownLabel->SetEnabled(true);
  return shownLabel;
}

// Takes over the editor: it goes into the row's value box, or is deleted if the row has none. It
// also ties the editor to its field, its title and the focus.
void TUserControlProperties::FinishEditor(TPDAUIEngineElementBox& row, TPDAUIEngineElement& editor,
                                          const TRowInput& input, const char* prefix) {
  auto* valueBox = dynamic_cast<TPDAUIEngineElementBox*>(row.FindElementById(DString("boxFieldValue"), false));
  if (valueBox == nullptr) {
    delete &editor;
    return;
  }
  editor.visible = true;
  editor.userData = const_cast<TDatosCampo*>(input.field);
  // The key is made of prefix and field code, for example "textbox:" and 57 give "textbox:57". It
  // depends on the field alone, so it stays the same when a rebuild creates a new editor.
  DString key(prefix);
  key << input.field->campo;
  editor.lookupId = key;
  // The copy still has the template's id. It is emptied so that EnsureId gives this editor one of
  // its own, which the title's "for" then refers to.
  editor.id = "";
  valueBox->AddChild(&editor);
  editor.EnsureId();
  TPDAUIEngineElement* title = row.FindElementById(DString("lblFieldTitle"), false);
  if (title != nullptr) title->SetAttribute("for", editor.id.Get_str());
  const bool editable = input.editMode != 0;
  editor.SetEnabled(editable);
  // A disabled editor cannot hold the focus, so the box around it does; read-only rows can still
  // be reached that way.
  if (!editable) valueBox->isFocusable = true;
  // The first row finished after ClearRows sets this, and later rows leave it alone.
  if (firstFocus == nullptr) firstFocus = editable ? &editor : valueBox;
}

// A read-only field shown as its icon and its text in a cell of the icon
// table; the row itself is not shown, and the cell never takes the focus.
bool TUserControlProperties::PutInIconCell(TPDAUIEngineElementBox& row, TPDAUIEngineElement& text,
                                           const TRowInput& input) {
  TPDAUIEngineElement* cellTemplate = FindElementById(DString("boxImgLabelTemplate"), false);
  auto* cell = cellTemplate != nullptr ? dynamic_cast<TPDAUIEngineElementBox*>(cellTemplate->Clone()) : nullptr;
  if (cell == nullptr) {
    // The label has no owner yet; the caller learns from false that it is gone.
    delete &text;
    return false;
  }
  cell->visible = true;
  cell->isFocusable = false;
  // A copy keeps no id of the template's: the next cell is cloned from the
  // template, not from this one.
  cell->id = "";
  iconTable->AddChild(cell);
  cell->EnsureId();
  if (TPDAUIEngineElement* picture = cell->FindElementById(DString("image"), false)) {
    const int icon = IDicon_Campo(input.field->campo);
    // A field without an icon, for which the number is negative, keeps an empty picture beside its
    // text.
    picture->imageBitmap =
        icon >= 0 && page != nullptr ? page->resources.GetSubBitmap(kIconStrip, icon, kIconCell, kIconCell) : nullptr;
  }
  text.visible = true;
  text.flex = 1;
  text.isFocusable = false;
  // The label keeps its field descriptor and lookup key, as it would in a normal row.
  text.userData = const_cast<TDatosCampo*>(input.field);
  DString key("label:");
  key << input.field->campo;
  text.lookupId = key;
  text.id = "";
  cell->AddChild(&text);
  text.EnsureId();
  text.SetEnabled(true);
  // The row stays in the box without being shown; its value now appears in the table.
  row.SetVisible(false);
  iconTable->SetVisible(true);
  // The table takes the focus in place of its cells, which are not focusable.
  iconTable->isFocusable = true;
  return true;
}
