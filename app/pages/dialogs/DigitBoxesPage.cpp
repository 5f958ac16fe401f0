/*
 * Drives an input page built on a row of number boxes: "load" has the derived page fill them, and
 * each editing command then ends in its Refresh. A command is offered to the boxes first, then to
 * the derived page, then to the shared table, and last to the base page.
 */
#include "DigitBoxesPage.h"

#include "KeyboardKeys.h"
#include "PDAUIEngineEventName.h"
#include "WayfenApp.h"

TDigitBoxesPage::TDigitBoxesPage(TWayfenApp* appIn, const char* skinPage, const char* titleIn)
    : TAppPage(appIn, skinPage), title(titleIn != nullptr ? titleIn : "") {}

void TDigitBoxesPage::OnKeyDown(int keyCode, bool& handled, bool& noCharacters) {
  if (m_boxes.KeyDown(keyCode)) {
    handled = true;
    Refresh();
    return;
  }
  TPDAUIEngineElementPage::OnKeyDown(keyCode, handled, noCharacters);
}

const TPDAUIEngineEventRow<TDigitBoxesPage> TDigitBoxesPage::kEvents[] = {
    {"refreshButtons", &TDigitBoxesPage::Check},
    {"zunteEngine_datosModificados", &TDigitBoxesPage::RefreshKeyboard},
    {"ok", &TDigitBoxesPage::Confirm},
    {"cancel", &TDigitBoxesPage::Dismiss},
};

void TDigitBoxesPage::OnCommand(TPDAUIEngineCommand& event) {
  if (Is(event, "load")) {
    // Handled before the Done test, so a load runs even on a page that has answered.
    Start();
    return;
  }
  // A page that answered swallows what still comes.
  if (Done()) return;
  if (m_boxes.Command(event.name)) {
    Refresh();
    return;
  }
  // The derived page is asked first and can therefore replace a shared event such as "ok".
  if (TakeOwnEvent(event) || DispatchEvent(*this, kEvents, event)) return;
  TPDAUIEngineElementPage::OnCommand(event);
}

void TDigitBoxesPage::FindCommonElements() {
  lblTitle = FindElementById(DString("lblTitle"));
  kbbKeyboardBox = FindElementById(DString("kbbKeyboardBox"));
  btnOk = FindElementById(DString("btnOk"));
  btnCancel = FindElementById(DString("btnCancel"));
}

void TDigitBoxesPage::Start() {
  // Load comes first because it supplies the keyboard and boxes that the next two calls work on.
  Load();
  m_boxes.Start(kbbKeyboardBox);
  Refresh();
}

void TDigitBoxesPage::Check(TPDAUIEngineCommand&) {
  Refresh();
}

void TDigitBoxesPage::RefreshKeyboard(TPDAUIEngineCommand&) {
  keyboard_keys::RefreshView(kbbKeyboardBox);
}

void TDigitBoxesPage::Confirm(TPDAUIEngineCommand&) {
  Accept();
}

void TDigitBoxesPage::Dismiss(TPDAUIEngineCommand&) {
  Cancel();
}
