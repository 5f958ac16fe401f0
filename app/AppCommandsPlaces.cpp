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

// Opens the pages that lead to a place: recent and saved destinations, points of interest, the
// itinerary and the route simulator. Where one method serves several commands, the record's id
// picks the page's mode. The finished page and the caller's result then go to OpenPageWithReply.
// Some openers first run a map check, and when it returns true the command ends there with no page
// built.
bool TWayfenAppCommands::OpenHistoric(int& result) {
  return OpenPageWithReply(std::make_unique<TPageMenuHistoric>(&m_app, TPageMenuHistoric::kGoThere), result);
}

bool TWayfenAppCommands::OpenMyDestinations(int& result) {
  return OpenPageWithReply(
      std::make_unique<TPageMenuMyDestinations>(&m_app, TPageMenuMyDestinations::kGoThere), result);
}

bool TWayfenAppCommands::OpenDestinationsManager(int& result) {
  // The manage command is the one that gets kSetHome; any other id that arrives here gets kManage.
  const int mode = m_record.idComanda == kCmdManageDestinations ? TPageMenuMyDestinationsManager::kSetHome
                                                                : TPageMenuMyDestinationsManager::kManage;
  return OpenPageWithReply(std::make_unique<TPageMenuMyDestinationsManager>(&m_app, mode), result);
}

bool TWayfenAppCommands::OpenNewDestination(int& result) {
  // The place under the map cursor, else where the receiver is.
  TGeoCode place;
  if (!m_app.engineInterface.GetGeocode(place, kGeoSegundaPos))
    m_app.engineInterface.GetGeocode(place, kGeoActual);
  return OpenPageWithReply(std::make_unique<TPageMenuMyDestinationsManagerNew>(&m_app, place, 1), result);
}

bool TWayfenAppCommands::OpenPoiList(int& result) {
  // The id is tested first, so the nearby command never runs the map check.
  if (m_record.idComanda == kCmdFindPointOfInterest && CheckPoiMap(result)) return true;
  const bool categories = m_record.idComanda == kCmdNearbyPointsOfInterest;
  const int mode = categories ? TPageMenuPOIS::kGoThereCategories : TPageMenuPOIS::kGoThere;
  // Only the nearby command hands its argument on: with "5" it opens kGoThereCategories and passes
  // "5", while the find command opens kGoThere and passes an empty text.
  return OpenPageWithReply(
      std::make_unique<TPageMenuPOIS>(&m_app, "", mode, "", categories ? m_record.argumento.Get_str() : ""),
      result);
}

bool TWayfenAppCommands::OpenPoiNameSearch(int& result) {
  if (CheckPlaceNameMap(result)) return true;
  return OpenPageWithReply(std::make_unique<TPageMenuPOISByName>(&m_app, "", TPageMenuPOISByName::kGoThere,
                                                                 m_record.argumento.Get_str()),
                           result);
}

bool TWayfenAppCommands::OpenItinerary(int& result) {
  if (CheckItineraryMap(result)) return true;
  auto page = std::make_unique<TPageMenuItinerary>(&m_app);
  // Set before the move below, which leaves this pointer empty.
  page->type = 1;
  return OpenPageWithReply(std::move(page), result);
}

bool TWayfenAppCommands::OpenRouteSimulator(int& result) {
  if (CheckSimulatorMap(result)) return true;
  return OpenPageWithReply(std::make_unique<TPageRouteSimulator>(&m_app), result);
}
