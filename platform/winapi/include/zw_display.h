// The test and host interface of the window services: which display backend
// shows the windows, the screen they stand on, input injected as a device
// would deliver it, the frame buffers, and the recorders of the calls whose
// effect lies outside this process (message boxes, shell state, broadcasts,
// kernel I/O control, foreground requests, dialog results, drawing calls).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "wingdi.h"

namespace zw_display {

// ---- Backend ----
// Chosen when the first window is made: the environment variable ZW_DISPLAY
// ("headless" or "sdl") forces one; otherwise the desktop window when a
// display is available, else headless.
const char* BackendName();
// Chooses now, before any window exists (or after Reset); false when the
// name is unknown or that backend cannot run here (no SDL build, no display).
bool UseBackend(const char* name);

// ---- Screen ----
// The unrotated screen (default 480 x 800); the rotation returns to DMDO_0.
void SetScreenSize(int width, int height);
void SetDpi(int dpi);  // default 96; ignored unless positive
// The rotations besides DMDO_0 (default DMDO_90 | DMDO_180 | DMDO_270).
void SetSupportedRotations(DWORD mask);
// The screen's power, as the device's video power management switches it:
// while it is off every window shows dark (ReadPresented reads black) and
// the programs go on drawing into their frame buffers, whose pictures show
// again once it is on. On at the start and after Reset.
void SetScreenPower(bool on);
bool ScreenPower();

// ---- The end of the display ----
// When the desktop display goes away under the program, fn is called just
// before the process ends, on the thread that shows the windows, so that the
// program writes what it must keep; nothing of the display works by then.
// Null forgets it.
void SetDisplayLostHandler(void (*fn)(void* user), void* user);

// ---- Input ----
// Posted to the window's thread exactly as the backends post device input:
// coordinates are the window's client coordinates, redirected to the
// capturing window while one holds the capture; buttons 0 left, 1 right,
// 2 middle; the wheel's lParam carries screen coordinates, its wParam the
// signed delta in the high word (WHEEL_DELTA per notch).
void PointerDown(HWND window, int x, int y, int button = 0);
void PointerMove(HWND window, int x, int y);
void PointerUp(HWND window, int x, int y, int button = 0);
void Wheel(HWND window, int x, int y, int delta);
// A key going down with the UTF-16 units it types (TranslateMessage turns
// them into WM_CHAR), and going up. Null window: the focus window.
void KeyDown(HWND window, UINT virtualKey, const std::u16string& characters = u"");
void KeyUp(HWND window, UINT virtualKey);
// Characters that come without a key (an input method): WM_CHAR at once.
void Characters(HWND window, const std::u16string& characters);

// Translates and dispatches what the calling thread's queue holds (posted
// messages, paints, due timers) until nothing is left, without waiting.
// Returns the number of messages dispatched; a WM_QUIT met on the way is
// left in place and ends the run.
int RunPending();

// ---- Frame buffers (BGRA in memory, top-down) ----
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};
Frame ReadFrame(HWND window);
// What the backend shows of the window: the SDL window's own pixels (as
// last presented, after EndPaint or ReleaseDC), or for headless the frame
// buffer.
Frame ReadPresented(HWND window);
// Writes the frame buffer as an 8-bit RGB PNG at a Linux path.
bool SaveFramePng(HWND window, const std::string& path);
// The SDL window id behind the window (0 under headless).
uint32_t NativeWindowId(HWND window);

// ---- Painting in place ----
// A window's frame buffer lent, on the window's own thread, to a painter
// that draws whole frames itself, as a device's display lends its memory:
// nothing is copied onto the window afterwards. While it is lent the pixels
// stay where they are (a resize of the window waits for the loan to end,
// and a window destroyed meanwhile keeps them until then). The end of the
// loan counts as drawing on the window: its EndPaint or ReleaseDC shows
// the frame.
class FrameLoan {
 public:
  FrameLoan() = default;
  ~FrameLoan() { Return(); }
  FrameLoan(const FrameLoan&) = delete;
  FrameLoan& operator=(const FrameLoan&) = delete;

  // False, lending nothing, without such a window, with an empty frame, or
  // while its frame is lent already. A loan held before is returned first.
  bool Borrow(HWND window);
  // Ends the loan; nothing happens without one.
  void Return();

  // Top-down rows of Width() pixels; null without a loan.
  uint32_t* Pixels() const { return m_pixels; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }

 private:
  std::shared_ptr<void> m_window;  // keeps the pixels while lent
  uint32_t* m_pixels = nullptr;
  int m_width = 0;
  int m_height = 0;
};

// ---- Recorders ----
struct MessageBoxRecord {
  HWND owner;
  std::u16string text;
  std::u16string caption;
  UINT type;
  int answer;
};
std::vector<MessageBoxRecord> MessageBoxes();
// Answers for the next message boxes, first in first out.
void PushMessageBoxAnswer(int answer);

struct ShellState {
  bool dialogInitialised = false;
  DWORD dialogFlags = 0;       // the last SHInitDialog flags
  int fullScreenCalls = 0;
  DWORD lastFullScreen = 0;    // the last SHFullScreen state
  bool taskbarHidden = false;
  bool startIconHidden = false;
  bool sipButtonHidden = false;
};
ShellState GetShellState(HWND window);

struct BroadcastRecord {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<BroadcastRecord> Broadcasts();

struct IoControlRecord {
  DWORD code;
  DWORD inSize;
  DWORD outSize;
};
std::vector<IoControlRecord> IoControls();

// The windows passed to SetForegroundWindow, lowest bit cleared.
std::vector<HWND> ForegroundRequests();
struct DialogResult {
  HWND dialog;
  INT_PTR result;
};
std::vector<DialogResult> DialogResults();

// Drawing calls on any device context while recording. op is the call's
// name ("FillRect", "Rectangle", "StretchDIBits", "BitBlt", "StretchBlt",
// "TransparentBlt", "DrawIconEx", "SetTextColor", "SetBkColor", "SetBkMode").
struct GdiRecord {
  const char* op;
  HDC dc;
  HWND window;        // the window the context draws on, else null
  RECT dest;          // target rectangle (left, top, right, bottom)
  RECT source;        // source rectangle of blits
  COLORREF colour;    // fill, pen, text or background colour; transparent key
  int value;          // background mode, raster operation, or 0
  HGDIOBJ object;     // brush, bitmap or icon drawn, else null
};
void StartGdiRecording();
// Ends the recording and hands over what it holds.
std::vector<GdiRecord> TakeGdiRecording();

// Back to a fresh start for the next test: destroys the calling thread's
// windows, unregisters every class, empties its queue and timers, releases
// capture and focus, forgets key state, clipboard, resources, recorders and
// scripted answers, restores the default screen, and lets the backend be
// chosen again.
void Reset();

}  // namespace zw_display
