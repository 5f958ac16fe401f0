/*
 * Lets the user assign engine commands to keys and saves the result to the key file. When the
 * layout is loaded, the page collects the commands on offer, adds the shipped defaults and builds
 * one row with a combo box for each editable key definition. A combo's selected index is an index
 * into m_offered, and the rows stand in the order of EditableDefinitions; reading the choices back
 * relies on both. Changes stay in the combos until "ok" writes them into the engine's live
 * definitions and saves. "cancel" closes at once if nothing was changed and asks first otherwise.
 */
#include "PageKeysSelector.h"

#include "PDAUIEngineEventName.h"

#include <algorithm>

#include "AppCommands.h"
#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineCommandText.h"
#include "PDAUIEngineEventName.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "pages/dialogs/PageMessageBox.h"

namespace {

// The least height of a row of an open list, at UI scale 1: a finger's.
constexpr int kFingerRowHeight = 40;
constexpr const char* kPlaceListEvent = "placeList";

// The word of a title replaced by the language's: " short", " long" or " pressed".
struct TitleWord {
  // Searched with its leading space, so that only the start of a word matches; the replacement
  // then uses the bare word and the space stays in the title.
  const char* found;
  const char* word;
  const char* key;
};
const TitleWord kTitleWords[] = {
    {" short", "short", "{H443}"},
    {" long", "long", "{H444}"},
    {" pressed", "pressed", "{H613}"},
};

// The page events a key may raise instead of an engine command, shown by
// the name of the engine command that does the same for the user. Only the
// name is borrowed: the definition keeps its event (each skin opens its own
// menu page for "showMenu").
struct PageEventName {
  // Compared with the whole command text of a definition, not with a part of it.
  const char* event;
  int namedAfter;
};
const PageEventName kPageEventNames[] = {
    {"showMenu", kCmdMenu},
    {"cancel", kCmdBack},
};

// The title label of the combo box's row.
TPDAUIEngineElement* TitleOfRow(const TPDAUIEngineElementComboBox& combo) {
  // Null when the combo's parent is no box or the row has no title label; callers test for it.
  auto* row = dynamic_cast<TPDAUIEngineElementBox*>(combo.parent);
  return row != nullptr ? row->FindElementById(DString("lblElementTitle")) : nullptr;
}

}  // namespace

TPageKeysSelector::TPageKeysSelector(TWayfenApp* appIn)
    : TDialogPage(appIn, "pageKeysSelector") {
  m_offered.reserve(10);
}

void TPageKeysSelector::OnLayoutLoaded() {
  rptRepeater = FindElementById(DString("rptRepeater"), true);
  rpiRepeaterItem = FindElementById(DString("rpiRepeaterItem"), true);
  btnOk = FindElementById(DString("btnOk"), true);
  if (rpiRepeaterItem != nullptr) rpiRepeaterItem->SetVisible(false);
  VectorS<int> offered(10, 10);
  // The order of these steps matters: ReadShippedDefaults appends to m_offered, and BuildRows
  // fills the combos by index into it, so the list must be complete before the first row is made.
  app->EngineDoor().Set_Comandas_Disponibles_ToolBar_Wayfen_1(offered);
  m_offered.clear();
  for (int i = 0; i < offered.Count(); ++i) m_offered.push_back(*offered.At(i));
  ReadShippedDefaults();
  BuildRows();
  // OK stays disabled until ChangeKey sees a first change.
  if (btnOk != nullptr) btnOk->SetEnabled(false);
}

void TPageKeysSelector::ReadShippedDefaults() {
  m_shipped.clear();
  // The shipped file is read into a manager of its own, so the live definitions in the engine are
  // not touched. With no file name or a failed load there are simply no defaults.
  TPDAUIEngineKeysManager shipped(engine);
  if (app->shippedKeysFile.IsEmpty() || !shipped.LoadKeyDefinitions(app->shippedKeysFile)) return;
  for (int i = 0; i < shipped.definitions.Count(); ++i) {
    const Definition& definition = *shipped.definitions.At(i);
    const int command = CommandOf(definition.command);
    // Definitions without an engine command, such as those that raise a page event, give 0 and add
    // no default.
    if (command == 0) continue;
    m_shipped.push_back({definition.key, definition.when, command});
    // A key's default is always there to go back to.
    if (std::find(m_offered.begin(), m_offered.end(), command) == m_offered.end()) m_offered.push_back(command);
  }
}

// Compares the kind of press as well as the key, because one key can have several definitions with
// different defaults. The result is 0 when the shipped file has no match.
int TPageKeysSelector::ShippedCommand(const Definition& definition) const {
  for (const Shipped& shipped : m_shipped) {
    if (shipped.key == definition.key && shipped.when == definition.when) return shipped.command;
  }
  return 0;
}

// Gives 0 for a text that does not parse as an engine command; callers take 0 as no command.
int TPageKeysSelector::CommandOf(const DString& command) {
  TEngineCommandText parsed;
  return ParseEngineCommandText(command, parsed) ? parsed.Id() : 0;
}

// Returns pointers into the engine's live definitions, in the manager's order. A change made
// through them is a change to the keys in use, and they hold only as long as that list is not
// altered.
std::vector<TPDAUIEngineKeysManager::TKeyDefinition*> TPageKeysSelector::EditableDefinitions() const {
  std::vector<Definition*> editable;
  VectorS<Definition>& all = engine->keysManager.definitions;
  for (int i = 0; i < all.Count(); ++i) {
    if (all.At(i)->editable != 0) editable.push_back(all.At(i));
  }
  return editable;
}

void TPageKeysSelector::BuildRows() {
  auto* repeater = dynamic_cast<TPDAUIEngineElementBox*>(rptRepeater);
  if (repeater == nullptr || rpiRepeaterItem == nullptr) return;
  repeater->RemoveAllChildren();
  int row = 0;
  // Rows are numbered from 0 in definition order, which WriteAndSave counts on when it pairs them
  // again.
  for (Definition* definition : EditableDefinitions()) AddRow(*definition, row++);
  UpdateRowStates();
  Relayout();
  Invalidate();
}

void TPageKeysSelector::AddRow(Definition& definition, int row) {
  auto* item = dynamic_cast<TPDAUIEngineElementBox*>(rpiRepeaterItem->Clone());
  if (item == nullptr) return;
  auto* repeater = static_cast<TPDAUIEngineElementBox*>(rptRepeater);
  repeater->AddChild(item);
  TPDAUIEngineElement* title = item->FindElementById(DString("lblElementTitle"));
  auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(item->FindElementById(DString("cbbElementCommand")));
  if (title != nullptr) title->SetText(TitleOf(definition));
  if (combo != nullptr) {
    // Must be set before FillChoices, which looks for this text among the items to find the
    // selected one.
    combo->value = ShownCommand(definition);
    // Carries the key code, by which UpdateRowStates finds the rows that belong to the same key.
    combo->numericTag = definition.key;
    FillChoices(*combo, definition);
    combo->onCommand = "comboBoxValueChanged";
    combo->beforeShowListCommand = kPlaceListEvent;
    // The list scales it by the UI scale.
    combo->list->SetAttributeInt("minimumItemHeight", kFingerRowHeight);
    // Clones share the template's id, so the row number is added: "cbbElementCommand0", then
    // "cbbElementCommand1". The title's "for" can then name its own combo.
    combo->id = "cbbElementCommand";
    combo->id << row;
    if (title != nullptr) title->SetAttribute("for", combo->id.Get_str());
  }
  // The template was hidden when the layout was loaded, so its clone has to be shown.
  item->SetVisible(true);
}

// Translates the title, adds a colon and then replaces the first of the press words it finds. A
// title such as "Menu long" keeps "Menu " and its colon, with only "long" exchanged for the
// language's word. The later words are not tried after a match.
DString TPageKeysSelector::TitleOf(const Definition& definition) const {
  DString title = Translated(definition.title.Get_str());
  title << ":";
  for (const TitleWord& w : kTitleWords) {
    if (title.strstr(w.found) < 0) continue;
    title.Sustituye(w.word, Translated(w.key).Get_str());
    break;
  }
  return title;
}

// Gives the text for the combo's field: the "none" text for an empty or unreadable engine command,
// the borrowed name for a known page event, and the raw text for any other event.
DString TPageKeysSelector::ShownCommand(const Definition& definition) const {
  const DString& command = definition.command;
  if (command.Length() == 0) return NoneText();
  if (!IsEngineCommandText(command)) {
    for (const PageEventName& known : kPageEventNames) {
      if (command.Strcmp(known.event) != 0) continue;
      DString name;
      app->EngineDoor().NomComanda(known.namedAfter, name);
      return name;
    }
    return command;
  }
  const int number = CommandOf(command);
  if (number == 0) return NoneText();
  DString name;
  app->EngineDoor().NomComanda(number, name);
  return name;
}

void TPageKeysSelector::FillChoices(TPDAUIEngineElementComboBox& combo, const Definition& definition) {
  combo.ClearItems();
  const DString shown = combo.value;
  // A page event is no item of the list, even where its name is one: the
  // row keeps its event until the user chooses.
  const bool choosable = definition.command.Length() == 0 || IsEngineCommandText(definition.command);
  int selected = -1;
  // Every entry of m_offered becomes an item, even one not meant for this key, so that an item's
  // position in the list equals its index in m_offered.
  for (size_t i = 0; i < m_offered.size(); ++i) {
    const int command = m_offered[i];
    DString text;
    if (command == kNoCommand) {
      text = NoneText();
    } else {
      app->EngineDoor().NomComanda(command, text);
    }
    combo.AddItem(text);
    TPDAUIEngineElementListBox::ListBoxItem* item = combo.list->items.At(combo.list->items.Count() - 1);
    item->userValue = static_cast<int32_t>(i);
    const bool repeats = command != kNoCommand && app->EngineDoor().ComandaRepetitiva(command);
    // The kind of press decides between repeating and single commands; the
    // key's shipped command is offered whatever its kind.
    const bool offered = command == kNoCommand || command == ShippedCommand(definition) ||
                         (definition.when == TPDAUIEngineKeysManager::kPressed ? repeats : !repeats);
    // Unsuitable commands are disabled and hidden instead of left out, because leaving them out
    // would shift the later positions and save the wrong command.
    item->enabled = offered;
    item->visible = offered;
    // Items are matched by their displayed text, and the first match wins.
    if (choosable && selected < 0 && text.Strcmp(shown.Get_str()) == 0) selected = static_cast<int>(i);
  }
  combo.list->selectedIndex = selected;
  // Puts the text back after the list is filled. A row with a page event has no selected item, yet
  // its field still shows the event's name.
  combo.value = shown;
}

bool TPageKeysSelector::Repeats(const TPDAUIEngineElementComboBox& combo) const {
  const int selected = combo.list->selectedIndex;
  // An index of -1 means that the row has no item selected, as with a page event; it counts as not
  // repeating.
  if (selected < 0 || selected >= static_cast<int>(m_offered.size())) return false;
  const int command = m_offered[static_cast<size_t>(selected)];
  return command != kNoCommand && app->EngineDoor().ComandaRepetitiva(command);
}

// Collects the combos in the order of the repeater's children, which is the order in which AddRow
// added them. The template is left out in case it is among them.
std::vector<TPDAUIEngineElementComboBox*> TPageKeysSelector::Combos() const {
  std::vector<TPDAUIEngineElementComboBox*> combos;
  auto* repeater = dynamic_cast<TPDAUIEngineElementBox*>(rptRepeater);
  for (int i = 0; repeater != nullptr && i < repeater->ChildCount(); ++i) {
    auto* row = dynamic_cast<TPDAUIEngineElementBox*>(repeater->ChildAt(i));
    if (row == nullptr || row == rpiRepeaterItem) continue;
    // The row's combo box has an id of its own (its title is "for" it).
    if (auto* c = dynamic_cast<TPDAUIEngineElementComboBox*>(row->FindElementByTag(DString("combobox")))) {
      combos.push_back(c);
    }
  }
  return combos;
}

// Works in two passes. The first enables every row and notes the keys that hold a repeating
// command; the second disables the other rows of those keys. If a key's pressed row gets a
// repeating command, its short and long rows are locked, and choosing "none" there frees them
// again.
void TPageKeysSelector::UpdateRowStates() {
  std::vector<int> repeatingKeys;
  const std::vector<TPDAUIEngineElementComboBox*> combos = Combos();
  for (TPDAUIEngineElementComboBox* combo : combos) {
    combo->SetEnabled(true);
    if (TPDAUIEngineElement* title = TitleOfRow(*combo)) title->SetEnabled(true);
    if (Repeats(*combo)) repeatingKeys.push_back(combo->numericTag);
  }
  for (TPDAUIEngineElementComboBox* combo : combos) {
    bool keyRepeats = false;
    for (int code : repeatingKeys) keyRepeats = keyRepeats || code == combo->numericTag;
    // The row with the repeating command stays enabled, as it is the one place where the user can
    // take that command away.
    if (!keyRepeats || Repeats(*combo)) continue;
    combo->SetEnabled(false);
    if (TPDAUIEngineElement* title = TitleOfRow(*combo)) title->SetEnabled(false);
  }
}

void TPageKeysSelector::WriteAndSave(TPDAUIEngineCommand&) {
  const std::vector<TPDAUIEngineElementComboBox*> combos = Combos();
  const std::vector<Definition*> definitions = EditableDefinitions();
  // The choice comes into force only once it is written: a failed write
  // leaves the keys as they were.
  std::vector<DString> previous;
  // Kept in the same order as the definitions, so that each command can be restored by index.
  for (const Definition* definition : definitions) previous.push_back(definition->command);
  // Rows and definitions are paired by position alone, so when the counts differ no definition is
  // changed.
  if (combos.size() == definitions.size()) {
    for (size_t i = 0; i < combos.size(); ++i) {
      const int selected = combos[i]->list->selectedIndex;
      // A row without a selected item keeps its command; this is how a page event survives a save
      // that changes other keys.
      if (selected < 0 || selected >= static_cast<int>(m_offered.size())) continue;
      const int chosen = m_offered[static_cast<size_t>(selected)];
      DString command;
      // The "none" item leaves the text empty, which ShownCommand reads back as "none".
      if (chosen != kNoCommand) command = EngineCommandText(chosen);
      definitions[i]->command = command;
    }
  }
  if (!engine->keysManager.SaveKeyDefinitions(DString(kKeyFile))) {
    for (size_t i = 0; i < definitions.size(); ++i) definitions[i]->command = previous[i];
    const DString error = engine->keysManager.LastSaveError();
    // The page stays open with the choices still in the combos, so the user can press OK again.
    app->ShowMessageBox(error.Get_str(), "", TMessageBoxOptions::kErrorNotice, 0, nullptr, "");
    return;
  }
  // The broadcast reaches other code that may close or delete this page, so the watch is asked
  // before the page is used again.
  Watch alive(this);
  app->BroadcastDataModified(nullptr, 0);
  if (alive.PageAlive()) Close(1);
}

const TPDAUIEngineEventRow<TPageKeysSelector> TPageKeysSelector::kEvents[] = {
    {"comboBoxValueChanged", &TPageKeysSelector::ChangeKey},
    {kPlaceListEvent, &TPageKeysSelector::KeepListAboveButtons},
    {"ok", &TPageKeysSelector::WriteAndSave},
    {"cancel", &TPageKeysSelector::CancelOrAsk},
    {"showCancelAdvice", &TPageKeysSelector::AskBeforeCancel},
    {"showCancelAdviceEnd", &TPageKeysSelector::CloseIfYes},
};

void TPageKeysSelector::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) event.handled = 0;
}

// The list chose; the field shows the choice only once told.
void TPageKeysSelector::ChangeKey(TPDAUIEngineCommand& event) {
  auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(event.sender);
  // Without a selected item there is nothing to take over, and the page does not count as
  // modified.
  if (combo == nullptr || combo->GetSelectedIndex() == -1) return;
  combo->SetSelectedIndex(combo->GetSelectedIndex());
  if (btnOk != nullptr) btnOk->SetEnabled(true);
  m_modified = true;
  // A switch to or from a repeating command can lock or free the other rows of the same key.
  UpdateRowStates();
  Invalidate();
}

// A list about to open stops above the OK and Cancel buttons.
void TPageKeysSelector::KeepListAboveButtons(TPDAUIEngineCommand& event) {
  auto* combo = dynamic_cast<TPDAUIEngineElementComboBox*>(event.sender);
  if (combo == nullptr) return;
  event.result = 1;
  TPDAUIEngineElement* bar = btnOk != nullptr ? btnOk->parent : nullptr;
  if (bar == nullptr) return;
  TRectIG buttons;
  bar->GetAbsoluteRect(buttons);
  // The last line free for the list: with the button bar starting at 400 the list ends at 399.
  combo->listBottom = buttons.top - 1;
}

void TPageKeysSelector::CancelOrAsk(TPDAUIEngineCommand&) {
  if (!m_modified) {
    Close(0);
    return;
  }
  TPDAUIEngineCommand advice(this, "showCancelAdvice");
  OnCommand(advice);
}

void TPageKeysSelector::AskBeforeCancel(TPDAUIEngineCommand&) {
  // The answer comes back to this page as the event "showCancelAdviceEnd", which CloseIfYes
  // handles.
  app->ShowMessageBox(Translated("{E318}").Get_str(), "", TMessageBoxOptions::kAskYesNo, 0, nullptr, "showCancelAdviceEnd");
}

void TPageKeysSelector::CloseIfYes(TPDAUIEngineCommand& event) {
  const auto* box = dynamic_cast<const TPageMessageBox*>(event.sender);
  // The answer is read from the message box when that is the sender, and from the event's result
  // otherwise. Any answer but yes leaves the page open with its changes.
  const int answer = box != nullptr ? box->resultCode : event.result;
  if (answer == TPageMessageBox::kYes) Close(0);
}

// The field and the "none" item both take their text from here, so the comparison in FillChoices
// finds them equal.
DString TPageKeysSelector::NoneText() const {
  DString text("\\zunterichtext;\\i;");
  text << Translated("{H367}");
  return text;
}

DString TPageKeysSelector::Translated(const char* text) const { return engine->GetTranslatedText(DString(text)); }
