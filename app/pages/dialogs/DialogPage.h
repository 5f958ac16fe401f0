// A dialog page: a page that closes with an answer. The handlers that do
// nothing but close serve the pages' event tables.
#pragma once

#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TDialogPage : public TAppPage {
 public:
  using TAppPage::TAppPage;

 protected:
  // Closes the page with 1 (accepted).
  void CloseAccepted(TPDAUIEngineCommand&) { Close(1); }
  // Closes the page with 0 (dismissed).
  void CloseDismissed(TPDAUIEngineCommand&) { Close(0); }
  // Takes an event by doing nothing: the event counts as handled.
  void Absorb(TPDAUIEngineCommand&) {}
};
