// The Today item's exports and its window procedure.
#include "TodayItem.h"

namespace wayfen_today {
namespace {

constexpr const WCHAR* kClassName = u"WayfenToday";
constexpr const WCHAR* kWindowName = u"WayfenTodayScreen";
// COLOR_WINDOW + 1 as a system-colour brush.
const HBRUSH kWindowBrush = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(0x40000006));

// UpdateWindow sends WM_PAINT straight to the window procedure, so a changed highlight is on the
// screen before the handler goes on.
void Repaint(HWND window) {
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
}

// Unless the stylus is down, the Today screen draws its watermark behind the item.
void EraseBackground(HWND window, HDC dc) {
  // A pressed item is filled whole with the highlight colour in PaintItem, which would cover the
  // watermark anyway.
  if (State().pressed) return;
  TODAYDRAWWATERMARKINFO info{};
  info.hdc = dc;
  GetClientRect(window, &info.rc);
  info.hwnd = window;
  // SendMessageW returns only after the parent has handled the message, so passing a pointer to
  // the local info is sound.
  SendMessageW(GetParent(window), TODAYM_DRAWWATERMARK, 0, reinterpret_cast<LPARAM>(&info));
}

LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ItemState& state = State();
  switch (message) {
    case WM_TODAYCUSTOM_CLEARCACHE:
      state.refresh = true;
      return 0;
    case WM_TODAYCUSTOM_QUERYREFRESHCACHE: {
      auto* item = reinterpret_cast<TODAYLISTITEM*>(wParam);
      // The refresh flag works once: after an answer of TRUE the next queries get FALSE until
      // WM_TODAYCUSTOM_CLEARCACHE sets it again. A null item leaves the flag standing.
      if (!state.refresh || !item) return FALSE;
      // At scale 2 the item asks for 32 * 2 = 64 pixels.
      item->cyp = static_cast<DWORD>(kIconSize * state.scale);
      state.refresh = false;
      return TRUE;
    }
    case WM_TODAYCUSTOM_RECEIVEDSELECTION:
      state.selected = true;
      return TRUE;
    case WM_TODAYCUSTOM_LOSTSELECTION:
      state.selected = false;
      // A press may end without a button-up reaching this window; clearing it here keeps the
      // highlight from sticking.
      state.pressed = false;
      return TRUE;
    case WM_TODAYCUSTOM_ACTION:
      LaunchMainProgram(window);
      return 0;
    case WM_ERASEBKGND:
      EraseBackground(window, reinterpret_cast<HDC>(wParam));
      return TRUE;
    case WM_PAINT:
      PaintItem(window, state);
      return TRUE;
    case WM_LBUTTONDOWN:
      state.pressed = true;
      Repaint(window);
      return TRUE;
    case WM_LBUTTONUP:
      // The launch comes before pressed is cleared, so the item stays highlighted while the
      // program is being started.
      LaunchMainProgram(window);
      state.pressed = false;
      Repaint(window);
      return TRUE;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

ItemState& State() {
  static ItemState state;
  return state;
}

// The division drops the remainder: 96 and 131 both give 1, 192 gives 2, and anything below 96,
// zero included, gives 1.
int ScaleFactor(int dpi) { return dpi >= 96 ? dpi / 96 : 1; }

LRESULT CALLBACK TodayItemWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    // An exception must not leave a procedure that the system calls, so a message that throws is
    // answered with 0.
    return HandleMessage(window, message, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

}  // namespace wayfen_today

using wayfen_today::State;

HWND InitializeCustomItem(TODAYLISTITEM* item, HWND parent) {
  try {
    if (!item || !item->fEnabled) return nullptr;
    wayfen_today::ItemState& state = State();
    state.instance = item->hinstDLL;
    // A class left from an earlier call would make RegisterClassW fail. The result is ignored
    // because the first time there is nothing to remove.
    UnregisterClassW(wayfen_today::kClassName, state.instance);
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = wayfen_today::TodayItemWndProc;
    wc.hInstance = state.instance;
    wc.hbrBackground = wayfen_today::kWindowBrush;
    wc.lpszClassName = wayfen_today::kClassName;
    RegisterClassW(&wc);
    HDC screen = GetDC(nullptr);
    state.screenWidth = GetDeviceCaps(screen, HORZRES);
    state.screenHeight = GetDeviceCaps(screen, VERTRES);
    state.scale = wayfen_today::ScaleFactor(GetDeviceCaps(screen, LOGPIXELSX));
    ReleaseDC(nullptr, screen);
    // CreateWindowExW already sends messages to the window procedure, so the shared state must be
    // complete before it runs.
    state.refresh = true;
    state.pressed = false;
    state.selected = false;
    // The window starts with height 0; the real height goes to the Today screen through cyp when
    // it next queries the item.
    state.window = CreateWindowExW(0, wayfen_today::kClassName, wayfen_today::kWindowName, WS_VISIBLE | WS_CHILD, CW_USEDEFAULT,
                                   CW_USEDEFAULT, state.screenWidth, 0, parent, nullptr, state.instance, nullptr);
    return state.window;
  } catch (...) {
    return nullptr;
  }
}

BOOL CustomItemOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    switch (message) {
      case WM_INITDIALOG:
        return TRUE;
      case WM_COMMAND:
        // The low word carries the command's id. Any id but IDOK, IDCANCEL included, leaves the
        // dialog open.
        if (LOWORD(wParam) != IDOK) return FALSE;
        EndDialog(dialog, IDOK);
        return TRUE;
      default:
        return static_cast<BOOL>(DefWindowProcW(dialog, message, wParam, lParam));
    }
  } catch (...) {
    return FALSE;
  }
}
