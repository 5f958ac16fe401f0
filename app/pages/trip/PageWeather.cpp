#include "PageWeather.h"

#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"

TPageWeather::TPageWeather(TWayfenApp* appIn)
    : TAppPage(appIn, "pageWeather") {}

void TPageWeather::OnLayoutLoaded() {
  lblTitle = FindElementById(DString("lblTitle"));
  btnOk = FindElementById(DString("btnOk"));
  btnCancel = FindElementById(DString("btnCancel"));
  if (btnOk != nullptr) btnOk->SetEnabled(false);
  if (focusToFirstVisibleElementOnLoad && btnCancel != nullptr) SetFocus(btnCancel);
}

void TPageWeather::AskForWeather() {
  TVisor_ZuntemapPocket* view = app->engineInterface.visor;
  if (view == nullptr) return;
  TCommandZuntemapadv record(kCmdWeather, nullptr, nullptr, 0, 0);
  view->EjecutaComanda(record);
}

const TPDAUIEngineEventRow<TPageWeather> TPageWeather::kEvents[] = {
    {"load", &TPageWeather::FirstShow},
    {"refreshButtons", &TPageWeather::LayOutAgain},
    {"ok", &TPageWeather::AskForWeather},
    {"cancel", &TPageWeather::Cancel},
};

void TPageWeather::OnCommand(TPDAUIEngineCommand& event) {
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

void TPageWeather::FirstShow(TPDAUIEngineCommand&) {
  TPDAUIEngineCommand refresh(this, "refreshButtons");
  OnCommand(refresh);
  AskForWeather();
}

void TPageWeather::LayOutAgain(TPDAUIEngineCommand&) {
  UpdateLayout();
  Invalidate();
}

void TPageWeather::Cancel(TPDAUIEngineCommand&) {
  Close(0);
}
