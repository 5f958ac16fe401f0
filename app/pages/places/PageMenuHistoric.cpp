/*
 * Lists the engine's past destinations and hands the chosen one to ActOnPlace. Fill makes one row
 * for each history entry and gives it the entry's index; Ok takes the selected index, fetches the
 * engine's list again and copies that entry into place. The index is the only link between row and
 * entry, so the rows must be refilled if the history's order changes.
 */
#include "PageMenuHistoric.h"

#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "PlaceListKeys.h"
#include "PlaceTexts.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementListBox.h"

TPageMenuHistoric::TPageMenuHistoric(TWayfenApp* appIn, int modeIn)
    : TPlaceListPage(appIn, "pageMenuHistoric", modeIn) {}

void TPageMenuHistoric::OnLayoutLoaded() {
  lblTitle = FindElementById(DString("lblTitle"));
  FindListElements();
  Fill();
  RefreshOk();
}

void TPageMenuHistoric::FocusOnLoad(TPDAUIEngineCommand&) {
  // After the engine's own focus on opening, which takes the first element.
  if (!focusToFirstVisibleElementOnLoad) return;
  const bool any = lstItems != nullptr && lstItems->items.Count() > 0;
  // Fill has already selected the first row, but the engine's focus step comes in between, so
  // selection and focus are set again here.
  if (any) lstItems->selectedIndex = 0;
  SetFocus(any ? static_cast<TPDAUIEngineElement*>(lstItems) : btnCancel);
  RefreshOk();
}

void TPageMenuHistoric::OnKeyDown(int keyCode, bool& handled, bool&) {
  handled = place_keys::MoveSelection(lstItems, keyCode);
  if (handled) RefreshOk();
  Invalidate();
}

const TPDAUIEngineEventRow<TPageMenuHistoric> TPageMenuHistoric::kEvents[] = {
    {"load", &TPageMenuHistoric::FocusOnLoad},
    {"cancel", &TPageMenuHistoric::Cancel},
    {"listBoxElementSelected", &TPageMenuHistoric::SelectionChanged},
    {"ok", &TPageMenuHistoric::Ok},
};

void TPageMenuHistoric::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) event.handled = 0;
}

void TPageMenuHistoric::Fill() {
  if (lstItems == nullptr) return;
  lstItems->items.Clear(true);
  lstItems->selectedIndex = -1;
  TListaGeoCodes* history = app->EngineDoor().GetListaBalizasHistorics();
  const DString home = engine->GetTranslatedText(DString("R109"));
  const DString homeLabel = place_texts::Translated(*engine, "{R109}");
  const DString noData = place_texts::Translated(*engine, "{H575}");
  for (int i = 0; history != nullptr && i < history->Count(); ++i) {
    TGeoCode& entry = *history->At(i);
    const bool namedHome = entry.nombre.Strcmp("HOME") == 0 || entry.nombre.Strcmp(home.Get_str()) == 0;
    // Only an entry of type kGeoCasa may carry the home name. The entry is a reference, so this
    // blanks the name in the engine's own list, before HistoryRow makes the row's texts from it.
    if (namedHome && entry.tipo != kGeoCasa) entry.nombre = "";
    auto* item = new TPDAUIEngineElementListBox::ListBoxItem(i);
    place_texts::HistoryRow(entry, noData, item->label, item->description);
    // Set after HistoryRow so that the translated home label replaces the one made there.
    if (entry.tipo == kGeoCasa) item->label = homeLabel;
    item->descriptionShown = !item->description.IsEmpty();
    lstItems->AddItem(item);
  }
  if (lstItems->items.Count() > 0) {
    lstItems->selectedIndex = 0;
    SetFocus(lstItems);
  }
  if (lblInfo != nullptr) lblInfo->SetText(place_texts::CountText(*engine, lstItems->CountVisibleItems(), true));
}

void TPageMenuHistoric::Ok(TPDAUIEngineCommand&) {
  const int index = SelectedEntry();
  if (index < 0) return;
  TListaGeoCodes* history = app->EngineDoor().GetListaBalizasHistorics();
  // The history may have changed since Fill, so the index is checked against the list as it is
  // now.
  if (history == nullptr || !history->IsValid(index)) return;
  place = *history->At(index);
  ActOnPlace();
}
