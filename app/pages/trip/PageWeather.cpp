#include "PageWeather.h"

#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"

TPageWeather::TPageWeather(TWayfenApp* appIn)
    : TPDAUIEngineElementPage(appIn->Engine(), DString("pageWeather")), app(appIn) {}

void TPageWeather::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn, TPDAUIEngineElement* parentIn,
                          TPDAUIEngineXml* node, TFicheroITV* stream) {
  TPDAUIEngineElementPage::OnLoad(engineIn, pageIn, parentIn, node, stream);
  LoadPage(engineIn, this, parentIn, DString("pageWeather"));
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

void TPageWeather::OnCommand(TPDAUIEngineCommand& event) {
  if (event.name.Strcmp("load") == 0) {
    TPDAUIEngineCommand refresh(this, "refreshButtons");
    OnCommand(refresh);
    AskForWeather();
  } else if (event.name.Strcmp("refreshButtons") == 0) {
    UpdateLayout();
    Invalidate();
  } else if (event.name.Strcmp("ok") == 0) {
    AskForWeather();
  } else if (event.name.Strcmp("cancel") == 0) {
    Close(0);
  } else {
    TPDAUIEngineElementPage::OnCommand(event);
  }
}
