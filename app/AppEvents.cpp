// Text events that come back to the UI thread through the UI engine's
// queue, and the broadcasts that tell open pages of changed data.
#include <cstdlib>
#include <cstring>

#include "AppCallbacks.h"
#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineCommandText.h"
#include "ThreadITV.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementPage.h"
#include "pages/map/PageMain.h"

namespace {

const char kCapturedImagePrefix[] = "ProcessCapturedImage:";

// The program's own commands that still run while the keys are locked, on
// both roads: those that end or show the lock, the UI engine's status and
// the shutdown page. The engine library's own (kCmdsEngineWhileLocked) pass
// on the engine-command road only. A key's command passes only as the bare
// command text, with no argument.
constexpr int32_t kOwnWhileLocked[] = {kCmdLockedInput, kCmdScreenOff, kCmdLockKeys, kCmdInterfaceStatus,
                                       kCmdShutDown};

// Pages that take the graph event, compared by their id ignoring case.
bool TakesGraphData(const TPDAUIEngineElementPage& page) {
  static const char* const kNames[] = {"pageMain", "pageMap", "pageCharts", "pagePolivalentData",
                                       "pageTrackGraph"};
  for (const char* name : kNames) {
    if (page.id.CompareNoCase(DString(name)) == 0) return true;
  }
  return false;
}

}  // namespace

void TWayfenApp::OnEngineCommand(const DString& name, const DString& argumentIn, int value, uint8_t* handled,
                                 void* element) {
  if (!IsEngineCommandText(name)) {
    if (name.Strcmp("zunteEngine_datosModificados") == 0) {
      BroadcastDataModified(element, 0);
    } else if (name.Strcmp("zunteEngine_loadGraphData") == 0) {
      BroadcastGraphData();
    } else if (name.Strcmp("zunteEngine_closePagesUntilFirst") == 0) {
      if (uiEngine != nullptr) uiEngine->ClosePagesUntilFirst(static_cast<uint32_t>(std::strtoul(argumentIn.Get_str(), nullptr, 10)));
    } else if (name.Strcmp("zunteEngine_closeLastPage") == 0) {
      if (uiEngine != nullptr) uiEngine->CloseLastPage();
    } else if (name.Strcmp("zunteEngine_closeThisPage") == 0) {
      if (uiEngine != nullptr) uiEngine->ClosePageByName(argumentIn, reinterpret_cast<intptr_t>(element));
    } else if (name.Strcmp("zunteEngine_showMainPage") == 0) {
      if (uiEngine != nullptr && mainPage != nullptr && uiEngine->IndexOfPage(mainPage) < 0) {
        uiEngine->OpenKeptPage(*mainPage);
      }
    } else if (name.Strcmp("zunteEngine_runQueuedWork") == 0) {
      RunQueuedWork();
    } else if (name.strncmp(kCapturedImagePrefix, sizeof(kCapturedImagePrefix) - 1) == 0) {
      if (engineInterface.visor != nullptr) {
        engineInterface.visor->EndImagePicker(name.SubString(sizeof(kCapturedImagePrefix) - 1).Get_str());
      }
    } else if (handled != nullptr) {
      *handled = 0;
    }
    return;
  }
  TEngineCommandText command;
  if (!ParseEngineCommandText(name, command)) return;
  if (command.IsRoadModeQuestion()) {
    if (handled != nullptr) *handled = engineInterface.Config().roadMode.GetValor() == 1 ? 1 : 0;
    return;
  }
  const int id = command.Id();
  if (uiEngine != nullptr && uiEngine->locked && !RunsWhileLocked(id)) return;
  const DString& argument = command.hasArgument ? command.argument : argumentIn;
  ExecuteAppCommand(id, nullptr, value, argument.Get_str());
  if (handled != nullptr) *handled = 1;
}

bool TWayfenApp::RunsWhileLocked(int id) {
  return IsCommandIn(kOwnWhileLocked, id) || IsCommandIn(kCmdsEngineWhileLocked, id);
}

bool TWayfenApp::CommandTextRunsWhileLocked(const DString& text) {
  TEngineCommandText command;
  if (!ParseEngineCommandText(text, command) || !command.IsDecimalId() || !command.argument.IsEmpty())
    return false;
  return IsCommandIn(kOwnWhileLocked, command.Id());
}

namespace {

// Holds the UI engine's redraws for the broadcast, and lets them go however
// the broadcast ends (a page's handler may throw).
class RedrawHold {
 public:
  explicit RedrawHold(TPDAUIEngine& engine) : m_engine(engine) { m_engine.HoldPaint(); }
  ~RedrawHold() { m_engine.ReleasePaint(); }
  RedrawHold(const RedrawHold&) = delete;
  RedrawHold& operator=(const RedrawHold&) = delete;

 private:
  TPDAUIEngine& m_engine;
};

}  // namespace

void TWayfenApp::BroadcastDataModified(void* element, int flags) {
  if (uiEngine == nullptr) return;
  {
    RedrawHold hold(*uiEngine);
    SendDataModified(element, flags);
  }
  if (uiEngine->TakeMissedPaint()) uiEngine->Invalidate(0, true);
}

void TWayfenApp::SendDataModified(void* element, int flags) {
  const std::u16string keyboard = engineInterface.GetCountryKeyboard();
  uiEngine->countryKeyboard = DString(keyboard.c_str());
  TPDAUIEngineCommand event(nullptr, "zunteEngine_datosModificados", element);
  if (flags & 0x10) event.argument = "DM_loadAnim";
  event.y = flags;
  for (int i = 0; i < uiEngine->PageCount(); ++i) {
    TPDAUIEngineElementPage* page = uiEngine->PageAt(i);
    if (page == nullptr) continue;
    TPDAUIEngineCommand copy = event;
    page->OnCommand(copy);
  }
}

void TWayfenApp::BroadcastGraphData() {
  if (uiEngine == nullptr) return;
  for (int i = 0; i < uiEngine->PageCount(); ++i) {
    TPDAUIEngineElementPage* page = uiEngine->PageAt(i);
    if (page == nullptr || !TakesGraphData(*page)) continue;
    TPDAUIEngineCommand event(nullptr, "zunteEngine_loadGraphData");
    page->OnCommand(event);
  }
}

void AppCallbackDatosModif(void* user, TElementoGPS* element, int flags) {
  TWayfenApp& app = *static_cast<TWayfenApp*>(user);
  TPDAUIEngine* engine = app.Engine();
  if (engine == nullptr) return;
  if (TThreadITV::InMainThreadNow() && (flags & 0x4) == 0) {
    app.BroadcastDataModified(element, flags);
    return;
  }
  engine->PostEvent(TPDAUIEngineCommand(nullptr, "zunteEngine_datosModificados", element));
}
