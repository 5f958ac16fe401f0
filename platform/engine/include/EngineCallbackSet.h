// The callbacks of the engine's interface, one member per registration.
#pragma once

#include <cstdint>

#include "EngineCallbacks.h"

struct TEngineCallbackSet {
  // Unregisters every callback: after it, firing any of them answers R().
  void ClearAll();

  // Slow processes: (monitor, text, value text, in/out flag, kind, value).
  TEngineCallback<int(void*, TMonitorProc*, const char*, const char*, bool*, int, int)> procesosLentos;
  // Message boxes: (text, title, flags, seconds, record or null).
  TEngineCallback<int(void*, const char*, const char*, int, int, TCallbackZunte*)> procesosLentosMensaje;
  TEngineCallback<int(void*, const char*, const char*, int, int, TCallbackZunte*)> messageBox;
  TEngineCallback<int(void*, const char*, const char*, const char*, int)> alertPopup;
  TEngineCallback<int(void*, TElementoGPS*, int)> properties;
  // (object, flags, object types, context-menu flags, text)
  TEngineCallback<int(void*, TElementoGPS*, int, int, int, const char*)> listas;
  TEngineCallback<int(void*, TOpenFileNameZunte*)> fileOpen;
  // (title, message, text, units, kind, flag)
  TEngineCallback<int(void*, const char*, const char*, const char*, const char*, int, int)> inputText;
  TEngineCallback<int(void*, const char*, const char*, const char*)> inputTime;
  // (title, message, options, selected index, flag)
  TEngineCallback<int(void*, const char*, const char*, const VectorS<DString>*, int, int)> askRadio;
  // (title, flags, file name)
  TEngineCallback<int(void*, const char*, int, const char*)> askGeoCode;
  TEngineCallback<int(void*)> actuScreen;
  TEngineCallback<void(void*, bool)> invalidate;
  TEngineCallback<void(void*)> quit;
  // (element or null, flags)
  TEngineCallback<void(void*, TElementoGPS*, int)> datosModif;
  TEngineCallback<void(void*)> updateGraph;
  TEngineCallback<void(void*, TElementoGPS*, int)> showTools;
  // (index, page name, object)
  TEngineCallback<void(void*, int, const char*, TElementoGPS*)> closePage;
  TEngineCallback<void(void*)> actuChecks;
  TEngineCallback<void(void*)> objetoSelecc;
  // (image file, title, kind)
  TEngineCallback<bool(void*, const char*, const char*, int)> fotoViews;
  // (text, title, kind)
  TEngineCallback<bool(void*, const char*, const char*, int)> textViews;
  TEngineCallback<void(void*)> skinChanged;
  TEngineCallback<void(void*)> languageChanged;
  TEngineCallback<int64_t(void*)> getUIEngineMemoryUsed;
  TEngineCallback<void(void*, bool)> cpu100mode;
  TEngineCallback<void(void*, bool*)> zoomToItModal;
  TEngineCallback<bool(void*)> wakeUp;
  TEngineCallback<int(void*, const char*)> changeUITheme;
  // (record, run now)
  TEngineCallback<int(void*, TCommandZuntemapadv*, bool)> ejecutaComanda;
  // (key object, file, text, length)
  TEngineCallback<void(void*, TElementoGPS*, const char*, const char*, int)> equeueAttachment;
  // (name, size text)
  TEngineCallback<int(void*, const char*, const char*)> alertDownload;
  TEngineCallback<bool(void*)> isAppVisible;
  TEngineCallback<bool(void*)> isMainMapVisible;
};
