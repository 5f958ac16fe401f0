/*
 * Fits the engine's window and UI scale to a Windows CE display: rotation, full-screen and
 * windowed modes, scale and touch calibration. A rotation is checked with the display, applied,
 * and then passed through SetScreenMode, which records the mode and has ArrangeForMode move and
 * show the window. Scale changes go through SetScale, which reloads the skin, while TakeUiScale
 * just refreshes the numbers. The methods share skinSettings, screenMode and mainWindow, and a
 * mode set before the window exists is merely recorded.
 */
#include <algorithm>

#include "PDAUIEngineWinCE.h"
#include "elements/PDAUIEngineElementPage.h"
#include "PocketSH.h"

namespace {

// The resolution at which the UI scale is 1.0.
constexpr float kBaseDpi = 96.0f;
// Fixed scales that pick a rescaling mode instead of a scale.
constexpr float kScaleByDpi = -1.0f;
constexpr float kScaleByScreenSize = -2.0f;
constexpr int kSmallScreenSide = 240;
// A visible pop-up window of the whole screen.
constexpr LONG kFullScreenStyle = static_cast<LONG>(0x90000080u);
constexpr DWORD kHideShellBars = SHFS_HIDETASKBAR | SHFS_HIDESTARTICON;
const WCHAR kCalibrationLibrary[] = u"coredll.dll";
const char kCalibrationEntry[] = "TouchCalibrate";
const WCHAR kTouchSettingsKey[] = u"Hardware\\Devicemap\\Touch";

float ScreenDpi() {
  // A null window gives the device context of the whole screen, which has to be released again.
  const HDC dc = GetDC(nullptr);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
  ReleaseDC(nullptr, dc);
  return static_cast<float>(dpi);
}

void MoveTo(HWND window, const RECT& rect) {
  MoveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

void PrepareShell(HWND window, DWORD bars) {
  PocketSH_InitDialog(window, SHIDIF_FULLSCREENNOMENUBAR);
  PocketSH_FullScreen(window, bars);
}

// DMDO codes are bit values, not degrees: DMDO_270 is 4. Unknown codes count as unrotated.
int RotationDegrees(DWORD code) {
  switch (code) {
    case DMDO_90: return 90;
    case DMDO_180: return 180;
    case DMDO_270: return 270;
    default: return 0;
  }
}

DWORD NextRotation(DWORD code) {
  switch (code) {
    case DMDO_0: return DMDO_90;
    case DMDO_90: return DMDO_180;
    case DMDO_180: return DMDO_270;
    default: return DMDO_0;
  }
}

// Asks the display one orientation question (the supported rotations or the
// current one); false when it does not answer.
bool AskDisplay(DWORD question, DWORD& answer) {
  // The answer comes back in the same structure; on failure the caller's value stays as it was.
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  mode.dmFields = question;
  if (ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_TEST, nullptr) != DISP_CHANGE_SUCCESSFUL) {
    return false;
  }
  answer = mode.dmDisplayOrientation;
  return true;
}

bool ApplyRotation(DWORD code) {
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  mode.dmFields = DM_DISPLAYORIENTATION;
  mode.dmDisplayOrientation = code;
  return ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_RESET, nullptr) ==
         DISP_CHANGE_SUCCESSFUL;
}

// The calibration survives a restart only once the registry is written out.
void FlushTouchSettings() {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kTouchSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  RegFlushKey(key);
  RegCloseKey(key);
}

}  // namespace

// Mode 2 forces the answer and mode 0 measures the screen, where both sides must be 240, so
// 320x240 is not small. Other modes give false.
bool TPDAUIEngineWinCE::IsSmallScreenDevice() {
  if (screenSizeMode == 2) return true;
  return screenSizeMode == 0 && skinSettings.screenWidth == kSmallScreenSide &&
         skinSettings.screenHeight == kSmallScreenSide;
}

int TPDAUIEngineWinCE::CalibrateTouch() {
  const HMODULE library = LoadLibraryW(kCalibrationLibrary);
  if (library == nullptr) return 0;
  using Calibrate = BOOL (*)();
  const auto calibrate = reinterpret_cast<Calibrate>(GetProcAddress(library, kCalibrationEntry));
  const bool calibrated = calibrate != nullptr && calibrate() != FALSE;
  // Done before the library is freed, and a failed flush does not change the result.
  if (calibrated) FlushTouchSettings();
  FreeLibrary(library);
  return calibrated ? 1 : 0;
}

// A negative rotation asks for the next supported one; otherwise it is a DMDO code. On return,
// rotation holds the code that was tried, even if applying it failed, and current holds the code
// from before the change, or -1 when unknown.
int TPDAUIEngineWinCE::SetDisplayOrientation(int& rotation, int& current) {
  DWORD supported = 0;
  DWORD now = DMDO_0;
  const bool knowsSupported = AskDisplay(DM_DISPLAYQUERYORIENTATION, supported);
  const bool knowsCurrent = AskDisplay(DM_DISPLAYORIENTATION, now);
  if (knowsCurrent) skinSettings.displayRotation = RotationDegrees(now);
  current = knowsCurrent ? static_cast<int>(now) : -1;
  if (!knowsSupported || !knowsCurrent) return 0;
  if (rotation >= 0 && static_cast<DWORD>(rotation) == now) return 1;

  DWORD candidate = static_cast<DWORD>(rotation);
  if (rotation < 0) {
    // DMDO_0 is 0 and has no bit in the mask, so the search must stop there by itself. With now at
    // DMDO_90 (1) and supported at 4, DMDO_180 (2) is skipped and DMDO_270 (4) is taken.
    candidate = NextRotation(now);
    while (candidate != DMDO_0 && (supported & candidate) == 0) candidate = NextRotation(candidate);
  }
  rotation = static_cast<int>(candidate);
  if (!ApplyRotation(candidate)) return 0;
  // If the mode were already 3, SetScreenMode would return early and the window would keep the
  // size of the old orientation. This also makes 2 the previous mode.
  screenMode = 2;
  SetScreenMode(3, false);
  skinSettings.displayRotation = RotationDegrees(candidate);
  return 1;
}

void TPDAUIEngineWinCE::SetScreenMode(int mode, bool force) {
  // Forcing the current mode arranges the window again, but also makes previousScreenMode equal to
  // it.
  if (mode == screenMode && !force) return;
  previousScreenMode = screenMode;
  screenMode = mode;
  if (mainWindow != nullptr) ArrangeForMode(mode);
}

void TPDAUIEngineWinCE::SetScale(float scale) {
  // Zero means derive the scale from the screen, never below 1: 192 dpi against a reference of 96
  // gives 2.
  if (scale == 0.0f) {
    skinSettings.dpi = ScreenDpi();
    scale = std::max(1.0f, skinSettings.dpi / skinSettings.referenceDpi);
  }
  if (scale == skinSettings.uiScale) return;
  skinSettings.uiScale = scale;
  // Runs before the skin is loaded because it may set uiScale back to 1.
  if ((screenMode == 1 || screenMode == 5) && mainWindow != nullptr) ResizeWindowForScale(scale);
  // The skin's sizes follow the scale: it is loaded again.
  DString skin(skinSettings.skinName);
  DString error;
  const DString theme(skinSettings.themeName);
  const DString second(skinSettings.secondThemeName);
  if (LoadSkin(skin, theme, second, DString(), error) && TopPage() != nullptr) TopPage()->Reload(0, 0);
  Invalidate(0);
}

void TPDAUIEngineWinCE::TakeUiScale(bool atConstruction) {
  TPDAUIEngineSkinSettings& settings = skinSettings;
  // Kept for the rescaling on resize, which follows the screen's resolution.
  settings.dpi = ScreenDpi();
  if (fixedScale == kScaleByDpi) {
    settings.uiScale = 1.0f;
    settings.scaleByDpi = 1;
  } else if (fixedScale == kScaleByScreenSize) {
    settings.uiScale = 1.0f;
    settings.scaleByScreenSize = 1;
  } else if (fixedScale == 0.0f) {
    const float scale = settings.dpi / kBaseDpi;
    // At 72 dpi the ratio is 0.75: construction raises it to 1, a later resize keeps it.
    settings.uiScale = atConstruction ? std::max(1.0f, scale) : scale;
  } else {
    settings.uiScale = fixedScale;
  }
}

// Zero extra sizes and -1 positions mean "leave as is". Size is set first, then moving shifts both
// edges: left 10, right 250 and forcedX 0 give 0 and 240, so the width stays 240.
RECT TPDAUIEngineWinCE::PlaceWindowRect(RECT rect) const {
  if (extraWidth != 0) rect.right = rect.left + extraWidth;
  if (extraHeight != 0) rect.bottom = rect.top + extraHeight;
  if (forcedX != -1) {
    rect.right += forcedX - rect.left;
    rect.left = forcedX;
  }
  if (forcedY != -1) {
    rect.bottom += forcedY - rect.top;
    rect.top = forcedY;
  }
  return rect;
}

void TPDAUIEngineWinCE::ArrangeForMode(int mode) {
  if (mode == 4) {
    ShowWindow(mainWindow, SW_HIDE);
    return;
  }
  if (mode == 3) {
    PrepareShell(mainWindow, kHideShellBars);
    // The screen size is read at each call, so after a rotation it is the new one.
    MoveTo(mainWindow, PlaceWindowRect(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN),
                                            GetSystemMetrics(SM_CYSCREEN)}));
    ShowWindow(mainWindow, SW_SHOWNORMAL);
    SetWindowLongW(mainWindow, GWL_STYLE, kFullScreenStyle);
    return;
  }
  // Other modes, 0 among them, leave the window untouched.
  if (mode != 1 && mode != 2 && mode != 5) return;
  PrepareShell(mainWindow, mode == 5 ? kHideShellBars : SHFS_SHOWTASKBAR);
  RECT rect{};
  GetWindowRect(mainWindow, &rect);
  rect = PlaceWindowRect(rect);
  if (mode == 5) {
    ShowWindow(mainWindow, SW_SHOWNORMAL);
    // The zeros are ignored because of the no-size and no-move flags; this call changes the
    // stacking order and refreshes the frame.
    SetWindowPos(mainWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED);
    MoveTo(mainWindow, rect);
  } else {
    MoveTo(mainWindow, rect);
    ShowWindow(mainWindow, SW_SHOWNORMAL);
  }
}

void TPDAUIEngineWinCE::ResizeWindowForScale(float scale) {
  RECT rect{};
  GetWindowRect(mainWindow, &rect);
  int width = rect.right - rect.left;
  int height = rect.bottom - rect.top;
  if (scale > 1.0f) {
    width = static_cast<int>(width * scale);
    height = static_cast<int>(height * scale);
  } else {
    skinSettings.uiScale = 1.0f;
    width /= 2;
    height /= 2;
  }
  MoveWindow(mainWindow, rect.left, rect.top, width, height, TRUE);
}
