#include "PageTextViewer.h"

#include "PDAUIEngineEventName.h"
#include "WayfenApp.h"

TPageTextViewer::TPageTextViewer(TWayfenApp* appIn, const char* titleIn, const char* textIn, bool signpostIn)
    : TPDAUIEngineElementPage(appIn->Engine(), DString("pageTextViewer")),
      app(appIn),
      title(titleIn != nullptr ? titleIn : ""),
      text(textIn != nullptr ? textIn : ""),
      signpost(signpostIn ? 1 : 0) {}

void TPageTextViewer::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn, TPDAUIEngineElement* parentIn,
                             TPDAUIEngineXml* node, TFicheroITV* stream) {
  TPDAUIEngineElementPage::OnLoad(engineIn, pageIn, parentIn, node, stream);
  LoadPage(engineIn, this, parentIn, DString("pageTextViewer"));
}

void TPageTextViewer::OnCommand(TPDAUIEngineCommand& event) {
  if (Is(event, "load")) {
    Load();
  } else if (Is(event, "cancel")) {
    Close(0);
  } else {
    TPDAUIEngineElementPage::OnCommand(event);
  }
}

void TPageTextViewer::OnMouseWheel(int px, int py, int delta) {
  if (boxContainer != nullptr) {
    boxContainer->OnMouseWheel(px - boxContainer->x, py - boxContainer->y, delta);
    return;
  }
  TPDAUIEngineElementPage::OnMouseWheel(px, py, delta);
}

void TPageTextViewer::Load() {
  boxContainer = FindElementById(DString("boxContainer"));
  lblTitle = FindElementById(DString("lblTitle"));
  lblText = FindElementById(DString("lblText"));
  usercontrolSignpost = FindElementById(DString("usercontrolSignpost"));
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
