// The interface's places calls, handed to the places service.
#include <cmath>
#include <cstdio>
#include <string>

#include "EngineMapa.h"
#include "Idioma.h"
#include "GPSSimulado.h"
#include "LogWriter.h"
#include "ServicioLugares.h"
#include "VisorPocket.h"

void TEngineMapa::GetCountryList(VectorS<DString>& names, int& defaultIndex) const {
  m_lugares->GetCountryList(names, defaultIndex);
}

// Like most calls here this passes straight to m_lugares, which keeps the state; the engine adds
// no checks of its own.
bool TEngineMapa::SetDefaultCountry(const char* name) {
  return m_lugares->SetDefaultCountry(name);
}

const WCHAR* TEngineMapa::GetCountryMapKeyboard() const {
  return m_lugares->GetCountryMapKeyboard();
}

int TEngineMapa::Geocode_a_Coords(TGeoCode& query, VectorP<TGeoCode>* results, int mode, int max,
                                  DString& allowed) const {
  return m_lugares->Geocode_a_Coords(query, results, mode, max, allowed);
}

bool TEngineMapa::Coords_a_Geocode(const TPuntoCoord& position, double maxMetres, TGeoCode& out, int,
                                   int, double, double) const {
  // The unnamed parameters are not passed on: only maxMetres limits the search.
  return m_lugares->Coords_a_Geocode(position, maxMetres, out);
}

bool TEngineMapa::ReCalcula_Coord_Geocode(TGeoCode& place) const {
  return m_lugares->ReCalcula_Coord_Geocode(place);
}

// The source depends on kind: the home from the places service, the selected position from the map
// view, or the current position from the GPS. Other kinds answer false. For the current position,
// place is written last, so a missing fix leaves it as it was.
bool TEngineMapa::GetGeocode(TGeoCode& place, int kind) const {
  if (kind == kGeoCasa) return m_lugares->GetHomeGeocode(place);
  if (kind == kGeoSegundaPos) return visor != nullptr && visor->GetSelectedPos(place);
  if (kind != kGeoActual) return false;
  const TGPSSimulado& gps = TGPSSimulado::Global();
  const TPosicionGPS fix = gps.Posicion();
  // A stopped receiver or a fix state below 2 gives no position, the same test as in
  // GetStringCoords and BeatMapa.
  if (!gps.Running() || fix.fixState < 2) return false;
  const TPuntoCoord here(fix.lon, fix.lat, fix.alt);
  TGeoCode found;
  m_lugares->Coords_a_Geocode(here, 0.0, found);  // a bare position when no street is near
  // The measured position replaces the one the search may have set, so the address found does not
  // move the vehicle.
  found.coord = here;
  found.tipo = kGeoActual;
  place = found;
  return true;
}

bool TEngineMapa::GetPointByCourseAndDistance(const TPuntoCoord& start, TPuntoCoord& result, double course,
                                              double metres) const {
  // Rejects NaN and infinite values before they reach the calculation; result is then left
  // unchanged.
  if (!std::isfinite(course) || !std::isfinite(metres)) return false;
  TGeoCode from;
  from.coord = start;
  TGeoCode to;
  // The course comes in radians and the service takes degrees: 1.5708 becomes about 90.
  if (!m_lugares->GetPointByCourseAndDistance(from, course * 180.0 / 3.14159265358979323846, metres, to)) {
    return false;
  }
  result = to.coord;
  return true;
}

bool TEngineMapa::GetProximityPOIS(int mode, const TElementoGPS* category, int referenceClass,
                                   const TGeoCode& reference, const char* filter,
                                   VectorP<TElementoGPS>* elements, VectorS<TGeoCode>* results) const {
  return m_lugares->GetProximityPOIS(mode, category, referenceClass, reference, filter, elements, results);
}

// The same search with the category given by number. A plain 0 as second argument picks this
// overload, since int matches exactly and a null pointer would need a conversion.
bool TEngineMapa::GetProximityPOIS(int mode, int categoryId, int referenceClass, const TGeoCode& reference,
                                   const char* filter, VectorP<TElementoGPS>* elements,
                                   VectorS<TGeoCode>* results) const {
  return m_lugares->GetProximityPOIS(mode, categoryId, referenceClass, reference, filter, elements, results);
}

TListaGeoCodes* TEngineMapa::GetListaBalizasHistorics() {
  return m_lugares->GetListaBalizasHistorics();
}

// Type 0 is the list of destinations, type 1 the itinerary; callers must expect null for other
// types.
TListaGeoCodes* TEngineMapa::GetMyDestinations(int type) {
  if (type == 0) return m_lugares->GetMyDestinations();
  if (type == 1) return m_lugares->GetItinerary();
  return nullptr;
}

bool TEngineMapa::SaveMyDestinations(int type, DString& message) {
  message = "";
  if (type != 0 && type != 1) {
    message = TIdiomas::Global().NombreMotor("No such list of destinations");
    return false;
  }
  // Both types lead to the same save; type is only checked for being a known list.
  return m_lugares->SaveMyDestinations(message);
}

bool TEngineMapa::RefreshItinerary(int type, DString& message, bool) {
  message = "";
  if (type != 0 && type != 1) {
    message = TIdiomas::Global().NombreMotor("No such list of destinations");
    return false;
  }
  if (!m_lugares->RefreshItinerary(message)) return false;
  // An itinerary must also be measured after its refresh, and its result then decides the answer.
  // For type 0 the refresh alone is enough.
  return type != 1 || MideItinerario(message);
}

void TEngineMapa::GetStringCoords(DString& name1, DString& value1, DString& name2, DString& value2) const {
  name1 = TIdiomas::Global().NombreMotor("Latitude");
  name2 = TIdiomas::Global().NombreMotor("Longitude");
  // The dashes stay when there is no usable fix, so the caller has something to show in either
  // case.
  value1 = "-";
  value2 = "-";
  const TGPSSimulado& gps = TGPSSimulado::Global();
  const TPosicionGPS fix = gps.Posicion();
  if (!gps.Running() || fix.fixState < 2) return;
  char text[32];
  // The sign becomes a letter: a latitude of -3.5 is shown as "3.500000 S", and zero counts as
  // north.
  std::snprintf(text, sizeof text, "%.6f %c", std::fabs(fix.lat), fix.lat < 0 ? 'S' : 'N');
  value1 = text;
  std::snprintf(text, sizeof text, "%.6f %c", std::fabs(fix.lon), fix.lon < 0 ? 'W' : 'E');
  value2 = text;
}

TGeoCode* TEngineMapa::GetHomeGeocode() {
  // The pointer leads to a member of this object, so the caller must not delete it, and a later
  // call writes over the same place.
  return m_lugares->GetHomeGeocode(m_casa) ? &m_casa : nullptr;
}

void TEngineMapa::SetHomePosition(const TGeoCode& place, bool) {
  // There is no return value, so a home that could not be stored is reported to the user here.
  if (!m_lugares->SetHomePosition(place)) AvisaLugaresNoGuardados(TNotKept::kHome);
}
