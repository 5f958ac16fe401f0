// The callback registrations of the engine interface: each stores the
// application's function and user data in the engine's callback set.
#pragma once

#include "EngineCallbackSet.h"

// The engine's callbacks (one set per process).
TEngineCallbackSet& EngineCallbacks();

// The slow-process and message-box callbacks of the engine's long tasks.
void SetCallbackProcesosLentos(decltype(TEngineCallbackSet::procesosLentos)::Function slow,
                               decltype(TEngineCallbackSet::procesosLentosMensaje)::Function box,
                               void* user);

// Defines one registration method per use. The parameter type is taken by decltype from the set's
// own member, so it follows that member's declaration and a function whose type does not convert
// to it fails to compile. The member's type must therefore offer a nested Function type and a Set
// taking the function and the user pointer. The body is complete, so uses need no semicolon.
#define ZW_ENGINE_REGISTRATION(Name, member) \
  void Name(decltype(TEngineCallbackSet::member)::Function function, void* user) { \
    EngineCallbacks().member.Set(function, user); \
  }

// Holds no data of its own: each method and Callbacks() go to the one set that EngineCallbacks()
// returns, so a callback registered through one object is seen through every other, and destroying
// an object unregisters nothing. The user pointer is handed on as it is, and this class never
// frees it.
class TEngineRegistrations {
 public:
  // Expands to SetCallbackMessageBox(function, user), which calls
  // EngineCallbacks().messageBox.Set(function, user). The first argument is the name callers use,
  // where SetCallback and SetCallBack both occur; the second must match a member of
  // TEngineCallbackSet exactly. The pair in SetCallbackProcesosLentos does not fit this form,
  // since it takes two functions with one user pointer.
  ZW_ENGINE_REGISTRATION(SetCallbackMessageBox, messageBox)
  ZW_ENGINE_REGISTRATION(SetCallBackAlertPopup, alertPopup)
  ZW_ENGINE_REGISTRATION(SetCallbackProperties, properties)
  ZW_ENGINE_REGISTRATION(SetCallbackListas, listas)
  ZW_ENGINE_REGISTRATION(SetCallbackFileOpen, fileOpen)
  ZW_ENGINE_REGISTRATION(SetCallbackInputText, inputText)
  ZW_ENGINE_REGISTRATION(SetCallbackInputTime, inputTime)
  ZW_ENGINE_REGISTRATION(SetCallbackAskRadio, askRadio)
  ZW_ENGINE_REGISTRATION(SetCallbackAskGeoCode, askGeoCode)
  ZW_ENGINE_REGISTRATION(SetCallbackActuScreen, actuScreen)
  ZW_ENGINE_REGISTRATION(SetCallbackInvalidate, invalidate)
  ZW_ENGINE_REGISTRATION(SetCallbackQuit, quit)
  ZW_ENGINE_REGISTRATION(SetCallbackDatosModif, datosModif)
  ZW_ENGINE_REGISTRATION(SetCallbackUpdateGraph, updateGraph)
  ZW_ENGINE_REGISTRATION(SetCallbackShowTools, showTools)
  ZW_ENGINE_REGISTRATION(SetCallbackClosePage, closePage)
  ZW_ENGINE_REGISTRATION(SetCallbackActuChecks, actuChecks)
  ZW_ENGINE_REGISTRATION(SetCallbackObjetoSelecc, objetoSelecc)
  ZW_ENGINE_REGISTRATION(SetCallbackFotoViews, fotoViews)
  ZW_ENGINE_REGISTRATION(SetCallbackTextViews, textViews)
  ZW_ENGINE_REGISTRATION(SetCallbackSkinChanged, skinChanged)
  ZW_ENGINE_REGISTRATION(SetCallbackLanguageChanged, languageChanged)
  ZW_ENGINE_REGISTRATION(SetCallbackGetUIEngineMemoryUsed, getUIEngineMemoryUsed)
  ZW_ENGINE_REGISTRATION(SetCallBackCPU100mode, cpu100mode)
  ZW_ENGINE_REGISTRATION(SetCallBackZoomToItModal, zoomToItModal)
  ZW_ENGINE_REGISTRATION(SetCallBackWakeUp, wakeUp)
  ZW_ENGINE_REGISTRATION(SetCallBackChangeUITheme, changeUITheme)
  ZW_ENGINE_REGISTRATION(SetCallBackEjecutaComanda, ejecutaComanda)
  ZW_ENGINE_REGISTRATION(SetCallBackEqueueAttachment, equeueAttachment)
  ZW_ENGINE_REGISTRATION(SetCallBackAlertDownload, alertDownload)
  ZW_ENGINE_REGISTRATION(SetCallBack_IsAppVisible, isAppVisible)
  ZW_ENGINE_REGISTRATION(SetCallBack_IsMainMapVisible, isMainMapVisible)

  TEngineCallbackSet& Callbacks() const { return EngineCallbacks(); }
};

#undef ZW_ENGINE_REGISTRATION
