// Trip: the dark skins' trip dashboard, the destination and trip-log
// pages, the weather and where-am-I pages, the speed cameras' page and the
// profile chart.
#include "AppCommands.h"

#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "pages/map/PageTrackGraph.h"
#include "pages/trip/PageControl3.h"
#include "pages/trip/PageRadars.h"
#include "pages/trip/PageTripData3.h"
#include "pages/trip/PageWeather.h"
#include "pages/trip/PageWhereIAm.h"

bool TWayfenAppCommands::OpenTripPage(int& result) {
  std::unique_ptr<TPDAUIEngineElementPage> page;
  switch (m_record.idComanda) {
    case kCmdControl: page = std::make_unique<TPageControl3>(&m_app); break;
    case kCmdTripLog: page = std::make_unique<TPageTriplog3>(&m_app); break;
    case kCmdDestination: page = std::make_unique<TPageDestination3>(&m_app); break;
    case kCmdWeather: page = std::make_unique<TPageWeather>(&m_app); break;
    case kCmdWhereAmI: page = std::make_unique<TPageWhereIAm>(&m_app); break;
    case kCmdRadars: page = std::make_unique<TPageRadars>(&m_app); break;
    default: return false;
  }
  return OpenPageWithReply(std::move(page), result);
}

bool TWayfenAppCommands::OpenTrackGraph(int& result) {
  // The record's object, else the one selected on the map; without either
  // the chart follows the track the engine records.
  TElementoGPS* object = m_record.objeto;
  if (object == nullptr && MapView() != nullptr) object = MapView()->GetObjetoSeleccionado();
  return OpenPageOnTop(std::make_unique<TPageTrackGraph>(&m_app, object), result);
}
