/*
 * Finds the elements that the list pages share, keeps "ok" in step with the selection and finishes
 * with the chosen place. The place has to be set before ActOnPlace, which sends it to the engine
 * or leaves it for the opener.
 */
#include "PlaceListPage.h"

#include "WayfenApp.h"
#include "elements/PDAUIEngineElementListBox.h"

TPlaceListPage::TPlaceListPage(TWayfenApp* appIn, const char* name, int modeIn)
    : TAppPage(appIn, name), mode(modeIn) {}

void TPlaceListPage::FindListElements() {
  lstItems = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementById(DString("lstItems")));
  lblInfo = FindElementById(DString("lblInfo"));
  btnOk = FindElementById(DString("btnOk"));
  btnCancel = FindElementById(DString("btnCancel"));
}

void TPlaceListPage::RefreshOk() {
  if (btnOk != nullptr) btnOk->SetEnabled(lstItems != nullptr && lstItems->selectedIndex >= 0);
  Invalidate();
}

// Returns the row's userValue and not its position, as the two differ once rows have been left out
// of the list.
int TPlaceListPage::SelectedEntry() const {
  if (lstItems == nullptr || lstItems->selectedIndex < 0) return -1;
  return lstItems->items.At(lstItems->selectedIndex)->userValue;
}

void TPlaceListPage::ActOnPlace() {
  if (mode == kGoThere) {
    app->EngineDoor().Moving_Map_Goto_Geocode(place);
    Close(1);
  } else if (mode == kHandBack) {
    Close(1);
  }
}
