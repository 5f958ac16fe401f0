// The property editor's events: write-backs of edited values, list fills,
// moves between objects and nested lists, and
// the end of the edit. Every handler that calls out (the engine library,
// the application's commands, pages it opens) checks afterwards that the
// page still lives and the object is still known before going on.
#include <algorithm>
#include <cstring>

#include "CamposGlobal.h"
#include "ComandasZuntemap.h"
#include "ElementoGPS.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "StringNomFitx.h"
#include "UserControlProperties.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "WidgetSupport.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementPage.h"
#include "elements/PDAUIEngineElementSliderBox.h"
#include "elements/PDAUIEngineElementTextBox.h"
#include "elements/PDAUIEngineElementTrackBar.h"
#include "pages/dialogs/PageMessageBox.h"
#include "widgets/GadgetElementoGPSAutoPintable.h"
#include "Temps.h"

namespace {

// Compared with Magnitud_Campo in FillCombo: choices of this magnitude carry a bitmap in objeto
// and are matched through IconChoiceKey instead of by exact text. The same code is kKindIconList
// in the rows' Kind list, so the two must stay equal.
constexpr int32_t kMagnitudeIcons = 19;
// Sliders of this magnitude run backwards. WriteTrackBar mirrors the position on writing and
// BuildEditor mirrors it on showing, under the code kKindInverted255; changing one side alone
// would store the opposite end.
constexpr int32_t kMagnitudeInverted = 52;
// Kind codes whose text box holds a time of day or a date.
constexpr int32_t kKindTime = 10;
// Also listed as kKindDate in the rows' Kind list, where it lets the text box accept keys other
// than digits.
constexpr int32_t kKindDate = 16;
// The combo's own text is the value here, whether or not it matches a list entry. The rows know
// the same code as kKindEditableList and make the combo editable for it.
constexpr int32_t kKindFreeList = 107;
// What a check box's write-back carries besides its number.
constexpr int32_t kCheckBoxMark = 16;

// A time of day on 1 January 1970 or a date, as seconds since 1970; false
// when the text is neither.
bool ReadTimeOrDate(int32_t kind, const DString& text, double& seconds) {
  // The clock starts from second 0, so a text that gives just a time of day lands on that first
  // day instead of on an undefined date.
  TTemps time;
  time.FromSegs1970(0);
  const bool read = kind == kKindTime ? time.Lee_Hora(text.Get_str()) : time.Lee_Fecha_dd_mm_aaaa(text.Get_str());
  // The output is assigned on success alone; after a failed read the caller's number is what it
  // was before.
  if (read) seconds = static_cast<double>(time.Segs1970());
  return read;
}

// Starts with the field's name so that the message box tells which row it is about. Any kind other
// than kKindTime gets the date wording, so call it for the two time kinds alone.
DString TimeOrDateFormatError(int32_t field, int32_t kind) {
  DString error(Nombre_Campo(field, 0));
  error << (kind == kKindTime ? ": write the time as h:mm or h:mm:ss" : ": write the date as dd/mm/yyyy");
  return error;
}

// Lower-cased text after the last "\", trimmed, with one leading blank.
DString IconChoiceKey(const DString& text) {
  // "Icons\Flag" becomes " flag". The leading blank is there because BuildCombo shows an icon
  // value as a blank plus the file's name; without it no choice would match the shown value. An
  // extension in the text is kept.
  DString name(text);
  name.Saca_EspaciosTabs_AntesDespues();
  const int slash = name.strchr_inv('\\');
  if (slash >= 0) name = name.SubString(slash + 1);
  DString key(" ");
  key << name;
  key.A_Minusculas();
  return key;
}

}  // namespace

// Binds event names to handlers. The rows put many of these names into onCommand and
// beforeShowListCommand as plain strings, so renaming one here means renaming it there too. Names
// missing here, such as "showFileOpen" or "ejecutaAccion", go on to HandleDialogs.
const TPDAUIEngineEventRow<TUserControlProperties> TUserControlProperties::kEvents[] = {
    // The page's own events end here, marked handled.
    {"load", &TUserControlProperties::Absorb},
    {"pageSizeChanged", &TUserControlProperties::Absorb},
    {"showElementPrevious", &TUserControlProperties::ShowPreviousElement},
    {"showElementNext", &TUserControlProperties::ShowNextElement},
    {"showElementParent", &TUserControlProperties::ShowParentElement},
    {"showElement", &TUserControlProperties::ShowFieldElement},
    {"ok", &TUserControlProperties::EndAccepted},
    {"cancel", &TUserControlProperties::EndDismissed},
    {"zoomto", &TUserControlProperties::ZoomTo},
    {"okEndAndClosePageUntilFirst", &TUserControlProperties::EndAndReturnToFirstPage},
    {"zunteEngine_datosModificados", &TUserControlProperties::DataRefresh},
    {"comboBoxValueChanged", &TUserControlProperties::ComboChanged},
    {"comboBoxValueUIThemeChanged", &TUserControlProperties::ThemeChanged},
    {"textBoxValueChanged", &TUserControlProperties::TextChanged},
    {"fillElementFieldOptionsCombo", &TUserControlProperties::FillComboAndAnswer},
    {"fillElementFieldOptionsComboAutoPintable", &TUserControlProperties::AnswerSelfPainted},
    {"checkBoxValueChanged", &TUserControlProperties::WriteCheckBox},
    {"trackBarValueChanged", &TUserControlProperties::WriteTrackBar},
    {"eliminaPropiedad", &TUserControlProperties::RemoveValue},
    {"dragDrop", &TUserControlProperties::WriteDropped},
    {"showContextMenuAsButtons", &TUserControlProperties::BuildCommandButtons},
    {"menuItemClicked", &TUserControlProperties::RunMenuItem},
    {"menuItemClickedEnd", &TUserControlProperties::AfterMenuItem},
};

// The table is tried first and HandleDialogs sees an event when no row of the table took it.
// ComboChanged and AfterMenuItem also call this directly with commands they build themselves, so
// those pass through the same handlers.
void TUserControlProperties::OnCommand(TPDAUIEngineCommand& event) {
  if (DispatchEvent(*this, kEvents, event) || HandleDialogs(event)) return;
  // Neither took the event, so it is given back as not handled.
  event.handled = 0;
}

// The field descriptor an editor carries, or null.
const TDatosCampo* TUserControlProperties::FieldOf(const TPDAUIEngineCommand& event) {
  // The cast is unchecked: it holds for editors, labels and remove buttons, whose userData the
  // rows set to a field descriptor. Command buttons carry a TItemComanda there, which RunMenuItem
  // reads instead.
  return event.sender != nullptr ? static_cast<const TDatosCampo*>(event.sender->userData) : nullptr;
}

// Null also when the object is no longer known, so one test covers both. The descriptor lives in
// the field list that RebuildFieldRows refills: copy what you need from it before a call that may
// rebuild.
const TDatosCampo* TUserControlProperties::LiveField(const TPDAUIEngineCommand& event) const {
  const TDatosCampo* field = FieldOf(event);
  return field != nullptr && ObjectKnown() ? field : nullptr;
}

// The empty body is enough: being found in the table keeps OnCommand from resetting the handled
// mark.
void TUserControlProperties::Absorb(TPDAUIEngineCommand&) {}

// --- Moves between objects and levels ---------------------------------------------

void TUserControlProperties::ShowPreviousElement(TPDAUIEngineCommand&) {
  StepElement(-1);
}

void TUserControlProperties::ShowNextElement(TPDAUIEngineCommand&) {
  StepElement(1);
}

// Moves to the neighbour in the given direction, 1 for next and -1 for previous. Without a
// neighbour the object stays, but the button still gets the focus back.
void TUserControlProperties::StepElement(int step) {
  if (!ObjectKnown()) return;
  TPDAUIEngineElement* button = m_slots[step > 0 ? kBtnElementNext : kBtnElementPrevious];
  if (TElementoGPS* next = app->EngineDoor().ElementoGPS_Siguiente_Elem(object, step)) MoveTo(next);
  // The rebuild in MoveTo has updated the button's visibility by now. At the end of the list the
  // button is hidden and the focus is left where the rebuild put it.
  if (page != nullptr && button != nullptr && button->visible) page->SetFocus(button);
}

void TUserControlProperties::ShowParentElement(TPDAUIEngineCommand&) {
  if (ObjectKnown() && object->HasParent() && object->GetParent() != nullptr) MoveTo(object->GetParent());
}

void TUserControlProperties::ShowFieldElement(TPDAUIEngineCommand& event) {
  const TDatosCampo* field = FieldOf(event);
  // A copy of the descriptor is passed on, because ShowElement rebuilds the rows and so refills
  // the list the original sits in.
  if (field != nullptr && ObjectKnown()) ShowElement(TDatosCampo(*field));
}

// Accepting and dismissing share End, which decides whether the edit is over or just goes back one
// level.
void TUserControlProperties::EndAccepted(TPDAUIEngineCommand&) {
  End(true);
}

void TUserControlProperties::EndDismissed(TPDAUIEngineCommand&) {
  End(false);
}

// Does not pass through End: the application hears of the change first, then the pages close down
// to the first one, and the menus are reloaded last.
void TUserControlProperties::EndAndReturnToFirstPage(TPDAUIEngineCommand&) {
  app->BroadcastDataModified(nullptr, 0);
  if (engine != nullptr) engine->ClosePagesUntilFirst();
  app->EngineDoor().ReloadMenus();
}

// openedObject is left alone on purpose of the way back: End compares it with object to tell
// whether to close the editor or to step up to the parent.
void TUserControlProperties::MoveTo(TElementoGPS* next) {
  object = next;
  RebuildFieldRows(-1, nullptr);
}

// There are two ways down. A field with its own field list is pushed on the stack while the object
// stays the same; another field makes its inner object the edited one. End undoes the first by
// popping and the second by going to the parent.
void TUserControlProperties::ShowElement(const TDatosCampo& field) {
  if (field.subCampos != nullptr) {
    stack.Insert(field);
  } else {
    TElementoGPS* inner = object->GetFieldObject(field.campo);
    // Nothing has been changed yet at this point, so a field without an inner object leaves the
    // page as it is.
    if (inner == nullptr) return;
    object = inner;
  }
  Slide("Horizontal");
  // The push above must come first: the rebuild takes its field list from the top of the stack,
  // not from the second argument.
  RebuildFieldRows(field.subCampos != nullptr ? field.campo : -1, field.subCampos);
  if (page != nullptr && m_slots[kBoxFields] != nullptr) {
    page->SetFocus(m_slots[kBoxFields]);
    page->FocusDown();
  }
}

// "Horizontal" is used on the way into a level and "HorizontalInverted" on the way back. The kind
// is set before SetCurrent so that it applies to this very move. A skin without the slider simply
// gets no slide.
void TUserControlProperties::Slide(const char* kind) {
  auto* slider = dynamic_cast<TPDAUIEngineElementSliderBox*>(m_slots[kSliderProperties]);
  if (slider == nullptr) return;
  slider->SetAttribute("sliderKind", kind);
  slider->SetCurrent(0);
}

void TUserControlProperties::DataRefresh(TPDAUIEngineCommand&) {
  DataRefresh();
}

// Brings the rows up to date after a change elsewhere. It ends in one of four ways: ignored while
// closing, the editor closed because its object is gone, postponed during an edit, or the rows
// rebuilt.
void TUserControlProperties::DataRefresh() {
  if (closing || (page != nullptr && page->closing)) return;
  if (!ObjectKnown()) {
    CloseDeleted();
    return;
  }
  // A rebuild removes every row, including the editor in use. The request is remembered instead,
  // and ComboChanged delivers it when its own work is done.
  if (EditInProgress()) {
    refreshPending = 1;
    return;
  }
  RebuildFieldRows(-1, nullptr);
  Invalidate();
  refreshPending = 0;
}

void TUserControlProperties::CloseDeleted() {
  // The engine deleted the object: nothing of it may be touched any more.
  object = nullptr;
  // Both pointers are dropped together, as either may refer to the deleted object.
  openedObject = nullptr;
  // Set before the page closes, so that an End or a DataRefresh arriving meanwhile returns at
  // once.
  closing = 1;
  if (page != nullptr) page->Close(0);
}

// The zoom ends the edit as "ok" does: the engine library hears the end
// once, and the editor closes so that nothing answers it again.
void TUserControlProperties::ZoomTo(TPDAUIEngineCommand&) {
  if (closing || page == nullptr || !ObjectKnown()) return;
  // The object and the application are kept in locals because the editor itself may be gone after
  // EndProperties or Close; from there on no member may be read.
  TElementoGPS* shown = object;
  TWayfenApp* owner = app;
  closing = 1;
  TPDAUIEngineElementPage* host = page;
  TPDAUIEngineElementPage::Watch alive(host);
  // This call may take the page down, so the page is closed below only if the watch still finds it
  // alive.
  owner->EngineDoor().EndProperties(shown, 1);
  if (alive.PageAlive()) host->Close(1);
  if (owner->EngineDoor().MapView() != nullptr)
    owner->EngineDoor().MapView()->SetObjetoSeleccionado(shown, -1, true);
  // Runs last, when the editor has let go of the object and the map, if there is one, has it
  // selected.
  owner->ExecuteAppCommand(kCmdZoomToIt, nullptr, -1, nullptr);
}

// The order of the tests decides the outcome: a deleted object closes, an unfinished text edit is
// finished first, a dialog just closes its page, and the rest either ends the edit or goes up a
// level. Opened on A and moved down to its child B, the first call shows A again and the second
// one closes.
void TUserControlProperties::End(bool ok) {
  if (closing) return;
  if (page == nullptr) return;
  if (!ObjectKnown()) {
    CloseDeleted();
    return;
  }
  if (EditInProgress()) {
    // The key only ended the text edit: the text box writes its value back.
    page->SetFocus(m_slots[kBoxFields]);
    // The editor stays open; leaving it takes another "ok" or "cancel".
    return;
  }
  if (mode == kModeDialog) {
    // The opener takes the object only on "ok"; a cancel must not read as one.
    page->Close(ok ? 1 : 0);
    return;
  }
  // A language changed during the edit closes the editor from any level, even inside a nested list
  // or a child object.
  const bool languageChanged = app->EngineDoor().Config().language.GetValor() != languageAtLoad;
  if (languageChanged || (object == openedObject && !nested)) {
    closing = 1;
    TPDAUIEngineElementPage* host = page;
    TPDAUIEngineElementPage::Watch alive(host);
    // Holds back a reload of the page while the engine library handles the end of the edit; it is
    // released below once the page is known to be alive.
    host->reloadDisabled = 1;
    app->EngineDoor().EndProperties(object, ok ? 1 : 0);
    // The editor may have gone with its page, so not even a member may be read before returning.
    if (!alive.PageAlive()) return;
    host->reloadDisabled = 0;
    host->Close(ok ? 1 : 0);
    return;
  }
  if ((object->HasParent() && object->GetParent() != nullptr) || nested) {
    Slide("HorizontalInverted");
    // nested still has the value of the last rebuild. Leaving a nested list keeps the object and
    // drops the top of the stack; otherwise the parent becomes the edited object.
    if (!nested) object = object->GetParent();
    // The top entry counts from the vector's base: with base 0 and three entries it is index 2.
    if (stack.Count() > 0) stack.RemoveAt(stack.BaseIndex() + stack.Count() - 1);
    RebuildFieldRows(-1, nullptr);
    if (page != nullptr && page->focusToFirstVisibleElementOnLoad && m_slots[kBoxFields] != nullptr) {
      page->SetFocus(m_slots[kBoxFields]);
      page->FocusDown();
    }
    return;
  }
  // Here the object is not the opened one and has no parent to go back to. The end is reported
  // with 0, whatever the caller passed.
  closing = 1;
  app->EngineDoor().EndProperties(object, 0);
  page->Close(0);
}

// --- Write-backs --------------------------------------------------------------------

void TUserControlProperties::FillComboAndAnswer(TPDAUIEngineCommand& event) {
  FillCombo(event);
  // The answer is 1 even if the list stayed empty. AnswerSelfPainted differs: it tells whether
  // there are options.
  event.result = 1;
}

void TUserControlProperties::AnswerSelfPainted(TPDAUIEngineCommand& event) {
  event.result = FillSelfPainted(event);
}

// The write-backs below need a field and a live object.
void TUserControlProperties::WriteCheckBox(TPDAUIEngineCommand& event) {
  // The check mark is brought down to 1 or 0 before it is written.
  if (const TDatosCampo* field = LiveField(event))
    WriteValue(field->campo, event.sender->checked != 0 ? 1 : 0, DString(""), true, kCheckBoxMark);
}

// Does its own write instead of using WriteValue, which would rebuild the rows and remove the
// slider from under the user's finger.
void TUserControlProperties::WriteTrackBar(TPDAUIEngineCommand& event) {
  const TDatosCampo* field = LiveField(event);
  auto* track = dynamic_cast<TPDAUIEngineElementTrackBar*>(event.sender);
  if (field == nullptr || track == nullptr) return;
  const int32_t fid = field->campo;
  const int position = track->value;
  TValCampo value;
  value.hayValor = 1;
  // With a maximum of 255, position 55 is stored as 200, and BuildEditor turns 200 back into
  // position 55.
  value.numero = Magnitud_Campo(fid) == kMagnitudeInverted ? track->maximumValue - position : position;
  DString error;
  TPDAUIEngineElementPage::Watch alive(page);
  ShowError(object->SetFieldValue(fid, value, error), error);
  if (alive.PageAlive()) RunFieldCommand(fid);
}

// Writes number 0 and an empty text through the common path, so the row is rebuilt, but the
// field's command does not run.
void TUserControlProperties::RemoveValue(TPDAUIEngineCommand& event) {
  if (const TDatosCampo* field = LiveField(event)) WriteValue(field->campo, 0, DString(""), false);
}

// A combo hands over the text it holds after the drop; another kind of sender gives an empty text.
// The number is 0 in both cases.
void TUserControlProperties::WriteDropped(TPDAUIEngineCommand& event) {
  const TDatosCampo* field = LiveField(event);
  if (field == nullptr) return;
  auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(event.sender);
  WriteValue(field->campo, 0, combo != nullptr ? combo->value : DString(""), false);
}

// The common path of the simple editors: write, show a refusal, run the field's command, rebuild.
// The field comes as a plain number because the rebuild refills the list of descriptors.
void TUserControlProperties::WriteValue(int32_t field, double number, const DString& text, bool runCommand,
                                        int32_t unit) {
  TValCampo value;
  value.hayValor = 1;
  value.unidad = unit;
  value.numero = number;
  value.texto = text;
  DString error;
  // Must exist before the first outside call: the write, the message and the command can each take
  // the page down, and the watch is asked again after them.
  TPDAUIEngineElementPage::Watch alive(page);
  ShowError(object->SetFieldValue(field, value, error), error);
  if (!alive.PageAlive()) return;
  if (runCommand) RunFieldCommand(field);
  // Also done after a refused write, so that the row shows the stored value again instead of the
  // rejected one.
  if (alive.PageAlive() && ObjectKnown()) RebuildFieldRows(-1, nullptr);
}

// Passes the outcome of the write through, so callers can test it in the same expression. A
// refusal without a text stays silent.
bool TUserControlProperties::ShowError(bool written, const DString& error) {
  if (!written && !error.IsEmpty()) OpenMessage(error);
  return written;
}

void TUserControlProperties::OpenMessage(const DString& text) {
  if (engine == nullptr || app == nullptr) return;
  auto box = std::make_unique<TPageMessageBox>(app, 0);
  box->text = text;
  box->type = TPageMessageBox::kError;
  box->modalBox = 0;
  box->answeredByCaller = 1;
  // The engine takes over the box; it must not be touched after this.
  engine->OpenPage(std::move(box));
}

// A field may have a command tied to it, for which -1 means none. The command can close the page,
// so callers check their watch afterwards.
void TUserControlProperties::RunFieldCommand(int32_t field) {
  if (!ObjectKnown()) return;
  DString argument;
  const int fid = object->GetFieldCommand(field, argument);
  if (fid != -1) app->ExecuteAppCommand(fid, nullptr, -1, argument.Get_str());
}

// Runs when the list is about to open, so the choices are read afresh from the object at that
// moment.
void TUserControlProperties::FillCombo(TPDAUIEngineCommand& event) {
  auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(event.sender);
  const TDatosCampo* field = FieldOf(event);
  if (combo == nullptr || field == nullptr || !ObjectKnown()) return;
  // Without this a second opening would show the choices twice.
  combo->ClearItems();
  VectorP<TValCampo> options(10, 10, true);
  object->GetFieldOptions(0, field->campo, options);
  const int32_t magnitude = Magnitud_Campo(field->campo);
  DString current(combo->value);
  current.A_Minusculas();
  for (int i = 0; i < options.Count(); ++i) {
    const TValCampo* choice = options.At(options.BaseIndex() + i);
    if (choice == nullptr) continue;
    // objeto is taken for a bitmap for the icon magnitude alone; for other magnitudes it is not
    // interpreted.
    TDibIG* icon = magnitude == kMagnitudeIcons ? static_cast<TDibIG*>(choice->objeto) : nullptr;
    combo->AddItem(choice->texto, icon);
    const bool equal = magnitude == kMagnitudeIcons ? IconChoiceKey(choice->texto).Strcmp(current.Get_str()) == 0
                                                    : choice->texto.Strcmp(combo->value.Get_str()) == 0;
    // In an icon list a later match replaces an earlier one; in other lists the first match
    // counts, and only while nothing is selected.
    if (equal && (magnitude == kMagnitudeIcons || combo->GetSelectedIndex() < 0)) {
      combo->list->selectedIndex = combo->ItemCount() - 1;
    }
  }
}

uint8_t TUserControlProperties::FillSelfPainted(TPDAUIEngineCommand& event) {
  auto* gadget = dynamic_cast<TGadgetElementoGPSAutoPintable*>(event.sender);
  const TDatosCampo* field = FieldOf(event);
  if (gadget == nullptr || field == nullptr || !ObjectKnown()) return 0;
  // The options are read at the first opening and then stay in the gadget. A rebuild creates a new
  // gadget, which reads them again.
  if (gadget->options.Count() == 0) {
    object->GetFieldOptions(0, field->campo, gadget->options);
    gadget->ClearItems();
    for (int i = 0; i < gadget->options.Count(); ++i) {
      const TValCampo* choice = gadget->options.At(gadget->options.BaseIndex() + i);
      // A missing choice still gets an empty item, so that an item's position equals its option's
      // position.
      gadget->AddItem(choice != nullptr ? choice->texto : DString(""));
      if (choice != nullptr && choice->texto.Strcmp(gadget->value.Get_str()) == 0)
        gadget->list->selectedIndex = i;
    }
  }
  return gadget->options.Count() > 0 ? 1 : 0;
}

// Reads the options again and takes the one at the selected position. The write goes ahead when
// there is a valid choice; a postponed refresh is delivered in either case.
void TUserControlProperties::ComboChanged(TPDAUIEngineCommand& event) {
  auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(event.sender);
  const TDatosCampo* field = FieldOf(event);
  if (combo == nullptr || field == nullptr || !ObjectKnown()) return;
  const int32_t fid = field->campo;
  VectorP<TValCampo> options(10, 10, true);
  object->GetFieldOptions(0, fid, options);
  TValCampo value;
  value.hayValor = 1;
  bool chosen = false;
  if (object->GetFieldKind(fid) == kKindFreeList) {
    // The number -1 goes with a free text, which need not be an entry of the list.
    value.numero = -1;
    value.texto = combo->value;
    chosen = true;
  } else {
    const int index = combo->GetSelectedIndex();
    // Position -1, nothing selected, or one beyond the options read just now leaves chosen false,
    // and nothing is written.
    if (index >= 0 && index < options.Count() && options.At(options.BaseIndex() + index) != nullptr) {
      value.numero = options.At(options.BaseIndex() + index)->numero;
      const TPDAUIEngineElementListBox::ListBoxItem* item = combo->list->items.At(combo->list->items.BaseIndex() + index);
      // The label the user saw is written; the option's own text steps in if the list has no such
      // item.
      value.texto = item != nullptr ? item->label : options.At(options.BaseIndex() + index)->texto;
      chosen = true;
    }
  }
  TPDAUIEngineElementPage::Watch alive(page);
  if (chosen) {
    DString error;
    // Unlike in WriteValue, a refused write neither runs the command nor rebuilds, so the combo
    // keeps what was chosen.
    if (ShowError(object->SetFieldValue(fid, value, error), error) && alive.PageAlive()) {
      RunFieldCommand(fid);
      if (alive.PageAlive() && ObjectKnown()) RebuildFieldRows(-1, nullptr);
    }
  }
  if (!alive.PageAlive()) return;
  // Delivers the refresh that DataRefresh put off while the edit was going on. If an edit is still
  // in progress, DataRefresh simply puts it off again.
  if (refreshPending) {
    TPDAUIEngineCommand refresh(this, "zunteEngine_datosModificados");
    OnCommand(refresh);
  }
}

void TUserControlProperties::ThemeChanged(TPDAUIEngineCommand& event) {
  auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(event.sender);
  const TDatosCampo* field = FieldOf(event);
  if (combo == nullptr || field == nullptr || !ObjectKnown() || engine == nullptr) return;
  VectorS<DString> entries;
  // The list must be split exactly as FillThemes did, because the selected position is used as an
  // index into these entries.
  SplitThemes(engine->skinSettings.themeList, entries);
  const int index = combo->GetSelectedIndex();
  if (index < 0 || index >= entries.Count()) return;
  const DString& entry = *entries.At(index);
  // At night the rows show the look in force; the stored theme is its day name.
  const DString name = TWayfenApp::StoredTheme(entry.SubString(0, entry.FindChar('=')),
                                               app->EngineDoor().Config().nightMode.IsOn());
  TValCampo current;
  object->GetFieldValue(field->campo, current, false, false);
  // Choosing the theme that is already stored does nothing: no write, no rebuild and no reload of
  // the skin.
  if (current.texto.Strcmp(name.Get_str()) == 0) return;
  TValCampo value;
  value.hayValor = 1;
  value.numero = index;
  value.texto = name;
  DString error;
  // Kept outside the editor, since the write or the rebuild may end it before the skin is applied.
  TWayfenApp* owner = app;
  TPDAUIEngineElementPage::Watch alive(page);
  if (!ShowError(object->SetFieldValue(field->campo, value, error), error)) return;
  if (alive.PageAlive()) RebuildFieldRows(-1, nullptr);
  // The new theme shows at once; the skin's reload may take this editor down.
  owner->ApplySkin();
}

void TUserControlProperties::TextChanged(TPDAUIEngineCommand& event) {
  auto* text = dynamic_cast<TPDAUIEngineElementTextBox*>(event.sender);
  const TDatosCampo* field = FieldOf(event);
  if (text == nullptr || field == nullptr || !ObjectKnown()) return;
  const int32_t fid = field->campo;
  const int32_t kind = object->GetFieldKind(fid);
  TValCampo value;
  value.hayValor = 1;
  value.texto = text->value;
  // Created ahead of the message box and the write, as both call out of the editor.
  TPDAUIEngineElementPage::Watch alive(page);
  if (kind == kKindTime || kind == kKindDate) {
    if (!ReadTimeOrDate(kind, text->value, value.numero)) {
      // Nothing is written: the user hears how the text must look, and the
      // row shows the stored value again.
      OpenMessage(TimeOrDateFormatError(fid, kind));
      // While another edit is going on, the rebuild is left out because it would remove the box
      // being typed in.
      if (alive.PageAlive() && ObjectKnown() && !EditInProgress()) RebuildFieldRows(-1, nullptr);
      return;
    }
  } else if (kind != 0 && kind != 25 && kind != 28 && kind != 29 && kind != 32 && kind != 49) {
    // The kinds excluded above are texts, which are passed on in texto alone; the rest also get
    // the number read from the box. An empty box clears hayValor, so it means "no value" and not
    // zero.
    value.numero = text->value.atof(true);
    if (text->value.IsEmpty()) value.hayValor = 0;
  }
  DString error;
  // Text edits go through the engine door with the object as an argument, not through
  // SetFieldValue as the other editors do.
  ShowError(app->EngineDoor().Modifica_Campo_Global3(object, fid, value, error), error);
  if (alive.PageAlive() && ObjectKnown() && !EditInProgress()) RebuildFieldRows(-1, nullptr);
}
