#include "WayfenAppWinCE.h"

#include <cstring>
#include <string>

#include "AppLastSave.h"
#include "FitxUtils.h"
#include "PDAUIEngine.h"
#include "StoreNotices.h"
#include "windows.h"
#include "wince/PDAUIEngineWinCE.h"
#include "zw_display.h"

namespace {

DString Narrow(const WCHAR* text) {
  return text != nullptr ? DString(text) : DString();
}

// The UI engine of a program that may end without the user's say: on an
// error it cannot go on from (a page that cannot load) and when the display
// goes away, the application's unsaved data is written first, once.
class TAppUiEngine : public TPDAUIEngineWinCE {
 public:
  using TPDAUIEngineWinCE::TPDAUIEngineWinCE;
  void Abort() override {
    // Set first, as the base does: nothing goes on meanwhile.
    shuttingDown = 1;
    SaveOnce();
    TPDAUIEngineWinCE::Abort();
  }
  void SaveOnce() {
    if (app == nullptr || m_saved) return;
    m_saved = true;
    SaveBeforeForcedEnd(*app);
  }
  static void OnDisplayLost(void* engine) {
    auto* self = static_cast<TAppUiEngine*>(engine);
    self->shuttingDown = 1;
    self->SaveOnce();
  }
  // Not owned; the application outlives its engine.
  TWayfenApp* app = nullptr;

 private:
  bool m_saved = false;
};

}  // namespace

TWayfenAppWinCE::TWayfenAppWinCE(HINSTANCE instanceIn, const WCHAR* commandLineIn)
    : instance(instanceIn) {
  commandLine = Narrow(commandLineIn);
}

TWayfenAppWinCE::~TWayfenAppWinCE() {
  zw_display::SetDisplayLostHandler(nullptr, nullptr);
  UnregisterEngineCallbacks();
  // A second instance never started the engine library: closing it would end
  // what the first instance runs in the same process (its callbacks, its log).
  if (engineInterface.Stage() > 0) engineInterface.Close(closeCleanly != 0);
  // The settings of this run are lost: the user hears it before the end.
  if (!engineInterface.CloseError().IsEmpty()) {
    const DString text = NotKeptText(TNotKept::kSettings, engineInterface.CloseError());
    MessageBoxW(nullptr, TWideText(text).c_str(), u"ZunteWayfen", MB_OK | MB_ICONERROR);
  }
  if (!engineInterface.PlacesCloseError().IsEmpty()) {
    MessageBoxW(nullptr, TWideText(engineInterface.PlacesCloseError()).c_str(), u"ZunteWayfen",
                MB_OK | MB_ICONERROR);
  }
  ReleaseUi();
  mainWindow = nullptr;
}

int TWayfenAppWinCE::Init() {
  const HWND other = FindWindowW(kWindowClass, nullptr);
  if (other != nullptr) {
    SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(other) | 1));
    return 0;
  }
  // No other instance is saving in the data folder: what saves of an
  // earlier run left there when they were killed midway can go.
  RemoveInterruptedSavesOfDataFolder();
  engineInterface.Inicializa0();
  bool compileSkins = false;
  bool inchVersion = false;
  if (commandLine.Length() > 0) {
    compileSkins = std::strstr(commandLine.Get_str(), "/compileskins") != nullptr;
    inchVersion = std::strstr(commandLine.Get_str(), "/inchversion") != nullptr;
  }
  CreateUiEngine(compileSkins, inchVersion);
  return TWayfenApp::Init();
}

void TWayfenAppWinCE::UseConfiguredScreen() {
  TConfig& config = engineInterface.Config();
  const int width = config.screenWidth.GetValor();
  const int height = config.screenHeight.GetValor();
  if (width == GetSystemMetrics(SM_CXSCREEN) && height == GetSystemMetrics(SM_CYSCREEN)) return;
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
  mode.dmPelsWidth = static_cast<DWORD>(width);
  mode.dmPelsHeight = static_cast<DWORD>(height);
  const bool taken =
      width > 0 && height > 0 && ChangeDisplaySettingsEx(nullptr, &mode, nullptr, 0, nullptr) == DISP_CHANGE_SUCCESSFUL;
  if (taken) return;
  DString line("The configured screen size ");
  line << width << " x " << height << " (ScreenWidth, ScreenHeight) cannot be had; the screen stays "
       << GetSystemMetrics(SM_CXSCREEN) << " x " << GetSystemMetrics(SM_CYSCREEN);
  engineInterface.Log(line.Get_str(), true);
}

void TWayfenAppWinCE::CreateUiEngine(bool compileSkins, bool inchVersion) {
  TConfig& config = engineInterface.Config();
  UseConfiguredScreen();
  const int screenMode = config.screenMode.GetValor();
  const int left = config.windowLeft.GetValor();
  const int top = config.windowTop.GetValor();
  const int width = config.windowWidth.GetValor();
  const int height = config.windowHeight.GetValor();
  const int sizeMode = config.screenSizeMode.GetValor();
  const DString placement = config.windowPlacement.GetValor();
  const float scale = compileSkins ? 1.0f : static_cast<float>(config.uiScale.GetValor());
  const DString splash = compileSkins ? DString() : GetSplashImagePath();
  // Width and height are the window's extra size, left and top its forced
  // position, as the engine's constructor takes them.
  auto* engine = new TAppUiEngine(instance, kWindowClass, u"Wayfen", screenMode, 0, scale, width, height, left,
                                  top, sizeMode, placement, splash);
  engine->app = this;
  zw_display::SetDisplayLostHandler(&TAppUiEngine::OnDisplayLost, engine);
  config.uiScale.SetValor(engine->skinSettings.uiScale);
  config.screenWidth.SetValor(engine->skinSettings.screenWidth);
  config.screenHeight.SetValor(engine->skinSettings.screenHeight);
  AdoptEngine(engine);
  mainWindow = engine->mainWindow;
  engineInterface.Inicializa2_hWnd(mainWindow, instance, mainWindow);
  engine->skinCompiling = compileSkins ? 1 : 0;
  engine->inchVersion = inchVersion ? 1 : 0;
}

void TWayfenAppWinCE::OnModalQuit() {}

int RunProgram(TWayfenApp* app) {
  if (!app->engineInterface.Ejecuta_CmdLine(app->commandLine.Get_str(), "ZUNTEPOCKETMAINW")) {
    delete app;
    return 0;
  }
  int result = 0;
  if (app->Init() != 0) result = app->Run() != 0 ? 1 : 0;
  delete app;
  return result;
}

int WinMain(HINSTANCE instance, HINSTANCE, const WCHAR* commandLine, int) {
  return RunProgram(new TWayfenAppWinCE(instance, commandLine));
}
