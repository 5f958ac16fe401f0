#include "PlaceChooser.h"

#include "ComandasZuntemap.h"
#include "GeoCode.h"
#include "PageMenuHistoric.h"
#include "PageMenuMyDestinations.h"
#include "PageMenuPOIS.h"
#include "PageMenuPOISByName.h"
#include "PageRouteSimulator.h"
#include "VisorPocket.h"
#include "WayfenApp.h"

namespace place_chooser {

// FIXME: the page that offers every source of a place (position, address,
// map, waypoint, POI, saved destination) takes over here; until then the
// saved destinations stand for it.
TPDAUIEngineElementPage* NewChooser(TWayfenApp* app, bool) {
  if (app == nullptr || app->Engine() == nullptr) return nullptr;
  return new TPageMenuMyDestinations(app, TPageMenuMyDestinations::kHandBack);
}

bool ChosenPlace(const TPDAUIEngineElement* page, TGeoCode& place) {
  if (const auto* p = dynamic_cast<const TPageMenuMyDestinations*>(page)) {
    place = p->ChosenPlace();
  } else if (const auto* h = dynamic_cast<const TPageMenuHistoric*>(page)) {
    place = h->ChosenPlace();
  } else if (const auto* poi = dynamic_cast<const TPageMenuPOIS*>(page)) {
    place = poi->ChosenPlace();
  } else if (const auto* byName = dynamic_cast<const TPageMenuPOISByName*>(page)) {
    place = byName->ChosenPlace();
  } else {
    return false;
  }
  return true;
}

// FIXME: the data tree page chooses the category once it exists; until
// then the lists search every category.
TPDAUIEngineElementPage* NewCategoryChooser(TWayfenApp*, TElementoGPS*, const DString&) { return nullptr; }

TElementoGPS* ChosenCategory(const TPDAUIEngineElement*) { return nullptr; }

bool HasSourcePage(int code) {
  switch (code) {
    case TPageRouteSimulator::kCurrentPosition:
    case TPageRouteSimulator::kHome:
    case TPageRouteSimulator::kPoi:
    case TPageRouteSimulator::kHistory:
    case TPageRouteSimulator::kMyDestinations:
    case TPageRouteSimulator::kPoiByName:
      return true;
    default:
      // FIXME: the address search, the choice on the map and the waypoint
      // tree join the sources with their pages.
      return false;
  }
}

TPDAUIEngineElementPage* NewSourcePage(TWayfenApp* app, int code, const DString& title) {
  switch (code) {
    case TPageRouteSimulator::kPoi:
      return new TPageMenuPOIS(app, title.Get_str(), TPageMenuPOIS::kHandBack, "/routingmap", "");
    case TPageRouteSimulator::kHistory:
      return new TPageMenuHistoric(app, TPageMenuHistoric::kHandBack);
    case TPageRouteSimulator::kMyDestinations:
      return new TPageMenuMyDestinations(app, TPageMenuMyDestinations::kHandBack);
    case TPageRouteSimulator::kPoiByName:
      return new TPageMenuPOISByName(app, title.Get_str(), TPageMenuPOISByName::kHandBack, "/routingmap");
    default:
      return nullptr;
  }
}

void SelectOnMap(TWayfenApp& app, const TGeoCode& place, std::unique_ptr<TGeoCode>& holder) {
  holder = std::make_unique<TGeoCode>(place);
  if (app.engineInterface.visor != nullptr) app.engineInterface.visor->SetObjetoSeleccionado(holder.get(), -1, true);
  app.ExecuteAppCommand(kCmdZoomToIt, nullptr, -1, nullptr);
}

}  // namespace place_chooser
