// The executor's rows for the trip pages and the small map pages: the
// dark skins' trip dashboard, the destination and trip-log pages, the
// weather and where-am-I pages, the speed cameras' page.
#include "AppCommands.h"

#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "WayfenApp.h"
#include "pages/trip/PageControl3.h"
#include "pages/trip/PageRadars.h"
#include "pages/trip/PageTripData3.h"
#include "pages/trip/PageWeather.h"
#include "pages/trip/PageWhereIAm.h"

bool TWayfenAppCommands::OpenTripPage(int& result) {
  TPDAUIEngineElementPage* page = nullptr;
  switch (m_record.idComanda) {
    case kCmdControl: page = new TPageControl3(&m_app); break;
    case kCmdTripLog: page = new TPageTriplog3(&m_app); break;
    case kCmdDestination: page = new TPageDestination3(&m_app); break;
    case kCmdWeather: page = new TPageWeather(&m_app); break;
    case kCmdWhereAmI: page = new TPageWhereIAm(&m_app); break;
    case kCmdRadars: page = new TPageRadars(&m_app); break;
    default: return false;
  }
  if (m_reply != nullptr) page->returnEvent = *m_reply;
  m_app.Engine()->OpenPage(page, m_host);
  result = 1;
  return true;
}
