#include "PageShutdown.h"

#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementTrackBar.h"

TPageShutdown::TPageShutdown(TWayfenApp* appIn)
    : TPDAUIEngineElementPage(appIn->Engine(), DString("pageShutdown")), app(appIn) {}

void TPageShutdown::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn, TPDAUIEngineElement* parentIn,
                           TPDAUIEngineXml* node, TFicheroITV* stream) {
  TPDAUIEngineElementPage::OnLoad(engineIn, pageIn, parentIn, node, stream);
  LoadPage(engineIn, this, parentIn, DString("pageShutdown"));
  lblTitle = FindElementById(DString("lblTitle"));
  tkbBrightness = dynamic_cast<TPDAUIEngineElementTrackBar*>(FindElementById(DString("tkbBrightness")));
  if (tkbBrightness == nullptr) return;
  if (app->engineInterface.Config().hideBrightnessSlider.GetValor() != 0) {
    tkbBrightness->SetVisible(false);
    return;
  }
  const int brightness = engine->GetBrightness();
  tkbBrightness->value = brightness == -1 ? 0 : brightness;
  tkbBrightness->Invalidate();
}

// The value is kept as the day or the night brightness, whichever is in use.
void TPageShutdown::ApplyBrightness() {
  if (tkbBrightness == nullptr) return;
  const int value = tkbBrightness->value;
  engine->SetBrightness(value);
  TConfig& config = app->engineInterface.Config();
  (config.nightMode.IsOn() ? config.nightBrightness : config.dayBrightness).SetValor(value);
  Invalidate();
}

void TPageShutdown::OnCommand(TPDAUIEngineCommand& event) {
  if (Is(event, "ok")) {
    Close(1);
  } else if (Is(event, "cancel")) {
    Close(0);
  } else if (Is(event, "block")) {
    app->ExecuteAppCommand(kCmdScreenOff, nullptr, -1, nullptr);
  } else if (Is(event, "shutdown")) {
    app->ExecuteAppCommand(kCmdQuit, nullptr, -1, nullptr);
  } else if (Is(event, "brightnessChanged")) {
    ApplyBrightness();
  } else {
    TPDAUIEngineElementPage::OnCommand(event);
  }
}
