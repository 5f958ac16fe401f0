// The application object bound to the window system: single instance by
// the main window's class, the command-line switches, and the creation of
// the UI engine with its main window before the shared start-up.
#pragma once

#include "WayfenApp.h"
#include "wintypes.h"

class TWayfenAppWinCE : public TWayfenApp {
 public:
  // The class name of the main window, by which a second start finds the first.
  static constexpr const WCHAR* kWindowClass = u"ZUNTEPOCKETMAINW";

  TWayfenAppWinCE(HINSTANCE instanceIn, const WCHAR* commandLineIn);
  ~TWayfenAppWinCE() override;

  int Init() override;
  void OnModalQuit() override;

  HINSTANCE instance = nullptr;
  HWND mainWindow = nullptr;

 protected:
  // Creates the UI engine and its main window from the configuration.
  virtual void CreateUiEngine(bool compileSkins, bool inchVersion);

 private:
  // The screen takes the configured size; a size it cannot take is logged
  // and the screen keeps its own.
  void UseConfiguredScreen();
};

// Hands the command line to the engine library, runs start-up and the run
// step, and deletes the application. Returns the process result.
int RunProgram(TWayfenApp* app);
// The program entry: at most one instance, start-up, run, end. Returns the
// process result.
int WinMain(HINSTANCE instance, HINSTANCE previous, const WCHAR* commandLine, int show);
