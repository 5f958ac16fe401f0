/*
 * Keeps the title and text given at construction and puts them into the elements when the "load"
 * event arrives, with the signpost flag choosing between control and label. The element pointers
 * are null until then, so the wheel handler falls back to the base page.
 */
#include "PageTextViewer.h"

#include "PDAUIEngineEventName.h"
#include "WayfenApp.h"

TPageTextViewer::TPageTextViewer(TWayfenApp* appIn, const char* titleIn, const char* textIn, bool signpostIn)
    : TDialogPage(appIn, "pageTextViewer"),
      title(titleIn != nullptr ? titleIn : ""),
      text(textIn != nullptr ? textIn : ""),
      signpost(signpostIn ? 1 : 0) {}

const TPDAUIEngineEventRow<TPageTextViewer> TPageTextViewer::kEvents[] = {
    {"load", &TPageTextViewer::Load},
    {"cancel", &TPageTextViewer::CloseDismissed},
};

void TPageTextViewer::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageTextViewer::OnMouseWheel(int px, int py, int delta) {
  if (boxContainer != nullptr) {
    // The box expects coordinates relative to its own corner: a pointer at x 50 over a box at x 20
    // is passed on as 30.
    boxContainer->OnMouseWheel(px - boxContainer->x, py - boxContainer->y, delta);
    return;
  }
  TPDAUIEngineElementPage::OnMouseWheel(px, py, delta);
}

void TPageTextViewer::Load(TPDAUIEngineCommand&) {
  boxContainer = FindElementById(DString("boxContainer"));
  lblTitle = FindElementById(DString("lblTitle"));
  lblText = FindElementById(DString("lblText"));
  usercontrolSignpost = FindElementById(DString("usercontrolSignpost"));
  // An empty title leaves the skin's own caption in place.
  if (lblTitle != nullptr && title.Length() > 0) lblTitle->SetText(title);
  TPDAUIEngineElement* shown = signpost ? usercontrolSignpost : lblText;
  TPDAUIEngineElement* hidden = signpost ? lblText : usercontrolSignpost;
  if (hidden != nullptr) hidden->SetVisible(false);
  if (shown != nullptr) {
    shown->SetText(text);
    shown->SetVisible(true);
  }
  Relayout();
  Invalidate();
}
