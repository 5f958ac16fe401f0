#include "PDAUIEngineWinCE.h"

#include <string>

#include "Clipboard.h"
#include "LogWriter.h"
#include "elements/PDAUIEngineElementPage.h"

TPDAUIEngineWinCE* g_engineWinCE = nullptr;
TPDAUIEngineWinCE::SplashWindow* g_splashWindow = nullptr;

namespace {

constexpr int kWindowIconId = 101;

// Window texts are handed to the system as they are, without the display
// shaping that drawn text gets.
std::u16string Widen(const CDString& text) {
  if (text.IsEmpty()) return std::u16string();
  const UINT codePage = static_cast<UINT>(text.GetCodepage());
  const int n = MultiByteToWideChar(codePage, 0, text.Get_str(), text.Length(), nullptr, 0);
  if (n <= 0) return std::u16string();
  std::u16string wide(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(codePage, 0, text.Get_str(), text.Length(), &wide[0], n);
  return wide;
}

}  // namespace

TPDAUIEngineWinCE::TPDAUIEngineWinCE(HINSTANCE instanceIn, LPCWSTR className, LPCWSTR title,
                                     int screenModeIn, uint8_t, float fixedScaleIn,
                                     int extraWidthIn, int extraHeightIn, int forcedXIn,
                                     int forcedYIn, int screenSizeModeIn, const DString&,
                                     const DString&)
    : instance(instanceIn), fixedScale(fixedScaleIn) {
  g_splashWindow = &splashWindow;
  g_engineWinCE = this;
  extraWidth = extraWidthIn;
  extraHeight = extraHeightIn;
  forcedX = forcedXIn;
  forcedY = forcedYIn;
  screenSizeMode = screenSizeModeIn;
  screenMode = 0;

  WNDCLASSW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = &TPDAUIEngineWinCE::WindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kWindowIconId));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = className;
  if (RegisterClassW(&windowClass) == 0) return;

  const HWND window = CreateWindowExW(0, className, title, WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance,
                                      nullptr);
  mainWindow = window;
  if (window == nullptr) return;

  TakeUiScale(true);
  SetScreenMode(screenModeIn == 0 || screenModeIn == 4 ? 2 : screenModeIn, false);
  SetTimer(mainWindow, kTickTimerId, kTickPeriodMs, nullptr);
  // The first tick runs at once instead of a period later.
  WakeUp();
}

TPDAUIEngineWinCE::~TPDAUIEngineWinCE() {
  // No other thread may post (and wake the window) once the window goes.
  StopBackgroundWork();
  // The pages go while the engine is still whole, window included.
  ReleasePages();
  if (mainWindow != nullptr) {
    KillTimer(mainWindow, kTickTimerId);
    KillTimer(mainWindow, kDeferredTickTimerId);
    DestroyWindow(mainWindow);
  }
  for (int i = 0; i < nativeMessageCommands.Count(); ++i) {
    if (nativeMessageCommands.At(i)->target != nullptr) CountElementReferences(-1);
  }
  nativeMessageCommands.Clear(true);
  if (g_engineWinCE == this) g_engineWinCE = nullptr;
  if (g_splashWindow == &splashWindow) g_splashWindow = nullptr;
}

int TPDAUIEngineWinCE::MessageBox(const DString& text, const DString& caption) {
  OnMessageBox();
  // What the engine tells the user stays in the log too: often it is an
  // error after which the program ends.
  DString line("Message: ");
  line << text;
  LogLine(line.Get_str());
  const std::u16string wideText = Widen(text);
  const std::u16string wideCaption = Widen(caption);
  return MessageBoxW(nullptr, wideText.c_str(), wideCaption.c_str(), MB_ICONHAND) != 0 ? 1 : 0;
}

void TPDAUIEngineWinCE::Invalidate(int kind, bool) {
  if (mainWindow == nullptr) return;
  if (PaintHeld()) {
    // Whoever lets the paint go repaints when one was asked meanwhile.
    NotePaintMissed();
    return;
  }
  InvalidateRect(mainWindow, nullptr, FALSE);
  if ((kind == 1 || kind == 2) && !Painting()) UpdateWindow(mainWindow);
}

void TPDAUIEngineWinCE::WakeUp() {
  if (mainWindow != nullptr) PostMessageW(mainWindow, WM_TIMER, kTickTimerId, 0);
}

void TPDAUIEngineWinCE::InvalidateElement(TPDAUIEngineElement* element) {
  if (element == nullptr || !IsAnyPageVisible()) return;
  TPDAUIEngineElementPage* top = TopPage();
  if (top == nullptr || element->GetPage() != top || mainWindow == nullptr) return;
  if (top->closing) {
    PostMessageW(mainWindow, WM_PAINT, 0, 0);
    return;
  }
  // Only the element's rectangle is marked: the window merges the marks of
  // one frame, and the paint redraws the stack once, clipped to them.
  // An element without a size (not laid out, or just shrunk away) leaves
  // no rectangle to go by: the whole window is repainted.
  TRectIG rect;
  if (!TopPageElementRect(element, rect) || rect.IsEmpty()) {
    Invalidate(0);
  } else {
    const RECT area = rect.ToRECT();
    InvalidateRect(mainWindow, &area, FALSE);
  }
}

void TPDAUIEngineWinCE::Abort() {
  // Set first, so that nothing goes on when the termination is intercepted.
  shuttingDown = 1;
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(-1));
}

void TPDAUIEngineWinCE::AddNativeMessageCommand(int message, const DString& commandName,
                                                TPDAUIEngineElement* target) {
  if (target != nullptr) {
    target->MarkReferenced();
    CountElementReferences(1);
  }
  nativeMessageCommands.Insert(new NativeMessageCommand{message, commandName, target});
}

void TPDAUIEngineWinCE::RemoveNativeMessageCommand(int message, TPDAUIEngineElement* target) {
  for (int i = 0; i < nativeMessageCommands.Count(); ++i) {
    const NativeMessageCommand* row = nativeMessageCommands.At(i);
    if (row->message == message && row->target == target) {
      nativeMessageCommands.RemoveAt(i);
      if (target != nullptr) CountElementReferences(-1);
      return;
    }
  }
}

int TPDAUIEngineWinCE::ShowMenuAsWindow(TPDAUIEngineElement*, int, int) {
  return 0;
}

int TPDAUIEngineWinCE::IsKeyComposing() {
  return 0;
}

int TPDAUIEngineWinCE::OpenPlatformInput(TPDAUIEngineElement*) {
  return 0;
}

int TPDAUIEngineWinCE::IsPlatformQueryA() {
  return 1;
}

int TPDAUIEngineWinCE::IsPlatformQueryB() {
  return 1;
}

int TPDAUIEngineWinCE::IsPlatformQueryC() {
  return 0;
}

int TPDAUIEngineWinCE::SaveDisplayOrientation(int rotation, int n) {
  TPDAUIEngine::SaveDisplayOrientation(rotation, n);
  return 1;
}

void TPDAUIEngineWinCE::SetClipboardText(const DString& text) {
  Clipboard::SetTextBuf(text);
}

DString TPDAUIEngineWinCE::GetClipboardText() {
  return Clipboard::GetTextBuf();
}

int TPDAUIEngineWinCE::IsClipboardAvailable() {
  return 1;
}

void TPDAUIEngineWinCE::RefreshIfAnimating() {
  if (IsAnyPageAnimating()) WakeUp();
}

void TPDAUIEngineWinCE::SetTitle(const DString& text) {
  if (mainWindow == nullptr) return;
  const std::u16string wide = Widen(text);
  SetWindowTextW(mainWindow, wide.c_str());
}

void TPDAUIEngineWinCE::ForgetElement(const TPDAUIEngineElement* element) {
  for (int i = nativeMessageCommands.Count() - 1; i >= 0; --i) {
    if (nativeMessageCommands.At(i)->target != element) continue;
    nativeMessageCommands.RemoveAt(i);
    CountElementReferences(-1);
  }
}
