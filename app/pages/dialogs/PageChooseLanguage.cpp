/*
 * Lists the engine library's languages and switches to the selected one on "ok" or Enter. Row
 * index and language number are the same value throughout: the list is filled in that order, and
 * the selected index goes straight to the library. Moving the selection only moves the check mark
 * and enables OK; the language itself changes on acceptance.
 */
#include "PageChooseLanguage.h"

#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "PDAUIEngineKeyCodes.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementListBox.h"

TPageChooseLanguage::TPageChooseLanguage(TWayfenApp* appIn)
    : TDialogPage(appIn, "pageChooseLanguage") {}

const TPDAUIEngineEventRow<TPageChooseLanguage> TPageChooseLanguage::kEvents[] = {
    {"load", &TPageChooseLanguage::Load},
    {"listBoxElementSelectedIndexChanged", &TPageChooseLanguage::FollowSelection},
    {"ok", &TPageChooseLanguage::ChooseSelected},
    {"cancel", &TPageChooseLanguage::CloseDismissed},
};

void TPageChooseLanguage::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageChooseLanguage::OnKeyDown(int keyCode, bool& handled, bool& noCharacters) {
  // Once the page is closing, Enter goes to the base class, so a second press cannot switch the
  // language again.
  if (keyCode != kKeyEnter || closing) return TDialogPage::OnKeyDown(keyCode, handled, noCharacters);
  // The key's character and release are the page's: it is gone by then.
  handled = noCharacters = true;
  TPDAUIEngineCommand ok(this, "ok");
  ChooseSelected(ok);
}

void TPageChooseLanguage::ChooseSelected(TPDAUIEngineCommand&) {
  // With no list in the skin or no row selected the page stays open and the language is left
  // alone.
  if (lstItems == nullptr || lstItems->selectedIndex < 0) return;
  selectedLanguage = lstItems->selectedIndex;
  app->EngineDoor().CambiaIdioma(selectedLanguage);
  Close(1);
}

void TPageChooseLanguage::Load(TPDAUIEngineCommand&) {
  lstItems = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementById(DString("lstItems")));
  btnOk = FindElementById(DString("btnOk"));
  btnCancel = FindElementById(DString("btnCancel"));
  FillList();
  // The first start must end with a language: no way back from there.
  if (btnCancel != nullptr && returnEvent.name.strncmp("stepShowPageIdiomaEnd", 21) == 0) btnCancel->SetVisible(false);
  Relayout();
  if (lstItems != nullptr && lstItems->selectedIndex >= 0) lstItems->EnsureItemVisible(lstItems->selectedIndex);
  Invalidate();
}

void TPageChooseLanguage::FillList() {
  if (lstItems == nullptr) return;
  // Emptied first, so that a repeated "load" does not list the languages twice.
  lstItems->items.Clear(true);
  const int current = engine->languageId;
  const int count = app->EngineDoor().GetIdioma_Count();
  for (int i = 0; i < count; ++i) {
    auto* item = new TPDAUIEngineElementListBox::ListBoxItem(i);
    item->label = app->EngineDoor().GetIdioma_Name(i);
    item->image = resources.GetSubBitmap("languageFlags", i, 32, 32);
    // A language without a name is hidden rather than skipped: leaving it out would shift the
    // later rows and make their index select the wrong language.
    item->visible = item->label.Length() != 0;
    item->checked = i == current ? 1 : 0;
    lstItems->AddItem(item);
  }
  // A current language outside the list selects nothing: with 12 languages, 11 selects the last
  // row and 12 gives -1, which leaves OK disabled until a row is chosen.
  lstItems->selectedIndex = current >= 0 && current < count ? current : -1;
  if (btnOk != nullptr) btnOk->SetEnabled(lstItems->selectedIndex >= 0);
}

void TPageChooseLanguage::FollowSelection(TPDAUIEngineCommand&) {
  if (lstItems == nullptr) return;
  const int selected = lstItems->selectedIndex;
  if (btnOk != nullptr) btnOk->SetEnabled(selected >= 0);
  for (int i = 0; i < lstItems->items.Count(); ++i) lstItems->items.At(i)->checked = i == selected ? 1 : 0;
  Invalidate();
}
