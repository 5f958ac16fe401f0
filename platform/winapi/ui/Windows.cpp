// Window classes and the life of windows: creation, destruction, showing,
// moving.
#include <unistd.h>

#include <algorithm>

#include "Backend.h"
#include "Display.h"
#include "State.h"
#include "Text.h"
#include "WindowList.h"
#include "winerror_.h"

using zw_ui::State;
using zw_ui::TheState;
using zw_ui::Window;

namespace {

// Classes and windows live in one shared State, and its mutex guards both. Functions ending in
// Locked are called with that mutex held. The others hold it for short blocks, copy out what they
// need and let go before they call a window procedure, the backend or the window list, because a
// window procedure may call straight back into these functions. After such a call a window may be
// gone, so it is looked up again by handle rather than kept by pointer.
constexpr DWORD kErrorTopLevelWithChildStyle = 1406;
constexpr DWORD kErrorCannotFindClass = 1407;
constexpr DWORD kErrorClassHasWindows = 1412;
constexpr ATOM kFirstAtom = 0xC000;

// The process id in the high half keeps handles of different processes
// apart (FindWindowW answers windows of other processes); the serial is
// never reused, and the lowest bit stays free for the foreground form.
HWND NewHandleLocked(State& state) {
  // With process id 0x1234 and serial 5 the handle is 0x123400000014: the id above bit 32, and 5
  // shifted left by two, which is 0x14.
  const uint64_t value = (static_cast<uint64_t>(getpid()) << 32) |
                         (static_cast<uint64_t>(state.nextSerial++) << 2);
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
}

// Turns the caller's position and size into a rectangle. CW_USEDEFAULT in x discards y as well,
// and in width it discards height; a default-sized child becomes empty, while any other window
// takes the whole screen size.
RECT InitialRect(DWORD style, int x, int y, int width, int height) {
  const bool child = (style & WS_CHILD) != 0;
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) {
    width = child ? 0 : zw_ui::ScreenWidth();
    height = child ? 0 : zw_ui::ScreenHeight();
  }
  // Negative sizes collapse to empty, so right is never left of left: x 10 with width -5 gives
  // left 10 and right 10.
  return RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
}

// Builds the window and enters it under its handle without sending a message. The queue is not set
// here; the caller must set it before releasing the lock, since DestroyWindow and ShowWindow
// dereference it.
std::shared_ptr<Window> MakeWindowLocked(State& state, std::shared_ptr<zw_ui::WindowClass> cls,
                                         const CREATESTRUCTW& create) {
  auto window = std::make_shared<Window>();
  window->handle = NewHandleLocked(state);
  window->windowClass = cls;
  window->proc = cls->proc;
  // Created hidden even when WS_VISIBLE was asked for. CreateWindowExW shows it at the end through
  // ShowWindow, which requests the first paint only when it sees a change from hidden to visible.
  window->style = static_cast<DWORD>(create.style) & ~WS_VISIBLE;
  window->exStyle = create.dwExStyle;
  window->parent = create.hwndParent;
  window->id = reinterpret_cast<LONG_PTR>(create.hMenu);
  window->instance = create.hInstance;
  window->rect = RECT{create.x, create.y, create.x + create.cx, create.y + create.cy};
  window->text = zw_ui::text::FromWide(create.lpszName);
  window->topmost = (create.dwExStyle & WS_EX_TOPMOST) != 0;
  window->frame.Resize(create.cx, create.cy);
  // UnregisterClassW refuses a class while this count is above zero, so it rises under the same
  // lock that enters the window.
  ++cls->windows;
  state.windows.emplace(reinterpret_cast<uintptr_t>(window->handle), window);
  return window;
}

// Finds direct children only; deeper levels are reached because DestroyWindow calls itself for
// each child. Handles are returned because a child may vanish before its turn, and a stale handle
// merely fails its lookup.
std::vector<HWND> ChildrenLocked(State& state, HWND parent) {
  std::vector<HWND> children;
  for (const auto& entry : state.windows) {
    if (entry.second->parent == parent) children.push_back(entry.second->handle);
  }
  return children;
}

// Makes a new top-level window findable by other processes and shown by
// the display backend.
void Announce(HWND handle, const std::u16string& className, const std::u16string& title) {
  // Done without the state lock, as it reads and writes a file and may wait for another process's
  // file lock. The path is kept in the window so that DestroyWindow removes the entry from the
  // same file.
  const std::string list = zw_ui::window_list::Register(handle, className, title);
  {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (const auto window = zw_ui::FindLocked(state, handle)) window->registeredIn = list;
  }
  zw_ui::TheBackend().WindowCreated(handle);
}

bool Activates(int command) {
  return command != SW_HIDE && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
         command != SW_MINIMIZE;
}

}  // namespace

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
  // The IS_INTRESOURCE test must precede the dereference: a small integer passed as a name is not
  // a readable address.
  if (!windowClass || !windowClass->lpszClassName || IS_INTRESOURCE(windowClass->lpszClassName) ||
      !*windowClass->lpszClassName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto cls = std::make_shared<zw_ui::WindowClass>();
  cls->name = windowClass->lpszClassName;
  cls->style = windowClass->style;
  cls->proc = windowClass->lpfnWndProc;
  cls->instance = windowClass->hInstance;
  cls->icon = windowClass->hIcon;
  cls->cursor = windowClass->hCursor;
  cls->background = windowClass->hbrBackground;
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  // Looked up under the same lock as the insertion, so two threads cannot both add one name.
  if (zw_ui::FindClassLocked(state, cls->name)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  state.classes.push_back(cls);
  // The atom comes from the position in the list: the third class gets 0xC000 + 3 - 1 = 0xC002.
  // Zero is left to mean failure.
  return static_cast<ATOM>(kFirstAtom + state.classes.size() - 1);
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
  if (!className || IS_INTRESOURCE(className)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto cls = zw_ui::FindClassLocked(state, className);
  if (!cls) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (cls->windows > 0) {
    SetLastError(kErrorClassHasWindows);
    return FALSE;
  }
  state.classes.erase(std::find(state.classes.begin(), state.classes.end(), cls));
  return TRUE;
}

// Enters the window, announces it, then sends WM_CREATE, WM_SIZE and WM_MOVE before showing it.
// The window procedure may destroy the window during any of these, hence the IsWindow checks
// before going on and before returning the handle.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
  const auto queue = zw_ui::CurrentQueue();
  const RECT rect = InitialRect(style, x, y, width, height);
  // CREATESTRUCTW lists height before width and y before x, so the order here is deliberate.
  CREATESTRUCTW create{param, instance, menu, parent, rect.bottom - rect.top,
                       rect.right - rect.left, rect.top, rect.left, static_cast<LONG>(style),
                       windowName, className, exStyle};
  HWND handle = nullptr;
  bool topLevel = false;
  std::u16string classText;
  {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto cls = className && !IS_INTRESOURCE(className)
                         ? zw_ui::FindClassLocked(state, className)
                         : nullptr;
    if (!cls) {
      SetLastError(kErrorCannotFindClass);
      return nullptr;
    }
    if ((style & WS_CHILD) && !parent) {
      SetLastError(kErrorTopLevelWithChildStyle);
      return nullptr;
    }
    if (parent && !zw_ui::FindOrFailLocked(state, parent)) return nullptr;
    const auto window = MakeWindowLocked(state, cls, create);
    // Ties the window to the creating thread; DestroyWindow refuses calls from any other.
    window->queue = queue;
    handle = window->handle;
    topLevel = window->IsTopLevel();
    classText = cls->name;
  }
  if (topLevel) Announce(handle, classText, zw_ui::text::FromWide(windowName));
  if (zw_ui::CallWindow(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    // Set after DestroyWindow, so that calls made during the teardown cannot replace this error.
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!IsWindow(handle)) return nullptr;
  zw_ui::CallWindow(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(create.cx, create.cy));
  zw_ui::CallWindow(handle, WM_MOVE, 0, MAKELPARAM(create.x, create.y));
  if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
  return IsWindow(handle) ? handle : nullptr;
}

// Works in two locked steps: the first marks the window as dying, the second removes it. Between
// them WM_DESTROY goes to the parent first and then the children are destroyed, while the parent's
// handle can still be looked up.
BOOL DestroyWindow(HWND handle) {
  State& state = TheState();
  std::vector<HWND> children;
  bool topLevel = false;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    const auto window = zw_ui::FindOrFailLocked(state, handle);
    if (!window) return FALSE;
    if (window->queue->thread != std::this_thread::get_id()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    // A call from inside the WM_DESTROY handler ends here, so the message is not sent twice and
    // the recursion stops.
    if (window->destroying) return TRUE;
    window->destroying = true;
    window->style &= ~WS_VISIBLE;
    topLevel = window->IsTopLevel();
    children = ChildrenLocked(state, handle);
  }
  zw_ui::CallWindow(handle, WM_DESTROY, 0, 0);
  for (HWND child : children) DestroyWindow(child);
  std::string list;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    const auto window = zw_ui::FindLocked(state, handle);
    if (!window) return TRUE;
    // Copied before the window is forgotten, since the list is updated only after the lock is
    // released.
    list = window->registeredIn;
    zw_ui::ForgetLocked(state, *window);
  }
  if (topLevel) {
    zw_ui::window_list::Unregister(list, handle);
    if (zw_ui::Backend* backend = zw_ui::ChosenBackend()) backend->WindowDestroyed(handle);
  }
  return TRUE;
}

// Answers false as soon as destruction begins, even while WM_DESTROY is still being handled.
BOOL IsWindow(HWND handle) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto window = zw_ui::FindLocked(state, handle);
  return window && !window->destroying;
}

BOOL IsWindowVisible(HWND handle) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto window = zw_ui::FindLocked(state, handle);
  return window && window->Visible();
}

// Returns whether the window was visible before, not whether the call succeeded; an unknown or
// dying window also gives FALSE.
BOOL ShowWindow(HWND handle, int command) {
  State& state = TheState();
  bool wasVisible = false;
  bool topLevel = false;
  const bool show = command != SW_HIDE;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    const auto window = zw_ui::FindLocked(state, handle);
    if (!window || window->destroying) return FALSE;
    wasVisible = window->Visible();
    topLevel = window->IsTopLevel();
    if (show == wasVisible) {
      // Nothing changes; only activation below.
    } else if (show) {
      window->style |= WS_VISIBLE;
      // A newly shown window needs its whole area painted and erased. An empty one has no paint
      // pending, and the notify wakes the owning thread if it waits on its queue.
      window->update = RECT{0, 0, window->Width(), window->Height()};
      window->updatePending = window->Width() > 0 && window->Height() > 0;
      window->erasePending = true;
      window->queue->wake.notify_all();
    } else {
      window->style &= ~WS_VISIBLE;
    }
  }
  if (topLevel && show != wasVisible) {
    if (zw_ui::Backend* backend = zw_ui::ChosenBackend()) backend->WindowChanged(handle);
  }
  if (topLevel && show && Activates(command)) zw_ui::Activate(handle);
  if (!show && GetActiveWindow() == handle) zw_ui::Activate(nullptr);
  return wasVisible ? TRUE : FALSE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
  if (!zw_ui::CheckWindow(handle)) return FALSE;
  zw_ui::SetWindowRect(handle, RECT{x, y, x + width, y + height}, repaint != FALSE);
  return TRUE;
}

// Starts from the current rectangle and replaces only what the flags allow. A window at 10,10 to
// 110,60 given SWP_NOMOVE and size 200 by 100 ends at 10,10 to 210,110.
BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height,
                  UINT flags) {
  RECT rect{};
  bool topLevel = false;
  {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto window = zw_ui::FindOrFailLocked(state, handle, zw_ui::Dying::Fails);
    if (!window) return FALSE;
    rect = window->rect;
    if (!(flags & SWP_NOMOVE)) {
      rect = RECT{x, y, x + window->Width(), y + window->Height()};
    }
    if (!(flags & SWP_NOSIZE)) {
      rect.right = rect.left + width;
      rect.bottom = rect.top + height;
    }
    // Only the two special handles change the topmost state; any other insertAfter leaves it as it
    // was.
    if (!(flags & SWP_NOZORDER) && insertAfter == HWND_TOPMOST) window->topmost = true;
    if (!(flags & SWP_NOZORDER) && insertAfter == HWND_NOTOPMOST) window->topmost = false;
    topLevel = window->IsTopLevel();
  }
  zw_ui::SetWindowRect(handle, rect, false);
  // SW_SHOWNA keeps ShowWindow from activating, so that SWP_NOACTIVATE alone decides it below.
  if (flags & SWP_SHOWWINDOW) ShowWindow(handle, SW_SHOWNA);
  if (flags & SWP_HIDEWINDOW) ShowWindow(handle, SW_HIDE);
  if (topLevel && !(flags & SWP_NOACTIVATE) && IsWindowVisible(handle)) zw_ui::Activate(handle);
  return TRUE;
}
