// Text events that come back to the UI thread through the UI engine's
// queue, and the broadcasts that tell open pages of changed data.
#include <cstdlib>
#include <cstring>

#include "AppCallbacks.h"
#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "ThreadITV.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementPage.h"
#include "pages/map/PageMain.h"

namespace {

const char kCommandPrefix[] = "ZunteEngCommand:";
const int kCommandPrefixLength = sizeof(kCommandPrefix) - 1;
const char kCapturedImagePrefix[] = "ProcessCapturedImage:";

// The commands that still run while the keys are locked: those that end or
// show the lock, the UI engine's status and the shutdown page on both roads,
// and three of the engine library's own on the engine-command road only. A
// key's command passes only as the bare command text, with no argument.
struct TLockedRow {
  int id;
  bool byKey;
};
constexpr TLockedRow kRunWhileLocked[] = {
    {kCmdLockedInput, true},        {kCmdScreenOff, true},          {kCmdLockKeys, true},
    {kCmdInterfaceStatus, true},    {kCmdShutDown, true},           {kCmdWhileLocked2442, false},
    {kCmdWhileLocked2550, false},   {kCmdWhileLocked3221, false}};

const TLockedRow* LockedRow(int id) {
  for (const TLockedRow& row : kRunWhileLocked) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

// The command word and the argument of a command text ("ZunteEngCommand:"
// + word [+ "," + argument ...]); false for any other text.
bool SplitCommandText(const DString& name, DString& word, DString& argument) {
  if (name.strncmp(kCommandPrefix, kCommandPrefixLength) != 0) return false;
  VectorS<DString> words(4, 4);
  name.SubString(kCommandPrefixLength).Separa_En_Palabras(",", words, -1, true);
  if (words.Count() == 0) return false;
  word = *words.At(0);
  if (words.Count() >= 2) {
    argument = *words.At(1);
    for (int i = 2; i < words.Count(); ++i) argument << "," << *words.At(i);
  }
  return true;
}

bool IsDecimal(const DString& word) {
  if (word.IsEmpty()) return false;
  for (const char* c = word.Get_str(); *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return false;
  }
  return true;
}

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
  if (name.strncmp(kCommandPrefix, kCommandPrefixLength) != 0) {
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
  DString command;
  DString argument = argumentIn;
  if (!SplitCommandText(name, command, argument)) return;
  if (command.Strcmp("OnRoadMode") == 0) {
    if (handled != nullptr) *handled = engineInterface.Config().roadMode.GetValor() == 1 ? 1 : 0;
    return;
  }
  const int id = command.atoi();
  if (uiEngine != nullptr && uiEngine->locked && !RunsWhileLocked(id)) return;
  ExecuteAppCommand(id, nullptr, value, argument.Get_str());
  if (handled != nullptr) *handled = 1;
}

bool TWayfenApp::RunsWhileLocked(int id) {
  return LockedRow(id) != nullptr;
}

bool TWayfenApp::CommandTextRunsWhileLocked(const DString& text) {
  DString word;
  DString argument;
  if (!SplitCommandText(text, word, argument) || !IsDecimal(word) || !argument.IsEmpty()) return false;
  const TLockedRow* row = LockedRow(word.atoi());
  return row != nullptr && row->byKey;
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
