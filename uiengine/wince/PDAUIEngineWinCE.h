// The engine bound to one top-level window: the window class and the main
// window, the UI scale from the screen's dots per inch, the five screen
// modes, the tick driven by window timer 6, the window procedure that turns
// window messages into engine input, painting through the double buffer,
// the modal message loops and the device services (message box, title,
// clipboard, display rotation, touch calibration).
// Everything runs on the thread that created the window, except WakeUp.
#pragma once

#include <cstdint>

#include "DString.h"
#include "PDAUIEngine.h"
#include "Vectors.h"
#include "windows.h"

class TPDAUIEngineWinCE : public TPDAUIEngine {
 public:
  // The tick's window timer.
  static constexpr UINT_PTR kTickTimerId = 6;
  static constexpr UINT kTickPeriodMs = 100;
  // A one-shot window timer: the tick that a too early timer message
  // could not run, as soon as the ticks' spacing allows.
  static constexpr UINT_PTR kDeferredTickTimerId = 61;

  // One row of the native message table: a window message that reaches the
  // target element as an event of the row's name.
  struct NativeMessageCommand {
    int message = 0;
    DString commandName;
    // Not owned; the element's destruction removes its rows.
    TPDAUIEngineElement* target = nullptr;
  };

  // The record of a splash window of its own, kept for the splash page;
  // the engine itself never reads it.
  struct SplashWindow {
    HWND window = nullptr;
    HANDLE picture = nullptr;
    LPCWSTR className = u"PDAUIENGINE_SPLASH";
    int32_t values[3] = {0, 0, 0};
  };

  // Registers the window class, creates the main window, takes the UI scale
  // and the screen mode (0 and 4 become 2) and starts the tick. fixedScale 0
  // follows the screen's dots per inch; -1.0 and -2.0 start at 1.0 and
  // rescale by dots per inch or by screen size on every resize; any other
  // value is the scale. engineFlag and the two texts are taken for the
  // callers' sake and not used. When the class or the window cannot be
  // made, the engine has no window: mainWindow stays null.
  TPDAUIEngineWinCE(HINSTANCE instance, LPCWSTR className, LPCWSTR title, int screenMode,
                    uint8_t engineFlag, float fixedScale, int extraWidth, int extraHeight, int forcedX,
                    int forcedY, int screenSizeMode, const DString& placementText = DString(),
                    const DString& unusedText = DString());
  // Stops the tick and destroys the main window, which shuts the engine down.
  ~TPDAUIEngineWinCE() override;

  // The window procedure of the class; it reaches the engine through
  // g_engineWinCE.
  static LRESULT WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // --- Loop and window services (PDAUIEngineWinCEWindow.cpp) -----------------
  int RunMessageLoop(int depth) override;

  // --- Device services (PDAUIEngineWinCE.cpp) -----------------------------------
  // Never waits under the headless display (answers are scripted there).
  int MessageBox(const DString& text, const DString& caption) override;
  // The force flag changes nothing here: a held paint stays held, and is
  // marked missed.
  void Invalidate(int kind, bool force = false) override;
  void WakeUp() override;
  void InvalidateElement(TPDAUIEngineElement* element) override;
  // Ends the process at once with exit code -1.
  void Abort() override;
  void AddNativeMessageCommand(int message, const DString& commandName,
                               TPDAUIEngineElement* target) override;
  void RemoveNativeMessageCommand(int message, TPDAUIEngineElement* target) override;
  int ShowMenuAsWindow(TPDAUIEngineElement* menu, int x, int y) override;
  int IsKeyComposing() override;
  int OpenPlatformInput(TPDAUIEngineElement* element) override;
  int IsPlatformQueryA() override;
  int IsPlatformQueryB() override;
  int IsPlatformQueryC() override;
  int SaveDisplayOrientation(int rotation, int n) override;
  void SetClipboardText(const DString& text) override;
  DString GetClipboardText() override;
  int IsClipboardAvailable() override;
  void RefreshIfAnimating() override;
  void SetTitle(const DString& text) override;

  // --- Screen (PDAUIEngineWinCEScreen.cpp) ----------------------------------------
  bool IsSmallScreenDevice() override;
  int CalibrateTouch() override;
  // rotation: in the wanted DMDO code (below 0: the next supported one),
  // out the code asked for; current: out the code in force before (-1 when
  // it could not be asked). 1 when the rotation is in force.
  int SetDisplayOrientation(int& rotation, int& current) override;
  void SetScreenMode(int mode, bool force) override;
  void SetScale(float scale) override;

  // --- State ----------------------------------------------------------------------
  HINSTANCE instance = nullptr;
  HWND mainWindow = nullptr;
  SplashWindow splashWindow;
  int32_t previousScreenMode = 0;
  VectorP<NativeMessageCommand> nativeMessageCommands{5, 5, true};
  // The current press only woke the device: its moves and release are ignored.
  uint8_t swallowPointer = 0;
  float fixedScale = 0.0f;

 protected:
  // Removes the native message rows that name the element.
  void ForgetElement(const TPDAUIEngineElement* element) override;

 private:
  // Window procedure, painting and the loop (PDAUIEngineWinCEWindow.cpp).
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OnMoveMessage(HWND window);
  void OnSizeMessage(HWND window, LPARAM lParam);
  void OnActivateMessage(WPARAM wParam);
  void OnTickMessage(UINT_PTR timerId);
  LRESULT OnKeyMessage(HWND window, UINT message, WPARAM wParam);
  LRESULT OnPointerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OnPaintMessage(HWND window);
  void PaintSandClockOnWindow(HDC dc, HWND window);
  // area: the part of the window to redraw (empty: all of it).
  void PaintThroughBackBuffer(HDC dc, HWND window, const RECT& area);
  LRESULT OnOtherMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool SendNativeMessageCommands(UINT message, WPARAM wParam, LPARAM lParam);
  void RunLoopStep();

  // Screen (PDAUIEngineWinCEScreen.cpp).
  // The UI scale from the fixed scale; at construction the dots-per-inch
  // scale is never below 1.0.
  void TakeUiScale(bool atConstruction);
  // The window rectangle with the extra size and the forced position.
  RECT PlaceWindowRect(RECT rect) const;
  void ArrangeForMode(int mode);
  void ResizeWindowForScale(float scale);

  // The size of the frame the back buffer holds; 0 before the first.
  int32_t m_frameWidth = 0;
  int32_t m_frameHeight = 0;
  bool m_deferredTickSet = false;
};

// The engine whose window procedure runs; set by the constructor, cleared by
// the destructor.
extern TPDAUIEngineWinCE* g_engineWinCE;
// The splash window record of that engine.
extern TPDAUIEngineWinCE::SplashWindow* g_splashWindow;
