// The test and host interface (zw_display) over the window services.
#include <algorithm>

#include "Backend.h"
#include "Display.h"
#include "Input.h"
#include "Recorders.h"
#include "Resets.h"
#include "State.h"
#include "zw_display.h"

using zw_ui::State;
using zw_ui::TheState;

namespace {

// Stops RunPending when a procedure posts a new message for each one it handles, which would
// otherwise keep the queue from ever emptying.
constexpr int kMostDispatches = 1000000;

// Returns a list of handles instead of acting on the windows here, because DestroyWindow runs
// window procedures, and these may call services that take the same non-recursive lock. Comparing
// queues leaves out the windows of other threads.
std::vector<HWND> OwnTopLevelWindows() {
  const auto queue = zw_ui::CurrentQueue();
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  std::vector<HWND> windows;
  for (const auto& entry : state.windows) {
    if (entry.second->queue == queue && entry.second->IsTopLevel()) windows.push_back(entry.second->handle);
  }
  return windows;
}

// Covers the windows of all threads. WS_VISIBLE is not tested, so hidden windows are in the list
// too; those being destroyed are not.
std::vector<HWND> ShownTopLevelWindows() {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  std::vector<HWND> windows;
  for (const auto& entry : state.windows) {
    if (entry.second->IsTopLevel() && !entry.second->destroying) windows.push_back(entry.second->handle);
  }
  return windows;
}

// Call with the lock held. A class goes once its window count is 0, so one still used by another
// thread's window stays registered. Active, focus and capture are shared by all threads and are
// cleared for all of them.
void ClearThreadLocked(State& state, zw_ui::MessageQueue& queue) {
  queue.posted.clear();
  queue.quit = false;
  queue.timers.clear();
  auto& classes = state.classes;
  classes.erase(std::remove_if(classes.begin(), classes.end(),
                               [](const auto& cls) { return cls->windows == 0; }),
                classes.end());
  state.active = state.focus = state.capture = nullptr;
}

}  // namespace

namespace zw_display {

const char* BackendName() { return zw_ui::TheBackend().Name(); }

// Fails while any thread still has a window in the table, even one being destroyed. The inner
// block releases the lock before the backend is chosen.
bool UseBackend(const char* name) {
  if (!name) return false;
  {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.windows.empty()) return false;
  }
  return zw_ui::ChooseBackend(name);
}

void SetScreenSize(int width, int height) { zw_ui::SetScreen(width, height); }

void SetDpi(int dpi) { zw_ui::SetScreenDpi(dpi); }

void SetSupportedRotations(DWORD mask) { zw_ui::SetSupportedRotations(mask); }

void SetDisplayLostHandler(void (*fn)(void* user), void* user) { zw_ui::SetDisplayLostHandler(fn, user); }

void SetScreenPower(bool on) {
  if (zw_ui::ScreenPowered() == on) return;
  zw_ui::SetScreenPowered(on);
  // The windows show dark, or what they drew meanwhile, at once: a program
  // with nothing new to paint would otherwise keep the old picture.
  zw_ui::Backend* backend = zw_ui::ChosenBackend();
  if (backend == nullptr) return;
  for (HWND window : ShownTopLevelWindows()) backend->Present(window);
}

bool ScreenPower() { return zw_ui::ScreenPowered(); }

void PointerDown(HWND window, int x, int y, int button) { zw_ui::input::Button(window, x, y, button, true); }

void PointerMove(HWND window, int x, int y) { zw_ui::input::Move(window, x, y); }

void PointerUp(HWND window, int x, int y, int button) { zw_ui::input::Button(window, x, y, button, false); }

void Wheel(HWND window, int x, int y, int delta) { zw_ui::input::Wheel(window, x, y, delta); }

void KeyDown(HWND window, UINT virtualKey, const std::u16string& characters) {
  zw_ui::input::Key(window, virtualKey, true, characters);
}

void KeyUp(HWND window, UINT virtualKey) { zw_ui::input::Key(window, virtualKey, false, u""); }

void Characters(HWND window, const std::u16string& characters) {
  zw_ui::input::Characters(window, characters);
}

// Peeks instead of waiting, so it returns as soon as the queue is empty. The result counts
// dispatched messages; WM_QUIT is not among them.
int RunPending() {
  int dispatched = 0;
  MSG msg;
  while (dispatched < kMostDispatches && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The peek has taken the quit request off the queue. Posting it again with the same code,
      // say 3, leaves it for the program's own loop to find.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    ++dispatched;
  }
  return dispatched;
}

Frame ReadFrame(HWND window) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto found = zw_ui::FindLocked(state, window);
  if (!found) return Frame{};
  const zw_ui::FrameBuffer& frame = found->frame;
  // Copied element by element because the frame's vector has its own allocator and is a different
  // type. The caller gets pixels that later painting does not change.
  return Frame{frame.width, frame.height, std::vector<uint32_t>(frame.pixels.begin(), frame.pixels.end())};
}

// Until a backend is chosen there is no presented picture, so the window's own buffer is returned.
Frame ReadPresented(HWND window) {
  zw_ui::Backend* backend = zw_ui::ChosenBackend();
  return backend ? backend->ReadPresented(window) : ReadFrame(window);
}

uint32_t NativeWindowId(HWND window) {
  const zw_ui::Backend* backend = zw_ui::ChosenBackend();
  return backend ? backend->NativeId(window) : 0;
}

ShellState GetShellState(HWND window) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto found = zw_ui::FindLocked(state, window);
  return found ? found->shell : ShellState{};
}

void Reset() {
  // Windows go first, while their classes and this queue are still intact, since their procedures
  // run during destruction. What those procedures post, a quit request included, is then dropped
  // by ClearThreadLocked.
  for (HWND window : OwnTopLevelWindows()) DestroyWindow(window);
  const auto queue = zw_ui::CurrentQueue();
  bool windowsLeft = false;
  {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    ClearThreadLocked(state, *queue);
    windowsLeft = !state.windows.empty();
  }
  zw_ui::input::Reset();
  zw_ui::ClearClipboard();
  zw_ui::ClearResources();
  zw_ui::rec::Clear();
  zw_ui::ResetScreen();
  // Windows of other threads survive a reset and may still be shown through the backend, so it is
  // forgotten only when the table is empty.
  if (!windowsLeft) zw_ui::ForgetBackend();
}

}  // namespace zw_display
