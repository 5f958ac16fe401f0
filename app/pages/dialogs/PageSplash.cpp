#include "PageSplash.h"

#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"

namespace {

// The files named on the command line and those the program opens at
// every start go to the map view.
void OpenStartUpFiles(TWayfenApp& app, TPDAUIEngine* engine) {
  TVisor_ZuntemapPocket* view = app.engineInterface.visor;
  if (view == nullptr || engine == nullptr) return;
  view->Carga_AutoOpen1(app.commandLine.Get_str(), engine->skinSettings.screenWidth,
                        engine->skinSettings.screenHeight, app.autoOpenText.Get_str());
}

}  // namespace

TPageSplash::TPageSplash(TWayfenApp* appIn)
    : TPDAUIEngineElementPage(appIn->Engine(), DString("pageSplash")), app(appIn) {}

TPageSplash::~TPageSplash() {
  if (app->splashPage == this) app->OnSplashGone(result == 1);
}

void TPageSplash::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn, TPDAUIEngineElement* parentIn,
                         TPDAUIEngineXml* node, TFicheroITV* stream) {
  TPDAUIEngineElementPage::OnLoad(engineIn, pageIn, parentIn, node, stream);
  timerInterval = 1;
  StartTimer();
}

void TPageSplash::OnTimer(uint32_t, uint32_t) {
  // A tick that comes while the stage runs (its progress redraws) is not a
  // second start.
  if (state == 0) {
    state = 3;
    if (app->InitEngine() == 0) {
      StopTimer();
      Close(0);
      return;
    }
    state = 1;
    if (engine != nullptr) engine->WakeUp();
  } else if (state == 1) {
    state = 2;
    StopTimer();
    app->ApplyHardwareSettings();
    OpenStartUpFiles(*app, engine);
    Close(1);
  }
}
