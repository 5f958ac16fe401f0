/*
 * Finds the parts of an advice page and closes it, setting the answer before Close so that it is
 * ready when the page ends.
 */
#include "AdvicePage.h"

void TAdvicePage::FindAdviceElements() {
  lblTitle = FindElementById(DString("lblTitle"));
  lblAdvice = FindElementById(DString("lblAdvice"));
  chkCheckBox = FindElementById(DString("chkCheckBox"));
  btnOk = FindElementById(DString("btnOk"));
  btnCancel = FindElementById(DString("btnCancel"));
}

// A missing check box counts as unticked.
bool TAdvicePage::Ticked() const {
  return chkCheckBox != nullptr && chkCheckBox->checked != 0;
}

void TAdvicePage::Accept() {
  answer = "ok";
  Close(1);
}

void TAdvicePage::Dismiss(TPDAUIEngineCommand&) {
  answer = "cancel";
  Close(0);
}
