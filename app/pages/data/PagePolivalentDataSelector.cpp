/*
 * Edits the data pages in memory as two parallel lists, the field ids of an entry and its head
 * (name and layout), which share their index with the combo box's items. Load fills them from the
 * setting; the edits change them and send "panelChanged", which builds the selected entry's rows
 * again. The setting itself is written in Ok, from the text that Text joins together. The second
 * constructor selects another mode, where a given text setting holds bare field lists and the
 * combo box is hidden. Adding and removing pages runs through further dialogs, whose answers
 * return as events.
 */
#include "PagePolivalentDataSelector.h"

#include "Campos.h"
#include "DataPagesSetting.h"
#include "PDAUIEngine.h"
#include "PagePolivalentDataSelectorTemplate.h"
#include "PDAUIEngineKeyCodes.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementCheckBox.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "elements/PDAUIEngineElementVScrollBar.h"
#include "pages/dialogs/PageInputBox.h"
#include "pages/dialogs/PageMessageBox.h"

namespace {

// The names shown for entries that have none of their own.
constexpr const char* kDataBarLabel = "{K400}";
constexpr const char* kPageLabel = "{H166}";

}  // namespace

// The names used with Send and in the dialogs' return events must appear here, or the handler is
// not reached. Two names lead to PanelChanged, since both just need the rows built again.
const TPDAUIEngineEventRow<TPagePolivalentDataSelector> TPagePolivalentDataSelector::kEvents[] = {
    {"load", &TPagePolivalentDataSelector::Load},
    {"panelChanged", &TPagePolivalentDataSelector::PanelChanged},
    {"showHideall", &TPagePolivalentDataSelector::PanelChanged},
    {"groupChecked", &TPagePolivalentDataSelector::GroupChecked},
    {"fieldChecked", &TPagePolivalentDataSelector::FieldChecked},
    {"fieldUnchecked", &TPagePolivalentDataSelector::FieldUnchecked},
    {"moveUp", &TPagePolivalentDataSelector::MoveUp},
    {"moveDown", &TPagePolivalentDataSelector::MoveDown},
    {"addPage", &TPagePolivalentDataSelector::AddPage},
    {"addPageEnd", &TPagePolivalentDataSelector::AddPageEnd},
    {"addPageSelectTemplateEnd", &TPagePolivalentDataSelector::AddPageSelectTemplateEnd},
    {"removePage", &TPagePolivalentDataSelector::RemovePage},
    {"removePageEnd", &TPagePolivalentDataSelector::RemovePageEnd},
    {"ok", &TPagePolivalentDataSelector::Ok},
    {"cancel", &TPagePolivalentDataSelector::Cancel},
    {"showCancelAdvice", &TPagePolivalentDataSelector::ShowCancelAdvice},
    {"showCancelAdviceEnd", &TPagePolivalentDataSelector::ShowCancelAdviceEnd},
};

TPagePolivalentDataSelector::TPagePolivalentDataSelector(TWayfenApp* appIn, int firstEntryIn)
    : TAppPage(appIn, "pagePolivalentDataSelector"), firstEntry(firstEntryIn) {}

// Single-list mode: wholeList 0 makes Load, Text and Ok work on the given setting, and firstEntry
// -1 makes Load select entry 0. The setting is read in Load and written in Ok, so it must outlive
// the page.
TPagePolivalentDataSelector::TPagePolivalentDataSelector(TWayfenApp* appIn, const TstringConfig* source,
                                                         TstringConfig* setting)
    : TAppPage(appIn, "pagePolivalentDataSelector"),
      firstEntry(-1),
      wholeList(0),
      fieldSource(source),
      textSetting(setting) {}

TPagePolivalentDataSelector::~TPagePolivalentDataSelector() = default;

// On a focused check box, left and right move its field within the list. The check box is passed
// as sender because Move takes the field id from its numericTag.
void TPagePolivalentDataSelector::OnKeyDown(int keyCode, bool& handled, bool& noCharacters) {
  auto* check = dynamic_cast<TPDAUIEngineElementCheckBox*>(focusedElement.Get());
  if (check != nullptr && (keyCode == kKeyLeft || keyCode == kKeyRight)) {
    handled = true;
    Send(keyCode == kKeyLeft ? "moveUp" : "moveDown", check);
    return;
  }
  TPDAUIEngineElementPage::OnKeyDown(keyCode, handled, noCharacters);
}

void TPagePolivalentDataSelector::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) event.handled = 0;
}

// Runs the handler at once: when Send returns, the rows have been rebuilt. GroupChecked depends on
// this to restore the scroll position.
void TPagePolivalentDataSelector::Send(const char* name, TPDAUIEngineElement* sender) {
  TPDAUIEngineCommand event(sender, name);
  OnCommand(event);
}

// Gives -1 without a combo box; callers must check the range before they index lists or heads.
int TPagePolivalentDataSelector::SelectedEntry() const {
  return cbbPanels != nullptr ? cbbPanels->GetSelectedIndex() : -1;
}

// An element that is missing, or of another type than its cast expects, leaves a null pointer.
void TPagePolivalentDataSelector::FindElements() {
  cbbPanels = dynamic_cast<TPDAUIEngineElementComboBox*>(FindElementById(DString("cbbPanels"), true));
  boxType = FindElementById(DString("boxType"), true);
  boxElements = dynamic_cast<TPDAUIEngineElementBox*>(FindElementById(DString("boxElements"), true));
  boxElementTemplate = dynamic_cast<TPDAUIEngineElementBox*>(FindElementById(DString("boxElementTemplate"), true));
  btnOk = FindElementById(DString("btnOk"), true);
  btnAddPage = FindElementById(DString("btnAddPage"), true);
  btnRemovePage = FindElementById(DString("btnRemovePage"), true);
}

// The order matters: elements first, then entries and group states, and "panelChanged" last, when
// there is something to show.
void TPagePolivalentDataSelector::Load(TPDAUIEngineCommand&) {
  FindElements();
  if (boxElementTemplate != nullptr) boxElementTemplate->SetVisible(false);
  if (boxType != nullptr) boxType->SetVisible(wholeList != 0);
  if (cbbPanels != nullptr) cbbPanels->SetVisible(wholeList != 0);
  if (wholeList != 0) {
    ReadEntries();
  } else {
    ReadSingleList();
  }
  BuildGroupStates();
  if (cbbPanels == nullptr || cbbPanels->ItemCount() == 0) return;
  // A first entry outside the list falls back to 0: with 5 items, both -1 and 9 select entry 0.
  const bool inside = firstEntry >= 0 && firstEntry < cbbPanels->ItemCount();
  cbbPanels->SetSelectedIndex(inside ? firstEntry : 0);
  Send("panelChanged");
}

void TPagePolivalentDataSelector::ReadEntries() {
  VectorS<TDataPagesText::Entry> entries(8, 8);
  TDataPagesSetting(*app).Read(entries, true);
  for (int i = 0; i < entries.Count() && i < TDataPagesText::kEditedEntries; ++i) {
    const TDataPagesText::Entry& entry = *entries.At(i);
    // Combo item, field list and head are added in the same pass, so one index means the same
    // entry in all three.
    AddComboItem(entry.name, entry.layout);
    lists.Insert(entry.fields);
    // The head is kept as written, so Text can put it back unchanged after the fields were edited.
    heads.Insert(entry.head);
  }
}

// The setting's entries as bare field lists; an empty text is one empty list.
void TPagePolivalentDataSelector::ReadSingleList() {
  // A missing setting counts as an empty text, which the lines below turn into one empty list, so
  // there is an entry to edit.
  const DString text = textSetting != nullptr ? textSetting->GetValor() : DString();
  VectorS<DString> words(8, 8);
  if (!text.IsEmpty()) text.Separa_En_Palabras(";", words, -1, true);
  if (words.Count() == 0) words.Insert(DString());
  for (int i = 0; i < words.Count() && i < TDataPagesText::kEditedEntries; ++i) {
    const TDataPagesText::Entry entry = TDataPagesText::ParseEntry(*words.At(i));
    AddComboItem(entry.name, entry.layout);
    lists.Insert(entry.fields);
    heads.Insert(entry.head);
  }
}

void TPagePolivalentDataSelector::AddComboItem(const DString& name, int32_t layout) {
  if (cbbPanels == nullptr) return;
  DString shown(name);
  // A name starting with a brace is a translation key. Only the copy shown is translated; the head
  // keeps the key.
  if (shown.Length() > 0 && shown[0] == '{') engine->TranslateText(shown, 0);
  // The count before the insertion is the index the new item will get, so items must be added in
  // entry order: the first gets 0 and the data bar's label.
  if (shown.IsEmpty()) shown = UnnamedEntryLabel(cbbPanels->ItemCount());
  DString bitmap("pagePolivalentDataTemplate");
  // Layout 7 gives the bitmap name "pagePolivalentDataTemplate7".
  bitmap << layout;
  cbbPanels->AddItem(shown, resources.GetBitmap(bitmap.Get_str()));
}

// An entry without a name is still told apart in the list: entry 0 is the
// map's data bar, any other a page by its number.
DString TPagePolivalentDataSelector::UnnamedEntryLabel(int entry) const {
  if (entry == 0) return engine->GetTranslatedText(DString(kDataBarLabel));
  DString shown = engine->GetTranslatedText(DString(kPageLabel));
  shown << " " << entry;
  return shown;
}

void TPagePolivalentDataSelector::BuildGroupStates() {
  TCampos offered;
  offered.Set_Campos_Disponibles_MovingMap(3);
  groupStates.AddGroupsOf(offered);
}

void TPagePolivalentDataSelector::PanelChanged(TPDAUIEngineCommand&) {
  // An index outside the lists leaves the rows as they are.
  const int selected = SelectedEntry();
  if (selected < 0 || selected >= lists.Count()) return;
  // The list chose the entry; the field shows its name only once told.
  cbbPanels->SetSelectedIndex(selected);
  BuildRows(selected);
}

void TPagePolivalentDataSelector::GroupChecked(TPDAUIEngineCommand& event) {
  if (event.sender == nullptr) return;
  const int32_t group = event.sender->numericTag;
  if (!groupStates.Toggle(group)) return;
  // Read before "panelChanged", because rebuilding the rows can move the scroll bar; it is put
  // back afterwards.
  const int position = boxElements != nullptr && boxElements->scrollBar != nullptr
                           ? static_cast<int>(boxElements->scrollBar->position)
                           : 0;
  Send("panelChanged");
  if (boxElements != nullptr && boxElements->scrollBar != nullptr) {
    boxElements->scrollBar->position = static_cast<float>(position);
    boxElements->scrollBar->CopyToTarget();
  }
}

void TPagePolivalentDataSelector::FieldChecked(TPDAUIEngineCommand& event) {
  const int selected = SelectedEntry();
  if (event.sender == nullptr || selected < 0 || selected >= lists.Count()) return;
  modified = 1;
  // The layout in the entry's head sets how many fields fit on its page; beyond that the list
  // stays unchanged and a message is shown.
  const int count = TDataPagesText::FieldCount(TDataPagesText::LayoutOfHead(*heads.At(selected)));
  DString& list = *lists.At(selected);
  if (fieldCountOnShow < count) {
    // Text writes "-" for an empty text, so that mark is replaced, not extended: "-" with field 12
    // becomes "12", while "5,9" becomes "5,9,12".
    if (list.IsEmpty() || list.Strcmp("-") == 0) {
      list = "";
    } else {
      list << ",";
    }
    list << event.sender->numericTag;
  } else {
    DString text = engine->GetTranslatedText(DString("{R160}"));
    // The translated message contains a '3' as the place for the limit; for a layout of 6 fields
    // it becomes '6'.
    text.Sustituye('3', static_cast<char>('0' + count % 10));
    app->ShowMessageBox(text.Get_str(), "", kMessageBoxNoWait, 0, nullptr, "");
  }
  // Also sent after a refusal, so the rows are built again from the unchanged list.
  Send("panelChanged");
}

void TPagePolivalentDataSelector::FieldUnchecked(TPDAUIEngineCommand& event) {
  const int selected = SelectedEntry();
  if (event.sender == nullptr || selected < 0 || selected >= lists.Count()) return;
  modified = 1;
  *lists.At(selected) = TDataPagesText::RemoveField(*lists.At(selected), event.sender->numericTag);
  Send("panelChanged");
}

void TPagePolivalentDataSelector::MoveUp(TPDAUIEngineCommand& event) {
  Move(event, true);
}

void TPagePolivalentDataSelector::MoveDown(TPDAUIEngineCommand& event) {
  Move(event, false);
}

// Swaps the field with its neighbour in the selected entry's list; up means towards the start. A
// numericTag of 0 is not taken as a field.
void TPagePolivalentDataSelector::Move(TPDAUIEngineCommand& event, bool up) {
  const int selected = SelectedEntry();
  if (event.sender == nullptr || event.sender->numericTag == 0 || selected < 0 || selected >= lists.Count()) return;
  const int32_t field = event.sender->numericTag;
  modified = 1;
  // Field 42 has its row under the id "boxElement42".
  DString rowId("boxElement");
  rowId << field;
  if (TPDAUIEngineElement* row = FindElementById(rowId)) {
    auto* box = dynamic_cast<TPDAUIEngineElementBox*>(row);
    TPDAUIEngineElement* check = box != nullptr ? box->FindElementById(DString("chkElement")) : nullptr;
    // An unticked field has no place to move within the list, so the key moves the focus out of
    // the rows instead: up to the combo box, down to the OK button.
    if (check != nullptr && check->checked == 0) {
      SetFocus(up ? static_cast<TPDAUIEngineElement*>(cbbPanels) : btnOk);
      return;
    }
    if (check != nullptr) SetFocus(check);
  }
  VectorS<DString> ids(8, 8);
  lists.At(selected)->Separa_En_Palabras(",", ids, -1, true);
  int at = -1;
  for (int i = 0; i < ids.Count(); ++i) {
    int32_t value = 0;
    // Words that are not numbers, such as "-", never match. Should a field be listed twice, its
    // last place counts.
    if (TDataPagesText::ParseNumber(*ids.At(i), value) && value == field) at = i;
  }
  // With "5,9,12", moving 12 up gives at 2 and other 1, so the list becomes "5,12,9". A field at
  // either end has no neighbour on that side and stays.
  const int other = up ? at - 1 : at + 1;
  if (at < 0 || other < 0 || other >= ids.Count()) return;
  const DString kept(*ids.At(at));
  *ids.At(at) = *ids.At(other);
  *ids.At(other) = kept;
  DString list;
  for (int i = 0; i < ids.Count(); ++i) list << (i > 0 ? "," : "") << *ids.At(i);
  *lists.At(selected) = list;
  Send("panelChanged");
}

// First of three steps: the name is asked here, the template in AddPageEnd, and the page is added
// in AddPageSelectTemplateEnd. Leaving either dialog with result 0 ends the chain.
void TPagePolivalentDataSelector::AddPage(TPDAUIEngineCommand&) {
  DString message = engine->GetTranslatedText(DString("{R227}"));
  message << ":";
  auto input = std::make_unique<TPageInputBox>(app, "", message.Get_str(), "", "", nullptr, 0, 1, 0);
  input->returnEvent = TPDAUIEngineCommand(nullptr, "addPageEnd");
  engine->OpenPage(std::move(input));
}

void TPagePolivalentDataSelector::AddPageEnd(TPDAUIEngineCommand& event) {
  if (event.result == 0) return;
  // Kept in a member because the template chooser's answer arrives in a later event, without the
  // name.
  pendingName = event.argument;
  auto chooser = std::make_unique<TPagePolivalentDataSelectorTemplate>(app, 0);
  chooser->returnEvent = TPDAUIEngineCommand(nullptr, "addPageSelectTemplateEnd");
  engine->OpenPage(std::move(chooser));
}

void TPagePolivalentDataSelector::AddPageSelectTemplateEnd(TPDAUIEngineCommand& event) {
  // The chosen template is read from the chooser page itself, which arrives as the sender.
  auto* chooser = dynamic_cast<TPagePolivalentDataSelectorTemplate*>(event.sender);
  if (event.result == 0 || chooser == nullptr) return;
  modified = 1;
  const int32_t layout = chooser->templateNumber;
  const DString name = TDataPagesText::CleanName(pendingName);
  // A name with nothing left after cleaning adds no page.
  if (name.IsEmpty()) return;
  // Without entries the first one would be the map's data bar, not a
  // page: an empty data bar comes first.
  if (lists.Count() == 0) {
    heads.Insert(DString());
    lists.Insert(DString());
    AddComboItem(DString(), 1);
  }
  // The name "Race" with layout 7 gives the head "Race_7", the form LayoutOfHead and ParseEntry
  // read later.
  DString head(name);
  head << "_" << layout;
  heads.Insert(head);
  lists.Insert(DString(TDataPagesText::kNewPageFields));
  AddComboItem(name, layout);
  if (cbbPanels != nullptr) cbbPanels->SetSelectedIndex(cbbPanels->ItemCount() - 1);
  Send("panelChanged");
}

void TPagePolivalentDataSelector::RemovePage(TPDAUIEngineCommand&) {
  auto box = std::make_unique<TPageMessageBox>(app, 0);
  box->type = TPageMessageBox::kQuestion;
  box->text = engine->GetTranslatedText(DString("{H247}"));
  box->answeredByCaller = 1;
  box->returnEvent = TPDAUIEngineCommand(nullptr, "removePageEnd");
  engine->OpenPage(std::move(box));
}

void TPagePolivalentDataSelector::RemovePageEnd(TPDAUIEngineCommand& event) {
  const int selected = SelectedEntry();
  // Entry 0 and the last full-screen page stay, however the answer came.
  if (event.result == 0 || selected <= 0 || lists.Count() < 3 || cbbPanels == nullptr) return;
  modified = 1;
  // Both lists must lose the same index, or later heads would be paired with the wrong fields.
  lists.RemoveAt(selected);
  heads.RemoveAt(selected);
  // The combo box is filled anew because unnamed pages are labelled by index: after removing entry
  // 2, the former entry 3 must show 2.
  cbbPanels->ClearItems();
  for (int i = 0; i < heads.Count(); ++i) {
    // The colon turns a bare head into an entry with no fields, so ParseEntry can supply its name
    // and layout.
    const TDataPagesText::Entry entry = TDataPagesText::ParseEntry(DString(*heads.At(i)) << ":");
    AddComboItem(entry.name, entry.layout);
  }
  // Selects the page that moved into the gap, or the new last one: of 5 entries, removing 2
  // selects 2, removing 4 selects 3.
  cbbPanels->SetSelectedIndex(selected < cbbPanels->ItemCount() ? selected : cbbPanels->ItemCount() - 1);
  Send("panelChanged");
}

DString TPagePolivalentDataSelector::Text() const {
  DString text;
  // In single-list mode a sole list that still equals the new-page default is left out, so the
  // result is "-".
  const bool onlyNewPage = lists.Count() == 1 && lists.At(0)->Strcmp(TDataPagesText::kNewPageFields) == 0;
  for (int i = 0; i < lists.Count(); ++i) {
    if (i > 0) text << ";";
    if (wholeList != 0) {
      // Entries are joined as head, colon and fields, with semicolons between them, such as
      // "Race_7:5,9;Wind_2:12".
      text << *heads.At(i) << ":" << *lists.At(i);
    } else if (!onlyNewPage) {
      text << *lists.At(i);
    }
  }
  return text.IsEmpty() ? DString("-") : text;
}

void TPagePolivalentDataSelector::Ok(TPDAUIEngineCommand&) {
  TDataPagesSetting setting(*app);
  DString error;
  // The whole "or" is the condition: the data-pages setting is the target in whole-list mode and
  // also when no text setting was given.
  TstringConfig& target = wholeList != 0 || textSetting == nullptr ? setting.Setting() : *textSetting;
  if (!setting.Store(target, Text(), error)) {
    // The stored pages stay as they were; the user may try again or cancel.
    setting.ShowSaveError(error);
    return;
  }
  // Reached only after a successful store, so those told of the change read the new text. Close(1)
  // reports the change to the opener, Close(0) a cancel.
  app->BroadcastDataModified(nullptr, 0);
  Close(1);
}

// Closes at once when nothing was modified; otherwise the user is asked first and the page stays
// open meanwhile.
void TPagePolivalentDataSelector::Cancel(TPDAUIEngineCommand&) {
  if (!modified) {
    Close(0);
    return;
  }
  Send("showCancelAdvice");
}

void TPagePolivalentDataSelector::ShowCancelAdvice(TPDAUIEngineCommand&) {
  const DString text = engine->GetTranslatedText(DString("{E318}"));
  // The answer does not come back from this call but later, as the event named in the last
  // argument.
  app->ShowMessageBox(text.Get_str(), "", TMessageBoxOptions::kAskYesNo, 0, nullptr, "showCancelAdviceEnd");
}

void TPagePolivalentDataSelector::ShowCancelAdviceEnd(TPDAUIEngineCommand& event) {
  auto* box = dynamic_cast<TPageMessageBox*>(event.sender);
  // Any answer but yes leaves the page open with the edits still in memory.
  if (box != nullptr && box->resultCode == TPageMessageBox::kYes) Close(0);
}
