// The message queue of each thread: posting, sending, retrieving,
// dispatching, quitting, the default window procedure, and timers.
#include <algorithm>
#include <chrono>

#include "Backend.h"
#include "Recorders.h"
#include "State.h"
#include "winerror_.h"
#include "wingdi.h"
#include "winsync.h"
#include "wintime.h"

using zw_ui::MessageQueue;
using zw_ui::State;
using zw_ui::TheState;
using zw_ui::Window;

namespace {

// SetTimer raises shorter intervals to this. A timer with interval 0 would be due at each check,
// and a waiting loop would never sleep.
constexpr UINT kMinimumTimerMs = 10;

// The window filter that asks for thread messages only.
HWND ThreadOnly() { return reinterpret_cast<HWND>(static_cast<intptr_t>(-1)); }

// A null window accepts messages for any window and for the thread. ThreadOnly accepts those
// without a window, and any other handle must match exactly. With min and max both 0 every message
// number passes.
struct Filter {
  HWND window;
  UINT min;
  UINT max;

  bool Accepts(UINT message) const {
    return (min == 0 && max == 0) || (message >= min && message <= max);
  }
  bool Accepts(const MSG& msg) const {
    if (window == ThreadOnly() && msg.hwnd) return false;
    if (window && window != ThreadOnly() && msg.hwnd != window) return false;
    return Accepts(msg.message);
  }
};

// The state lock must be held, since the cursor position is copied into the message.
MSG MakeMessageLocked(State& state, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return MSG{window, message, wParam, lParam, GetTickCount(), state.cursor};
}

// The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 0x20,
// or 32 ms.
bool Due(const zw_ui::Timer& timer, DWORD now) { return now - timer.start >= timer.interval; }

// Takes the first match in queue order; messages the filter refuses keep their places.
bool TakePosted(MessageQueue& queue, const Filter& filter, bool remove, MSG& msg) {
  for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
    if (!filter.Accepts(*it)) continue;
    msg = *it;
    if (remove) queue.posted.erase(it);
    return true;
  }
  return false;
}

// Quitting is a flag and not a queued message, so messages posted before or after PostQuitMessage
// are delivered first. A filter for one window never sees it, and the flag then stays set.
bool TakeQuit(State& state, MessageQueue& queue, const Filter& filter, bool remove, MSG& msg) {
  if (!queue.quit || (filter.window && filter.window != ThreadOnly()) ||
      !filter.Accepts(WM_QUIT)) {
    return false;
  }
  msg = MakeMessageLocked(state, nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0);
  if (remove) queue.quit = false;
  return true;
}

// WM_PAINT stays until the window is validated; the oldest window first.
bool TakePaint(State& state, const MessageQueue& queue, const Filter& filter, MSG& msg) {
  if (!filter.Accepts(WM_PAINT) || filter.window == ThreadOnly()) return false;
  const Window* found = nullptr;
  for (const auto& entry : state.windows) {
    const Window& window = *entry.second;
    if (window.queue.get() != &queue || !window.updatePending || !window.Visible() ||
        window.destroying || (filter.window && filter.window != window.handle)) {
      continue;
    }
    // Age is judged by the handle value: the smallest wins, whatever order the table is walked in.
    if (!found || reinterpret_cast<uintptr_t>(window.handle) < reinterpret_cast<uintptr_t>(found->handle)) {
      found = &window;
    }
  }
  if (!found) return false;
  msg = MakeMessageLocked(state, found->handle, WM_PAINT, 0, 0);
  return true;
}

// The timer that is most overdue goes first, so that a short timer whose
// period passes while each message is handled cannot starve the others.
bool TakeTimer(State& state, MessageQueue& queue, const Filter& filter, bool remove, MSG& msg) {
  if (!filter.Accepts(WM_TIMER)) return false;
  const DWORD now = GetTickCount();
  zw_ui::Timer* chosen = nullptr;
  DWORD chosenLate = 0;
  for (zw_ui::Timer& timer : queue.timers) {
    if (!Due(timer, now) || !filter.Accepts(MSG{timer.window, WM_TIMER, timer.id, 0, 0, {}})) continue;
    // At tick 100, a 10 ms timer restarted at 90 is 0 ms late while a 50 ms timer started at 0 is
    // 50 ms late, so the second is chosen. On a tie the earlier one in the list stays.
    const DWORD late = now - timer.start - timer.interval;
    if (!chosen || late > chosenLate) {
      chosen = &timer;
      chosenLate = late;
    }
  }
  if (!chosen) return false;
  msg = MakeMessageLocked(state, chosen->window, WM_TIMER, chosen->id,
                          reinterpret_cast<LPARAM>(chosen->proc));
  // Restarting from now merges missed periods into one message. A peek without removal leaves the
  // timer due.
  if (remove) chosen->start = now;
  return true;
}

bool RetrieveLocked(State& state, MessageQueue& queue, const Filter& filter, bool remove,
                    MSG& msg) {
  // The order of the calls is the priority: posted messages, quit, paint, timers. Each stage is
  // reached only when the ones before it found nothing.
  return TakePosted(queue, filter, remove, msg) || TakeQuit(state, queue, filter, remove, msg) ||
         TakePaint(state, queue, filter, msg) || TakeTimer(state, queue, filter, remove, msg);
}

// How long a loop may sleep: until the next timer is due on the real clock,
// forever on the test clock (its advances wake the loops), and no longer than
// the display backend's polling interval.
std::chrono::milliseconds WaitLimitLocked(const MessageQueue& queue, const Filter& filter) {
  // Negative means no limit, while 0 means something is already due. A 100 ms timer started 30 ms
  // ago leaves 70, and a backend polling each 16 ms lowers that to 16.
  long limit = -1;
  if (!zw_clock::IsFake() && filter.Accepts(WM_TIMER)) {
    const DWORD now = GetTickCount();
    for (const zw_ui::Timer& timer : queue.timers) {
      // Timers the filter leaves out cannot end the wait.
      if (!filter.Accepts(MSG{timer.window, WM_TIMER, timer.id, 0, 0, {}})) continue;
      const DWORD elapsed = now - timer.start;
      // The comparison comes first because the unsigned subtraction would wrap for an overdue
      // timer.
      const long left = elapsed >= timer.interval ? 0 : static_cast<long>(timer.interval - elapsed);
      limit = limit < 0 ? left : std::min(limit, left);
    }
  }
  if (const zw_ui::Backend* backend = zw_ui::ChosenBackend()) {
    const int poll = backend->PollMs();
    if (poll >= 0) limit = limit < 0 ? poll : std::min<long>(limit, poll);
  }
  return std::chrono::milliseconds(limit);
}

void PumpBackend() {
  if (zw_ui::Backend* backend = zw_ui::ChosenBackend()) backend->Pump();
}

// Sent messages and the backend run without the state lock, since both can lead to code that takes
// it. The loop then looks again after each wake-up, so a spurious or unrelated one does no harm.
bool Retrieve(const std::shared_ptr<MessageQueue>& queue, const Filter& filter, bool remove,
              bool wait, MSG& msg) {
  State& state = TheState();
  for (;;) {
    zw_ui::RunSentMessages(queue);
    PumpBackend();
    std::unique_lock<std::mutex> lock(state.lock);
    // Another thread may have sent something before the lock was taken. Going round again releases
    // the lock and answers it first.
    if (!queue->sent.empty()) continue;
    if (RetrieveLocked(state, *queue, filter, remove, msg)) return true;
    if (!wait) return false;
    const auto limit = WaitLimitLocked(*queue, filter);
    if (limit.count() < 0) {
      // The lock is held from the look at the queue until the wait begins, so a message posted in
      // between cannot be missed.
      queue->wake.wait(lock);
    } else {
      queue->wake.wait_for(lock, limit);
    }
  }
}

// The caller holds the state lock. Fails for a missing queue or one no longer alive.
bool PostToQueue(const std::shared_ptr<MessageQueue>& queue, const MSG& msg) {
  if (!queue || !queue->alive) return false;
  queue->posted.push_back(msg);
  queue->wake.notify_all();
  return true;
}

LRESULT Broadcast(UINT message, WPARAM wParam, LPARAM lParam) {
  zw_ui::rec::Broadcast(message, wParam, lParam);
  std::vector<HWND> targets;
  {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    for (const auto& entry : state.windows) {
      if (entry.second->IsTopLevel() && !entry.second->destroying) targets.push_back(entry.second->handle);
    }
  }
  // The handles were collected first because window procedures run without the lock and may create
  // or destroy windows, which would upset a walk over the table.
  for (HWND target : targets) zw_ui::CallWindow(target, message, wParam, lParam);
  return 1;
}

// Window, id and procedure must all match a timer of the calling thread. A message retrieved
// before its timer was killed or given another procedure therefore calls nothing.
bool IsTimerProc(HWND window, UINT_PTR id, TIMERPROC proc) {
  const auto queue = zw_ui::CurrentQueue();
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  return std::any_of(queue->timers.begin(), queue->timers.end(), [&](const zw_ui::Timer& t) {
    return t.window == window && t.id == id && t.proc == proc;
  });
}

LRESULT DefaultText(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTEXT) return SetWindowTextW(window, reinterpret_cast<LPCWSTR>(lParam));
  if (message == WM_GETTEXTLENGTH) return GetWindowTextLengthW(window);
  return GetWindowTextW(window, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
}

LRESULT EraseBackground(HWND window, HDC dc) {
  HBRUSH brush = nullptr;
  {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto found = zw_ui::FindLocked(state, window);
    if (found) brush = found->windowClass->background;
  }
  // Returning 0 tells the sender that the background was not erased, for a class without a brush
  // as well as for a window that is gone.
  if (!brush) return 0;
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, brush);
  return 1;
}

}  // namespace

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!window) return PostThreadMessageW(GetCurrentThreadId(), message, wParam, lParam);
  State& state = TheState();
  if (window == HWND_BROADCAST) {
    std::lock_guard<std::mutex> guard(state.lock);
    for (const auto& entry : state.windows) {
      const Window& target = *entry.second;
      if (!target.IsTopLevel() || target.destroying) continue;
      PostToQueue(target.queue, MakeMessageLocked(state, target.handle, message, wParam, lParam));
    }
    // Succeeds even when no top-level window took the message.
    return TRUE;
  }
  std::lock_guard<std::mutex> guard(state.lock);
  const auto target = zw_ui::FindLocked(state, window);
  if (!target || target->destroying ||
      !PostToQueue(target->queue, MakeMessageLocked(state, window, message, wParam, lParam))) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  if (threadId == GetCurrentThreadId()) zw_ui::CurrentQueue();
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  // The queues are held weakly, so one whose owner has gone no longer locks and is skipped. A
  // match that refuses the message does not end the search.
  for (const auto& weak : state.queues) {
    const auto queue = weak.lock();
    if (!queue || queue->threadId != threadId) continue;
    if (PostToQueue(queue, MakeMessageLocked(state, nullptr, message, wParam, lParam))) return TRUE;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) return Broadcast(message, wParam, lParam);
  if (!zw_ui::CheckWindow(window)) return 0;
  // The message does not go through the posted queue; the result is that of the window procedure.
  return zw_ui::CallWindow(window, message, wParam, lParam);
}

BOOL GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
  if (!msg || (window && window != ThreadOnly() && !IsWindow(window))) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    // -1 counts as true, so a loop that tests only for 0 goes on after this error.
    return -1;
  }
  Retrieve(zw_ui::CurrentQueue(), Filter{window, filterMin, filterMax}, true, true, *msg);
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) return FALSE;
  // Even when nothing matches, a peek runs waiting sent messages and pumps the backend.
  return Retrieve(zw_ui::CurrentQueue(), Filter{window, filterMin, filterMax},
                  (removeFlags & PM_REMOVE) != 0, false, *msg)
             ? TRUE
             : FALSE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  // A timer with a procedure never reaches the window procedure; one without falls through to the
  // normal dispatch.
  if (msg->message == WM_TIMER && msg->lParam) {
    // Only the procedure of a live timer is called, never an arbitrary lParam.
    const auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    if (IsTimerProc(msg->hwnd, msg->wParam, proc)) proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!msg->hwnd) return 0;
  {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto window = zw_ui::FindLocked(state, msg->hwnd);
    // A message for a window that is gone (or of another thread) is dropped.
    if (!window || window->queue->thread != std::this_thread::get_id()) return 0;
  }
  return zw_ui::CallWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) {
  const auto queue = zw_ui::CurrentQueue();
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  // Calling this again before the quit is retrieved just replaces the exit code.
  queue->quit = true;
  queue->quitCode = exitCode;
  queue->wake.notify_all();
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // Beginning and ending the paint validates the window. Without it TakePaint would find the
      // same window at each retrieval and the timers behind it would never run.
      if (BeginPaint(window, &paint)) EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return EraseBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return DefaultText(window, message, wParam, lParam);
    default:
      return 0;
  }
}

// Window and id together name a timer, so setting the same pair again restarts it with the new
// interval and procedure. A timer sits on the queue of its window's thread, even when another
// thread sets it.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC timerProc) {
  std::shared_ptr<MessageQueue> queue = window ? nullptr : zw_ui::CurrentQueue();
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  if (window) {
    const auto target = zw_ui::FindOrFailLocked(state, window, zw_ui::Dying::Fails);
    if (!target) return 0;
    queue = target->queue;
  }
  auto& timers = queue->timers;
  auto it = std::find_if(timers.begin(), timers.end(), [&](const zw_ui::Timer& t) {
    return t.window == window && t.id == id;
  });
  // For a new timer without a window the given id is ignored and the queue's next number is used.
  if (!window && it == timers.end()) id = ++queue->nextThreadTimerId;
  if (it == timers.end()) it = timers.insert(timers.end(), zw_ui::Timer{window, id, 0, 0, nullptr});
  it->interval = std::max(elapseMs, kMinimumTimerMs);
  it->start = GetTickCount();
  it->proc = timerProc;
  // Wakes a sleeping loop so that it works out its wait again with this timer.
  queue->wake.notify_all();
  return id ? id : 1;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  std::shared_ptr<MessageQueue> queue = window ? nullptr : zw_ui::CurrentQueue();
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  if (window) {
    const auto target = zw_ui::FindOrFailLocked(state, window);
    if (!target) return FALSE;
    queue = target->queue;
  }
  auto& timers = queue->timers;
  const auto it = std::find_if(timers.begin(), timers.end(), [&](const zw_ui::Timer& t) {
    return t.window == window && t.id == id;
  });
  if (it == timers.end()) return FALSE;
  // WM_TIMER is made from this list at retrieval and not queued ahead, so erasing the entry leaves
  // no timer message of its own behind.
  timers.erase(it);
  return TRUE;
}
