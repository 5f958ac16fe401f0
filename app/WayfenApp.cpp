/*
 * Hands work from other threads to the UI thread and takes the UI down. Callers off the UI thread
 * add to one queue under m_workLock, and an engine event leads to RunQueuedWork draining it. Until
 * WakeForQueuedWork has run, items only collect; at teardown their cancel steps run instead.
 */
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

// One failing request must not take the others with it: each is someone's
// question that still needs its page or its answer.
void RunLoggingFailure(TWayfenApp& app, const std::function<void()>& step) {
  // Cancel steps are optional, and calling an empty std::function would throw.
  if (!step) return;
  try {
    step();
  } catch (const std::exception& failure) {
    DString text("RunQueuedWork: a request failed: ");
    text << failure.what();
    app.LogLine(text.Get_str());
  } catch (...) {
    app.LogLine("RunQueuedWork: a request failed");
  }
}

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
    // Lowered before the engine goes, so later callers queue without posting to it.
    m_uiWakes = false;
  }
  CancelQueuedWork();
  delete splashPage;
  // Nulled because a derived destructor calls this before the base one does.
  splashPage = nullptr;
  delete mainPage;
  mainPage = nullptr;
  delete uiEngine;
  uiEngine = nullptr;
}

int TWayfenApp::OnEngineRequest(int, int, int) {
  return 0;
}

void TWayfenApp::RunOnUiThread(std::function<void()> work, std::function<void()> cancel) {
  if (TThreadITV::InMainThreadNow()) {
    work();
    return;
  }
  bool wake;
  {
    std::lock_guard<std::mutex> lock(m_workLock);
    // One event drains the whole queue: three items added before dispatch post once.
    wake = m_uiWakes && m_work.empty();
    m_work.push_back(QueuedWork{std::move(work), std::move(cancel)});
  }
  if (wake) uiEngine->PostEvent(TPDAUIEngineCommand(nullptr, kRunQueuedWork));
}

void TWayfenApp::WakeForQueuedWork() {
  bool waiting;
  {
    std::lock_guard<std::mutex> lock(m_workLock);
    // Set under the same lock as the check, so an item either shows here or posts its own event.
    m_uiWakes = true;
    waiting = !m_work.empty();
  }
  if (waiting) uiEngine->PostEvent(TPDAUIEngineCommand(nullptr, kRunQueuedWork));
}

void TWayfenApp::RunQueuedWork() {
  std::vector<QueuedWork> work;
  {
    std::lock_guard<std::mutex> lock(m_workLock);
    // Swapped out so steps run unlocked; items arriving meanwhile post a fresh event.
    work.swap(m_work);
  }
  for (const QueuedWork& item : work) RunLoggingFailure(*this, item.work);
}

void TWayfenApp::CancelQueuedWork() {
  std::vector<QueuedWork> work;
  {
    std::lock_guard<std::mutex> lock(m_workLock);
    work.swap(m_work);
  }
  for (const QueuedWork& item : work) RunLoggingFailure(*this, item.cancel);
}

void TWayfenApp::LogLine(const char* text) {
  engineInterface.RegistraGPS2(text, true);
}
