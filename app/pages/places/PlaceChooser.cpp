/*
 * Makes the pages that ask the user for a place or a category, reads the answer from a page that
 * has closed, and shows a place on the map. The caller opens the page it gets, and on the return
 * event passes that page to ChosenPlace or ChosenCategory, which find out its kind by
 * dynamic_cast. Both see only the page and not the result it closed with, so telling an accepted
 * page from a cancelled one is up to the caller. SelectOnMap stands apart from this and works on
 * the map view directly.
 */
#include "PlaceChooser.h"

#include "ComandasZuntemap.h"
#include "DatosZuntemap.h"
#include "ElementosGPS.h"
#include "GeoCode.h"
#include "PageMenuHistoric.h"
#include "PageMenuMyDestinations.h"
#include "PageMenuPOIS.h"
#include "PageMenuPOISByName.h"
#include "PageRouteSimulator.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "pages/search/PageChooseLocation.h"
#include "pages/search/PageMenuAddress.h"
#include "pages/search/PageMenuChooseWithMap.h"
#include "pages/tree/PageArbolDeDatos.h"

namespace place_chooser {

namespace {

// The engine's folder of waypoints; null without a map view.
TElementoGPS* WaypointRoot(TWayfenApp& app) {
  TVisor_ZuntemapPocket* view = app.EngineDoor().MapView();
  TDatos_Zuntemap* data = view != nullptr ? view->GetDatos() : nullptr;
  return data != nullptr ? data->GetRaizBalizas() : nullptr;
}

// The place of a waypoint that a data tree chose; false for none.
bool ChosenWaypoint(const TPageArbolDeDatos& tree, TGeoCode& place) {
  // A null object stays null through the cast, so a tree without a choice and a chosen object that
  // is no waypoint both end in false, with place unchanged.
  const auto* waypoint = dynamic_cast<const TBaliza*>(tree.ChosenObject());
  if (waypoint == nullptr) return false;
  // The whole assignment has to come first: made later, it would replace the name and the kind set
  // below.
  place = *waypoint;
  place.nombre = waypoint->GetSubString(0);
  place.tipo = kGeoBaliza;
  return true;
}

}  // namespace

// The flag is passed as 1 or 0 because the page leaves out its two position rows for exactly 1.
std::unique_ptr<TPDAUIEngineElementPage> NewChooser(TWayfenApp* app, bool restricted) {
  if (app == nullptr || app->Engine() == nullptr) return nullptr;
  return std::make_unique<TPageChooseLocation>(app, "", TPageChooseLocation::kHandBack, restricted ? 1 : 0);
}

// Tries each known page kind in turn. Only a data tree can match and still give false, when it
// holds no waypoint; the other kinds give true with whatever place they hold, even after a cancel.
// A null page fails every cast and gives false.
bool ChosenPlace(const TPDAUIEngineElement* page, TGeoCode& place) {
  if (const auto* chooser = dynamic_cast<const TPageChooseLocation*>(page)) {
    place = chooser->Place();
  } else if (const auto* address = dynamic_cast<const TPageMenuAddress*>(page)) {
    place = address->Place();
  } else if (const auto* map = dynamic_cast<const TPageMenuChooseWithMap*>(page)) {
    place = map->Place();
  } else if (const auto* tree = dynamic_cast<const TPageArbolDeDatos*>(page)) {
    return ChosenWaypoint(*tree, place);
  } else if (const auto* p = dynamic_cast<const TPageMenuMyDestinations*>(page)) {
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

std::unique_ptr<TPDAUIEngineElementPage> NewCategoryChooser(TWayfenApp* app, TElementoGPS* root,
                                                            const DString& title) {
  if (app == nullptr || app->Engine() == nullptr || root == nullptr) return nullptr;
  return std::make_unique<TPageArbolDeDatos>(app, root, TPageArbolDeDatos::kPick, nullptr, true,
                                             title.Get_str(), false);
}

// A chosen object that is not a POI category counts as no choice. The pointer leads into the tree
// that the chooser was given, so it is valid only as long as that tree.
TElementoGPS* ChosenCategory(const TPDAUIEngineElement* page) {
  const auto* tree = dynamic_cast<const TPageArbolDeDatos*>(page);
  TElementoGPS* chosen = tree != nullptr ? tree->ChosenObject() : nullptr;
  return chosen != nullptr && chosen->GetTipo() == kTipoCategoriaPOI ? chosen : nullptr;
}

// True for all nine codes of the Source enum, so true does not promise a page: for
// kCurrentPosition and kHome NewSourcePage still returns null, and the caller has to take those
// places another way. Code 6 is not in the enum and gives false.
bool HasSourcePage(int code) {
  switch (code) {
    case TPageRouteSimulator::kCurrentPosition:
    case TPageRouteSimulator::kHome:
    case TPageRouteSimulator::kPoi:
    case TPageRouteSimulator::kHistory:
    case TPageRouteSimulator::kMyDestinations:
    case TPageRouteSimulator::kPoiByName:
    case TPageRouteSimulator::kAddress:
    case TPageRouteSimulator::kMap:
    case TPageRouteSimulator::kWaypoint:
      return true;
    default:
      return false;
  }
}

// The app must not be null here, as it is used without a test, unlike in NewChooser. Apart from
// the waypoint tree, which ChosenPlace reads through its chosen object, the pages are made in
// their hand-back mode.
std::unique_ptr<TPDAUIEngineElementPage> NewSourcePage(TWayfenApp* app, int code, const DString& title) {
  switch (code) {
    case TPageRouteSimulator::kPoi:
      return std::make_unique<TPageMenuPOIS>(app, title.Get_str(), TPageMenuPOIS::kHandBack, "/routingmap",
                                             "");
    case TPageRouteSimulator::kHistory:
      return std::make_unique<TPageMenuHistoric>(app, TPageMenuHistoric::kHandBack);
    case TPageRouteSimulator::kMyDestinations:
      return std::make_unique<TPageMenuMyDestinations>(app, TPageMenuMyDestinations::kHandBack);
    case TPageRouteSimulator::kPoiByName:
      return std::make_unique<TPageMenuPOISByName>(app, title.Get_str(), TPageMenuPOISByName::kHandBack,
                                                   "/routingmap");
    case TPageRouteSimulator::kAddress:
      return std::make_unique<TPageMenuAddress>(app, title.Get_str(), TPageMenuAddress::kHandBack);
    case TPageRouteSimulator::kMap:
      return std::make_unique<TPageMenuChooseWithMap>(app, title.Get_str(),
                                                      TPageMenuChooseWithMap::kHandBack);
    case TPageRouteSimulator::kWaypoint:
      return std::make_unique<TPageArbolDeDatos>(app, WaypointRoot(*app), TPageArbolDeDatos::kChoose, nullptr,
                                                 true, title.Get_str(), false);
    default:
      return nullptr;
  }
}

void SelectOnMap(TWayfenApp& app, const TGeoCode& place, std::unique_ptr<TGeoCode>& holder) {
  // The map is given a pointer to this copy and not to the caller's place, which may therefore
  // change afterwards. A second call replaces the copy of the first.
  holder = std::make_unique<TGeoCode>(place);
  if (app.EngineDoor().MapView() != nullptr)
    app.EngineDoor().MapView()->SetObjetoSeleccionado(holder.get(), -1, true);
  // The command is given no place of its own, so the selection has to be made before it.
  app.ExecuteAppCommand(kCmdZoomToIt, nullptr, -1, nullptr);
}

}  // namespace place_chooser
