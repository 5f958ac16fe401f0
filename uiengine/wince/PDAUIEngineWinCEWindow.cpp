#include <optional>
#include <utility>
#include <vector>

#include "DibIG.h"
#include "PDAUIEngineGuard.h"
#include "PDAUIEngineWinCE.h"
#include "elements/PDAUIEngineElementPage.h"
#include "PDAUIEngineClipTo.h"

namespace {

// Messages of the platform that the window takes without doing anything.
constexpr UINT kIgnoredMessageA = 976;
constexpr UINT kIgnoredMessageB = 977;
constexpr int kSandClockSide = 48;
constexpr int kKeyUpFlags = 1;
constexpr int kSysKeyUpFlags = 5;
constexpr int kCharFlags = 2;

// The button a move reports when several are held: middle, right, left.
int MoveButton(WPARAM keys) {
  if (keys & MK_MBUTTON) return TPDAUIEngine::kButtonMiddle;
  if (keys & MK_RBUTTON) return TPDAUIEngine::kButtonRight;
  if (keys & MK_LBUTTON) return TPDAUIEngine::kButtonLeft;
  return TPDAUIEngine::kButtonNone;
}

// Asks the application whether the input only woke the device.
bool OnlyWokeDevice(const TPDAUIEngineHooks& hooks, HWND window, UINT message) {
  return hooks.userActivity != nullptr &&
         hooks.userActivity(hooks.userData, window, static_cast<int>(message)) != 0;
}

// Stretches a bitmap onto the device context as it is (no transparency).
void StretchOnto(HDC dc, const RECT& target, TDibIG& bitmap) {
  TDibIG converted;
  TDibIG* source = &bitmap;
  if (bitmap.BitsPerPixel() != 32) {
    if (!converted.Asigna(bitmap) || !converted.ConvertDIB_32()) return;
    source = &converted;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = source->Width();
  info.bmiHeader.biHeight = source->Height();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  TGetTDibBits bits(*source);
  StretchDIBits(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, 0,
                0, source->Width(), source->AbsHeight(), bits.GetBits(), &info, DIB_RGB_COLORS, SRCCOPY);
}

bool IsRowRegistered(const VectorP<TPDAUIEngineWinCE::NativeMessageCommand>& rows, UINT message,
                     const TPDAUIEngineElement* target) {
  for (int i = 0; i < rows.Count(); ++i) {
    const TPDAUIEngineWinCE::NativeMessageCommand* row = rows.At(i);
    if (row->message == static_cast<int>(message) && row->target == target) return true;
  }
  return false;
}

}  // namespace

LRESULT TPDAUIEngineWinCE::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  TPDAUIEngineWinCE* engine = g_engineWinCE;
  if (engine == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  LRESULT result = 0;
  RunLoggingFailures("window message",
                     [&] { result = engine->HandleMessage(window, message, wParam, lParam); });
  return result;
}

int TPDAUIEngineWinCE::RunMessageLoop(int depth) {
  // Without a window no message, timer or wake-up would ever end the wait.
  if (mainWindow == nullptr) return 1;
  if (PageCount() == 1) SetScreenMode(screenMode, true);
  while (PageCount() > depth && !shuttingDown) {
    RunLoggingFailures("message loop", [this] { RunLoopStep(); });
  }
  return 1;
}

LRESULT TPDAUIEngineWinCE::HandleMessage(HWND window, UINT message, WPARAM wParam,
                                         LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // The window is the engine's from its first message on.
      if (mainWindow == nullptr) mainWindow = window;
      return OnOtherMessage(window, message, wParam, lParam);
    case WM_DESTROY:
      Shutdown();
      PostQuitMessage(0);
      return 0;
    case WM_MOVE: OnMoveMessage(window); return 0;
    case WM_SIZE: OnSizeMessage(window, lParam); return 0;
    case WM_ACTIVATE: OnActivateMessage(wParam); return 0;
    case WM_SETFOCUS: hasFocus = 1; return 0;
    case WM_KILLFOCUS: hasFocus = 0; return 0;
    case WM_PAINT: OnPaintMessage(window); return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR: return OnKeyMessage(window, message, wParam);
    case WM_TIMER:
      OnTickMessage(wParam);
      return 0;
    case WM_ERASEBKGND:
    case WM_COMMAND:
    case kIgnoredMessageA:
    case kIgnoredMessageB: return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL: return OnPointerMessage(window, message, wParam, lParam);
    default: return OnOtherMessage(window, message, wParam, lParam);
  }
}

void TPDAUIEngineWinCE::OnMoveMessage(HWND window) {
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  skinSettings.windowX = origin.x;
  skinSettings.windowY = origin.y;
  SaveWindowPlacement();
}

void TPDAUIEngineWinCE::OnSizeMessage(HWND window, LPARAM lParam) {
  TakeUiScale(false);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  OnSize(origin.x, origin.y, LOWORD(lParam), HIWORD(lParam));
}

void TPDAUIEngineWinCE::OnActivateMessage(WPARAM wParam) {
  const WORD state = LOWORD(wParam);
  if (state != WA_INACTIVE) {
    if ((screenMode == 0 || screenMode == 4) && state == WA_ACTIVE) {
      SetScreenMode(previousScreenMode, false);
    } else if (screenMode == 3 || screenMode == 5) {
      // The shell may have shown its bars meanwhile: arrange the window again.
      const int mode = screenMode;
      screenMode = 0;
      SetScreenMode(mode, false);
    }
  }
  WakeUp();
}

void TPDAUIEngineWinCE::OnTickMessage(UINT_PTR timerId) {
  if (timerId == kDeferredTickTimerId && m_deferredTickSet) {
    KillTimer(mainWindow, kDeferredTickTimerId);
    m_deferredTickSet = false;
  } else if (timerId != kTickTimerId) {
    return;
  }
  // A wake-up that comes too soon after the last tick is not lost until the
  // next period: its tick follows as soon as the spacing allows. Set before
  // the tick, which may close pages and run whatever they call.
  const uint32_t wait = TickSpacingLeft();
  if (wait > 0 && !m_deferredTickSet && mainWindow != nullptr) {
    m_deferredTickSet = SetTimer(mainWindow, kDeferredTickTimerId, wait, nullptr) != 0;
  } else if (wait == 0 && m_deferredTickSet) {
    // This tick is the one owed: the deferred timer would only start another.
    KillTimer(mainWindow, kDeferredTickTimerId);
    m_deferredTickSet = false;
  }
  OnTimerTick();
}

LRESULT TPDAUIEngineWinCE::OnKeyMessage(HWND window, UINT message, WPARAM wParam) {
  const int code = static_cast<int>(wParam);
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (OnlyWokeDevice(hooks, window, message)) return 1;
      return OnKeyDown(code);
    case WM_KEYUP: return OnKeyUp(code, kKeyUpFlags);
    case WM_SYSKEYUP: return OnKeyUp(code, kSysKeyUpFlags);
    default: return OnChar(code, kCharFlags);
  }
}

LRESULT TPDAUIEngineWinCE::OnPointerMessage(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  const int x = GET_X_LPARAM(lParam);
  const int y = GET_Y_LPARAM(lParam);
  switch (message) {
    case WM_MOUSEMOVE:
      if (swallowPointer) return 1;
      OnPointerMove(x, y, MoveButton(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      if (OnlyWokeDevice(hooks, window, message)) {
        swallowPointer = 1;
        return 1;
      }
      SetCapture(mainWindow);
      OnPointerDown(x, y, kButtonLeft);
      return 0;
    case WM_LBUTTONUP:
      if (swallowPointer) {
        swallowPointer = 0;
        return 1;
      }
      ReleaseCapture();
      OnPointerUp(x, y, kButtonLeft);
      return 0;
    case WM_RBUTTONDOWN: OnPointerDown(x, y, kButtonRight); return 0;
    case WM_RBUTTONUP: OnPointerUp(x, y, kButtonRight); return 0;
    case WM_MBUTTONDOWN: OnPointerDown(x, y, kButtonMiddle); return 0;
    case WM_MBUTTONUP: OnPointerUp(x, y, kButtonMiddle); return 1;
    default: {
      // The wheel comes with screen coordinates.
      POINT point{x, y};
      ScreenToClient(window, &point);
      OnMouseWheel(point.x, point.y, GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    }
  }
}

void TPDAUIEngineWinCE::OnPaintMessage(HWND window) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(window, &paint);
  if (dc != nullptr && PageCount() > 0) {
    RunLoggingFailures("window paint", [&] {
      if (busyIndicator && !WantsOpenGL()) {
        PaintSandClockOnWindow(dc, window);
      } else {
        PaintThroughBackBuffer(dc, window, paint.rcPaint);
      }
    });
  }
  EndPaint(window, &paint);
}

// Drawn straight on the window over what it shows, so that nothing of the
// page stack runs while the engine is busy.
void TPDAUIEngineWinCE::PaintSandClockOnWindow(HDC dc, HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  const int left = (client.left + client.right - kSandClockSide) / 2;
  const int top = (client.top + client.bottom - kSandClockSide) / 2;
  const RECT square{left, top, left + kSandClockSide, top + kSandClockSide};
  Rectangle(dc, square.left, square.top, square.right, square.bottom);
  TDibIG* clock = GetCommonBitmap("commonSandClock");
  if (clock != nullptr && !clock->IsEmpty()) StretchOnto(dc, square, *clock);
}

// OpenGL is never available to the back buffer, so a page that asks for it
// is painted in software like any other. The back buffer keeps the last
// frame, so a paint for part of the window redraws the stack clipped to it.
void TPDAUIEngineWinCE::PaintThroughBackBuffer(HDC dc, HWND window, const RECT& area) {
  const int width = skinSettings.screenWidth;
  const int height = skinSettings.screenHeight;
  const TRectIG screen(0, 0, width, height);
  const bool sizeKept = m_frameWidth == width && m_frameHeight == height;
  backBuffer.logicalWidth = width;
  backBuffer.logicalHeight = height;
  if (!backBuffer.BeginPaintDBuffer(dc, window, backBufferOption, 1)) return;
  TRectIG part = TRectIG(area).Intersect(screen);
  // A whole frame when the buffer holds none of this size, and when the
  // frame becomes the keep-background snapshot.
  if (!sizeKept || part.IsEmpty() || (BackgroundSnapshotOn() && BackgroundSnapshot() == nullptr)) part = screen;
  const bool clipped = !(part == screen);
  {
    std::optional<zw_paint::ClipTo> clip;
    if (clipped) clip.emplace(backBuffer, part);
    RunLoggingFailures("paint", [this] { Paint(); });
  }
  backBuffer.EndPaintDBuffer(part);
  m_frameWidth = width;
  m_frameHeight = height;
}

LRESULT TPDAUIEngineWinCE::OnOtherMessage(HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam) {
  if (PageCount() > 0 && SendNativeMessageCommands(message, wParam, lParam)) return 0;
  return DefWindowProcW(window, message, wParam, lParam);
}

bool TPDAUIEngineWinCE::SendNativeMessageCommands(UINT message, WPARAM wParam, LPARAM lParam) {
  // The matching rows are taken first: a receiver may add or remove rows,
  // and a row removed meanwhile is not served.
  std::vector<std::pair<TPDAUIEngineElement*, DString>> matches;
  for (int i = 0; i < nativeMessageCommands.Count(); ++i) {
    const NativeMessageCommand* row = nativeMessageCommands.At(i);
    if (row->message == static_cast<int>(message)) matches.emplace_back(row->target, row->commandName);
  }
  for (const auto& match : matches) {
    if (match.first == nullptr || !IsRowRegistered(nativeMessageCommands, message, match.first)) {
      continue;
    }
    // Both parameters are cut to 32 bits: y carries wParam, x lParam.
    TPDAUIEngineCommand event(nullptr, match.second, static_cast<int32_t>(lParam),
                              static_cast<int32_t>(wParam));
    TPDAUIEngineElementPage::DispatchScope scope(match.first->GetPage());
    match.first->OnCommand(event);
  }
  return !matches.empty();
}

void TPDAUIEngineWinCE::RunLoopStep() {
  MSG msg{};
  if (PointerHeld() || IsAnyPageAnimating()) {
    // Animation frames are painted as fast as the messages allow; a paint
    // message is dropped because the loop repaints anyway.
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      Invalidate(1);
      return;
    }
    if (msg.message == WM_PAINT) {
      ValidateRect(mainWindow, nullptr);
      return;
    }
  } else if (GetMessageW(&msg, nullptr, 0, 0) < 0) {
    return;
  }
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}
