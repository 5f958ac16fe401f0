// The engine's requests that wait for the application's answer (End...):
// each notes the answer it awaits (TEngineAnswers) and calls the
// application's callback on the calling thread. Without a registered
// callback nothing is awaited and the answer is 0.
#pragma once

#include "EngineCallbacks.h"

// A message box's flag, for the engine's boxes and the application's own: the
// caller goes on at once and hears the answer through the box's events.
constexpr int kMessageBoxNoWait = 0x1000;

int PideMessageBox(const char* text, const char* title, int flags, int seconds, TCallbackZunte* record);
int PideInputText(const char* title, const char* message, const char* text, const char* units,
                  int kind, int flag);
int PideInputTime(const char* hours, const char* minutes, const char* seconds);
int PideAskRadio(const char* title, const char* message, const VectorS<DString>* options, int selected,
                 int flag);
int PideListas(TElementoGPS* object, int flags, int objectTypes, int contextFlags, const char* text);
// A modal request gets its answer written into the record, not through
// EndFileOpen.
int PideFileOpen(TOpenFileNameZunte* request);
int PideProperties(TElementoGPS* object, int mode);
int PideAskGeoCode(const char* title, int flags, const char* fileName);
