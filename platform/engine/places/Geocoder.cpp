// The address half of TServicioLugares: countries, typed-prefix searches
// and positions of addresses.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DemoWorld.h"
#include "ServicioLugares.h"
#include "Utf8Codec.h"
#include "lugares_detail.h"

namespace lugares_detail {

std::string Upper(const char* text) {
  std::string out = text != nullptr ? text : "";
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

void TMatches::Offer(const std::string& name, const std::string& prefix) {
  // Compared in place, and the character after the prefix read in place:
  // a name builds no string.
  if (name.size() < prefix.size()) return;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(name[i])) != static_cast<unsigned char>(prefix[i])) return;
  }
  ++count;
  if (name.size() == prefix.size()) return;
  // The character after the prefix, with its continuation bytes.
  size_t end = prefix.size() + 1;
  while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) ++end;
  Note(name.data() + prefix.size(), end - prefix.size());
}

void TMatches::Note(const char* sequence, size_t bytes) {
  // A name's end inside it (a zero byte) ends the character too: nothing follows.
  if (sequence[0] == '\0') return;
  const auto lead = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(sequence[0])));
  if (bytes == 1 && lead < kAsciiEnd) {
    nextAscii[lead] = true;
    return;
  }
  std::string upper(sequence, bytes);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  next.insert(std::move(upper));
}

void TMatches::Allowed(DString& allowed) const {
  // In byte order, as one sorted set of the sequences would give them: a
  // lone ASCII letter comes before the longer sequences that start with it.
  std::string text;
  auto longer = next.begin();
  for (size_t c = 0; c < kAsciiEnd; ++c) {
    if (nextAscii[c]) text += static_cast<char>(c);
    for (; longer != next.end() && static_cast<unsigned char>((*longer)[0]) == c; ++longer) text += *longer;
  }
  for (; longer != next.end(); ++longer) text += *longer;
  allowed = text.c_str();
}

}  // namespace lugares_detail

namespace {

using lugares_detail::TMatches;
using lugares_detail::Upper;

void FillLocality(TGeoCode& g, int locality) {
  const demo::TDemoWorld& w = demo::World();
  const demo::TLocality& l = w.localities[size_t(locality)];
  g.tipo = kGeoDireccion;
  g.localidad = l.name.c_str();
  g.numLocalidad = locality;
  g.pais = w.countries[size_t(l.country)].name.c_str();
  g.coord = TPuntoCoord(l.centre.lon, l.centre.lat);
}

void FillStreet(TGeoCode& g, int street) {
  const demo::TStreet& s = demo::World().streets[size_t(street)];
  FillLocality(g, s.locality);
  g.calle = s.name.c_str();
  g.numeroMin = s.firstNumber;
  g.numeroMax = s.lastNumber;
  const demo::TLonLat middle = demo::HousePosition(s, (s.firstNumber + s.lastNumber) / 2);
  g.coord = TPuntoCoord(middle.lon, middle.lat);
}

int FindStreet(int locality, const CDString& name) {
  const std::vector<demo::TStreet>& streets = demo::World().streets;
  for (size_t i = 0; i < streets.size(); ++i)
    if (streets[i].locality == locality && Upper(streets[i].name.c_str()) == Upper(name.Get_str()))
      return static_cast<int>(i);
  return -1;
}

int FindLocality(const CDString& name) {
  const std::vector<demo::TLocality>& localities = demo::World().localities;
  for (size_t i = 0; i < localities.size(); ++i)
    if (Upper(localities[i].name.c_str()) == Upper(name.Get_str())) return static_cast<int>(i);
  return -1;
}

// Where two pieces meet (ends touching included); false when they do not.
bool PieceCrossing(const demo::TLonLat& a0, const demo::TLonLat& a1, const demo::TLonLat& b0,
                   const demo::TLonLat& b1, demo::TLonLat& at) {
  constexpr double kSlack = 1e-9;
  const double d = (a1.lon - a0.lon) * (b1.lat - b0.lat) - (a1.lat - a0.lat) * (b1.lon - b0.lon);
  if (std::fabs(d) < 1e-15) return false;
  const double t = ((b0.lon - a0.lon) * (b1.lat - b0.lat) - (b0.lat - a0.lat) * (b1.lon - b0.lon)) / d;
  const double u = ((b0.lon - a0.lon) * (a1.lat - a0.lat) - (b0.lat - a0.lat) * (a1.lon - a0.lon)) / d;
  if (t < -kSlack || t > 1.0 + kSlack || u < -kSlack || u > 1.0 + kSlack) return false;
  at = {a0.lon + (a1.lon - a0.lon) * t, a0.lat + (a1.lat - a0.lat) * t};
  return true;
}

// The first point where two streets meet.
bool Crossing(const demo::TStreet& a, const demo::TStreet& b, demo::TLonLat& at) {
  for (size_t i = 1; i < a.points.size(); ++i)
    for (size_t k = 1; k < b.points.size(); ++k)
      if (PieceCrossing(a.points[i - 1], a.points[i], b.points[k - 1], b.points[k], at)) return true;
  return false;
}

// The typed prefix of a search, upper case; "*" (as the crossing step
// sends it) stands for every name.
std::string Prefijo(const CDString& typed) {
  DString text(typed);
  text.Saca_Espacios_AntesDespues();
  return std::strcmp(text.Get_str(), "*") == 0 ? std::string() : Upper(text.Get_str());
}

// The search mode that looks for the query's name around its position.
constexpr int kModoCercanos = 9;

void Give(VectorP<TGeoCode>* results, int& given, int max, const TGeoCode& place) {
  if (results == nullptr || given >= max) return;
  results->Insert(new TGeoCode(place));
  ++given;
}

// Whether Give takes one more place: matches beyond it are only counted.
bool Takes(const VectorP<TGeoCode>* results, int given, int max) { return results != nullptr && given < max; }

// As Give, for a fresh place that fill fills in the results' own copy.
template <typename Fill>
void GiveFilled(VectorP<TGeoCode>* results, int& given, int max, Fill&& fill) {
  if (!Takes(results, given, max)) return;
  auto place = std::make_unique<TGeoCode>();
  fill(*place);
  results->Insert(place.release());
  ++given;
}

// The points of interest whose names start with the query's name. Mode 9
// gives them one by one, the nearest to the query's position first, each
// with its distance from that position; a
// query that stands for several places of one name (its count above 1)
// gives those places one by one; otherwise places of the same name make one
// result, whose count says how many. The hidden categories give none.
// Returns the number of results there are.
int BuscaPOIS(const TGeoCode& query, VectorP<TGeoCode>* results, int mode, int max, const std::set<int>& hidden,
              TMatches& matches) {
  const std::string prefix = Prefijo(query.nombre);
  const bool group = mode != kModoCercanos && query.cantidad > 1;
  std::vector<const demo::TPoi*> found;
  for (const demo::TPoi& poi : demo::World().pois) {
    if (hidden.count(poi.category) != 0) continue;
    const int before = matches.count;
    matches.Offer(poi.name, prefix);
    if (matches.count == before) continue;
    if (group && Upper(poi.name.c_str()) != Upper(query.nombre.Get_str())) continue;
    found.push_back(&poi);
  }
  if (mode == kModoCercanos && query.coord.Rellenado()) {
    const demo::TLonLat at = query.coord.LonLat();
    std::stable_sort(found.begin(), found.end(), [&at](const demo::TPoi* a, const demo::TPoi* b) {
      return demo::DistanceMetres(at, a->position) < demo::DistanceMetres(at, b->position);
    });
  }
  std::vector<std::pair<const demo::TPoi*, int>> shown;
  for (const demo::TPoi* poi : found) {
    const bool single = mode == kModoCercanos || group;
    auto same = std::find_if(shown.begin(), shown.end(), [poi](const auto& r) { return r.first->name == poi->name; });
    if (!single && same != shown.end()) {
      ++same->second;
    } else {
      shown.push_back({poi, 1});
    }
  }
  int given = 0;
  TGeoCode place;
  const bool around = mode == kModoCercanos && query.coord.Rellenado();
  for (const auto& result : shown) {
    lugares_detail::FillPoi(place, *result.first);
    place.cantidad = result.second;
    // Found around a position: the distance from it comes along.
    if (around) place.distancia = query.coord.Distancia(place.coord);
    Give(results, given, max, place);
  }
  return static_cast<int>(shown.size());
}

}  // namespace

TCategoriaPOI::TCategoriaPOI(int id, const char* name)
    : TElementoGPS(kTipoCategoriaPOI, name), m_id(id) {
  SetNombreDelMotor();
  SetIcon(10 + id);
}

TServicioLugares::TServicioLugares() {
  const demo::TDemoWorld& w = demo::World();
  for (size_t i = 0; i < 2 && i < w.countries.size(); ++i) {
    DString keyboard(w.countries[i].keyboard.c_str());
    m_teclados[i] = zw_utf::Utf8ToUtf16(w.countries[i].keyboard, zw_utf::Invalid::Replace);
  }
}

void TServicioLugares::GetCountryList(VectorS<DString>& names, int& defaultIndex) const {
  for (const demo::TCountry& c : demo::World().countries) names.Insert(DString(c.name.c_str()));
  defaultIndex = m_pais;
}

bool TServicioLugares::SetDefaultCountry(const char* name) {
  const std::vector<demo::TCountry>& countries = demo::World().countries;
  for (size_t i = 0; i < countries.size(); ++i) {
    if (Upper(countries[i].name.c_str()) == Upper(name)) {
      m_pais = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

const char* TServicioLugares::GetDefaultCountry() const {
  return demo::World().countries[size_t(m_pais)].name.c_str();
}

const WCHAR* TServicioLugares::GetCountryMapKeyboard() const { return m_teclados[m_pais].c_str(); }

int TServicioLugares::Geocode_a_Coords(TGeoCode& query, VectorP<TGeoCode>* results, int mode,
                                       int max, DString& allowed) const {
  const demo::TDemoWorld& w = demo::World();
  max = std::min(max, kMaxResultados);
  allowed = "";
  if (mode == 1) {
    TGeoCode place(query);
    if (!ReCalcula_Coord_Geocode(place)) return 0;
    int given = 0;
    Give(results, given, max, place);
    return 1;
  }
  TMatches matches;
  int given = 0;
  TGeoCode place;
  if (query.tipo == kGeoPOI) {
    const int count = BuscaPOIS(query, results, mode, max, CategoriasOcultas(), matches);
    matches.Allowed(allowed);
    return count;
  } else if (!query.cruce.IsEmpty()) {
    const std::string prefix = Prefijo(query.cruce);
    const int along = FindStreet(query.numLocalidad, query.calle);
    for (size_t s = 0; along >= 0 && s < w.streets.size(); ++s) {
      demo::TLonLat at;
      if (int(s) == along || w.streets[s].locality != query.numLocalidad) continue;
      if (!Crossing(w.streets[size_t(along)], w.streets[s], at)) continue;
      const int before = matches.count;
      matches.Offer(w.streets[s].name, prefix);
      if (matches.count == before) continue;
      FillStreet(place, along);
      place.cruce = w.streets[s].name.c_str();
      place.coord = TPuntoCoord(at.lon, at.lat);
      Give(results, given, max, place);
    }
  } else if (query.numLocalidad >= 0 && size_t(query.numLocalidad) < w.localities.size()) {
    const std::string prefix = Prefijo(query.calle);
    for (size_t s = 0; s < w.streets.size(); ++s) {
      if (w.streets[s].locality != query.numLocalidad) continue;
      const int before = matches.count;
      matches.Offer(w.streets[s].name, prefix);
      if (matches.count == before) continue;
      GiveFilled(results, given, max, [s](TGeoCode& found) { FillStreet(found, static_cast<int>(s)); });
    }
  } else {
    const std::string prefix = Prefijo(query.localidad);
    for (size_t l = 0; l < w.localities.size(); ++l) {
      if (w.localities[l].country != m_pais) continue;
      const int before = matches.count;
      matches.Offer(w.localities[l].name, prefix);
      if (matches.count == before) continue;
      GiveFilled(results, given, max, [l](TGeoCode& found) { FillLocality(found, static_cast<int>(l)); });
    }
  }
  matches.Allowed(allowed);
  return matches.count;
}

bool TServicioLugares::Coords_a_Geocode(const TPuntoCoord& position, double maxMetres,
                                        TGeoCode& out) const {
  if (!position.Rellenado()) return false;
  int street = -1, number = 0;
  double metres = 0.0;
  if (!demo::NearestStreet(position.LonLat(), street, metres, number)) return false;
  if (metres > (maxMetres > 0.0 ? maxMetres : 150.0)) return false;
  TGeoCode place;
  FillStreet(place, street);
  place.numero = number;
  place.coord = position;
  place.descripcion1 = place.localidad;
  place.descripcion2 = place.pais;
  place.direccion = place.calle;
  place.direccion << " " << number;
  out = place;
  return true;
}

bool TServicioLugares::ReCalcula_Coord_Geocode(TGeoCode& place) const {
  const demo::TDemoWorld& w = demo::World();
  const int locality = place.numLocalidad >= 0 ? place.numLocalidad : FindLocality(place.localidad);
  if (locality < 0 || size_t(locality) >= w.localities.size()) return false;
  if (place.calle.IsEmpty()) {
    const demo::TLonLat& c = w.localities[size_t(locality)].centre;
    place.coord = TPuntoCoord(c.lon, c.lat);
    return true;
  }
  const int street = FindStreet(locality, place.calle);
  if (street < 0) return false;
  const demo::TStreet& s = w.streets[size_t(street)];
  demo::TLonLat at = demo::HousePosition(s, place.numero > 0 ? place.numero : (s.firstNumber + s.lastNumber) / 2);
  const int crossing = place.cruce.IsEmpty() ? -1 : FindStreet(locality, place.cruce);
  if (crossing >= 0 && !Crossing(s, w.streets[size_t(crossing)], at)) return false;
  place.coord = TPuntoCoord(at.lon, at.lat);
  return true;
}

bool TServicioLugares::GetPointByCourseAndDistance(const TGeoCode& place, double course,
                                                   double metres, TGeoCode& out) const {
  if (!place.coord.Rellenado() || !std::isfinite(course) || !std::isfinite(metres)) return false;
  // Along the great circle, so that any distance (a typed one may be huge)
  // and any start (a pole included) give a point on the globe.
  constexpr double kRad = 3.14159265358979323846 / 180.0;
  constexpr double kEarthRadius = 6371008.8;  // as DistanceMetres
  const double angle = std::fmod(metres / kEarthRadius, 2 * 3.14159265358979323846);
  const double lat1 = place.coord.Lat() * kRad;
  const double heading = course * kRad;
  const double sinLat = std::sin(lat1) * std::cos(angle) + std::cos(lat1) * std::sin(angle) * std::cos(heading);
  const double lat2 = std::asin(std::clamp(sinLat, -1.0, 1.0));
  const double dLon = std::atan2(std::sin(heading) * std::sin(angle) * std::cos(lat1),
                                 std::cos(angle) - std::sin(lat1) * std::sin(lat2));
  const double lat = lat2 / kRad;
  const double lon = std::remainder(place.coord.Lon() + dLon / kRad, 360.0);
  TGeoCode point;
  point.tipo = kGeoCoordenadas;
  point.coord = TPuntoCoord(lon, lat);
  out = point;
  return true;
}
