/*
 * Connects the skin's elements to the two-card list page and moves between the cards. FindElements
 * fills the pointers that the other methods share, and ForgetElements resets them. The slider's
 * cardIndex alone decides which list is on show, so ShownList and the key handling need no state
 * of their own. Each pointer is tested before use.
 */
#include "ListMenuPage.h"

#include "Comandas.h"
#include "MapCommandState.h"
#include "PDAUIEngineKeyCodes.h"
#include "PDAUIEngineSkinSettings.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementMenu.h"
#include "elements/PDAUIEngineElementSliderBox.h"

// The base page never sees an up or down key that a list took; without a list on show these keys
// take the ordinary path.
void TListMenuPage::OnKeyDown(int keyCode, bool& handled, bool& noCharacters) {
  TPDAUIEngineElementListBox* list = ShownList();
  if ((keyCode == kKeyUp || keyCode == kKeyDown) && list != nullptr) {
    list->OnKeyDown(keyCode, handled, noCharacters);
    return;
  }
  TPDAUIEngineElementPage::OnKeyDown(keyCode, handled, noCharacters);
}

// Card 1 holds the sub-list. Without a slider box the main list counts as the one on show.
bool TListMenuPage::ShowingSubList() const {
  return slbSliderBox != nullptr && slbSliderBox->cardIndex == 1;
}

void TListMenuPage::FindElements() {
  auto find = [this](const char* name) { return FindElementById(DString(name)); };
  lblTitle = find("lblTitle");
  lblElementTitle = find("lblElementTitle");
  // An element of another class under this id gives null here, the same as a missing one.
  slbSliderBox = dynamic_cast<TPDAUIEngineElementSliderBox*>(find("slbSliderBox"));
  boxItems = find("boxItems");
  boxSubItems = find("boxSubItems");
  boxSubItemsTitle = find("boxSubItemsTitle");
  lstItems = dynamic_cast<TPDAUIEngineElementListBox*>(find("lstItems"));
  lstSubItems = dynamic_cast<TPDAUIEngineElementListBox*>(find("lstSubItems"));
  lblSubItemsTitle = find("lblSubItemsTitle");
  imgSubItemsTitle = find("imgSubItemsTitle");
  btnCancel = find("btnCancel");
}

// The rows are cleared first, while the list pointers are still set; after the assignments below
// they could not be reached from here.
void TListMenuPage::ForgetElements() {
  if (lstItems != nullptr) lstItems->items.Clear(true);
  if (lstSubItems != nullptr) lstSubItems->items.Clear(true);
  lblTitle = lblElementTitle = boxItems = boxSubItems = boxSubItemsTitle = nullptr;
  lblSubItemsTitle = imgSubItemsTitle = btnCancel = nullptr;
  slbSliderBox = nullptr;
  lstItems = lstSubItems = nullptr;
}

TPDAUIEngineElementListBox* TListMenuPage::ShownList() const {
  return ShowingSubList() ? lstSubItems : lstItems;
}

void TListMenuPage::FillCommandRow(TPDAUIEngineElementListBox::ListBoxItem& row, const TItemComanda& command,
                                   const TCommandZuntemapadv& record, bool& shown) const {
  row.label = command.Nombre();
  app->EngineDoor().Sustituye_Id_Idioma(row.label);
  // Runs after the translation so that it works on the text the row will show, not on the language
  // id.
  row.label.Elimina_Umpersand();
  const TVisor_ZuntemapPocket* view = app->EngineDoor().MapView();
  const TMapCommandState state = MapViewCommandState(view, record);
  if (view != nullptr) shown = state.visible;
  row.checked = state.checked ? 1 : 0;
  row.checkBoxShown = state.kind != 0;
  row.enabled = state.enabled;
}

// The translation changes its argument in place, so it works on a copy and the menu keeps its own
// label.
void TListMenuPage::ShowMenuTitle(const TPDAUIEngineElementMenu& menu) {
  if (lblElementTitle == nullptr) return;
  DString title(menu.label);
  app->EngineDoor().Sustituye_Id_Idioma(title);
  lblElementTitle->SetText(title);
}

void TListMenuPage::ShowMainCard() {
  if (slbSliderBox != nullptr) slbSliderBox->SetCurrent(0);
  // The mirrored layout is only ever switched on here; nothing in this class puts the former kind
  // back.
  if (auto* box = dynamic_cast<TPDAUIEngineElementBox*>(boxSubItemsTitle); box != nullptr && zw_skin::RightToLeft()) {
    box->layoutKind = TPDAUIEngineElementBox::kHorizontalInverted;
  }
}

void TListMenuPage::ShowSubList(const DString& title, TDibIG* icon) {
  if (lblSubItemsTitle != nullptr) lblSubItemsTitle->SetText(title);
  if (imgSubItemsTitle != nullptr) imgSubItemsTitle->imageBitmap = icon;
  if (slbSliderBox != nullptr) slbSliderBox->SetCurrent(1);
  if (lstSubItems != nullptr) SetFocus(lstSubItems);
}

void TListMenuPage::ShowMainList() {
  if (slbSliderBox != nullptr) slbSliderBox->SetCurrent(0);
  if (lstItems != nullptr) SetFocus(lstItems);
}
