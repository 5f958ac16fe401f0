/*
 * Holds the one program-wide set of callbacks through which the engine reaches the application.
 * The set is built on the first call of EngineCallbacks.
 */
#include "EngineRegistrations.h"
#include "LogWriter.h"

TEngineCallbackSet& EngineCallbacks() {
  static TEngineCallbackSet callbacks;
  return callbacks;
}

void SetCallbackProcesosLentos(decltype(TEngineCallbackSet::procesosLentos)::Function slow,
                               decltype(TEngineCallbackSet::procesosLentosMensaje)::Function box,
                               void* user) {
  // Both callbacks get the same user pointer, so it has to suit the two of them.
  EngineCallbacks().procesosLentos.Set(slow, user);
  EngineCallbacks().procesosLentosMensaje.Set(box, user);
}

void TEngineCallbackSet::ClearAll() {
  // The slots are cleared by name, so a slot added to the set needs its own line here or it stays
  // registered.
  procesosLentos.Clear();
  procesosLentosMensaje.Clear();
  messageBox.Clear();
  alertPopup.Clear();
  properties.Clear();
  listas.Clear();
  fileOpen.Clear();
  inputText.Clear();
  inputTime.Clear();
  askRadio.Clear();
  askGeoCode.Clear();
  actuScreen.Clear();
  invalidate.Clear();
  quit.Clear();
  datosModif.Clear();
  updateGraph.Clear();
  showTools.Clear();
  closePage.Clear();
  actuChecks.Clear();
  objetoSelecc.Clear();
  fotoViews.Clear();
  textViews.Clear();
  skinChanged.Clear();
  languageChanged.Clear();
  getUIEngineMemoryUsed.Clear();
  cpu100mode.Clear();
  zoomToItModal.Clear();
  wakeUp.Clear();
  changeUITheme.Clear();
  ejecutaComanda.Clear();
  equeueAttachment.Clear();
  alertDownload.Clear();
  isAppVisible.Clear();
  isMainMapVisible.Clear();
}

void EngineCallbackFailed() {
  // This only logs; the caller itself must go on without an answer.
  LogLine("Engine: a callback of the application threw; its answer is taken as none");
}
