/*
 * Connects the engine library to the application's pages: RegisterEngineCallbacks hands over
 * routines together with the application pointer, and the routines get the application back from
 * it through App. Most requests pass through OnUiThread, which runs them at once on the UI thread
 * or queues them with their own copies of the texts. Requests whose answer the engine library
 * expects also queue a cancel function that gives the negative answer. UnregisterEngineCallbacks
 * takes the callbacks away first and only then cancels the queue, so no new request can slip in
 * behind the cancelling.
 */
#include "AppCallbacks.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "EngineCallbacks.h"
#include "EngineClock.h"
#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "ThreadITV.h"
#include "WayfenApp.h"
#include "pages/dialogs/PageBlocker.h"
#include "pages/dialogs/PageMessageBox.h"
#include "pages/map/PageMain.h"
#include "pages/map/PageSatellites.h"
#include "pages/menu/PageToolsMenu.h"
#include "pages/search/PageMenuChooseWithMap.h"
#include "pages/tree/PageArbolDeDatos.h"
#include "pages/tree/PageShowInMap.h"

namespace {

// The cast is unchecked: user must have been made from a TWayfenApp pointer, as
// RegisterEngineCallbacks does with this.
TWayfenApp& App(void* user) {
  return *static_cast<TWayfenApp*>(user);
}

// Texts handed by another thread live only for the call: the carried-over
// request keeps its own copies.
std::string Copy(const char* text) {
  // Building a std::string from a null pointer is undefined, so null becomes an empty text; behind
  // this point a handler cannot tell the two apart.
  return text != nullptr ? std::string(text) : std::string();
}

// A request that opens pages: on the UI thread it runs at once and its
// result goes back to the engine library; from any other thread it is
// carried over to the UI thread, and the engine library hears the answer
// through the page that opens there (its End... call or callback record).
// A request still waiting there when the application goes is answered by
// cancel instead, so that the engine library never waits for ever.
template <class Work>
int OnUiThread(void* user, Work work, std::function<void()> cancel = nullptr) {
  // On this path cancel is dropped unused, because the work itself gives the answer.
  if (TThreadITV::InMainThreadNow()) return work();
  // The wrapper throws the work's result away, since the caller has already left with 0 by the
  // time it runs. Whatever the work captures by pointer must still exist then.
  App(user).RunOnUiThread([work]() { work(); }, std::move(cancel));
  // This 0 only says that the request was queued; it looks the same as a 0 returned by the work
  // itself.
  return 0;
}

TZuntemapEngineInterface& Library(void* user) {
  return App(user).engineInterface;
}

// The answer of a message box that never opened: cancelled, through the
// callback record and to the engine library, as an unanswered box does.
void CancelMessageBox(void* user, const std::shared_ptr<TCallbackZunte>& record) {
  // resultado is set before funcion is called, because the function receives nothing but the
  // record and has to find the answer in it. A request without a record still gets its answer
  // through EndMessageBox.
  if (record != nullptr && record->funcion != nullptr) {
    record->resultado = TPageMessageBox::kCancel;
    record->funcion(record.get());
  }
  Library(user).EndMessageBox(TPageMessageBox::kCancel);
}

// The pages under which the engine library's redraws show: those that show
// the map or the engine's data as it changes.
bool ShowsEngineDrawing(TPDAUIEngineElementPage* page) {
  // A null page is allowed: dynamic_cast of null gives null, so the result is false and callers
  // need no check for an empty page stack.
  return dynamic_cast<TPageMain*>(page) != nullptr || dynamic_cast<TPageSatellites*>(page) != nullptr ||
         dynamic_cast<TPageBlocker*>(page) != nullptr || dynamic_cast<TPageMenuChooseWithMap*>(page) != nullptr ||
         dynamic_cast<TPageShowInMap*>(page) != nullptr || dynamic_cast<TPageArbolDeDatos*>(page) != nullptr;
}

void RedrawUnderMapPages(TWayfenApp& app, int kind) {
  TPDAUIEngine* engine = app.Engine();
  // Only the top page counts. A map page covered by a page of another kind causes no redraw.
  if (engine == nullptr || !ShowsEngineDrawing(engine->TopPage())) return;
  engine->Invalidate(kind);
}

}  // namespace

int AppCallbackProcesosLentos(void* user, TMonitorProc* monitor, const char* text, const char* valueText,
                              bool* flag, int kind, int value) {
  // Runs on the calling thread, without OnUiThread: monitor, flag and the texts are passed on
  // uncopied and the result goes straight back.
  return App(user).ShowProgress(monitor, text, valueText, flag, kind, value);
}

int AppCallbackMessageBox(void* user, const char* text, const char* title, int flags, int seconds,
                          TCallbackZunte* record) {
  // A worker's box cannot make the worker wait for the user: it opens
  // without waiting, and the answer comes through the engine library's answer.
  auto copy = record != nullptr ? std::make_shared<TCallbackZunte>(*record) : nullptr;
  // Taken once, before the hand-over: inside the queued work the thread test would be true for a
  // worker's request as well, and the no-wait flag would be lost.
  const bool uiThread = TThreadITV::InMainThreadNow();
  const int shownFlags = uiThread ? flags : (flags | kMessageBoxNoWait);
  return OnUiThread(
      user,
      [user, t = Copy(text), c = Copy(title), shownFlags, seconds, copy]() {
        // copy.get() is valid because the closure shares ownership of the record. The application
        // receives this copy on the UI thread too, so the caller's own record is not written here.
        return App(user).ShowRequestedMessageBox(t.c_str(), c.c_str(), shownFlags, seconds, copy.get());
      },
      [user, copy]() { CancelMessageBox(user, copy); });
}

// Returns 0 on either thread and queues no cancel function, so a popup still waiting when the
// application goes is dropped without an answer.
int AppCallbackAlertPopup(void* user, const char* title, const char* value, const char* text, int kind) {
  OnUiThread(user, [user, a = Copy(title), b = Copy(value), c = Copy(text), kind]() {
    return App(user).ShowAlertBox(a.c_str(), b.c_str(), c.c_str(), kind);
  });
  return 0;
}

// The object travels as a bare pointer and is not copied, so it has to outlive the wait in the
// queue. On the UI thread the result of ShowProperties is returned directly.
int AppCallbackProperties(void* user, TElementoGPS* object, int mode) {
  return OnUiThread(
      user, [user, object, mode]() { return App(user).ShowProperties(object, mode, nullptr, ""); },
      [user, object]() { Library(user).EndProperties(object, 0); });
}

int AppCallbackListas(void* user, TElementoGPS* object, int flags, int objectTypes, int contextFlags,
                      const char* text) {
  // The result of ShowList is ignored even on the UI thread; the caller gets 0 either way.
  OnUiThread(
      user,
      [user, object, flags, objectTypes, contextFlags, t = Copy(text)]() {
        return App(user).ShowList(object, flags, objectTypes, contextFlags, t.c_str());
      },
      [user, object]() {
        // EndLists needs a variable for this argument. No list page was opened, so its value
        // afterwards does not matter.
        bool keepOpen = false;
        Library(user).EndLists(object, 0, nullptr, keepOpen);
      });
  return 0;
}

int AppCallbackFileOpen(void* user, TOpenFileNameZunte* request) {
  if (request == nullptr) return 0;
  // Here the caller's own record is passed, not a copy, so anything ShowFileOpen writes to it is
  // visible to the caller.
  if (TThreadITV::InMainThreadNow()) return App(user).ShowFileOpen(request);
  // The record is the engine library's and lives only for the call. A
  // worker cannot wait for the user: its modal request is answered as
  // cancelled at once, any other goes over to the UI thread as a copy.
  if (request->modal) {
    // The caller reads the outcome from its record after the return, so the cancelled result has
    // to be stored before leaving.
    request->resultado = 0;
    App(user).LogLine("AppCallbackFileOpen: a modal file request off the UI thread is cancelled");
    return 0;
  }
  auto copy = std::make_shared<TOpenFileNameZunte>(*request);
  // The thread was tested above, so the work is queued directly. The shared pointer keeps the
  // copied record alive until the work has run or been discarded.
  App(user).RunOnUiThread([user, copy]() { App(user).ShowFileOpen(copy.get()); },
                          [user]() { Library(user).EndFileOpen(0, "", 0); });
  return 0;
}

int AppCallbackInputText(void* user, const char* title, const char* message, const char* text,
                         const char* units, int kind, int flag) {
  OnUiThread(
      user,
      [user, a = Copy(title), b = Copy(message), c = Copy(text), d = Copy(units), kind, flag]() {
        return App(user).ShowInputText(a.c_str(), b.c_str(), c.c_str(), d.c_str(), kind, flag);
      },
      [user]() { Library(user).EndInputText(0, ""); });
  return 0;
}

int AppCallbackInputTime(void* user, const char* first, const char* second, const char* third) {
  // A time request is cancelled through EndInputText, the same call that cancels a text request.
  OnUiThread(
      user,
      [user, a = Copy(first), b = Copy(second), c = Copy(third)]() {
        return App(user).ShowInputTime(a.c_str(), b.c_str(), c.c_str());
      },
      [user]() { Library(user).EndInputText(0, ""); });
  return 0;
}

int AppCallbackAskRadio(void* user, const char* title, const char* message, const VectorS<DString>* options,
                        int selected, int flag) {
  // The options are copied one by one because the caller's list may be gone when the work runs.
  // The shared pointer lets the closure be copied without copying the list again. Null options
  // give an empty list.
  auto copy = std::make_shared<VectorS<DString>>(10, 10);
  if (options != nullptr) {
    for (int i = 0; i < options->Count(); ++i) copy->Insert(*options->At(i));
  }
  OnUiThread(
      user,
      [user, a = Copy(title), b = Copy(message), copy, selected, flag]() {
        return App(user).ShowAskRadio(a.c_str(), b.c_str(), copy.get(), selected, flag);
      },
      [user]() { Library(user).EndAskRadio(0, -1); });
  return 0;
}

int AppCallbackAskGeoCode(void* user, const char* title, int flags, const char* fileName) {
  OnUiThread(
      user,
      [user, a = Copy(title), flags, b = Copy(fileName)]() {
        return App(user).AskGeoCode(a.c_str(), flags, b.c_str());
      },
      [user, flags]() {
        // Only a request with one of the five lowest flag bits set is answered on cancel: flags
        // 0x21 leave 0x01 and EndAskGeoCode is called, while 0x20 leaves 0 and nothing is sent.
        if ((flags & 0x1F) != 0) Library(user).EndAskGeoCode(0, nullptr);
      });
  return 0;
}

int AppCallbackActuScreen(void* user) {
  return OnUiThread(user, [user]() { return App(user).UpdateScreenMode(); });
}

void AppCallbackInvalidate(void* user, bool force) {
  // A first test on the calling thread that saves queueing useless work; RedrawUnderMapPages tests
  // the engine again because it may run later.
  if (App(user).Engine() == nullptr) return;
  // Another thread may not read the page stack: the UI thread decides, and
  // asks for a paint rather than painting at once.
  const int kind = force && TThreadITV::InMainThreadNow() ? 1 : 0;
  OnUiThread(user, [user, kind]() {
    RedrawUnderMapPages(App(user), kind);
    return 0;
  });
}

void AppCallbackQuit(void* user) {
  OnUiThread(user, [user]() {
    // The engine is looked up when the work runs, not when it is queued, so an engine that went
    // away in between is simply skipped.
    if (TPDAUIEngine* engine = App(user).Engine()) engine->Shutdown();
    return 0;
  });
}

void AppCallbackUpdateGraph(void* user) {
  if (TPDAUIEngine* engine = App(user).Engine()) {
    // Posted directly from the calling thread: no page is read or changed here, so OnUiThread is
    // not needed.
    engine->PostEvent(TPDAUIEngineCommand(nullptr, "zunteEngine_loadGraphData"));
  }
}

void AppCallbackShowTools(void* user, TElementoGPS* object, int flags) {
  OnUiThread(user, [user, object, flags]() {
    TWayfenApp& app = App(user);
    // OpenPage takes over ownership of the new page. The object pointer is handed on as it is and
    // must still be valid when the work runs.
    if (app.Engine() != nullptr)
      app.Engine()->OpenPage(std::make_unique<TPageToolsMenu>(&app, object, flags));
    return 0;
  });
}

// Three ways to close, tested in this order: a page name that is not empty wins and the index is
// ignored; a negative index asks to close the pages down to the first; any other index closes at
// most the last page.
void AppCallbackClosePage(void* user, int index, const char* pageName, TElementoGPS* object) {
  TPDAUIEngine* engine = App(user).Engine();
  if (engine == nullptr) return;
  if (pageName != nullptr && pageName[0] != '\0') {
    TPDAUIEngineCommand event(nullptr, "zunteEngine_closeThisPage", object);
    event.argument = pageName;
    engine->PostEvent(event);
  } else if (index < 0) {
    TPDAUIEngineCommand event(nullptr, "zunteEngine_closePagesUntilFirst");
    // The tick count is taken when the request is made, so the event carries that time and not the
    // time at which it is handled.
    event.argument << static_cast<unsigned int>(GetTickCountAdv());
    engine->PostEvent(event);
  } else {
    // How many pages are open is for the UI thread to say.
    OnUiThread(user, [user, index]() {
      TPDAUIEngine* uiEngine = App(user).Engine();
      // The last page closes only when it lies above the index. With three pages, index 1 gives 2
      // < 3 and one page closes, while index 2 gives 3 < 3 and nothing happens. A single call
      // never closes more than one.
      if (uiEngine != nullptr && index + 1 < uiEngine->PageCount()) {
        uiEngine->PostEvent(TPDAUIEngineCommand(nullptr, "zunteEngine_closeLastPage"));
      }
      return 0;
    });
  }
}

void AppCallbackActuChecks(void* user) {
  // Off the UI thread the refresh is dropped, not queued, because the loop below walks the page
  // stack.
  if (!TThreadITV::InMainThreadNow()) return;
  TPDAUIEngine* engine = App(user).Engine();
  if (engine == nullptr) return;
  for (int i = 0; i < engine->PageCount(); ++i) {
    if (auto* main = dynamic_cast<TPageMain*>(engine->PageAt(i))) main->RefreshMapPage();
  }
}

void AppCallbackObjetoSelecc(void* user) {
  OnUiThread(user, [user]() {
    TPDAUIEngine* engine = App(user).Engine();
    if (engine == nullptr) return 0;
    for (int i = 0; i < engine->PageCount(); ++i) {
      // Each page gets a fresh event, so a change one page makes to it cannot reach the next. The
      // page count is read again on each pass because a handler may alter the stack.
      TPDAUIEngineCommand event(nullptr, "zunteEngine_cambiadoObjetoSeleccionado");
      if (TPDAUIEngineElementPage* page = engine->PageAt(i)) page->OnCommand(event);
    }
    return 0;
  });
}

bool AppCallbackFotoViews(void* user, const char* file, const char* title, int kind) {
  // The comparison turns the int into a bool. Off the UI thread the answer is false although the
  // image may still open later.
  return OnUiThread(user, [user, a = Copy(file), b = Copy(title), kind]() {
    return App(user).ShowImage(a.c_str(), b.c_str(), kind);
  }) != 0;
}

bool AppCallbackTextViews(void* user, const char* text, const char* title, int kind) {
  return OnUiThread(user, [user, a = Copy(text), b = Copy(title), kind]() {
    return App(user).ShowText(a.c_str(), b.c_str(), kind);
  }) != 0;
}

void AppCallbackSkinChanged(void* user) {
  OnUiThread(user, [user]() {
    // The skin is applied first, so the language refresh that follows already works with the new
    // one.
    App(user).ApplySkin();
    App(user).OnLanguageChanged();
    return 0;
  });
}

void AppCallbackLanguageChanged(void* user) {
  OnUiThread(user, [user]() {
    App(user).OnLanguageChanged();
    return 0;
  });
}

int64_t AppCallbackGetUIEngineMemoryUsed(void* user) {
  // The pages change on the UI thread only: counted there.
  if (!TThreadITV::VerifyInMainThreadNow()) return 0;
  TPDAUIEngine* engine = App(user).Engine();
  return engine != nullptr ? engine->GetMemoryUsed() : 0;
}

void AppCallbackCPU100mode(void* user, bool on) {
  OnUiThread(user, [user, on]() {
    TPDAUIEngine* engine = App(user).Engine();
    if (engine == nullptr) return 0;
    // Reaches the pages open at this moment only; a page opened later is not told here.
    for (int i = 0; i < engine->PageCount(); ++i) {
      if (TPDAUIEngineElementPage* page = engine->PageAt(i)) page->SetCPU100Mode(on);
    }
    return 0;
  });
}

void AppCallbackZoomToItModal(void* user, bool* failed) {
  // Off the UI thread the command does not run and *failed keeps the value the caller gave it.
  if (!TThreadITV::VerifyInMainThreadNow()) return;
  const int result = App(user).ExecuteAppCommand(kCmdZoomToIt, nullptr, -1, nullptr);
  // The sense is turned round: a command result of 0 is stored as true, any other result as false.
  if (failed != nullptr) *failed = result == 0;
}

bool AppCallbackWakeUp(void* user) {
  // Goes straight back into the engine library on the calling thread and opens no page.
  return App(user).engineInterface.WakeUpClick();
}

int AppCallbackChangeUITheme(void* user, const char* themeName) {
  return OnUiThread(user, [user, t = Copy(themeName)]() { return App(user).ChangeUITheme(t.c_str()); });
}

void AppCallbackEqueueAttachment(void* user, TElementoGPS* key, const char* file, const char* text, int length) {
  OnUiThread(user, [user, key, a = Copy(file), b = Copy(text), length]() {
    return App(user).ShowAttachment(key, a.c_str(), b.c_str(), length);
  });
}

int AppCallbackAlertDownload(void* user, const char* name, const char* sizeText) {
  return OnUiThread(user, [user, a = Copy(name), b = Copy(sizeText)]() {
    return App(user).ShowAlertDownload(a.c_str(), b.c_str());
  });
}

bool AppCallbackIsAppVisible(void* user) {
  TPDAUIEngine* engine = App(user).Engine();
  return engine != nullptr && engine->HasFocus();
}

bool AppCallbackIsMainMapVisible(void* user) {
  TWayfenApp& app = App(user);
  TPDAUIEngine* engine = app.Engine();
  // Without the focus the map counts as hidden, even when the main page is the only one open.
  if (engine == nullptr || !engine->HasFocus()) return false;
  // The page stack is the UI thread's: elsewhere only what the engine
  // publishes for other threads is read.
  if (!TThreadITV::InMainThreadNow()) return engine->IsOnlyPage(app.MainPage());
  // Any second page makes this false, whatever its kind, because the main page has to be alone on
  // the stack.
  return engine->PageCount() == 1 && dynamic_cast<TPageMain*>(engine->TopPage()) != nullptr;
}

// Each routine is stored together with this, which is what App casts back later. A callback added
// here also needs its ResetIf in UnregisterEngineCallbacks, or the engine library would keep a
// pointer to an application that is gone.
void TWayfenApp::RegisterEngineCallbacks() {
  TZuntemapEngineInterface& e = engineInterface;
  e.SetCallbackMessageBox(&AppCallbackMessageBox, this);
  e.SetCallBackAlertPopup(&AppCallbackAlertPopup, this);
  e.SetCallbackProperties(&AppCallbackProperties, this);
  e.SetCallbackListas(&AppCallbackListas, this);
  e.SetCallbackFileOpen(&AppCallbackFileOpen, this);
  e.SetCallbackInputText(&AppCallbackInputText, this);
  e.SetCallbackInputTime(&AppCallbackInputTime, this);
  e.SetCallbackAskRadio(&AppCallbackAskRadio, this);
  e.SetCallbackAskGeoCode(&AppCallbackAskGeoCode, this);
  e.SetCallbackActuScreen(&AppCallbackActuScreen, this);
  e.SetCallbackInvalidate(&AppCallbackInvalidate, this);
  e.SetCallbackQuit(&AppCallbackQuit, this);
  e.SetCallbackDatosModif(&AppCallbackDatosModif, this);
  e.SetCallbackUpdateGraph(&AppCallbackUpdateGraph, this);
  e.SetCallbackShowTools(&AppCallbackShowTools, this);
  e.SetCallbackClosePage(&AppCallbackClosePage, this);
  e.SetCallbackActuChecks(&AppCallbackActuChecks, this);
  e.SetCallbackObjetoSelecc(&AppCallbackObjetoSelecc, this);
  e.SetCallbackFotoViews(&AppCallbackFotoViews, this);
  e.SetCallbackTextViews(&AppCallbackTextViews, this);
  e.SetCallbackSkinChanged(&AppCallbackSkinChanged, this);
  e.SetCallbackLanguageChanged(&AppCallbackLanguageChanged, this);
  e.SetCallbackGetUIEngineMemoryUsed(&AppCallbackGetUIEngineMemoryUsed, this);
  e.SetCallBackCPU100mode(&AppCallbackCPU100mode, this);
  e.SetCallBackZoomToItModal(&AppCallbackZoomToItModal, this);
  e.SetCallBackWakeUp(&AppCallbackWakeUp, this);
  e.SetCallBackChangeUITheme(&AppCallbackChangeUITheme, this);
  e.SetCallBackEjecutaComanda(&AppCallbackEjecutaComanda, this);
  e.SetCallBackEqueueAttachment(&AppCallbackEqueueAttachment, this);
  e.SetCallBackAlertDownload(&AppCallbackAlertDownload, this);
  e.SetCallBack_IsAppVisible(&AppCallbackIsAppVisible, this);
  e.SetCallBack_IsMainMapVisible(&AppCallbackIsMainMapVisible, this);
}

// Must run while the application and its engineInterface still exist, because the cancel functions
// run at the end call back into both.
void TWayfenApp::UnregisterEngineCallbacks() {
  TEngineCallbackSet& c = engineInterface.Callbacks();
  // Only the callbacks that name this application go.
  c.procesosLentos.ResetIf(this);
  // This entry and procesosLentos are cleared too, although RegisterEngineCallbacks does not set
  // them; ResetIf leaves an entry alone when it names another user.
  c.procesosLentosMensaje.ResetIf(this);
  c.messageBox.ResetIf(this);
  c.alertPopup.ResetIf(this);
  c.properties.ResetIf(this);
  c.listas.ResetIf(this);
  c.fileOpen.ResetIf(this);
  c.inputText.ResetIf(this);
  c.inputTime.ResetIf(this);
  c.askRadio.ResetIf(this);
  c.askGeoCode.ResetIf(this);
  c.actuScreen.ResetIf(this);
  c.invalidate.ResetIf(this);
  c.quit.ResetIf(this);
  c.datosModif.ResetIf(this);
  c.updateGraph.ResetIf(this);
  c.showTools.ResetIf(this);
  c.closePage.ResetIf(this);
  c.actuChecks.ResetIf(this);
  c.objetoSelecc.ResetIf(this);
  c.fotoViews.ResetIf(this);
  c.textViews.ResetIf(this);
  c.skinChanged.ResetIf(this);
  c.languageChanged.ResetIf(this);
  c.getUIEngineMemoryUsed.ResetIf(this);
  c.cpu100mode.ResetIf(this);
  c.zoomToItModal.ResetIf(this);
  c.wakeUp.ResetIf(this);
  c.changeUITheme.ResetIf(this);
  c.ejecutaComanda.ResetIf(this);
  c.equeueAttachment.ResetIf(this);
  c.alertDownload.ResetIf(this);
  c.isAppVisible.ResetIf(this);
  c.isMainMapVisible.ResetIf(this);
  // Nothing can queue a request now: the ones still waiting are answered.
  CancelQueuedWork();
}
