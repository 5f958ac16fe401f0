// The window services' shared state: window classes, windows, the message
// queue of each thread, and the lock that guards all of them.
//
// One lock guards everything here; it is never held while a window
// procedure, a timer procedure or the display backend runs, so procedures
// may call any service again.
#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "winuser.h"
#include "zw_display.h"

namespace zw_ui {

struct WindowClass {
  std::u16string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  int windows = 0;  // live windows of the class
};

// Rows of pixels start on a cache line, as a bitmap's do: a painter lent
// the frame (zw_display::FrameLoan) stores whole vectors into them.
template <typename T>
struct LineAlignedAllocator {
  using value_type = T;
  static constexpr std::align_val_t kAlignment{64};
  LineAlignedAllocator() = default;
  template <typename U>
  LineAlignedAllocator(const LineAlignedAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlignment)); }
  void deallocate(T* p, size_t) { ::operator delete(p, kAlignment); }
  bool operator==(const LineAlignedAllocator&) const { return true; }
  bool operator!=(const LineAlignedAllocator&) const { return false; }
};

// The pixels a window paints into: BGRA, top-down, width * height.
struct FrameBuffer {
  int width = 0;
  int height = 0;
  std::vector<uint32_t, LineAlignedAllocator<uint32_t>> pixels;
  // Keeps what fits of the old content; new area is white.
  void Resize(int newWidth, int newHeight);
};

struct MessageQueue;

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> windowClass;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;
  LONG_PTR id = 0;
  HINSTANCE instance = nullptr;
  RECT rect{};  // in the parent's client coordinates; screen for top-level windows
  std::u16string text;
  LONG_PTR userData = 0;
  std::shared_ptr<MessageQueue> queue;  // the owning thread's
  bool destroying = false;
  bool topmost = false;
  bool updatePending = false;
  bool erasePending = false;
  RECT update{};  // union of the invalidated rectangles, client coordinates
  FrameBuffer frame;
  bool frameDirty = false;  // drawn since the backend last presented it
  // Lent to a painter: the pixels stay where they are, and a resize waits
  // for the loan to end.
  bool frameLent = false;
  std::string registeredIn;  // the cross-process window list that holds it
  zw_display::ShellState shell;

  bool IsTopLevel() const { return (style & WS_CHILD) == 0 || parent == nullptr; }
  bool Visible() const { return (style & WS_VISIBLE) != 0; }
  int Width() const { return rect.right - rect.left; }
  int Height() const { return rect.bottom - rect.top; }
};

// A message sent to a window of another thread, waiting for its answer.
struct SentMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result = 0;
  bool done = false;
  std::shared_ptr<MessageQueue> sender;
};

struct Timer {
  HWND window;
  UINT_PTR id;
  UINT interval;
  DWORD start;  // tick of the last start or firing
  TIMERPROC proc;
};

// One thread's messages; guarded by the state lock like everything here.
struct MessageQueue {
  DWORD threadId = 0;
  std::thread::id thread;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  bool quit = false;
  int quitCode = 0;
  std::vector<Timer> timers;
  UINT_PTR nextThreadTimerId = 0x7F00;
  bool alive = true;
  std::condition_variable wake;
};

struct State {
  std::mutex lock;
  std::vector<std::shared_ptr<WindowClass>> classes;
  std::unordered_map<uintptr_t, std::shared_ptr<Window>> windows;
  std::vector<std::weak_ptr<MessageQueue>> queues;
  uint32_t nextSerial = 1;
  HWND active = nullptr;
  HWND focus = nullptr;
  HWND capture = nullptr;
  int clockListener = -1;
  // Input state, as the input delivered it.
  POINT cursor{};            // screen coordinates
  WPARAM buttons = 0;        // MK_LBUTTON | MK_RBUTTON | MK_MBUTTON held
  uint8_t keys[256] = {};    // bit 0x80 down, bit 0x01 toggled
};

// Never destroyed: threads and static destructors may still post or close
// windows while the process ends.
State& TheState();

// The calling thread's queue, made on first use. Call without the lock.
std::shared_ptr<MessageQueue> CurrentQueue();
// Wakes every waiting loop (a fake clock advance, a display event). Lock held.
void WakeAllLocked(State& state);

// ---- Windows (lock held) ----
std::shared_ptr<Window> FindLocked(State& state, HWND handle);
// Whether a window that is being destroyed still counts.
enum class Dying { Counts, Fails };
// The window; null, with ERROR_INVALID_WINDOW_HANDLE as the last error, when
// there is none (or it is being destroyed and dying is Fails).
std::shared_ptr<Window> FindOrFailLocked(State& state, HWND handle, Dying dying = Dying::Counts);
// Takes the lock and runs fn(state, window) on the window found by
// FindOrFailLocked; false when it failed.
template <class Fn>
bool WithWindow(HWND handle, Fn fn, Dying dying = Dying::Counts);
// Whether the handle names a window; the error as FindOrFailLocked when not.
// Lock not held.
bool CheckWindow(HWND handle);
// Screen position of the client area's origin.
POINT ClientOriginLocked(State& state, const Window& window);
std::shared_ptr<WindowClass> FindClassLocked(State& state, const std::u16string& name);
// Removes every trace of a window: its timers, its queued messages, focus,
// capture and activation, its place in the table.
void ForgetLocked(State& state, Window& window);
bool SameText(const std::u16string& a, const std::u16string& b);  // case-insensitive

template <class Fn>
bool WithWindow(HWND handle, Fn fn, Dying dying) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto window = FindOrFailLocked(state, handle, dying);
  if (!window) return false;
  fn(state, *window);
  return true;
}

// ---- Calling procedures (lock not held) ----
// Runs the window procedure on this thread, or sends across threads.
LRESULT CallWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the cross-thread messages sent to this thread's queue.
void RunSentMessages(const std::shared_ptr<MessageQueue>& queue);

// ---- Geometry changes shared by the API and the backends (lock not held) ----
// Moves and/or resizes; sends WM_SIZE/WM_MOVE for what changed.
void SetWindowRect(HWND window, const RECT& rect, bool repaint);
// Makes the window active (WM_ACTIVATE to the old and new one, focus).
void Activate(HWND window);

}  // namespace zw_ui
