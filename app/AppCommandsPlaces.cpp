// Places: recent places, saved destinations and their manager, the
// itinerary, the POI list, the POI name search and the route simulator.
#include "AppCommands.h"

#include "ComandasZuntemap.h"
#include "GeoCode.h"
#include "WayfenApp.h"
#include "pages/places/PageMenuHistoric.h"
#include "pages/places/PageMenuItinerary.h"
#include "pages/places/PageMenuMyDestinations.h"
#include "pages/places/PageMenuMyDestinationsManager.h"
#include "pages/places/PageMenuPOIS.h"
#include "pages/places/PageMenuPOISByName.h"
#include "pages/places/PageRouteSimulator.h"

bool TWayfenAppCommands::OpenHistoric(int& result) {
  OpenPageWithReply(new TPageMenuHistoric(&m_app, TPageMenuHistoric::kGoThere));
  result = 1;
  return true;
}

bool TWayfenAppCommands::OpenMyDestinations(int& result) {
  OpenPageWithReply(new TPageMenuMyDestinations(&m_app, TPageMenuMyDestinations::kGoThere));
  result = 1;
  return true;
}

bool TWayfenAppCommands::OpenDestinationsManager(int& result) {
  const int mode = m_record.idComanda == kCmdManageDestinations ? TPageMenuMyDestinationsManager::kSetHome
                                                                : TPageMenuMyDestinationsManager::kManage;
  OpenPageWithReply(new TPageMenuMyDestinationsManager(&m_app, mode));
  result = 1;
  return true;
}

bool TWayfenAppCommands::OpenNewDestination(int& result) {
  // The place under the map cursor, else where the receiver is.
  TGeoCode place;
  if (!m_app.engineInterface.GetGeocode(place, kGeoSegundaPos))
    m_app.engineInterface.GetGeocode(place, kGeoActual);
  OpenPageWithReply(new TPageMenuMyDestinationsManagerNew(&m_app, place, 1));
  result = 1;
  return true;
}

bool TWayfenAppCommands::OpenPoiList(int& result) {
  if (m_record.idComanda == kCmdFindPointOfInterest && CheckPoiMap(result)) return true;
  const bool categories = m_record.idComanda == kCmdNearbyPointsOfInterest;
  const int mode = categories ? TPageMenuPOIS::kGoThereCategories : TPageMenuPOIS::kGoThere;
  OpenPageWithReply(new TPageMenuPOIS(&m_app, "", mode, "", categories ? m_record.argumento.Get_str() : ""));
  result = 1;
  return true;
}

bool TWayfenAppCommands::OpenPoiNameSearch(int& result) {
  if (CheckPlaceNameMap(result)) return true;
  OpenPageWithReply(
      new TPageMenuPOISByName(&m_app, "", TPageMenuPOISByName::kGoThere, m_record.argumento.Get_str()));
  result = 1;
  return true;
}

bool TWayfenAppCommands::OpenItinerary(int& result) {
  if (CheckItineraryMap(result)) return true;
  auto* page = new TPageMenuItinerary(&m_app);
  page->type = 1;
  OpenPageWithReply(page);
  result = 1;
  return true;
}

bool TWayfenAppCommands::OpenRouteSimulator(int& result) {
  if (CheckSimulatorMap(result)) return true;
  OpenPageWithReply(new TPageRouteSimulator(&m_app));
  result = 1;
  return true;
}
