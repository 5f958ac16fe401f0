/*
 * Lists the offered templates and hands the picked one back through templateNumber. Load adds the
 * rows in the order of kOffered, and TakeTemplate uses the selected row as an index into the same
 * array, so rows and array must keep one order. The opener reads templateNumber after the page has
 * closed with 1; "cancel" closes with 0 and leaves it as it was.
 */
#include "PagePolivalentDataSelectorTemplate.h"

#include "DataPagesText.h"
#include "PDAUIEngine.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementListBox.h"

// The order is that of the rows, not of the numbers: row 4, counted from 0, is template 12.
const int32_t TPagePolivalentDataSelectorTemplate::kOffered[] = {2, 3, 4, 5, 12, 6, 7, 8, 9, 10, 11};
// Taken from the initializer above, so a template added there is counted without a further change.
const int TPagePolivalentDataSelectorTemplate::kOfferedCount = sizeof kOffered / sizeof kOffered[0];

TPagePolivalentDataSelectorTemplate::TPagePolivalentDataSelectorTemplate(TWayfenApp* appIn, int32_t number)
    : TAppPage(appIn, "pagePolivalentDataSelectorTemplate"), templateNumber(number) {}

const TPDAUIEngineEventRow<TPagePolivalentDataSelectorTemplate> TPagePolivalentDataSelectorTemplate::kEvents[] = {
    {"load", &TPagePolivalentDataSelectorTemplate::Load},
    {"listboxSelectedIndexChanged", &TPagePolivalentDataSelectorTemplate::SelectionChanged},
    {"ok", &TPagePolivalentDataSelectorTemplate::TakeTemplate},
    {"cancel", &TPagePolivalentDataSelectorTemplate::Cancel},
};

void TPagePolivalentDataSelectorTemplate::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) event.handled = 0;
}

void TPagePolivalentDataSelectorTemplate::SelectionChanged(TPDAUIEngineCommand&) {
  if (btnOk != nullptr && lstItems != nullptr) btnOk->SetEnabled(lstItems->selectedIndex >= 0);
  Invalidate();
}

void TPagePolivalentDataSelectorTemplate::TakeTemplate(TPDAUIEngineCommand&) {
  const int index = lstItems != nullptr ? lstItems->selectedIndex : -1;
  // With no row selected the page stays open and templateNumber is untouched.
  if (index < 0 || index >= kOfferedCount) return;
  // Set before Close, so that the result is in place when the page ends.
  templateNumber = kOffered[index];
  Close(1);
}

void TPagePolivalentDataSelectorTemplate::Cancel(TPDAUIEngineCommand&) {
  Close(0);
}

void TPagePolivalentDataSelectorTemplate::Load(TPDAUIEngineCommand&) {
  lstItems = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementById(DString("lstItems"), true));
  btnOk = FindElementById(DString("btnOk"), true);
  if (lstItems == nullptr) return;
  const DString fields = engine->GetTranslatedText(DString("{H165}"));
  for (int i = 0; i < kOfferedCount; ++i) {
    auto* item = new TPDAUIEngineElementListBox::ListBoxItem(kOffered[i]);
    item->label << TDataPagesText::FieldCount(kOffered[i]) << " " << fields;
    // The picture's name ends in the template number, so template 12 needs a bitmap named
    // pagePolivalentDataTemplate12.
    DString bitmap("pagePolivalentDataTemplate");
    bitmap << kOffered[i];
    item->image = resources.GetBitmap(bitmap.Get_str());
    lstItems->AddItem(item);
  }
  // The selected row is the number less one, as the editor has always asked.
  const int selected = templateNumber - 1;
  // A templateNumber of 0 gives -1, which leaves no row selected and "ok" disabled.
  lstItems->selectedIndex = selected >= 0 && selected < kOfferedCount ? selected : -1;
  if (btnOk != nullptr) btnOk->SetEnabled(lstItems->selectedIndex >= 0);
  Relayout();
}
