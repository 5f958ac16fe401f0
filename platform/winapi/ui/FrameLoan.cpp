/*
 * Lends a window's frame buffer to one holder at a time. Borrow marks the window as lent and keeps
 * it alive through m_window while m_pixels points into its frame. Return marks the frame dirty and
 * brings it to the window's present size, so the borrowed pointer must not be used afterwards.
 */
#include "State.h"
#include "zw_display.h"

namespace zw_display {

bool FrameLoan::Borrow(HWND window) {
  // Comes before the lock, since Return takes the same non-recursive mutex.
  Return();
  zw_ui::State& state = zw_ui::TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const std::shared_ptr<zw_ui::Window> found = zw_ui::FindLocked(state, window);
  if (!found || found->frameLent || found->frame.pixels.empty()) return false;
  found->frameLent = true;
  m_window = found;
  m_pixels = found->frame.pixels.data();
  m_width = found->frame.width;
  m_height = found->frame.height;
  return true;
}

void FrameLoan::Return() {
  if (!m_window) return;
  zw_ui::State& state = zw_ui::TheState();
  {
    std::lock_guard<std::mutex> guard(state.lock);
    auto* window = static_cast<zw_ui::Window*>(m_window.get());
    window->frameLent = false;
    window->frameDirty = true;
    // A resize that came while the frame was lent.
    window->frame.Resize(window->Width(), window->Height());
  }
  m_window.reset();
  m_pixels = nullptr;
  m_width = 0;
  m_height = 0;
}

}  // namespace zw_display
