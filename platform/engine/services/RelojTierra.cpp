/*
 * Measures how long a thread has been busy and drives a registered callback that shows it. Nested
 * guards share one thread-local span: the outermost opens it, and inner ones only change its depth
 * and may trigger a step. No timer runs, so steps come only when guards change. Closing the span
 * sends the hide call if steps were counted.
 */
#include "RelojTierra.h"

#include <cstdint>
#include <mutex>
#include <thread>

#include "EngineClock.h"
#include "LogWriter.h"

namespace {

struct Registration {
  std::mutex mutex;
  TCallbackRelojTierra fn = nullptr;
  void* user = nullptr;
  std::thread::id thread;
};

Registration& Callback() {
  static Registration registration;
  return registration;
}

// The busy span of one thread.
struct BusySpan {
  int depth = 0;
  uint32_t start = 0;
  uint32_t lastStep = 0;
  int steps = 0;           // sand-clock steps shown in this span
  bool inCallback = false;  // a repaint inside the callback must not step again
};

thread_local BusySpan t_span;

// Calls the callback when the calling thread registered it.
void Notify(bool show, int n) {
  TCallbackRelojTierra fn = nullptr;
  void* user = nullptr;
  {
    Registration& r = Callback();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.fn == nullptr || r.thread != std::this_thread::get_id()) return;
    // Copied under the lock but called after its release, so the callback can register another one
    // without deadlock.
    fn = r.fn;
    user = r.user;
  }
  // Guards call this from their destructors: nothing may escape.
  t_span.inCallback = true;
  try {
    fn(user, show, n);
  } catch (...) {
    LogLine("TRelojTierra: the busy-clock callback threw");
  }
  t_span.inCallback = false;
}

void StepIfDue() {
  if (t_span.inCallback) return;
  const uint32_t now = GetTickCountAdv();
  // Unsigned subtraction survives a wrap of the tick count: start 0xFFFFFFF0 and now 0x10 give 32.
  if (now - t_span.start < TRelojTierra::kShowAfterMs) return;
  if (t_span.steps > 0 && now - t_span.lastStep < TRelojTierra::kStepMs) return;
  t_span.lastStep = now;
  Notify(true, ++t_span.steps);
}

}  // namespace

TRelojTierra::TRelojTierra(bool activa) {
  Activa(activa);
}

TRelojTierra::~TRelojTierra() {
  Activa(false);
}

void TRelojTierra::Activa(bool on) {
  if (on == m_active) return;
  m_active = on;
  if (on) {
    if (t_span.depth++ == 0) {
      t_span.start = GetTickCountAdv();
      t_span.steps = 0;
    } else {
      StepIfDue();
    }
    return;
  }
  if (--t_span.depth > 0) {
    StepIfDue();
    return;
  }
  const bool shown = t_span.steps > 0;
  // Cleared before Notify, so a guard used inside the callback starts from zero steps.
  t_span.steps = 0;
  if (shown && !t_span.inCallback) Notify(false, 1);
}

void TRelojTierra::SetCallbackRelojTierra(TCallbackRelojTierra fn, void* user) {
  Registration& r = Callback();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.fn = fn;
  r.user = fn != nullptr ? user : nullptr;
  r.thread = std::this_thread::get_id();
}

bool TRelojTierra::IsBusy() {
  return t_span.depth > 0;
}
