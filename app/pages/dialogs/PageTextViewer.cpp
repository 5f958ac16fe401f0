#include "PageTextViewer.h"

#include "WayfenApp.h"

TPageTextViewer::TPageTextViewer(TWayfenApp* appIn, const char* titleIn, const char* textIn, bool signpostIn)
    : TPDAUIEngineElementPage(appIn->Engine(), DString("pageTextViewer")),
      app(appIn),
      title(titleIn != nullptr ? titleIn : ""),
      text(textIn != nullptr ? textIn : ""),
      signpost(signpostIn ? 1 : 0) {}

void TPageTextViewer::OnCommand(TPDAUIEngineCommand& event) {
  if (event.name.Strcmp("cancel") == 0) {
    Close(0);
    return;
  }
  TPDAUIEngineElementPage::OnCommand(event);
}
