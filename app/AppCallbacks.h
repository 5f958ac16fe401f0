// The routines the application registers with the engine library; each
// receives the application as its user data. A request that opens or
// touches pages and arrives off the UI thread is carried over to the UI
// thread and answers the engine library from there.
#pragma once

#include <cstdint>

#include "DString.h"
#include "Vectors.h"

class TMonitorProc;
class TElementoGPS;
class TCommandZuntemapadv;
struct TCallbackZunte;
struct TOpenFileNameZunte;

int AppCallbackProcesosLentos(void* user, TMonitorProc* monitor, const char* text, const char* valueText,
                              bool* flag, int kind, int value);
// Off the UI thread this returns 0 before the user has seen the box, so a worker must take the
// answer from the record's funcion or from EndMessageBox, not from the return value.
int AppCallbackMessageBox(void* user, const char* text, const char* title, int flags, int seconds,
                          TCallbackZunte* record);
int AppCallbackAlertPopup(void* user, const char* title, const char* value, const char* text, int kind);
int AppCallbackProperties(void* user, TElementoGPS* object, int mode);
int AppCallbackListas(void* user, TElementoGPS* object, int flags, int objectTypes, int contextFlags,
                      const char* text);
// A null request returns 0. Off the UI thread a modal request comes back with resultado 0, and any
// other request leaves the caller's record unchanged.
int AppCallbackFileOpen(void* user, TOpenFileNameZunte* request);
int AppCallbackInputText(void* user, const char* title, const char* message, const char* text,
                         const char* units, int kind, int flag);
int AppCallbackInputTime(void* user, const char* first, const char* second, const char* third);
// options may be null and need to live only for the call.
int AppCallbackAskRadio(void* user, const char* title, const char* message, const VectorS<DString>* options,
                        int selected, int flag);
// A caller that passes none of the five lowest flag bits hears nothing if its waiting request is
// cancelled.
int AppCallbackAskGeoCode(void* user, const char* title, int flags, const char* fileName);
int AppCallbackActuScreen(void* user);
void AppCallbackInvalidate(void* user, bool force);
void AppCallbackQuit(void* user);
void AppCallbackDatosModif(void* user, TElementoGPS* element, int flags);
void AppCallbackUpdateGraph(void* user);
void AppCallbackShowTools(void* user, TElementoGPS* object, int flags);
// object is used only together with a page name; the two ways of closing by index ignore it.
void AppCallbackClosePage(void* user, int index, const char* pageName, TElementoGPS* object);
void AppCallbackActuChecks(void* user);
void AppCallbackObjetoSelecc(void* user);
// False does not prove a failure: a call from another thread gets it as soon as the request is
// queued. The same holds for AppCallbackTextViews.
bool AppCallbackFotoViews(void* user, const char* file, const char* title, int kind);
bool AppCallbackTextViews(void* user, const char* text, const char* title, int kind);
void AppCallbackSkinChanged(void* user);
void AppCallbackLanguageChanged(void* user);
int64_t AppCallbackGetUIEngineMemoryUsed(void* user);
void AppCallbackCPU100mode(void* user, bool on);
// failed may be null when the caller does not need the outcome.
void AppCallbackZoomToItModal(void* user, bool* failed);
bool AppCallbackWakeUp(void* user);
int AppCallbackChangeUITheme(void* user, const char* themeName);
int AppCallbackEjecutaComanda(void* user, TCommandZuntemapadv* record, bool runNow);
void AppCallbackEqueueAttachment(void* user, TElementoGPS* key, const char* file, const char* text, int length);
int AppCallbackAlertDownload(void* user, const char* name, const char* sizeText);
bool AppCallbackIsAppVisible(void* user);
bool AppCallbackIsMainMapVisible(void* user);
