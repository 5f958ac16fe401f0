#include "PageShutdown.h"

#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementTrackBar.h"

TPageShutdown::TPageShutdown(TWayfenApp* appIn)
    : TDialogPage(appIn, "pageShutdown") {}

void TPageShutdown::OnLayoutLoaded() {
  lblTitle = FindElementById(DString("lblTitle"));
  tkbBrightness = dynamic_cast<TPDAUIEngineElementTrackBar*>(FindElementById(DString("tkbBrightness")));
  if (tkbBrightness == nullptr) return;
  if (app->EngineDoor().Config().hideBrightnessSlider.GetValor() != 0) {
    tkbBrightness->SetVisible(false);
    return;
  }
  const int brightness = engine->GetBrightness();
  tkbBrightness->value = brightness == -1 ? 0 : brightness;
  tkbBrightness->Invalidate();
}

// The value is kept as the day or the night brightness, whichever is in use.
void TPageShutdown::ApplyBrightness(TPDAUIEngineCommand&) {
  if (tkbBrightness == nullptr) return;
  const int value = tkbBrightness->value;
  engine->SetBrightness(value);
  TConfig& config = app->EngineDoor().Config();
  (config.nightMode.IsOn() ? config.nightBrightness : config.dayBrightness).SetValor(value);
  Invalidate();
}

const TPDAUIEngineEventRow<TPageShutdown> TPageShutdown::kEvents[] = {
    {"ok", &TPageShutdown::CloseAccepted},
    {"cancel", &TPageShutdown::CloseDismissed},
    {"block", &TPageShutdown::LockScreen},
    {"shutdown", &TPageShutdown::Quit},
    {"brightnessChanged", &TPageShutdown::ApplyBrightness},
};

void TPageShutdown::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageShutdown::LockScreen(TPDAUIEngineCommand&) {
  // The lock comes over the page below, never over this one: no tap reaches
  // a page of a locked screen, so its Cancel could not close it.
  TWayfenApp* owner = app;
  Close(1);
  owner->ExecuteAppCommand(kCmdScreenOff, nullptr, -1, nullptr);
}

void TPageShutdown::Quit(TPDAUIEngineCommand&) {
  app->ExecuteAppCommand(kCmdQuit, nullptr, -1, nullptr);
}
