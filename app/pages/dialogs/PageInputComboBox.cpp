/*
 * Lets the user choose from a combo box's items on a separate page and writes the result back into
 * the combo. On "load" the page copies the combo's rows into its own list and marks the present
 * choice. Later events go from OnCommand through the event table, and those it does not list end
 * in TakeTap. Choose puts the choice into the combo, and CloseWith settles whether the combo's
 * command is raised. The combo is fetched anew through its link at each step, because it may be
 * gone by then.
 */
#include "PageInputComboBox.h"

#include <algorithm>
#include <cstdlib>

#include "IDC.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "PDAUIEngineKeyCodes.h"
#include "PDAUIEngineSkinSettings.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementComboBox.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "widgets/GadgetElementoGPSAutoPintable.h"

TPageInputComboBox::TPageInputComboBox(TWayfenApp* appIn, const char* titleIn, TPDAUIEngineElementComboBox* comboIn)
    : TDialogPage(appIn, "pageInputComboBox"),
      title(titleIn != nullptr ? titleIn : ""),
      app(appIn) {
  // A combo that sits on no page is not linked and its command is not taken over. The command name
  // is copied now, and CloseWith blanks it again if nothing was chosen.
  if (comboIn != nullptr && comboIn->GetPage() != nullptr) {
    m_combo = comboIn;
    returnEvent.name = comboIn->onCommand;
  }
}

void TPageInputComboBox::OnKeyDown(int keyCode, bool& handled, bool& noCharacters) {
  // Up and Down go straight to the list, whichever element has the focus; other keys take the
  // page's usual way.
  if ((keyCode == kKeyUp || keyCode == kKeyDown) && lstItems != nullptr) {
    lstItems->OnKeyDown(keyCode, handled, noCharacters);
    return;
  }
  TPDAUIEngineElementPage::OnKeyDown(keyCode, handled, noCharacters);
}

// A cast of null gives null, so one null test by the caller covers both a combo that has gone and
// an element of another type.
TPDAUIEngineElementComboBox* TPageInputComboBox::Combo() const {
  return dynamic_cast<TPDAUIEngineElementComboBox*>(m_combo.Get());
}

const TPDAUIEngineEventRow<TPageInputComboBox> TPageInputComboBox::kEvents[] = {
    {"load", &TPageInputComboBox::Load},
    // A data change leaves the list as the user sees it.
    {"zunteEngine_datosModificados", &TPageInputComboBox::Absorb},
    {"refreshbuttons", &TPageInputComboBox::RefreshButtons},
    {"check", &TPageInputComboBox::CheckRow},
    {"checkuncheck", &TPageInputComboBox::ToggleRow},
    {"cancel", &TPageInputComboBox::Dismiss},
    // A new size is no choice.
    {"pageSizeChanged", &TPageInputComboBox::LeaveUnhandled},
    {"ok", &TPageInputComboBox::ChooseChecked},
};

void TPageInputComboBox::OnCommand(TPDAUIEngineCommand& event) {
  // Once the page is closing, a late second tap must not choose again or change the result.
  if (closing && !Is(event, "load")) return;
  if (!DispatchEvent(*this, kEvents, event)) TakeTap(event);
}

void TPageInputComboBox::CheckRow(TPDAUIEngineCommand&) {
  SetRowChecked(false);
}

void TPageInputComboBox::ToggleRow(TPDAUIEngineCommand&) {
  SetRowChecked(true);
}

void TPageInputComboBox::SetRowChecked(bool toggle) {
  // Without a list the row is -1, so the range test below also keeps a null list from being used.
  const int row = lstItems != nullptr ? lstItems->selectedIndex : -1;
  if (row < 0 || row >= lstItems->items.Count()) return;
  TPDAUIEngineElementListBox::ListBoxItem& item = *lstItems->items.At(row);
  // Without toggle the row ends up ticked whatever it was. With toggle a ticked row becomes 0 and
  // an unticked one 1.
  item.checked = !toggle || !item.checked ? 1 : 0;
  lstItems->Invalidate();
}

void TPageInputComboBox::Dismiss(TPDAUIEngineCommand&) {
  CloseWith(0);
}

void TPageInputComboBox::LeaveUnhandled(TPDAUIEngineCommand& event) {
  TPDAUIEngineElementPage::OnCommand(event);
}

void TPageInputComboBox::ChooseChecked(TPDAUIEngineCommand&) {
  Choose(MultiChoice());
}

// In a list of one choice any other event (the list's tap on a row) chooses.
void TPageInputComboBox::TakeTap(TPDAUIEngineCommand& event) {
  // With several choices a tap must not close the page: only "ok" confirms, so other events go to
  // the base page.
  if (MultiChoice()) {
    TPDAUIEngineElementPage::OnCommand(event);
  } else {
    Choose(false);
  }
}

bool TPageInputComboBox::MultiChoice() const {
  TPDAUIEngineElementComboBox* combo = Combo();
  return combo != nullptr && combo->multiChoice;
}

void TPageInputComboBox::Load(TPDAUIEngineCommand&) {
  lblTitle = FindElementById(DString("lblTitle"));
  lstItems = dynamic_cast<TPDAUIEngineElementListBox*>(FindElementById(DString("lstItems")));
  btnOk = FindElementById(DString("btnOk"));
  btnCancel = FindElementById(DString("btnCancel"));
  if (lblTitle != nullptr && title.Length() > 0) lblTitle->SetText(title);
  TPDAUIEngineElementComboBox* combo = Combo();
  if (combo != nullptr && lstItems != nullptr) {
    CopyItems(*combo);
    // The two kinds keep their choice differently: a multi-choice combo as row numbers in its
    // value text, a single-choice one as a selected index. The rows must be copied first, as both
    // marks refer to them.
    if (combo->multiChoice) {
      CheckFromValue(combo->value);
      lstItems->SetAttribute("onSelectedCheckedUncheckedCommand", "checkuncheck");
      lstItems->onCommand = "check";
    } else {
      lstItems->selectedIndex = combo->GetSelectedIndex();
    }
  }
  // A data combo draws its own rows: here too, in the list's text colour.
  if (dynamic_cast<TGadgetElementoGPSAutoPintable*>(combo) != nullptr && lstItems != nullptr) {
    lstItems->SetOwnerDraw(&PaintRow, this);
  }
  // Sent after the selection is set, since the state of the OK button follows from it.
  TPDAUIEngineCommand refresh(this, "refreshbuttons");
  OnCommand(refresh);
  Relayout();
  if (lstItems != nullptr && lstItems->selectedIndex >= 0) lstItems->EnsureItemVisible(lstItems->selectedIndex);
}

// The user pointer is the page given to SetOwnerDraw. The combo can draw by this list's index
// because CopyItems keeps the row order. Once the combo has gone, nothing is drawn and the result
// is 0.
int TPageInputComboBox::PaintRow(void* user, IDC& dc, const TRectIG& rect, int, int index, int selected, int, int) {
  auto* page = static_cast<TPageInputComboBox*>(user);
  TPDAUIEngineElementComboBox* combo = page->Combo();
  if (combo == nullptr || page->lstItems == nullptr) return 0;
  dc.SetTextColor(page->lstItems->style.foregrounds[kStateNormal]);
  combo->DrawItem(dc, rect, index, selected);
  return 1;
}

void TPageInputComboBox::CopyItems(TPDAUIEngineElementComboBox& combo) {
  lstItems->items.Clear(true);
  const TPDAUIEngineElementListBox& source = *combo.list;
  for (int i = 0; i < source.items.Count(); ++i) {
    // Each row is a copy, so ticks made here leave the combo's own list alone, and "cancel" has
    // nothing to undo.
    auto* item = new TPDAUIEngineElementListBox::ListBoxItem(*source.items.At(i));
    if (combo.multiChoice) item->checkBoxShown = true;
    lstItems->AddItem(item);
  }
  lstItems->showImage = source.showImage;
  lstItems->showLabel = source.showLabel;
  // The rows are at least as tall as the combo's, whose list is drawn small.
  lstItems->rowHeight = std::max(lstItems->rowHeight, static_cast<int32_t>(source.rowHeight * zw_skin::UiScale()));
}

// Ticks the rows named in the combo's value text. Characters that start no number are stepped over
// one at a time: with four rows, "2,x,5" ticks the second row, skips the comma and the x, and
// drops 5 as out of range.
void TPageInputComboBox::CheckFromValue(const DString& value) {
  const char* p = value.Get_str();
  while (*p != 0) {
    char* end = nullptr;
    const long number = std::strtol(p, &end, 10);
    if (end == p) {
      ++p;
      continue;
    }
    // The range is tested on the long, before the cast, so a huge number that strtol clamps is
    // dropped too.
    if (number >= 1 && number <= lstItems->items.Count()) lstItems->items.At(static_cast<int>(number - 1))->checked = 1;
    p = end;
  }
}

// Writes the form that CheckFromValue reads: ticks on the first and third rows give "1,3", and no
// ticks give an empty text.
DString TPageInputComboBox::CheckedNumbers() const {
  DString numbers;
  if (lstItems == nullptr) return numbers;
  for (int i = 0; i < lstItems->items.Count(); ++i) {
    if (!lstItems->items.At(i)->checked) continue;
    if (numbers.Length() > 0) numbers << ",";
    numbers << (i + 1);
  }
  return numbers;
}

void TPageInputComboBox::RefreshButtons(TPDAUIEngineCommand&) {
  TPDAUIEngineElementComboBox* combo = Combo();
  const bool multi = combo != nullptr && combo->multiChoice;
  // A multi-choice combo may be confirmed with nothing ticked; a single choice needs a selected
  // row.
  if (btnOk != nullptr) btnOk->SetEnabled(multi || (lstItems != nullptr && lstItems->selectedIndex >= 0));
}

void TPageInputComboBox::Choose(bool multi) {
  TPDAUIEngineElementComboBox* combo = Combo();
  if (combo != nullptr && multi) {
    combo->value = CheckedNumbers();
    combo->Invalidate();
  } else if (combo != nullptr && lstItems != nullptr) {
    // TakeTap sends every unlisted event here in a single-choice list, so with no row selected the
    // page must stay open.
    if (lstItems->selectedIndex < 0) return;
    combo->SetSelectedIndex(lstItems->selectedIndex);
  }
  CloseWith(1);
}

void TPageInputComboBox::CloseWith(uint8_t pageResult) {
  // The combo's command says its value changed: it reaches the combo's page
  // only after a choice, and only when the combo is still there.
  TPDAUIEngineElementComboBox* combo = Combo();
  returnEvent.sender = combo;
  if (combo == nullptr || pageResult == 0) returnEvent.name = "";
  Close(pageResult);
}
