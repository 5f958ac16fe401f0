// What a window knows about itself (rectangles, title, long values), finding
// windows, and activation and focus.
#include <algorithm>

#include "Backend.h"
#include "Recorders.h"
#include "State.h"
#include "Text.h"
#include "WindowList.h"
#include "winerror_.h"

using zw_ui::State;
using zw_ui::TheState;
using zw_ui::Window;
using zw_ui::WithWindow;

namespace {

constexpr DWORD kErrorInvalidIndex = 1413;

// An unsupported index returns false and leaves value alone, so callers must set it beforehand.
bool ReadLong(const Window& window, int index, LONG_PTR& value) {
  switch (index) {
    case GWL_STYLE: value = static_cast<LONG_PTR>(window.style); return true;
    case GWL_EXSTYLE: value = static_cast<LONG_PTR>(window.exStyle); return true;
    case GWL_USERDATA: value = window.userData; return true;
    case GWL_ID: value = window.id; return true;
    case GWL_WNDPROC: value = reinterpret_cast<LONG_PTR>(window.proc); return true;
    default: return false;
  }
}

// Changes just the stored field: no message is sent and nothing is repainted from here.
bool WriteLong(Window& window, int index, LONG_PTR value) {
  switch (index) {
    case GWL_STYLE: window.style = static_cast<DWORD>(value); return true;
    case GWL_EXSTYLE: window.exStyle = static_cast<DWORD>(value); return true;
    case GWL_USERDATA: window.userData = value; return true;
    case GWL_ID: window.id = value; return true;
    case GWL_WNDPROC: window.proc = reinterpret_cast<WNDPROC>(value); return true;
    default: return false;
  }
}

// The top-level window a window belongs to.
HWND RootLocked(State& state, HWND handle) {
  // Climbs the parents until a top-level window. If a parent is no longer in the table, the last
  // window found is the answer; null means the handle itself is unknown.
  auto window = zw_ui::FindLocked(state, handle);
  while (window && !window->IsTopLevel()) {
    const auto up = zw_ui::FindLocked(state, window->parent);
    if (!up) break;
    window = up;
  }
  return window ? window->handle : nullptr;
}

}  // namespace

BOOL GetClientRect(HWND handle, LPRECT rect) {
  if (!rect) return FALSE;
  return WithWindow(handle, [&](State&, Window& w) { *rect = RECT{0, 0, w.Width(), w.Height()}; });
}

// Built from the client origin and the full size, as a window here has no border or caption
// outside its client area.
BOOL GetWindowRect(HWND handle, LPRECT rect) {
  if (!rect) return FALSE;
  return WithWindow(handle, [&](State& state, Window& w) {
    const POINT origin = zw_ui::ClientOriginLocked(state, w);
    *rect = RECT{origin.x, origin.y, origin.x + w.Width(), origin.y + w.Height()};
  });
}

// With the client origin at (110, 70), the point (5, 5) becomes (115, 75); ScreenToClient is the
// reverse. On failure the point is left unchanged.
BOOL ClientToScreen(HWND handle, LPPOINT point) {
  if (!point) return FALSE;
  return WithWindow(handle, [&](State& state, Window& w) {
    const POINT origin = zw_ui::ClientOriginLocked(state, w);
    point->x += origin.x;
    point->y += origin.y;
  });
}

BOOL ScreenToClient(HWND handle, LPPOINT point) {
  if (!point) return FALSE;
  return WithWindow(handle, [&](State& state, Window& w) {
    const POINT origin = zw_ui::ClientOriginLocked(state, w);
    point->x -= origin.x;
    point->y -= origin.y;
  });
}

// Null stands both for a window without a parent and for an unknown handle, which also sets the
// last error.
HWND GetParent(HWND handle) {
  HWND parent = nullptr;
  WithWindow(handle, [&](State&, Window& w) { parent = w.parent; });
  return parent;
}

// Null text gives an empty title. What the list and the backend need is copied out under the lock,
// and both are called after its release.
BOOL SetWindowTextW(HWND handle, LPCWSTR text) {
  std::string list;
  bool topLevel = false;
  const std::u16string title = zw_ui::text::FromWide(text);
  if (!WithWindow(handle, [&](State&, Window& w) {
        w.text = title;
        list = w.registeredIn;
        topLevel = w.IsTopLevel();
      })) {
    return FALSE;
  }
  if (topLevel) {
    zw_ui::window_list::Retitle(list, handle, title);
    if (zw_ui::Backend* backend = zw_ui::ChosenBackend()) backend->WindowChanged(handle);
  }
  return TRUE;
}

int GetWindowTextW(HWND handle, LPWSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  int copied = 0;
  buffer[0] = 0;
  WithWindow(handle, [&](State&, Window& w) {
    // The size includes the terminator: "Today" with size 4 gives "Tod" and returns 3. For an
    // unknown window the buffer holds the empty string set above.
    copied = static_cast<int>(std::min<size_t>(w.text.size(), static_cast<size_t>(size - 1)));
    std::copy_n(w.text.data(), copied, buffer);
    buffer[copied] = 0;
  });
  return copied;
}

int GetWindowTextLengthW(HWND handle) {
  int length = 0;
  WithWindow(handle, [&](State&, Window& w) { length = static_cast<int>(w.text.size()); });
  return length;
}

LONG GetWindowLongW(HWND handle, int index) { return static_cast<LONG>(GetWindowLongPtrW(handle, index)); }

// The value is sign-extended on the way: a style of 0x80000000 arrives as a negative LONG_PTR, and
// WriteLong's cast to DWORD restores it. Pointers wider than a LONG need the Ptr form.
LONG SetWindowLongW(HWND handle, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtrW(handle, index, value));
}

LONG_PTR GetWindowLongPtrW(HWND handle, int index) {
  LONG_PTR value = 0;
  // Starts as true so that an unknown handle keeps the error set by the lookup, and is not
  // reported as a bad index.
  bool known = true;
  WithWindow(handle, [&](State&, Window& w) { known = ReadLong(w, index, value); });
  if (!known) SetLastError(kErrorInvalidIndex);
  return value;
}

LONG_PTR SetWindowLongPtrW(HWND handle, int index, LONG_PTR value) {
  LONG_PTR previous = 0;
  bool known = true;
  bool visibilityChanged = false;
  bool topLevel = false;
  WithWindow(handle, [&](State&, Window& w) {
    const bool wasVisible = w.Visible();
    known = ReadLong(w, index, previous) && WriteLong(w, index, value);
    // Writing GWL_STYLE can switch WS_VISIBLE, which the backend has to learn about. It is told
    // after the lock is released.
    visibilityChanged = wasVisible != w.Visible();
    topLevel = w.IsTopLevel();
  });
  if (!known) SetLastError(kErrorInvalidIndex);
  if (visibilityChanged && topLevel) {
    if (zw_ui::Backend* backend = zw_ui::ChosenBackend()) backend->WindowChanged(handle);
  }
  return previous;
}

// A null class or title matches anything, while an empty title matches only windows without text.
// This process's windows are tried first, then the cross-process list.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  const std::u16string cls = zw_ui::text::FromWide(className);
  const std::u16string title = zw_ui::text::FromWide(windowName);
  {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    const Window* found = nullptr;
    for (const auto& entry : state.windows) {
      const Window& w = *entry.second;
      if (!w.IsTopLevel() || w.destroying) continue;
      if (className && !zw_ui::SameText(w.windowClass->name, cls)) continue;
      if (windowName && !zw_ui::SameText(w.text, title)) continue;
      // The table has no fixed order, so the lowest handle wins and repeated searches agree when
      // several windows match.
      if (!found || reinterpret_cast<uintptr_t>(w.handle) < reinterpret_cast<uintptr_t>(found->handle)) {
        found = &w;
      }
    }
    if (found) return found->handle;
  }
  return zw_ui::window_list::Find(className ? &cls : nullptr, windowName ? &title : nullptr);
}

BOOL SetForegroundWindow(HWND handle) {
  // Bit 0 may be set as a flag on the handle, so 0x1001 names window 0x1000.
  const auto plain = reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(handle) & ~uintptr_t{1});
  zw_ui::rec::Foreground(plain);
  HWND root = nullptr;
  {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    // A child's handle brings forward the top-level window it belongs to.
    root = RootLocked(state, plain);
  }
  if (root) {
    zw_ui::Activate(root);
    if (zw_ui::Backend* backend = zw_ui::ChosenBackend()) backend->Raise(root);
    return TRUE;
  }
  // A window outside this process's table is not activated here; the answer just tells whether the
  // cross-process list has it as live.
  return zw_ui::window_list::IsLive(plain) ? TRUE : FALSE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

HWND SetActiveWindow(HWND handle) {
  // Read before Activate changes it. The result is null both when no window was active and when
  // the handle is bad.
  const HWND previous = GetActiveWindow();
  if (!zw_ui::CheckWindow(handle)) return nullptr;
  zw_ui::Activate(handle);
  return previous;
}

HWND GetActiveWindow() {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  return state.active;
}

// A null handle takes the focus away from all windows. Setting the focus where it already is sends
// no messages.
HWND SetFocus(HWND handle) {
  State& state = TheState();
  HWND previous = nullptr;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    if (handle && !zw_ui::FindOrFailLocked(state, handle)) return nullptr;
    previous = state.focus;
    if (previous == handle) return previous;
    // Stored before the messages go out, so a procedure that calls GetFocus during WM_KILLFOCUS
    // already sees the new window. Each message carries the other window's handle.
    state.focus = handle;
  }
  if (previous) zw_ui::CallWindow(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
  if (handle) zw_ui::CallWindow(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  return previous;
}

HWND GetFocus() {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  return state.focus;
}

// Records the result and leaves the window open. For a Today options dialog, Screen::DialogProc
// notices the new record and posts the close.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  zw_ui::rec::Dialog(dialog, result);
  return TRUE;
}
