#include "PageLoading.h"

#include "MonitorProc.h"
#include "WayfenApp.h"

TPageLoading::TPageLoading(TWayfenApp* appIn, bool closeWhenFinishedIn, int popupIn)
    : TPDAUIEngineElementPage(appIn->Engine(), DString("pageLoading")),
      app(appIn),
      popup(popupIn),
      closeWhenFinished(closeWhenFinishedIn ? 1 : 0) {}

void TPageLoading::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn, TPDAUIEngineElement* parentIn,
                          TPDAUIEngineXml* node, TFicheroITV* stream) {
  TPDAUIEngineElementPage::OnLoad(engineIn, pageIn, parentIn, node, stream);
  Refresh();
  timerInterval = 1000;
  StartTimer();
}

void TPageLoading::OnTimer(uint32_t, uint32_t) {
  Refresh();
}

void TPageLoading::OnCommand(TPDAUIEngineCommand& event) {
  if (event.name.Strcmp("cancel") == 0) {
    cancelled = 1;
    if (process != nullptr) process->Cancelar();
    Invalidate();
    return;
  }
  TPDAUIEngineElementPage::OnCommand(event);
}

void TPageLoading::Refresh() {
  if (closing) return;
  if (process != nullptr) {
    percent = process->Porcentaje();
    processText = process->Texto_Proceso();
    processText.Saca_EspaciosTabs_AntesDespues();
  }
  Invalidate();
  if (process != nullptr && process->finished.load() && closeWhenFinished) Close(1);
}
