/*
 * Keeps the engine's list of places in step with the rows on the page while the user adds,
 * deletes, renames or goes. Dialogs answer by event: add opens the chooser, chooseLocationEnd
 * takes its place, and addEnd takes the name; delete and rename likewise finish in their own end
 * events. A change copies the list first, alters the engine's list in place, then saves, so that a
 * failed save can put the copy back. The helpers in my_destinations hold the storing, saving and
 * row filling that other pages share.
 */
#include "PageMenuMyDestinationsManager.h"

#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "PlaceChooser.h"
#include "PlaceTexts.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "pages/dialogs/PageInputBox.h"
#include "pages/dialogs/PageMessageBox.h"

namespace {

void Show(TPDAUIEngineElement* element, bool on) {
  if (element != nullptr) element->SetVisible(on);
}

}  // namespace

namespace my_destinations {

// The caller's place stays untouched, since the name goes on a copy. The marker kHomeName is
// compared exactly and is replaced by the translated word for home, so the marker itself does not
// become the entry's name here.
void StoreNamed(TPDAUIEngine& engine, TListaGeoCodes& list, const TGeoCode& place, const DString& name) {
  TGeoCode copy(place);
  if (name.Strcmp(TPageMenuMyDestinationsManagerNew::kHomeName) == 0) {
    copy.nombre = place_texts::Translated(engine, "{R109}");
    list.Anyade_Home(copy);
    return;
  }
  copy.nombre = name;
  list.Insert(copy);
}

// The engine's list must already hold the change, and before must be a copy taken ahead of it. An
// empty message from the engine counts as success.
bool SaveOrTell(TWayfenApp& app, int type, const DString& caption, const TListaGeoCodes& before) {
  DString message;
  app.EngineDoor().SaveMyDestinations(type, message);
  if (message.IsEmpty()) return true;
  // The list goes back before anyone is told, so that whatever the message
  // box lets happen meets the list that is kept.
  if (TListaGeoCodes* list = app.EngineDoor().GetMyDestinations(type)) *list = before;
  app.Engine()->MessageBox(message, caption);
  return false;
}

// Rows and list indexes drift apart once the filter drops an entry. With entries 0 to 3 and entry
// 1 filtered out, entry 2 becomes row 1 with the value 2, and the answer for a select equal to it
// is 1. A select that the filter hides gives -1, as does a null list, which leaves the box empty.
int FillRows(TPDAUIEngine& engine, TPDAUIEngineElementListBox& box, TListaGeoCodes* list,
             TPDAUIEngineElement* filterBox, const TGeoCode* select) {
  box.items.Clear(true);
  const DString filter = filterBox != nullptr ? filterBox->GetAttribute("value") : DString();
  const DString home = place_texts::Translated(engine, "{R109}");
  int found = -1;
  for (int i = 0; list != nullptr && i < list->Count(); ++i) {
    const TGeoCode& entry = *list->At(i);
    if (!place_texts::PassesFilter(entry, filter)) continue;
    auto* item = new TPDAUIEngineElementListBox::ListBoxItem(i);
    place_texts::DestinationRow(entry, home, item->label, item->description);
    item->descriptionShown = !item->description.IsEmpty();
    // The count is read before AddItem, so it is the number of the row about to be added.
    if (select != nullptr && found < 0 && entry == *select) found = box.items.Count();
    box.AddItem(item);
  }
  return found;
}

}  // namespace my_destinations

TPageMenuMyDestinationsManager::TPageMenuMyDestinationsManager(TWayfenApp* appIn, int modeIn)
    : TAppPage(appIn, "pageMenuMyDestinationsManager"),
      mode(modeIn) {}

void TPageMenuMyDestinationsManager::OnLayoutLoaded() {
  lblTitle = FindElementById(DString("lblTitle"));
  txtFilter = FindElementById(DString("txtFilter"));
  lstItems = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementById(DString("lstItems")));
  btnAdd = FindElementById(DString("btnAdd"));
  btnGo = FindElementById(DString("btnGo"));
  btnDelete = FindElementById(DString("btnDelete"));
  btnRename = FindElementById(DString("btnRename"));
  btnCancel = FindElementById(DString("btnCancel"));
  lblInfo = FindElementById(DString("lblInfo"));
  // Fill needs the elements found above and the type set by the opener, so it comes after the
  // lookups.
  Fill(nullptr, -1);
  if (type == 1) {
    if (lblTitle != nullptr) lblTitle->SetText(DString("Itinerariii"));
    Show(btnRename, false);
  }
}

const TPDAUIEngineEventRow<TPageMenuMyDestinationsManager> TPageMenuMyDestinationsManager::kEvents[] = {
    {"load", &TPageMenuMyDestinationsManager::FirstShow},
    {"refreshButtons", &TPageMenuMyDestinationsManager::RefreshButtons},
    {"listBoxElementSelectedIndexChanged", &TPageMenuMyDestinationsManager::RefreshButtons},
    {"refresh", &TPageMenuMyDestinationsManager::Refill},
    {"add", &TPageMenuMyDestinationsManager::Add},
    {"chooseLocationEnd", &TPageMenuMyDestinationsManager::ChooseLocationEnd},
    {"addEnd", &TPageMenuMyDestinationsManager::AddEnd},
    {"delete", &TPageMenuMyDestinationsManager::Delete},
    {"deleteEnd", &TPageMenuMyDestinationsManager::DeleteEnd},
    {"rename", &TPageMenuMyDestinationsManager::Rename},
    {"renameEnd", &TPageMenuMyDestinationsManager::RenameEnd},
    {"go", &TPageMenuMyDestinationsManager::Go},
    {"cancel", &TPageMenuMyDestinationsManager::Cancel},
};

void TPageMenuMyDestinationsManager::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) event.handled = 0;
}

void TPageMenuMyDestinationsManager::FirstShow(TPDAUIEngineCommand&) {
  // After the engine's own focus on opening, which takes the filter.
  if (focusToFirstVisibleElementOnLoad) {
    const bool any = lstItems != nullptr && lstItems->items.Count() > 0;
    SetFocus(any ? static_cast<TPDAUIEngineElement*>(lstItems) : btnCancel);
  }
  // In this mode the page goes straight to the chooser; ChooseLocationEnd then closes it, whether
  // the user gave up or the home was saved.
  if (mode == kSetHome) Add();
}

void TPageMenuMyDestinationsManager::Refill(TPDAUIEngineCommand&) {
  Fill(nullptr, -1);
}

void TPageMenuMyDestinationsManager::Cancel(TPDAUIEngineCommand&) {
  Close(0);
}

TListaGeoCodes* TPageMenuMyDestinationsManager::List() {
  return app->EngineDoor().GetMyDestinations(type);
}

// This gives the index in the engine's list, not the row number. Use it to reach an entry, and
// selectedIndex to restore a row.
int TPageMenuMyDestinationsManager::SelectedPlace() const {
  if (lstItems == nullptr || !lstItems->items.IsValid(lstItems->selectedIndex)) return -1;
  return lstItems->items.At(lstItems->selectedIndex)->userValue;
}

// The selection is settled in three steps: the row equal to select, else the row at index, else
// the first row. With no rows it stays -1. RefreshButtons comes after that, because it shows the
// buttons by the selection.
void TPageMenuMyDestinationsManager::Fill(const TGeoCode* select, int index) {
  if (lstItems == nullptr) return;
  lstItems->selectedIndex = my_destinations::FillRows(*engine, *lstItems, List(), txtFilter, select);
  const int rows = lstItems->items.Count();
  // An index past the end falls back to the last row: after deleting row 4 of rows 0 to 4, four
  // rows are left and row 3 is selected.
  if (lstItems->selectedIndex < 0 && index != -1 && rows > 0) lstItems->selectedIndex = index < rows ? index : rows - 1;
  if (lstItems->selectedIndex < 0 && rows > 0) lstItems->selectedIndex = 0;
  if (lstItems->selectedIndex >= 0) lstItems->EnsureItemVisible(lstItems->selectedIndex);
  RefreshButtons();
  if (lblInfo != nullptr) lblInfo->SetText(place_texts::CountText(*engine, lstItems->CountVisibleItems(), true));
  Relayout();
  Invalidate();
}

void TPageMenuMyDestinationsManager::RefreshButtons() {
  const bool selected = SelectedPlace() >= 0;
  Show(btnAdd, true);
  Show(btnCancel, true);
  Show(btnGo, selected);
  Show(btnDelete, selected);
  Show(btnRename, selected && type != 1);
  Relayout();
  Invalidate();
}

void TPageMenuMyDestinationsManager::Add() {
  auto chooser = place_chooser::NewChooser(app, true);
  if (chooser == nullptr) return;
  chooser->returnEvent = TPDAUIEngineCommand(nullptr, "chooseLocationEnd");
  engine->OpenPage(std::move(chooser));
}

// The chosen place takes one of three ways. The itinerary stores it at once without a name, the
// manage mode asks for a name first and stores it in AddEnd, and the home mode stores it under the
// home marker and closes with 1. Without a chosen place the home mode closes with 0, while
// otherwise the page just stays.
void TPageMenuMyDestinationsManager::ChooseLocationEnd(TPDAUIEngineCommand& event) {
  TGeoCode place;
  if (!event.result || !place_chooser::ChosenPlace(event.sender, place)) {
    if (mode == kSetHome) Close(0);
    return;
  }
  app->EngineDoor().ReCalcula_Coord_Geocode(place);
  TListaGeoCodes* list = List();
  if (list == nullptr) return;
  if (type == 1) {
    TListaGeoCodes before;
    before = *list;
    list->Insert(place);
    if (Save(before)) Fill(&place, -1);
  } else if (mode == kManage) {
    auto naming = std::make_unique<TPageMenuMyDestinationsManagerNew>(app, place, 0);
    naming->returnEvent = TPDAUIEngineCommand(nullptr, "addEnd");
    engine->OpenPage(std::move(naming));
  } else {
    TListaGeoCodes before;
    before = *list;
    my_destinations::StoreNamed(*engine, *list, place, DString(TPageMenuMyDestinationsManagerNew::kHomeName));
    if (Save(before)) Close(1);
  }
}

void TPageMenuMyDestinationsManager::AddEnd(TPDAUIEngineCommand& event) {
  const auto* naming = dynamic_cast<const TPageMenuMyDestinationsManagerNew*>(event.sender);
  if (naming == nullptr) return;
  // Giving up the naming leads one step back, to choosing a place again, and not out of the page.
  if (!event.result) {
    Add();
    return;
  }
  TListaGeoCodes* list = List();
  if (list == nullptr) return;
  TListaGeoCodes before;
  before = *list;
  my_destinations::StoreNamed(*engine, *list, naming->Place(), naming->ChosenName());
  TGeoCode added(naming->Place());
  // Fill looks for an entry equal to this copy, so the copy is given the chosen name like the
  // stored one.
  added.nombre = naming->ChosenName();
  if (Save(before)) Fill(&added, -1);
}

void TPageMenuMyDestinationsManager::Delete(TPDAUIEngineCommand&) {
  if (SelectedPlace() < 0) return;
  const DString text = place_texts::Translated(*engine, "{R150}");
  const DString caption = lblTitle != nullptr ? lblTitle->GetAttribute("label") : DString();
  app->ShowMessageBox(text.Get_str(), caption.Get_str(), TMessageBoxOptions::kAskYesNo, 0, nullptr, "deleteEnd");
}

void TPageMenuMyDestinationsManager::DeleteEnd(TPDAUIEngineCommand& event) {
  const auto* box = dynamic_cast<const TPageMessageBox*>(event.sender);
  const int index = SelectedPlace();
  TListaGeoCodes* list = List();
  if (box == nullptr || box->resultCode != TPageMessageBox::kYes || index < 0 || list == nullptr) return;
  // Two numbers are needed: index removes the entry from the list, while row tells Fill where to
  // select afterwards. A valid index also means that lstItems is not null here.
  const int row = lstItems->selectedIndex;
  TListaGeoCodes before;
  before = *list;
  list->RemoveAt(index);
  if (Save(before)) Fill(nullptr, row);
}

void TPageMenuMyDestinationsManager::Rename(TPDAUIEngineCommand&) {
  const int index = SelectedPlace();
  TListaGeoCodes* list = List();
  if (index < 0 || list == nullptr) return;
  const DString message = place_texts::Translated(*engine, "{R147}");
  const DString caption = lblTitle != nullptr ? lblTitle->GetAttribute("label") : DString();
  const TPDAUIEngineCommand reply(nullptr, "renameEnd");
  app->ShowInputBoxWithReply(caption.Get_str(), message.Get_str(), list->At(index)->nombre.Get_str(), "", 0,
                             &reply, 0);
}

void TPageMenuMyDestinationsManager::RenameEnd(TPDAUIEngineCommand& event) {
  const auto* input = dynamic_cast<const TPageInputBox*>(event.sender);
  // The entry is found from the selection at the time of the answer; Rename passes on no index.
  const int index = SelectedPlace();
  TListaGeoCodes* list = List();
  if (input == nullptr || !event.result || index < 0 || list == nullptr) return;
  // The accepted text travels with the answer: the closed box has let go of its elements.
  TListaGeoCodes before;
  before = *list;
  TGeoCode& place = *list->At(index);
  place.nombre = event.argument;
  const TGeoCode renamed(place);
  if (Save(before)) Fill(&renamed, -1);
}

// The itinerary starts as a whole, whatever row is selected; a saved destination needs a selected
// row. When neither applies, the pages stay open.
void TPageMenuMyDestinationsManager::Go(TPDAUIEngineCommand&) {
  const int index = SelectedPlace();
  if (type == 1) {
    app->EngineDoor().Moving_Map_Goto_Itinerary();
  } else if (index >= 0 && List() != nullptr) {
    const TGeoCode place(*List()->At(index));
    app->EngineDoor().Moving_Map_Goto_Geocode(place);
  } else {
    return;
  }
  engine->ClosePagesUntilFirst();
}

bool TPageMenuMyDestinationsManager::Save(const TListaGeoCodes& before) {
  const DString caption = lblTitle != nullptr ? lblTitle->GetAttribute("label") : DString();
  // Caption and row are read before the save, because the message box of a failure may outlive the
  // page. After a false answer the callers touch nothing more of the page, and a change here
  // should keep to that.
  const int row = lstItems != nullptr ? lstItems->selectedIndex : -1;
  Watch alive(this);
  if (my_destinations::SaveOrTell(*app, type, caption, before)) return true;
  // The rows stand for the entries of the list that is kept.
  if (alive.PageAlive()) Fill(nullptr, row);
  return false;
}
