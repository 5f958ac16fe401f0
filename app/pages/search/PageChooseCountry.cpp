/*
 * Lists the engine's countries and hands back the name of the one accepted. FillList selects and
 * ticks the default country and keeps its row in initialIndex, against which FollowSelection
 * compares each new selection to enable "ok". Accept copies the name before the page closes with
 * 1; Cancel closes with 0 and leaves the name empty.
 */
#include "PageChooseCountry.h"

#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementListBox.h"

TPageChooseCountry::TPageChooseCountry(TWayfenApp* appIn)
    : TAppPage(appIn, "pageChooseCountry") {}

void TPageChooseCountry::OnLayoutLoaded() {
  lstItems = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementById(DString("lstItems")));
  btnOk = FindElementById(DString("btnOk"));
  btnCancel = FindElementById(DString("btnCancel"));
  FillList();
  // Nothing new is chosen yet: the selected row, if there is one, is the default country.
  if (btnOk != nullptr) btnOk->SetEnabled(false);
  Relayout();
  if (lstItems != nullptr && lstItems->selectedIndex >= 0) lstItems->EnsureItemVisible(lstItems->selectedIndex);
}

void TPageChooseCountry::FillList() {
  initialIndex = -1;
  VectorS<DString> names(5, 5);
  // No row has the index -1, so without a default from the engine nothing is ticked or selected.
  int defaultIndex = -1;
  app->EngineDoor().GetCountryList(names, defaultIndex);
  if (lstItems == nullptr) return;
  lstItems->items.Clear(true);
  lstItems->selectedIndex = -1;
  for (int i = 0; i < names.Count(); ++i) {
    auto* item = new TPDAUIEngineElementListBox::ListBoxItem(*names.At(i), nullptr, nullptr);
    item->checked = i == defaultIndex ? 1 : 0;
    lstItems->AddItem(item);
    if (i != defaultIndex) continue;
    lstItems->selectedIndex = i;
    initialIndex = i;
  }
}

const TPDAUIEngineEventRow<TPageChooseCountry> TPageChooseCountry::kEvents[] = {
    {"load", &TPageChooseCountry::ShowSelection},
    {"listBoxElementSelectedIndexChanged", &TPageChooseCountry::FollowSelection},
    {"ok", &TPageChooseCountry::Accept},
    {"cancel", &TPageChooseCountry::Cancel},
};

void TPageChooseCountry::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageChooseCountry::ShowSelection(TPDAUIEngineCommand&) {
  if (lstItems != nullptr && lstItems->selectedIndex >= 0) lstItems->EnsureItemVisible(lstItems->selectedIndex);
  Invalidate();
}

void TPageChooseCountry::Cancel(TPDAUIEngineCommand&) {
  Close(0);
}

void TPageChooseCountry::FollowSelection(TPDAUIEngineCommand&) {
  if (lstItems == nullptr) return;
  const int selected = lstItems->selectedIndex;
  // With the default in row 2, selecting row 4 enables "ok" and going back to row 2 disables it
  // again.
  if (btnOk != nullptr) btnOk->SetEnabled(selected >= 0 && selected != initialIndex);
  // All ticks are rewritten, so one row at most stays ticked, and none without a selection.
  for (int i = 0; i < lstItems->items.Count(); ++i) lstItems->items.At(i)->checked = i == selected ? 1 : 0;
  Invalidate();
}

void TPageChooseCountry::Accept(TPDAUIEngineCommand&) {
  // The command is checked by the selection and not by the state of the button, so it accepts any
  // valid row, the default included.
  if (lstItems == nullptr || lstItems->selectedIndex < 0 || lstItems->selectedIndex >= lstItems->items.Count()) return;
  chosenName = lstItems->items.At(lstItems->selectedIndex)->label;
  Close(1);
}
