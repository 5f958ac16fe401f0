#include "PageMain.h"

#include "WayfenApp.h"

TPageMain::TPageMain(TWayfenApp* appIn) : TPDAUIEngineElementPage(appIn->Engine(), DString("pageMain")), app(appIn) {}

void TPageMain::OnCommand(TPDAUIEngineCommand& event) {
  if (event.name.Strcmp("zunteEngine_datosModificados") == 0) {
    ++dataModifiedCount;
    Invalidate();
  } else if (event.name.Strcmp("showFullScreenSoft") == 0) {
    ++fullScreenRequests;
  } else if (event.name.Strcmp("switchMapView") == 0) {
    ++mapViewSwitches;
  } else {
    TPDAUIEngineElementPage::OnCommand(event);
  }
}

void TPageMain::RefreshMapPage() {
  Invalidate();
}
