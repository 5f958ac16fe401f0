#include "EngineRegistrations.h"
#include "LogWriter.h"

TEngineCallbackSet& EngineCallbacks() {
  static TEngineCallbackSet callbacks;
  return callbacks;
}

void SetCallbackProcesosLentos(decltype(TEngineCallbackSet::procesosLentos)::Function slow,
                               decltype(TEngineCallbackSet::procesosLentosMensaje)::Function box,
                               void* user) {
  EngineCallbacks().procesosLentos.Set(slow, user);
  EngineCallbacks().procesosLentosMensaje.Set(box, user);
}

void EngineCallbackFailed() {
  LogLine("Engine: a callback of the application threw; its answer is taken as none");
}
