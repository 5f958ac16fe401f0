// The display backend behind the top-level windows: it shows their frame
// buffers and turns device events into the window messages a handheld would
// send. Headless is always there; the SDL desktop window when built with it.
//
// No method is called with the state lock held.
#pragma once
#include <memory>
#include <string>

#include "winuser.h"
#include "zw_display.h"

namespace zw_ui {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* Name() const = 0;

  // Top-level windows only.
  virtual void WindowCreated(HWND) {}
  virtual void WindowDestroyed(HWND) {}
  // Position, size, visibility or title changed.
  virtual void WindowChanged(HWND) {}
  // The frame buffer was drawn on; show it.
  virtual void Present(HWND) {}
  virtual void Raise(HWND) {}
  virtual void CaptureChanged(bool) {}

  // Turns pending device events into messages. Called by the message loops;
  // a backend bound to one thread ignores calls from others.
  virtual void Pump() {}
  // How often (ms) a waiting loop must pump; negative: never.
  virtual int PollMs() const { return -1; }

  virtual zw_display::Frame ReadPresented(HWND window) = 0;
  virtual uint32_t NativeId(HWND) const { return 0; }
  // Shows a real message box; false when the backend has none.
  virtual bool ShowMessageBox(const std::u16string&, const std::u16string&, UINT, int&) {
    return false;
  }
};

// Null until the first window chose one.
Backend* ChosenBackend();
// Chooses on first use (ZW_DISPLAY, else SDL when a display exists).
Backend& TheBackend();
// False when the name is unknown or that backend cannot run here.
bool ChooseBackend(const char* name);
// Lets the next window choose again (tests).
void ForgetBackend();

std::unique_ptr<Backend> MakeHeadlessBackend();
// Null when SDL is not built in or no display can be opened.
std::unique_ptr<Backend> MakeSdlBackend();

}  // namespace zw_ui
