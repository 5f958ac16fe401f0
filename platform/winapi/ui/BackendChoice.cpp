/*
 * Picks the display backend the process uses and hands it out. The first TheBackend call settles
 * the choice from the environment; ChooseBackend replaces it by name and ForgetBackend clears it.
 * Switching only swaps a shared pointer, stored under the mutex, between backends made once.
 */
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Backend.h"

namespace zw_ui {
namespace {

std::mutex g_choosing;
std::atomic<Backend*> g_chosen{nullptr};

// Both live as long as the process: windows and threads may still reach
// them while it ends.
Backend* Headless() {
  static Backend* backend = MakeHeadlessBackend().release();
  return backend;
}

Backend* Sdl() {
  // A null result is kept too, so a failed start is not tried again.
  static Backend* backend = MakeSdlBackend().release();
  return backend;
}

bool DisplayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

Backend* Automatic() {
  const char* forced = std::getenv("ZW_DISPLAY");
  if (forced && std::strcmp(forced, "headless") == 0) return Headless();
  if (forced && std::strcmp(forced, "sdl") == 0) {
    if (Backend* sdl = Sdl()) return sdl;
    std::fprintf(stderr, "ZW_DISPLAY=sdl: no desktop display can be opened; running headless\n");
    return Headless();
  }
  // Any other ZW_DISPLAY value ends up here, as if unset.
  if (DisplayAvailable()) {
    if (Backend* sdl = Sdl()) return sdl;
  }
  return Headless();
}

}  // namespace

Backend* ChosenBackend() { return g_chosen.load(); }

Backend& TheBackend() {
  if (Backend* chosen = g_chosen.load()) return *chosen;
  std::lock_guard<std::mutex> guard(g_choosing);
  // Checked again under the lock: another thread may have chosen meanwhile.
  if (!g_chosen.load()) g_chosen.store(Automatic());
  return *g_chosen.load();
}

bool ChooseBackend(const char* name) {
  Backend* backend = nullptr;
  if (std::strcmp(name, "headless") == 0) backend = Headless();
  if (std::strcmp(name, "sdl") == 0) backend = Sdl();
  if (!backend) return false;
  std::lock_guard<std::mutex> guard(g_choosing);
  g_chosen.store(backend);
  return true;
}

void ForgetBackend() {
  std::lock_guard<std::mutex> guard(g_choosing);
  // The backend itself survives, so references handed out earlier stay valid.
  g_chosen.store(nullptr);
}

}  // namespace zw_ui
