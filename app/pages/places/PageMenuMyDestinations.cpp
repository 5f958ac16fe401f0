/*
 * Lists the saved destinations through a filter and acts on the chosen one. Loading the layout and
 * the refresh event both run Fill and then RefreshOk, so the ok button follows the selection Fill
 * leaves. A row carries its place's index in the engine's list, and Ok copies the entry at that
 * index into place before ActOnPlace runs. The edit event opens the manager with refresh as its
 * reply, which brings control back to Fill.
 */
#include "PageMenuMyDestinations.h"

#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "PageMenuMyDestinationsManager.h"
#include "PlaceListKeys.h"
#include "PlaceTexts.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementListBox.h"

TPageMenuMyDestinations::TPageMenuMyDestinations(TWayfenApp* appIn, int modeIn)
    : TPlaceListPage(appIn, "pageMenuMyDestinations", modeIn) {}

void TPageMenuMyDestinations::OnLayoutLoaded() {
  txtFilter = FindElementById(DString("txtFilter"));
  FindListElements();
  Fill();
  RefreshOk();
}

void TPageMenuMyDestinations::FocusOnLoad(TPDAUIEngineCommand&) {
  // After the engine's own focus on opening, which takes the filter.
  if (!focusToFirstVisibleElementOnLoad) return;
  const bool any = lstItems != nullptr && lstItems->items.Count() > 0;
  SetFocus(any ? static_cast<TPDAUIEngineElement*>(lstItems) : btnCancel);
}

void TPageMenuMyDestinations::OnKeyDown(int keyCode, bool& handled, bool&) {
  handled = place_keys::MoveSelection(lstItems, keyCode);
  if (handled) RefreshOk();
}

const TPDAUIEngineEventRow<TPageMenuMyDestinations> TPageMenuMyDestinations::kEvents[] = {
    {"listBoxElementSelectedIndexChanged", &TPageMenuMyDestinations::SelectionChanged},
    {"refresh", &TPageMenuMyDestinations::Refresh},
    {"edit", &TPageMenuMyDestinations::OpenManager},
    {"ok", &TPageMenuMyDestinations::Ok},
    {"cancel", &TPageMenuMyDestinations::Cancel},
    {"load", &TPageMenuMyDestinations::FocusOnLoad},
};

void TPageMenuMyDestinations::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) event.handled = 0;
}

void TPageMenuMyDestinations::Refresh(TPDAUIEngineCommand&) {
  Fill();
  RefreshOk();
}

void TPageMenuMyDestinations::OpenManager(TPDAUIEngineCommand&) {
  TPDAUIEngineCommand reply(this, "refresh");
  app->ExecuteAppCommand(kCmdManageMyDestinations, &reply, -1, nullptr);
}

void TPageMenuMyDestinations::Fill() {
  if (lstItems == nullptr) return;
  TListaGeoCodes* list = app->EngineDoor().GetMyDestinations(type);
  // This sorts the engine's own list, so it has to come before the rows are made: a row keeps its
  // place's index, and a later sort would leave it pointing at another place.
  if (list != nullptr) list->Sort_By(0);
  my_destinations::FillRows(*engine, *lstItems, list, txtFilter, nullptr);
  // FillRows leaves the selection to its caller; -1 stands for a list without rows, and Ok then
  // finds no index to act on.
  lstItems->selectedIndex = lstItems->items.Count() > 0 ? 0 : -1;
  if (lblInfo != nullptr) lblInfo->SetText(place_texts::CountText(*engine, lstItems->CountVisibleItems(), true));
  Relayout();
  Invalidate();
}

void TPageMenuMyDestinations::Ok(TPDAUIEngineCommand&) {
  const int index = SelectedEntry();
  if (index < 0) return;
  TListaGeoCodes* list = app->EngineDoor().GetMyDestinations(type);
  // The index dates from the last Fill, so it is checked against the list as it is now.
  if (list == nullptr || !list->IsValid(index)) return;
  place = *list->At(index);
  place.tipo = kGeoFavorito;
  ActOnPlace();
}
