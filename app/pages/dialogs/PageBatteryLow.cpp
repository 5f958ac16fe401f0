/*
 * Polls the battery field once a second and shows either the critical or the low picture and text.
 * The first check runs as soon as the layout is loaded, so the right variant is there before the
 * first tick. Each later tick repeats it until the page is closing, and a recovered level closes
 * the page with result 1.
 */
#include "PageBatteryLow.h"

#include "PDAUIEngine.h"
#include "PDAUIEngineEventName.h"
#include "WayfenApp.h"

namespace {

const uint32_t kCheckMs = 1000;
const int kFieldBattery = 98;
const double kCritical = 5;
const double kLow = 10;

}  // namespace

TPageBatteryLow::TPageBatteryLow(TWayfenApp* appIn)
    : TDialogPage(appIn, "pageBatteryLow") {}

void TPageBatteryLow::OnLayoutLoaded() {
  lblTitle = FindElementById(DString("lblTitle"));
  imgImageLow = FindElementById(DString("imgImageLow"));
  imgImageCritical = FindElementById(DString("imgImageCritical"));
  lblMessage = FindElementById(DString("lblMessage"));
  lblSubMessageLow = FindElementById(DString("lblSubMessageLow"));
  lblSubMessageCritical = FindElementById(DString("lblSubMessageCritical"));
  btnOk = FindElementById(DString("btnOk"));
  if (lblTitle != nullptr && lblTitle->label.Length() == 0) lblTitle->SetText(engine->skinSettings.applicationTitle);
  Check();
  timerInterval = kCheckMs;
  StartTimer();
}

void TPageBatteryLow::OnTimer(uint32_t interval, uint32_t now) {
  TPDAUIEngineElementPage::OnTimer(interval, now);
  if (!closing) Check();
}

void TPageBatteryLow::ShowLevel(bool critical) {
  if (imgImageCritical != nullptr) imgImageCritical->SetVisible(critical);
  if (lblSubMessageCritical != nullptr) lblSubMessageCritical->SetVisible(critical);
  if (imgImageLow != nullptr) imgImageLow->SetVisible(!critical);
  if (lblSubMessageLow != nullptr) lblSubMessageLow->SetVisible(!critical);
}

// A negative level is a charging device: it stays "low" until it reads 10.
void TPageBatteryLow::Check() {
  TValCampo value;
  const double level = app->EngineDoor().Retorna_Val_Campo_Global(kFieldBattery, value, false, false);
  // Critical is above 0 and below 5: a level of 4 shows it, while 5, 7 and also 0 show the low
  // variant.
  if (level > 0 && level < kCritical) {
    ShowLevel(true);
  } else {
    ShowLevel(false);
    // The check made from OnLayoutLoaded comes before "load" has set the flag, so a level of 10 or
    // more closes the page only from a later tick.
    if (level >= kLow && loaded) Close(1);
  }
  Relayout();
  Invalidate();
}

const TPDAUIEngineEventRow<TPageBatteryLow> TPageBatteryLow::kEvents[] = {
    {"load", &TPageBatteryLow::MarkLoaded},
    {"ok", &TPageBatteryLow::CloseAccepted},
    {"cancel", &TPageBatteryLow::CloseDismissed},
};

void TPageBatteryLow::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageBatteryLow::MarkLoaded(TPDAUIEngineCommand&) {
  loaded = true;
}
