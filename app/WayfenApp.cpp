#include "WayfenApp.h"

#include <exception>
#include <utility>

#include "PDAUIEngine.h"
#include "ThreadITV.h"
#include "pages/dialogs/PageSplash.h"
#include "pages/map/PageMain.h"

namespace {
// The event that makes the UI thread run the work other threads queued.
const char* const kRunQueuedWork = "zunteEngine_runQueuedWork";
}  // namespace

TWayfenApp::TWayfenApp() : version("_Version__2.9"), build("554435") {
  version.Sustituye("_Version__", "", false);
}

TWayfenApp::~TWayfenApp() {
  UnregisterEngineCallbacks();
  ReleaseUi();
}

void TWayfenApp::ReleaseUi() {
  {
    std::lock_guard<std::mutex> lock(m_workLock);
    m_work.clear();
  }
  delete splashPage;
  splashPage = nullptr;
  delete mainPage;
  mainPage = nullptr;
  delete uiEngine;
  uiEngine = nullptr;
}

int TWayfenApp::OnEngineRequest(int, int, int) {
  return 0;
}

void TWayfenApp::RunOnUiThread(std::function<void()> work) {
  if (TThreadITV::InMainThreadNow()) {
    work();
    return;
  }
  bool first;
  {
    std::lock_guard<std::mutex> lock(m_workLock);
    first = m_work.empty();
    m_work.push_back(std::move(work));
  }
  if (first && uiEngine != nullptr) uiEngine->PostEvent(TPDAUIEngineCommand(nullptr, kRunQueuedWork));
}

void TWayfenApp::RunQueuedWork() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(m_workLock);
    work.swap(m_work);
  }
  // One failing request must not take the others with it: each is
  // someone's question that still needs its page.
  for (auto& item : work) {
    try {
      item();
    } catch (const std::exception& failure) {
      DString text("RunQueuedWork: a request failed: ");
      text << failure.what();
      LogLine(text.Get_str());
    } catch (...) {
      LogLine("RunQueuedWork: a request failed");
    }
  }
}

void TWayfenApp::LogLine(const char* text) {
  engineInterface.RegistraGPS2(text, true);
}
