// The points-of-interest part of TServicioLugares.
#include <algorithm>
#include <vector>

#include "ConfigSettings.h"
#include "DemoWorld.h"
#include "FiltroCategorias.h"
#include "ServicioLugares.h"
#include "lugares_detail.h"

namespace {

// A point exactly 5000 m away is still kept, since the search drops a distance only when it is
// greater.
constexpr double kRadioPOIS = 5000.0;
constexpr int kMaxPOIS = 100;

// Hidden categories get no node. The root carries id 0, which the search below takes as no
// category chosen, so picking the root searches all that are not hidden.
TElementoGPS* CategoryTree(const std::set<int>& hidden) {
  TCategoriaPOI* root = new TCategoriaPOI(0, "Points of interest");
  for (const demo::TPoiCategory& c : demo::World().categories)
    if (hidden.count(c.id) == 0) root->AnyadeHijo(new TCategoriaPOI(c.id, c.name.c_str()));
  return root;
}

struct TCandidate {
  const demo::TPoi* poi;
  double metres;
};

// Equal distances fall back to the name. Without a reference position all candidates carry -1
// metres, so the name alone decides the order.
bool Before(const TCandidate& a, const TCandidate& b) {
  if (a.metres != b.metres) return a.metres < b.metres;
  return a.poi->name < b.poi->name;
}

}  // namespace

namespace lugares_detail {

// The point's street, the street's locality and the locality's country are used as indexes without
// a check, so they must be valid in the demo world.
void FillPoi(TGeoCode& place, const demo::TPoi& poi) {
  const demo::TDemoWorld& w = demo::World();
  const demo::TStreet& street = w.streets[size_t(poi.street)];
  const demo::TLocality& locality = w.localities[size_t(street.locality)];
  // The proximity search reuses one object for point after point, so it is emptied before the new
  // fields go in. A distance must therefore be set after this call.
  place.Vacia();
  place.tipo = kGeoPOI;
  place.categoria = poi.category;
  place.nombre = poi.name.c_str();
  place.calle = street.name.c_str();
  place.numero = poi.number;
  place.localidad = locality.name.c_str();
  place.numLocalidad = street.locality;
  place.pais = w.countries[size_t(locality.country)].name.c_str();
  place.coord = TPuntoCoord(poi.position.lon, poi.position.lat);
  // Uses the calle and localidad set above, so it has to follow them: street "Mayor", number 12,
  // in "Soria" gives "Mayor 12, Soria".
  place.direccion = place.calle;
  place.direccion << " " << poi.number << ", " << place.localidad;
  place.descripcion1 = place.direccion;
}

}  // namespace lugares_detail

std::set<int> TServicioLugares::CategoriasOcultas() const {
  if (m_ocultas == nullptr) return {};
  return filtro_categorias::Ocultas(m_ocultas->GetValor().Get_str());
}

bool TServicioLugares::GetProximityPOIS(int mode, const TElementoGPS* category, int referenceClass,
                                        const TGeoCode& reference, const char* filter,
                                        VectorP<TElementoGPS>* elements,
                                        VectorS<TGeoCode>* results) const {
  int id = 0;
  // Null or an element of another type leaves id 0, which means no restriction.
  if (category != nullptr && category->GetTipo() == kTipoCategoriaPOI)
    id = static_cast<const TCategoriaPOI*>(category)->Id();
  return GetProximityPOIS(mode, id, referenceClass, reference, filter, elements, results);
}

bool TServicioLugares::GetProximityPOIS(int mode, int categoryId, int /*referenceClass*/,
                                        const TGeoCode& reference, const char* filter,
                                        VectorP<TElementoGPS>* elements,
                                        VectorS<TGeoCode>* results) const {
  const std::set<int> hidden = CategoriasOcultas();
  if (mode == 20 || mode == 52) {
    if (elements != nullptr) elements->Insert(CategoryTree(hidden));
    return true;
  }
  if (mode != 4) return false;
  const std::string wanted = lugares_detail::Upper(filter);
  const bool located = reference.coord.Rellenado();
  std::vector<TCandidate> found;
  for (const demo::TPoi& poi : demo::World().pois) {
    if ((categoryId != 0 && poi.category != categoryId) || hidden.count(poi.category) != 0) continue;
    if (!wanted.empty() && lugares_detail::Upper(poi.name.c_str()).find(wanted) == std::string::npos)
      continue;
    // An unknown distance is -1, which passes the radius test below, so a search without a
    // position covers the points everywhere.
    const double metres = located ? demo::DistanceMetres(reference.coord.LonLat(), poi.position) : -1.0;
    if (metres > kRadioPOIS) continue;
    found.push_back({&poi, metres});
  }
  std::sort(found.begin(), found.end(), Before);
  // Cut after the sort so that the nearest stay: of 130 found, the last 30 go.
  if (found.size() > size_t(kMaxPOIS)) found.resize(size_t(kMaxPOIS));
  TGeoCode place;
  for (const TCandidate& c : found) {
    lugares_detail::FillPoi(place, *c.poi);
    place.distancia = c.metres;
    if (results != nullptr) results->Insert(place);
  }
  return true;
}
