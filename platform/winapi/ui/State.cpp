/*
 * Keeps the windows, classes and per-thread message queues that the window services share, and
 * delivers messages between threads. All of it is reached through one State with one lock.
 * Functions ending in Locked expect the caller to hold that lock; CallWindow, CurrentQueue and
 * others that take it themselves must be called without it, as it isn't recursive. Window
 * procedures and the backend are called with the lock released, because they may call back in. A
 * send to another thread is queued there and waits until that thread runs RunSentMessages or ends.
 */
#include "State.h"

#include <algorithm>

#include "Backend.h"
#include "WindowList.h"
#include "winerror_.h"
#include "winsync.h"
#include "wintime.h"

namespace zw_ui {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

struct Orphan {
  HWND handle;
  std::string list;
  bool topLevel;
};

// Windows die with their thread, without messages: the thread is gone.
std::vector<Orphan> ForgetThreadWindowsLocked(State& state, const MessageQueue& queue) {
  std::vector<Orphan> orphans;
  for (const auto& entry : state.windows) {
    const Window& window = *entry.second;
    if (window.queue.get() == &queue) orphans.push_back({window.handle, window.registeredIn, window.IsTopLevel()});
  }
  // A second pass, because ForgetLocked erases from the map that the first loop walks. The pointer
  // from FindLocked keeps the window alive until the call returns.
  for (const Orphan& orphan : orphans) ForgetLocked(state, *FindLocked(state, orphan.handle));
  return orphans;
}

// When its thread ends, the queue is marked dead (posts to its windows fail,
// senders waiting on it are released) and the thread's windows go away,
// also from the list other processes search.
struct QueueHolder {
  std::shared_ptr<MessageQueue> queue;
  ~QueueHolder() {
    if (!queue) return;
    std::vector<Orphan> orphans;
    {
      State& state = TheState();
      std::lock_guard<std::mutex> guard(state.lock);
      // Set under the lock, so CallWindow either sees the dead queue and returns 0 or already has
      // its message in sent, to be released below.
      queue->alive = false;
      for (const auto& sent : queue->sent) {
        sent->done = true;
        if (sent->sender) sent->sender->wake.notify_all();
      }
      queue->sent.clear();
      orphans = ForgetThreadWindowsLocked(state, *queue);
    }
    for (const Orphan& orphan : orphans) {
      if (!orphan.topLevel) continue;
      window_list::Unregister(orphan.list, orphan.handle);
      if (Backend* backend = ChosenBackend()) backend->WindowDestroyed(orphan.handle);
    }
  }
};
// Its destructor runs at thread end and so triggers the cleanup above; a thread that never called
// CurrentQueue has nothing to clean up.
thread_local QueueHolder t_queue;

void OnClockAdvance(void*) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  WakeAllLocked(state);
}

void ListenToClock() {
  static std::once_flag once;
  std::call_once(once, [] {
    const int id = zw_clock::AddListener(&OnClockAdvance, nullptr);
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.clockListener = id;
  });
}

// Only a to z are folded; other letters must match exactly.
char16_t Fold(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

}  // namespace

void FrameBuffer::Resize(int newWidth, int newHeight) {
  newWidth = std::max(newWidth, 0);
  newHeight = std::max(newHeight, 0);
  if (newWidth == width && newHeight == height) return;
  decltype(pixels) resized(static_cast<size_t>(newWidth) * newHeight, kWhite);
  const int keepWidth = std::min(width, newWidth);
  const int keepHeight = std::min(height, newHeight);
  // Rows are copied one by one because the row length changes: from 4 by 3 to 6 by 2, four pixels
  // of two rows are kept and the two new columns stay white.
  for (int y = 0; y < keepHeight; ++y) {
    std::copy_n(pixels.begin() + static_cast<size_t>(y) * width, keepWidth,
                resized.begin() + static_cast<size_t>(y) * newWidth);
  }
  pixels.swap(resized);
  width = newWidth;
  height = newHeight;
}

State& TheState() {
  // Never deleted, so a thread that ends while the process exits can still clean up through
  // QueueHolder.
  static State* state = new State;
  return *state;
}

std::shared_ptr<MessageQueue> CurrentQueue() {
  if (t_queue.queue) return t_queue.queue;
  auto queue = std::make_shared<MessageQueue>();
  queue->threadId = GetCurrentThreadId();
  queue->thread = std::this_thread::get_id();
  {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    auto& queues = state.queues;
    queues.erase(std::remove_if(queues.begin(), queues.end(),
                                [](const std::weak_ptr<MessageQueue>& q) { return q.expired(); }),
                 queues.end());
    queues.push_back(queue);
  }
  t_queue.queue = queue;
  ListenToClock();
  return queue;
}

void WakeAllLocked(State& state) {
  for (const auto& weak : state.queues) {
    if (auto queue = weak.lock()) queue->wake.notify_all();
  }
}

std::shared_ptr<Window> FindLocked(State& state, HWND handle) {
  const auto it = state.windows.find(reinterpret_cast<uintptr_t>(handle));
  if (it == state.windows.end()) return nullptr;
  return it->second;
}

// The dying argument says whether a window already being destroyed still counts as found. A miss
// sets the last error, which plain FindLocked doesn't do.
std::shared_ptr<Window> FindOrFailLocked(State& state, HWND handle, Dying dying) {
  auto window = FindLocked(state, handle);
  if (window && (dying == Dying::Counts || !window->destroying)) return window;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return nullptr;
}

bool CheckWindow(HWND handle) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  return FindOrFailLocked(state, handle, Dying::Fails) != nullptr;
}

// Adds up the corners along the parent chain: a child at 10, 20 in a window at 100, 50 gives 110,
// 70. A parent that is gone ends the walk with the sum so far.
POINT ClientOriginLocked(State& state, const Window& window) {
  POINT origin{window.rect.left, window.rect.top};
  HWND parent = window.parent;
  while (parent) {
    const auto up = FindLocked(state, parent);
    if (!up) break;
    origin.x += up->rect.left;
    origin.y += up->rect.top;
    parent = up->parent;
  }
  return origin;
}

std::shared_ptr<WindowClass> FindClassLocked(State& state, const std::u16string& name) {
  for (const auto& windowClass : state.classes) {
    if (SameText(windowClass->name, name)) return windowClass;
  }
  return nullptr;
}

void ForgetLocked(State& state, Window& window) {
  // Timers and posted messages of the window go with it. Messages in sent stay: RunSentMessages
  // finds no window for them and releases their senders with 0.
  if (auto queue = window.queue) {
    auto& timers = queue->timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [&](const Timer& t) { return t.window == window.handle; }),
                 timers.end());
    auto& posted = queue->posted;
    posted.erase(std::remove_if(posted.begin(), posted.end(),
                                [&](const MSG& m) { return m.hwnd == window.handle; }),
                 posted.end());
  }
  if (state.active == window.handle) state.active = nullptr;
  if (state.focus == window.handle) state.focus = nullptr;
  if (state.capture == window.handle) state.capture = nullptr;
  --window.windowClass->windows;
  // Comes last, since it may drop the last reference to the window.
  state.windows.erase(reinterpret_cast<uintptr_t>(window.handle));
}

bool SameText(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

LRESULT CallWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto me = CurrentQueue();
  State& state = TheState();
  std::unique_lock<std::mutex> lock(state.lock);
  const auto target = FindLocked(state, window);
  if (!target || !target->queue || !target->queue->alive) return 0;
  if (target->queue == me) {
    // The procedure is read under the lock and run without it, because it may call any window
    // function.
    const WNDPROC proc = target->proc;
    lock.unlock();
    return proc ? proc(window, message, wParam, lParam)
                : DefWindowProcW(window, message, wParam, lParam);
  }
  auto sent = std::make_shared<SentMessage>(SentMessage{window, message, wParam, lParam, 0, false, me});
  const auto owner = target->queue;
  owner->sent.push_back(sent);
  owner->wake.notify_all();
  for (;;) {
    // Each condition is tested under the lock, and whoever changes one notifies the queue's wake,
    // so no wake-up is lost between test and wait.
    if (sent->done) return sent->result;
    if (!me->sent.empty()) {
      // Whoever we wait for may be sending to us in turn.
      lock.unlock();
      RunSentMessages(me);
      lock.lock();
      continue;
    }
    if (!owner->alive) return 0;
    me->wake.wait(lock);
  }
}

void RunSentMessages(const std::shared_ptr<MessageQueue>& queue) {
  State& state = TheState();
  for (;;) {
    std::shared_ptr<SentMessage> sent;
    {
      std::lock_guard<std::mutex> guard(state.lock);
      if (queue->sent.empty()) return;
      sent = queue->sent.front();
      queue->sent.pop_front();
    }
    // Must run on the queue's own thread: there CallWindow calls the procedure directly, while on
    // another thread it would queue the message again.
    const LRESULT result = CallWindow(sent->window, sent->message, sent->wParam, sent->lParam);
    std::lock_guard<std::mutex> guard(state.lock);
    sent->result = result;
    sent->done = true;
    sent->sender->wake.notify_all();
  }
}

void SetWindowRect(HWND window, const RECT& rect, bool repaint) {
  State& state = TheState();
  bool resized = false;
  bool moved = false;
  bool topLevel = false;
  POINT origin{};
  SIZE size{};
  {
    std::lock_guard<std::mutex> guard(state.lock);
    const auto target = FindLocked(state, window);
    if (!target) return;
    const RECT old = target->rect;
    target->rect = rect;
    // A reversed rectangle becomes an empty one: left 10 and right 5 are stored as 10 and 10.
    target->rect.right = std::max(rect.right, rect.left);
    target->rect.bottom = std::max(rect.bottom, rect.top);
    resized = old.right - old.left != target->Width() || old.bottom - old.top != target->Height();
    moved = old.left != rect.left || old.top != rect.top;
    // Resize replaces the pixel storage, so a lent frame isn't touched here.
    if (resized && !target->frameLent) target->frame.Resize(target->Width(), target->Height());
    if (resized || repaint) {
      target->update = RECT{0, 0, target->Width(), target->Height()};
      target->updatePending = target->Width() > 0 && target->Height() > 0;
      target->erasePending = true;
      if (target->queue) target->queue->wake.notify_all();
    }
    topLevel = target->IsTopLevel();
    origin = POINT{target->rect.left, target->rect.top};
    size = SIZE{target->Width(), target->Height()};
  }
  if (topLevel && (resized || moved)) {
    if (Backend* backend = ChosenBackend()) backend->WindowChanged(window);
  }
  if (resized) {
    // The messages use the values copied under the lock. Should the WM_SIZE handler destroy the
    // window, the WM_MOVE call finds no target and returns 0.
    CallWindow(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(size.cx, size.cy));
  }
  if (moved) CallWindow(window, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

void Activate(HWND window) {
  State& state = TheState();
  HWND previous = nullptr;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.active == window) return;
    previous = state.active;
    // Stored before any message goes out, so a handler that calls Activate for the same window
    // returns at once.
    state.active = window;
  }
  if (previous) {
    // The previous window hears first; with a null window that is all that happens.
    CallWindow(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0),
               reinterpret_cast<LPARAM>(window));
  }
  if (!window) return;
  CallWindow(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(previous));
  SetFocus(window);
  if (Backend* backend = ChosenBackend()) backend->Raise(window);
}

}  // namespace zw_ui
