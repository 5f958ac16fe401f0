// Screen metrics, device capabilities and display rotation.
#include "Display.h"

#include <mutex>
#include <vector>

#include "State.h"
#include "wingdi.h"

namespace zw_ui {
namespace {

constexpr int kDefaultWidth = 480;
constexpr int kDefaultHeight = 800;
constexpr int kDefaultDpi = 96;
// DMDO_0 is zero and has no bit in this mask, so Supported accepts it separately.
constexpr DWORD kAllRotations = DMDO_90 | DMDO_180 | DMDO_270;
constexpr double kMillimetresPerInch = 25.4;
// The sides a screen may be given.
constexpr DWORD kMinimumSide = 64;
constexpr DWORD kMaximumSide = 8192;

// One mutex covers all the fields. It is not recursive, so code that holds it must not call
// ScreenWidth, ScreenHeight or another accessor that locks it again.
struct Screen {
  std::mutex lock;
  int width = kDefaultWidth;  // unrotated
  int height = kDefaultHeight;
  int dpi = kDefaultDpi;
  DWORD rotation = DMDO_0;
  DWORD supported = kAllRotations;
  bool powered = true;
};

Screen& TheScreen() {
  static Screen* screen = new Screen;
  return *screen;
}

// These two rotations swap the sides as seen; DMDO_180 leaves them as they are.
bool QuarterTurn(DWORD rotation) { return rotation == DMDO_90 || rotation == DMDO_270; }

// The caller holds the screen's lock. The upright position is accepted whatever the mask says.
// Comparing with single values first refuses combined bits: DMDO_90 | DMDO_180 would pass the mask
// test but is no rotation.
bool Supported(const Screen& screen, DWORD rotation) {
  return rotation == DMDO_0 ||
         ((rotation == DMDO_90 || rotation == DMDO_180 || rotation == DMDO_270) &&
          (screen.supported & rotation));
}

struct TopLevel {
  HWND handle;
  RECT rect;
};

// Copies handles and rectangles under the state lock, so that the caller can send messages after
// it is released. Windows already being destroyed are left out.
std::vector<TopLevel> TopLevelWindows() {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  std::vector<TopLevel> windows;
  for (const auto& entry : state.windows) {
    const Window& window = *entry.second;
    if (window.IsTopLevel() && !window.destroying) windows.push_back({window.handle, window.rect});
  }
  return windows;
}

// Windows that covered the old screen follow it; every top-level window is
// told its size so that it can lay itself out for the new orientation.
void ApplyRotation(int oldWidth, int oldHeight) {
  const RECT oldScreen{0, 0, oldWidth, oldHeight};
  // The new size is read from the screen, so callers must store it before they come here. The old
  // size has to be passed in because the screen no longer knows it.
  const RECT newScreen{0, 0, ScreenWidth(), ScreenHeight()};
  for (const TopLevel& window : TopLevelWindows()) {
    const RECT& r = window.rect;
    // A window at 0, 0, 480, 800 on a default screen becomes 0, 0, 800, 480 after a quarter turn.
    // After a half turn the sizes are equal, so the same window takes the other branch and is only
    // sent WM_SIZE.
    if (r.left == oldScreen.left && r.top == oldScreen.top && r.right == oldScreen.right &&
        r.bottom == oldScreen.bottom && (oldWidth != newScreen.right || oldHeight != newScreen.bottom)) {
      SetWindowRect(window.handle, newScreen, true);
    } else {
      // The window keeps its rectangle and is told its own size: one at 10, 20, 110, 70 hears 100
      // by 50.
      CallWindow(window.handle, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(r.right - r.left, r.bottom - r.top));
    }
  }
}

LONG Query(DEVMODEW& mode) {
  Screen& screen = TheScreen();
  std::lock_guard<std::mutex> guard(screen.lock);
  // Both answers come back in dmDisplayOrientation, so only one can be given. When both flags are
  // set, the mask of supported rotations wins over the current rotation.
  if (mode.dmFields & DM_DISPLAYQUERYORIENTATION) {
    mode.dmDisplayOrientation = screen.supported;
  } else if (mode.dmFields & DM_DISPLAYORIENTATION) {
    mode.dmDisplayOrientation = screen.rotation;
  }
  // The size is reported as it is seen now: 800 by 480 for the default screen after a quarter
  // turn.
  const bool turned = QuarterTurn(screen.rotation);
  mode.dmPelsWidth = static_cast<DWORD>(turned ? screen.height : screen.width);
  mode.dmPelsHeight = static_cast<DWORD>(turned ? screen.width : screen.height);
  mode.dmBitsPerPel = 32;
  mode.dmLogPixels = static_cast<WORD>(screen.dpi);
  return DISP_CHANGE_SUCCESSFUL;
}

// Changes the rotation under the lock, then lets go before telling the windows, because
// ApplyRotation reads the screen size through functions that take the same mutex. An unsupported
// rotation changes nothing, and asking for the current one sends no messages.
LONG Rotate(DWORD rotation) {
  int oldWidth = 0;
  int oldHeight = 0;
  {
    Screen& screen = TheScreen();
    std::lock_guard<std::mutex> guard(screen.lock);
    if (!Supported(screen, rotation)) return DISP_CHANGE_BADMODE;
    if (rotation == screen.rotation) return DISP_CHANGE_SUCCESSFUL;
    const bool turned = QuarterTurn(screen.rotation);
    // Worked out before the rotation is replaced, since the same fields give a different size
    // afterwards.
    oldWidth = turned ? screen.height : screen.width;
    oldHeight = turned ? screen.width : screen.height;
    screen.rotation = rotation;
  }
  ApplyRotation(oldWidth, oldHeight);
  return DISP_CHANGE_SUCCESSFUL;
}

// The screen takes a new size as it is seen now (a turned screen keeps its
// turn); the windows that covered it follow, as after a rotation.
LONG Resize(DWORD width, DWORD height) {
  // Both limits are allowed values, so a side may be 64 to 8192. The check also ensures that the
  // casts to int below cannot overflow.
  if (width < kMinimumSide || height < kMinimumSide || width > kMaximumSide || height > kMaximumSide) {
    return DISP_CHANGE_BADMODE;
  }
  int oldWidth = 0;
  int oldHeight = 0;
  {
    Screen& screen = TheScreen();
    std::lock_guard<std::mutex> guard(screen.lock);
    const bool turned = QuarterTurn(screen.rotation);
    oldWidth = turned ? screen.height : screen.width;
    oldHeight = turned ? screen.width : screen.height;
    // No change in size means no messages to the windows.
    if (oldWidth == static_cast<int>(width) && oldHeight == static_cast<int>(height)) return DISP_CHANGE_SUCCESSFUL;
    // The fields hold the unrotated size, so a quarter turn swaps the sides on the way in. At
    // DMDO_90, a request for 1000 by 600 stores width 600 and height 1000, which ScreenWidth and
    // ScreenHeight turn back into 1000 and 600.
    screen.width = static_cast<int>(turned ? height : width);
    screen.height = static_cast<int>(turned ? width : height);
  }
  ApplyRotation(oldWidth, oldHeight);
  return DISP_CHANGE_SUCCESSFUL;
}

}  // namespace

int ScreenWidth() {
  Screen& screen = TheScreen();
  std::lock_guard<std::mutex> guard(screen.lock);
  return QuarterTurn(screen.rotation) ? screen.height : screen.width;
}

int ScreenHeight() {
  Screen& screen = TheScreen();
  std::lock_guard<std::mutex> guard(screen.lock);
  return QuarterTurn(screen.rotation) ? screen.width : screen.height;
}

int ScreenDpi() {
  Screen& screen = TheScreen();
  std::lock_guard<std::mutex> guard(screen.lock);
  return screen.dpi;
}

// Only stores the values: unlike Resize, it moves no window and sends no message.
void SetScreen(int width, int height) {
  Screen& screen = TheScreen();
  std::lock_guard<std::mutex> guard(screen.lock);
  screen.width = width;
  screen.height = height;
  screen.rotation = DMDO_0;
}

void SetScreenDpi(int dpi) {
  if (dpi <= 0) return;  // the physical size divides by it
  Screen& screen = TheScreen();
  std::lock_guard<std::mutex> guard(screen.lock);
  screen.dpi = dpi;
}

void SetSupportedRotations(DWORD mask) {
  Screen& screen = TheScreen();
  std::lock_guard<std::mutex> guard(screen.lock);
  // Bits outside the three turns are dropped. A rotation already in force stays, even if the new
  // mask lacks it; the mask is consulted at the next Rotate.
  screen.supported = mask & kAllRotations;
}

void SetScreenPowered(bool on) {
  Screen& screen = TheScreen();
  std::lock_guard<std::mutex> guard(screen.lock);
  screen.powered = on;
}

bool ScreenPowered() {
  Screen& screen = TheScreen();
  std::lock_guard<std::mutex> guard(screen.lock);
  return screen.powered;
}

// Restores the screen's fields without telling the windows. The display-lost handler is kept apart
// and is not cleared here.
void ResetScreen() {
  Screen& screen = TheScreen();
  std::lock_guard<std::mutex> guard(screen.lock);
  screen.powered = true;
  screen.width = kDefaultWidth;
  screen.height = kDefaultHeight;
  screen.dpi = kDefaultDpi;
  screen.rotation = DMDO_0;
  screen.supported = kAllRotations;
}

namespace {

struct DisplayLostHandler {
  std::mutex lock;
  void (*fn)(void*) = nullptr;
  void* user = nullptr;
};

DisplayLostHandler& TheDisplayLostHandler() {
  static DisplayLostHandler handler;
  return handler;
}

}  // namespace

void SetDisplayLostHandler(void (*fn)(void* user), void* user) {
  DisplayLostHandler& handler = TheDisplayLostHandler();
  std::lock_guard<std::mutex> guard(handler.lock);
  handler.fn = fn;
  handler.user = user;
}

void RunDisplayLostHandler() {
  DisplayLostHandler& handler = TheDisplayLostHandler();
  void (*fn)(void*) = nullptr;
  void* user = nullptr;
  {
    // Taken: the display ends once.
    std::lock_guard<std::mutex> guard(handler.lock);
    fn = handler.fn;
    user = handler.user;
    // Cleared under the lock, so a second call finds nothing to run unless a handler has been set
    // again.
    handler.fn = nullptr;
  }
  // Called with the lock released, so the handler may itself call SetDisplayLostHandler without
  // deadlock.
  if (fn != nullptr) fn(user);
}

}  // namespace zw_ui

// Only the two screen sizes depend on the screen's state and follow its rotation; the others are
// constants, and an unknown index gives 0.
int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return zw_ui::ScreenWidth();
    case SM_CYSCREEN: return zw_ui::ScreenHeight();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 13;
    case SM_CYCAPTION:
    case SM_CYMENU: return 26;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_MOUSEPRESENT: return 0;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    default: return 0;
  }
}

// Takes no lock, which matters because BrushColourLocked calls it while the state lock is held.
DWORD GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW:
    case COLOR_MENU: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
    case COLOR_MENUTEXT:
    case COLOR_BTNTEXT:
    case COLOR_CAPTIONTEXT:
    case COLOR_WINDOWFRAME: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT:
    case COLOR_ACTIVECAPTION: return RGB(0, 0, 128);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE:
    case COLOR_SCROLLBAR: return RGB(192, 192, 192);
    case COLOR_GRAYTEXT:
    case COLOR_INACTIVECAPTION: return RGB(128, 128, 128);
    case COLOR_BACKGROUND: return RGB(0, 128, 128);
    default: return RGB(0, 0, 0);
  }
}

int GetDeviceCaps(HDC, int index) {
  const int dpi = zw_ui::ScreenDpi();
  switch (index) {
    case HORZRES: return zw_ui::ScreenWidth();
    case VERTRES: return zw_ui::ScreenHeight();
    // Pixels divided by dots per inch give inches, then millimetres, with the fraction cut off.
    // The default 480 pixels at 96 dpi make 127 mm, and 800 make 211.
    case HORZSIZE: return static_cast<int>(zw_ui::ScreenWidth() * zw_ui::kMillimetresPerInch / dpi);
    case VERTSIZE: return static_cast<int>(zw_ui::ScreenHeight() * zw_ui::kMillimetresPerInch / dpi);
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    default: return 0;
  }
}

// The order of the tests decides what a call means. CDS_TEST only fills in the mode and changes
// nothing. Otherwise a complete size comes before an orientation, so a mode with both is resized
// and not turned.
LONG ChangeDisplaySettingsEx(LPCWSTR, DEVMODEW* mode, HWND, DWORD flags, LPVOID) {
  if (!mode) return DISP_CHANGE_BADPARAM;
  if (flags & CDS_TEST) return zw_ui::Query(*mode);
  constexpr DWORD kSize = DM_PELSWIDTH | DM_PELSHEIGHT;
  // Both size flags are needed. With just one of them the call is treated as a rotation, or
  // refused if no orientation is given either.
  if ((mode->dmFields & kSize) == kSize) return zw_ui::Resize(mode->dmPelsWidth, mode->dmPelsHeight);
  if (!(mode->dmFields & DM_DISPLAYORIENTATION)) return DISP_CHANGE_BADMODE;
  return zw_ui::Rotate(mode->dmDisplayOrientation);
}
