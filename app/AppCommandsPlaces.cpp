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
  return OpenPageWithReply(new TPageMenuHistoric(&m_app, TPageMenuHistoric::kGoThere), result);
}

bool TWayfenAppCommands::OpenMyDestinations(int& result) {
  return OpenPageWithReply(new TPageMenuMyDestinations(&m_app, TPageMenuMyDestinations::kGoThere), result);
}

bool TWayfenAppCommands::OpenDestinationsManager(int& result) {
  const int mode = m_record.idComanda == kCmdManageDestinations ? TPageMenuMyDestinationsManager::kSetHome
                                                                : TPageMenuMyDestinationsManager::kManage;
  return OpenPageWithReply(new TPageMenuMyDestinationsManager(&m_app, mode), result);
}

bool TWayfenAppCommands::OpenNewDestination(int& result) {
  // The place under the map cursor, else where the receiver is.
  TGeoCode place;
  if (!m_app.engineInterface.GetGeocode(place, kGeoSegundaPos))
    m_app.engineInterface.GetGeocode(place, kGeoActual);
  return OpenPageWithReply(new TPageMenuMyDestinationsManagerNew(&m_app, place, 1), result);
}

bool TWayfenAppCommands::OpenPoiList(int& result) {
  if (m_record.idComanda == kCmdFindPointOfInterest && CheckPoiMap(result)) return true;
  const bool categories = m_record.idComanda == kCmdNearbyPointsOfInterest;
  const int mode = categories ? TPageMenuPOIS::kGoThereCategories : TPageMenuPOIS::kGoThere;
  return OpenPageWithReply(
      new TPageMenuPOIS(&m_app, "", mode, "", categories ? m_record.argumento.Get_str() : ""), result);
}

bool TWayfenAppCommands::OpenPoiNameSearch(int& result) {
  if (CheckPlaceNameMap(result)) return true;
  return OpenPageWithReply(
      new TPageMenuPOISByName(&m_app, "", TPageMenuPOISByName::kGoThere, m_record.argumento.Get_str()),
      result);
}

bool TWayfenAppCommands::OpenItinerary(int& result) {
  if (CheckItineraryMap(result)) return true;
  auto* page = new TPageMenuItinerary(&m_app);
  page->type = 1;
  return OpenPageWithReply(page, result);
}

bool TWayfenAppCommands::OpenRouteSimulator(int& result) {
  if (CheckSimulatorMap(result)) return true;
  return OpenPageWithReply(new TPageRouteSimulator(&m_app), result);
}
