// Painting requests: the update region, WM_PAINT, and the device contexts
// of windows.
#include <algorithm>

#include "Backend.h"
#include "Gdi.h"
#include "winerror_.h"

using zw_ui::State;
using zw_ui::TheState;
using zw_ui::Window;

namespace {

// Edges are half-open, so equal or crossed edges mean no pixels. Intersect relies on this for
// rectangles that don't meet: {0,0,10,10} and {20,0,30,10} give left 20, right 10, which counts as
// empty.
bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

RECT Intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

// The bounding box of both, which may cover pixels that neither has: {0,0,10,10} and
// {90,90,100,100} give {0,0,100,100}.
RECT Union(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

bool Contains(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

// The caller holds state.lock. A null rect stands for the whole client area, and a given one is
// cut to it first.
void InvalidateLocked(Window& window, const RECT* rect, bool erase) {
  const RECT client{0, 0, window.Width(), window.Height()};
  const RECT area = rect ? Intersect(*rect, client) : client;
  // A request wholly outside the client area changes nothing, not even the erase flag.
  if (Empty(area)) return;
  // The old rectangle counts only while an update is pending; joining with a cleared {0,0,0,0}
  // would stretch the area to the origin.
  window.update = window.updatePending ? Union(window.update, area) : area;
  window.updatePending = true;
  // Once asked for, erasing stays pending even if later requests don't want it, until BeginPaint
  // or a full validation clears it.
  window.erasePending = window.erasePending || erase;
  window.queue->wake.notify_all();
}

// Shows what was drawn on a top-level window.
void PresentIfDrawn(HWND handle) {
  bool present = false;
  {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto window = zw_ui::FindLocked(state, handle);
    if (window && window->frameDirty && window->IsTopLevel()) {
      // Cleared under the lock before presenting, so drawing that marks the window again meanwhile
      // isn't lost. Present itself runs after the lock is released.
      window->frameDirty = false;
      present = true;
    }
  }
  if (!present) return;
  if (zw_ui::Backend* backend = zw_ui::ChosenBackend()) backend->Present(handle);
}

}  // namespace

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  // A null handle invalidates every top-level window that isn't being destroyed, in full; rect is
  // ignored.
  if (!handle) {
    for (const auto& entry : state.windows) {
      if (entry.second->IsTopLevel() && !entry.second->destroying) {
        InvalidateLocked(*entry.second, nullptr, erase != FALSE);
      }
    }
    return TRUE;
  }
  const auto window = zw_ui::FindOrFailLocked(state, handle, zw_ui::Dying::Fails);
  if (!window) return FALSE;
  InvalidateLocked(*window, rect, erase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND handle, const RECT* rect) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto window = zw_ui::FindOrFailLocked(state, handle);
  if (!window) return FALSE;
  // The region stays one rectangle: only validating all of it empties it.
  if (!rect || Contains(*rect, window->update)) {
    window->updatePending = false;
    window->erasePending = false;
    window->update = RECT{};
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND handle, LPRECT rect, BOOL) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto window = zw_ui::FindLocked(state, handle);
  if (!window) return FALSE;
  // Only reports the region: it stays pending, and the unnamed erase argument has no effect.
  if (rect) *rect = window->updatePending ? window->update : RECT{};
  return window->updatePending ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND handle) {
  bool paint = false;
  {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto window = zw_ui::FindOrFailLocked(state, handle);
    if (!window) return FALSE;
    paint = window->updatePending && window->Visible() && !window->destroying;
  }
  // Sent after the lock is released, because a handler calling BeginPaint takes the same
  // non-recursive mutex.
  if (paint) zw_ui::CallWindow(handle, WM_PAINT, 0, 0);
  return TRUE;
}

HDC BeginPaint(HWND handle, LPPAINTSTRUCT paint) {
  if (!paint) return nullptr;
  HDC dc = nullptr;
  bool erase = false;
  RECT area{};
  {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto window = zw_ui::FindOrFailLocked(state, handle);
    if (!window) return nullptr;
    area = window->updatePending ? window->update : RECT{};
    erase = window->erasePending;
    // The region is taken before any drawing, so an invalidation made while painting stays pending
    // for another WM_PAINT.
    window->updatePending = false;
    window->erasePending = false;
    window->update = RECT{};
    dc = zw_ui::NewDcLocked(handle, false);
    const auto context = zw_ui::FindDcLocked(dc);
    // With no update pending, area is empty and the context is clipped to nothing.
    context->clipped = true;
    context->clip = area;
  }
  *paint = PAINTSTRUCT{};
  paint->hdc = dc;
  paint->rcPaint = area;
  // WM_ERASEBKGND goes out only if an erase was pending, outside the lock and with the clipped
  // context. An answer of 0 sets fErase, leaving the background to the caller.
  paint->fErase = erase && zw_ui::CallWindow(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
  return dc;
}

BOOL EndPaint(HWND handle, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    zw_ui::EraseDcLocked(paint->hdc);
  }
  // Must follow the locked block, since PresentIfDrawn locks again.
  PresentIfDrawn(handle);
  return TRUE;
}

HDC GetDC(HWND handle) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  if (handle && !zw_ui::FindOrFailLocked(state, handle)) return nullptr;
  return zw_ui::NewDcLocked(handle, false);
}

int ReleaseDC(HWND handle, HDC dc) {
  {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto context = zw_ui::FindDcLocked(dc);
    // Unknown and memory contexts are refused with 0, and a memory context stays alive.
    if (!context || context->memory) return 0;
    zw_ui::EraseDcLocked(dc);
  }
  if (handle) PresentIfDrawn(handle);
  return 1;
}
