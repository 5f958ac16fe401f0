/*
 * Builds the points of interest as a two-level tree: folders in the world's category order, each
 * with its places sorted by name.
 */
#include <algorithm>
#include <vector>

#include "DemoWorld.h"
#include "GeoCode.h"
#include "ServicioLugares.h"
#include "lugares_detail.h"

namespace {

constexpr int kIconoCarpeta = 9;

}  // namespace

TElementoGPS* CreaArbolPOIs() {
  const demo::TDemoWorld& world = demo::World();
  auto* root = new TElementoGPS(kTipoCarpeta, "Points of interest");
  root->SetNombreDelMotor();
  root->SetIcon(kIconoCarpeta);
  for (const demo::TPoiCategory& category : world.categories) {
    // Holds pointers into the world, so sorting leaves the world's own order alone. A point whose
    // category is not among the world's categories appears in no folder.
    std::vector<const demo::TPoi*> pois;
    for (const demo::TPoi& poi : world.pois) {
      if (poi.category == category.id) pois.push_back(&poi);
    }
    if (pois.empty()) continue;
    std::sort(pois.begin(), pois.end(), [](const demo::TPoi* a, const demo::TPoi* b) { return a->name < b->name; });
    auto* folder = new TCategoriaPOI(category.id, category.name.c_str());
    for (const demo::TPoi* poi : pois) {
      auto* place = new TGeoCode();
      lugares_detail::FillPoi(*place, *poi);
      // Namesakes in other streets and towns tell apart by their address.
      DString address;
      // The address is built from the place's own fields, so this must come after FillPoi.
      place->A_StrTot(address);
      place->SetDescription(address.Get_str());
      folder->AnyadeHijo(place);
    }
    root->AnyadeHijo(folder);
  }
  return root;
}
