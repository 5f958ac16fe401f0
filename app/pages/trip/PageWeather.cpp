/*
 * Requests the weather report from the map view when the page is first shown, and again on each
 * "ok". The "load" event sets the order: close the pages in between, update the button and text,
 * then send the request. Whether "ok" is enabled depends on the map view having a service with a
 * server.
 */
#include "PageWeather.h"

#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "ServicioTiempo.h"
#include "VisorPocket.h"
#include "WayfenApp.h"

TPageWeather::TPageWeather(TWayfenApp* appIn)
    : TAppPage(appIn, "pageWeather") {}

void TPageWeather::OnLayoutLoaded() {
  lblTitle = FindElementById(DString("lblTitle"));
  btnOk = FindElementById(DString("btnOk"));
  btnCancel = FindElementById(DString("btnCancel"));
  lblText = FindElementById(DString("lblText"), false);
  // Stays disabled until "refreshButtons" has checked for a server, which is why the focus goes to
  // the cancel button.
  if (btnOk != nullptr) btnOk->SetEnabled(false);
  if (focusToFirstVisibleElementOnLoad && btnCancel != nullptr) SetFocus(btnCancel);
}

void TPageWeather::AskForWeather() {
  TVisor_ZuntemapPocket* view = app->EngineDoor().MapView();
  if (view == nullptr) return;
  TCommandZuntemapadv record(kCmdWeather, nullptr, nullptr, 0, 0);
  view->EjecutaComanda(record);
}

bool TPageWeather::CanAsk() const {
  TVisor_ZuntemapPocket* view = app->EngineDoor().MapView();
  // Without a map view or a weather service the answer is simply no.
  TServicioTiempo* service = view != nullptr ? view->GetServicioTiempo() : nullptr;
  return service != nullptr && service->HayServidor();
}

void TPageWeather::ShowWhetherItCanAsk() {
  const bool canAsk = CanAsk();
  if (btnOk != nullptr) btnOk->SetEnabled(canAsk);
  if (lblText != nullptr) lblText->SetText(engine->GetTranslatedText(DString(canAsk ? "{K63}" : "{K140}")));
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
  UncoverTheMap();
  TPDAUIEngineCommand refresh(this, "refreshButtons");
  OnCommand(refresh);
  AskForWeather();
}

void TPageWeather::UncoverTheMap() {
  if (engine->PageCount() <= 2) return;  // right over the main page
  // A page that goes now is not there to hear that this one closed.
  TPDAUIEngineElementPage* first = engine->PageAt(0);
  // This has to come before the pages close, while the sender can still be asked for its page. A
  // sender on the first page is kept, because that page stays open.
  if (returnEvent.sender != nullptr && returnEvent.sender->GetPage() != first) returnEvent = TPDAUIEngineCommand();
  engine->ClosePagesUntilFirst(creationTick);
  engine->Invalidate(1);
}

void TPageWeather::LayOutAgain(TPDAUIEngineCommand&) {
  // The text is chosen before the layout, which has to fit it.
  ShowWhetherItCanAsk();
  UpdateLayout();
  Invalidate();
}

void TPageWeather::Cancel(TPDAUIEngineCommand&) {
  Close(0);
}
