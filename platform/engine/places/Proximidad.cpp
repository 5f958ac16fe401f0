// The points-of-interest half of TServicioLugares and the user's lists.
#include <algorithm>
#include <vector>

#include "DemoWorld.h"
#include "ServicioLugares.h"
#include "lugares_detail.h"

namespace {

constexpr double kRadioPOIS = 5000.0;
constexpr int kMaxPOIS = 100;

TElementoGPS* CategoryTree() {
  TCategoriaPOI* root = new TCategoriaPOI(0, "Points of interest");
  for (const demo::TPoiCategory& c : demo::World().categories)
    root->AnyadeHijo(new TCategoriaPOI(c.id, c.name.c_str()));
  return root;
}

struct TCandidate {
  const demo::TPoi* poi;
  double metres;
};

bool Before(const TCandidate& a, const TCandidate& b) {
  if (a.metres != b.metres) return a.metres < b.metres;
  return a.poi->name < b.poi->name;
}

}  // namespace

namespace lugares_detail {

void FillPoi(TGeoCode& place, const demo::TPoi& poi) {
  const demo::TDemoWorld& w = demo::World();
  const demo::TStreet& street = w.streets[size_t(poi.street)];
  const demo::TLocality& locality = w.localities[size_t(street.locality)];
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
  place.direccion = place.calle;
  place.direccion << " " << poi.number << ", " << place.localidad;
  place.descripcion1 = place.direccion;
}

}  // namespace lugares_detail

bool TServicioLugares::GetProximityPOIS(int mode, const TElementoGPS* category, int referenceClass,
                                        const TGeoCode& reference, const char* filter,
                                        VectorP<TElementoGPS>* elements,
                                        VectorS<TGeoCode>* results) const {
  int id = 0;
  if (category != nullptr && category->GetTipo() == kTipoCategoriaPOI)
    id = static_cast<const TCategoriaPOI*>(category)->Id();
  return GetProximityPOIS(mode, id, referenceClass, reference, filter, elements, results);
}

bool TServicioLugares::GetProximityPOIS(int mode, int categoryId, int /*referenceClass*/,
                                        const TGeoCode& reference, const char* filter,
                                        VectorP<TElementoGPS>* elements,
                                        VectorS<TGeoCode>* results) const {
  if (mode == 20 || mode == 52) {
    if (elements != nullptr) elements->Insert(CategoryTree());
    return true;
  }
  if (mode != 4) return false;
  const std::string wanted = lugares_detail::Upper(filter);
  const bool located = reference.coord.Rellenado();
  std::vector<TCandidate> found;
  for (const demo::TPoi& poi : demo::World().pois) {
    if (categoryId != 0 && poi.category != categoryId) continue;
    if (!wanted.empty() && lugares_detail::Upper(poi.name.c_str()).find(wanted) == std::string::npos)
      continue;
    const double metres = located ? demo::DistanceMetres(reference.coord.LonLat(), poi.position) : -1.0;
    if (metres > kRadioPOIS) continue;
    found.push_back({&poi, metres});
  }
  std::sort(found.begin(), found.end(), Before);
  if (found.size() > size_t(kMaxPOIS)) found.resize(size_t(kMaxPOIS));
  TGeoCode place;
  for (const TCandidate& c : found) {
    lugares_detail::FillPoi(place, *c.poi);
    place.distancia = c.metres;
    if (results != nullptr) results->Insert(place);
  }
  return true;
}

bool TServicioLugares::SaveMyDestinations(DString& message) {
  if (!m_falloGuardar.IsEmpty()) {
    message = m_falloGuardar;
    return false;
  }
  message = "";
  ++m_guardados;
  // The saved destinations' home entry is the engine's home.
  for (int i = 0; i < m_favoritos.Count(); ++i) {
    if (m_favoritos.At(i)->tipo == kGeoCasa) {
      SetHomePosition(*m_favoritos.At(i));
      break;
    }
  }
  return true;
}

bool TServicioLugares::RefreshItinerary(DString& message) {
  if (!m_falloItinerario.IsEmpty()) {
    message = m_falloItinerario;
    return false;
  }
  message = "";
  // Each stop's distance is the way from the first stop, leg by leg.
  double metres = 0.0;
  for (int i = 0; i < m_itinerario.Count(); ++i) {
    TGeoCode* stop = m_itinerario.At(i);
    if (i > 0) {
      const double leg = m_itinerario.At(i - 1)->coord.Distancia(stop->coord);
      metres = leg < 0.0 || metres < 0.0 ? -1.0 : metres + leg;
    }
    stop->distancia = metres;
  }
  return true;
}

void TServicioLugares::SetFallos(const char* saveText, const char* itineraryText) {
  m_falloGuardar = saveText != nullptr ? saveText : "";
  m_falloItinerario = itineraryText != nullptr ? itineraryText : "";
}

bool TServicioLugares::GetHomeGeocode(TGeoCode& home) const {
  if (!m_hayCasa) return false;
  home = m_casa;
  return true;
}

void TServicioLugares::SetHomePosition(const TGeoCode& home) {
  m_casa = home;
  m_casa.tipo = kGeoCasa;
  m_hayCasa = true;
}

void TServicioLugares::AnyadeHistorico(const TGeoCode& place) {
  for (int i = 0; i < m_historico.Count(); ++i) {
    if (*m_historico.At(i) == place) {
      m_historico.RemoveAt(i);
      break;
    }
  }
  // The pages that take a recent destination as a place show its first
  // address text: it names the place there (the number goes after it).
  TGeoCode entry(place);
  if (entry.descripcion1.IsEmpty()) {
    if (!entry.nombre.IsEmpty()) entry.descripcion1 = entry.nombre;
    else if (!entry.calle.IsEmpty()) entry.descripcion1 = entry.calle;
    else entry.A_StrCurt(entry.descripcion1);
  }
  m_historico.Insert(entry, 0);
}
