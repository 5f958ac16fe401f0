#include "PageListas.h"

#include "WayfenApp.h"

TPageListas::TPageListas(TWayfenApp* appIn, TElementoGPS* ownerIn, int contextFlagsIn, int modeIn)
    : TPDAUIEngineElementPage(appIn->Engine(), DString("pageListas")),
      owner(ownerIn),
      contextFlags(contextFlagsIn),
      mode(modeIn),
      app(appIn) {}

TPageListas::~TPageListas() {
  Answer(0, nullptr);
}

void TPageListas::OnCommand(TPDAUIEngineCommand& event) {
  if (event.name.Strcmp("ok") == 0) {
    Answer(1, static_cast<TElementoGPS*>(event.data));
    Close(1);
  } else if (event.name.Strcmp("cancel") == 0) {
    Answer(0, nullptr);
    Close(0);
  } else {
    TPDAUIEngineElementPage::OnCommand(event);
  }
}

void TPageListas::Answer(int answer, TElementoGPS* chosen) {
  if (m_answered) return;
  m_answered = true;
  bool keepOpen = false;
  app->engineInterface.EndLists(owner, answer, chosen, keepOpen);
}
