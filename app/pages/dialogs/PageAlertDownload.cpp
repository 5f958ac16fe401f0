/*
 * Shows an item's name and size and closes with 1 on "ok" or 0 on "cancel", using the handlers
 * inherited from TDialogPage; events outside the table go to the base page. The texts are fixed at
 * construction, where null becomes empty, and reach the labels at "load".
 */
#include "PageAlertDownload.h"

#include "PDAUIEngineEventName.h"
#include "WayfenApp.h"

TPageAlertDownload::TPageAlertDownload(TWayfenApp* appIn, const char* nameIn, const char* sizeTextIn)
    : TDialogPage(appIn, "pageAlertDownload"),
      name(nameIn != nullptr ? nameIn : ""),
      sizeText(sizeTextIn != nullptr ? sizeTextIn : "") {}

const TPDAUIEngineEventRow<TPageAlertDownload> TPageAlertDownload::kEvents[] = {
    {"load", &TPageAlertDownload::Load},
    {"ok", &TPageAlertDownload::CloseAccepted},
    {"cancel", &TPageAlertDownload::CloseDismissed},
};

void TPageAlertDownload::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageAlertDownload::Load(TPDAUIEngineCommand&) {
  lblTitle = FindElementById(DString("lblTitle"));
  lblName = FindElementById(DString("lblName"));
  lblSizeTitle = FindElementById(DString("lblSizeTitle"));
  lblSize = FindElementById(DString("lblSize"));
  lblMessage = FindElementById(DString("lblMessage"));
  btnOk = FindElementById(DString("btnOk"));
  btnCancel = FindElementById(DString("btnCancel"));
  if (lblName != nullptr) lblName->SetText(name);
  // An empty size hides the value and its heading together, so no heading stands without a value.
  const bool sized = sizeText.Length() > 0;
  if (lblSize != nullptr) {
    lblSize->SetText(sizeText);
    lblSize->SetVisible(sized);
  }
  if (lblSizeTitle != nullptr) lblSizeTitle->SetVisible(sized);
  // Comes after the texts and visibility are set, so the layout works from their final state.
  Relayout();
  Invalidate();
}
