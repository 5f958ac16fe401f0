/*
 * Answers what a data field shows now and how it is labelled. TTablaCampos::Valor first looks for
 * a value pinned with Fija; otherwise Computed asks the receiver and device, the clock, the route
 * and last the destination set with SetDestino. The pinned values and that destination are the
 * table's shared state, guarded by one lock. Names, magnitudes, icons and commands come from the
 * constant table kFields, and TUnidades turns a magnitude into its default unit and the text for
 * it.
 */
#include "CamposGlobal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "CamposAjustes.h"
#include "CamposGrafica.h"
#include "CamposRuta.h"
#include "DemoWorld.h"
#include "EngineDevice.h"
#include "GPSSimulado.h"
#include "Idioma.h"
#include "wintime.h"

namespace {

// One row describes one field. The name is the key given to TIdiomas, and -1 as icon or command
// means there is none, the same answer unknown fields get.
struct TFieldInfo {
  int32_t field;
  const char* name;
  const char* abbreviation;
  int32_t magnitude;
  int icon;
  int command;
};

// The order here is the order Campos_Conocidos returns. A field without a row, unless it is a POI
// category, is named "Field" and its number, with no unit, icon or command.
constexpr TFieldInfo kFields[] = {
    {kCampoDistanciaGrafica, "Distance", "Dist", kMagDistancia, 7, -1},
    {kCampoAltitudGrafica, "Altitude", "Alt", kMagAltitud, 1, -1},
    {kCampoCoordenadas, "Coordinates", "Pos", kMagTexto, -1, 188},
    {kCampoVelocidad, "Speed", "Spd", kMagVelocidad, 0, 232},
    {kCampoAltitud, "Altitude", "Alt", kMagAltitud, 1, 232},
    {kCampoFriendsTexto, "Friends status", "Frn", kMagTexto, -1, -1},
    {kCampoRumbo, "Heading", "Hdg", kMagAngulo, 2, 232},
    {kCampoHora, "Time", "Time", kMagTiempo, 3, -1},
    {kCampoBateria, "Battery", "Bat", kMagPorcentaje, 4, 596},
    {kCampoVelocidadMaxima, "Maximum speed", "Max", kMagVelocidad, 11, -1},
    {kCampoDistanciaManiobra, "Distance to next turn", "Turn", kMagDistancia, 5, -1},
    {kCampoExcesoVelocidad, "Over the speed limit", "Over", kMagVelocidad, 11, -1},
    {kCampoNombreProximo, "Next route point", "Next", kMagTexto, -1, -1},
    {kCampoRecorridoTrack, "Distance along the track", "Trk", kMagDistancia, 7, -1},
    {kCampoHoraLlegada, "Time of arrival", "ETA", kMagTiempo, 3, 617},
    {kCampoManiobraPequena, "Next turn", "Turn", kMagDistancia, 5, -1},
    {kCampoTiempoDestino, "Time to destination", "ETE", kMagTiempo, 3, 617},
    {kCampoTiempoManiobra, "Time to next turn", "Turn", kMagTiempo, 3, -1},
    {kCampoRumboDestino, "Bearing to destination", "Brg", kMagAngulo, 6, -1},
    {kCampoDistanciaDestino, "Distance to destination", "Dst", kMagDistancia, 7, 617},
    {kCampoCartel, "Signpost", "Sign", kMagTexto, -1, -1},
    {kCampoManiobra, "Next manoeuvre", "Turn", kMagDistancia, 5, -1},
    {kCampoDeslizadorExtra, "Track marker", "Mrk", kMagDistancia, 7, -1},
    {kCampoEstadoFix, "GPS state", "GPS", kMagNinguna, 8, 232},
    {kCampoResumenViaje, "Trip", "Trip", kMagTexto, -1, 617},
    {kCampoDiaNoche, "Day or night", "D/N", kMagNinguna, -1, -1},
    {kCampoFecha, "Date", "Date", kMagFecha, 9, -1},
    {kCampoDistanciaRadar, "Distance to radar", "Rad", kMagDistancia, 10, -1},
    {kCampoLimiteVelocidad, "Speed limit", "Lim", kMagVelocidad, 11, -1},
    {kCampoElementoGrafica, "Charted object", "Obj", kMagTexto, -1, -1},
    {kCampoTrackGrafica, "Track driven", "Trk", kMagTexto, -1, -1},
    {kCampoRecepcion, "Satellite reception", "Sat", kMagPorcentaje, 12, 232},
    {kCampoCarriles, "Lanes", "Ln", kMagTexto, -1, -1},
    {kCampoHoraSegundos, "Time (seconds)", "Time", kMagTiempo, 3, -1},
    {kCampoManiobraDespues, "Manoeuvre after next", "Then", kMagDistancia, 5, -1},
    {kCampoSatelites, "Satellites", "Sats", kMagNinguna, 12, 232},
    {kCampoObjetoProximo, "Next route place", "Next", kMagTexto, -1, -1},
    {kCampoFriendsActivos, "Friends online", "Frn", kMagNinguna, 13, 3203},
    {kCampoFriendsNuevos, "New messages", "Msg", kMagNinguna, 13, 3203},
    {kCampoEstadoTrack, "Track log", "Trk", kMagNinguna, -1, 615},
    {kCampoNombreObjeto, "Name", "Name", kMagNinguna, -1, -1},
    {kCampoSimbolo, "Symbol", "Sym", kMagCarpeta, -1, -1},
    {kCampoLongitudObjeto, "Length", "Len", kMagDistancia, -1, -1},
    {kCampoDuracionObjeto, "Duration", "Dur", kMagTiempo, -1, -1},
    {kCampoPuntosObjeto, "Points", "Pts", kMagNinguna, -1, -1},
    {kCampoLatitudObjeto, "Latitude", "Lat", kMagLatitud, -1, -1},
    {kCampoLongitudGeoObjeto, "Longitude", "Lon", kMagLongitud, -1, -1},
    {kCampoSeparador, "", "", kMagNinguna, -1, -1},
    {kCampoAjustesMapa, "Map", "Map", kMagNinguna, -1, -1},
    {kCampoAjustesVehiculo, "Vehicle", "Veh", kMagNinguna, -1, -1},
    {kCampoAjustesGPS, "GPS", "GPS", kMagNinguna, -1, -1},
    {kCampoAjustesAudio, "Audio", "Aud", kMagNinguna, -1, -1},
    {kCampoAjustesBrillo, "Brightness", "Bri", kMagNinguna, -1, -1},
    {kCampoAjustesAutonomia, "Autonomy", "Aut", kMagNinguna, -1, -1},
    {kCampoAjustesArchivos, "Files and folders", "Fil", kMagNinguna, -1, -1},
    {kCampoAjustesCategorias, "POI categories", "POI", kMagNinguna, -1, -1},
    {kCampoCamposBarra, "Fields of the data bar", "Bar", kMagNinguna, -1, -1},
    {kCampoTema, "Theme", "Thm", kMagTema, -1, -1},
    {kCampoCarpetaFotos, "Photo folder", "Pho", kMagDirectorio, -1, -1},
    {kCampoSonidoAviso, "Alert sound", "Snd", kMagFichero, -1, -1},
    {kCampoAutoDiaNoche, "Day and night by the hour", "D/N", kMagNinguna, -1, -1},
    {kCampoTransiciones, "Page transitions", "Tr", kMagNinguna, -1, -1},
    {kCampoSonidosInterfaz, "Interface sounds", "Snd", kMagNinguna, -1, -1},
    {kCampoModoAlertaVelocidad, "Speed alert", "Alrt", kMagNinguna, -1, -1},
    {kCampoVelocidadBloqueo, "Lock the map above", "Lock", kMagVelocidad, -1, -1},
    {kCampoMostrarCarriles, "Show lanes", "Ln", kMagNinguna, -1, -1},
    {kCampoVelocidadGrande, "Big speed limit", "Big", kMagNinguna, -1, -1},
    {kCampoMostrarEscala, "Map scale", "Scl", kMagNinguna, -1, -1},
    {kCampoSegundosAviso, "Alerts stay (-1: until closed)", "Alrt", kMagTiempo, -1, -1},
    {kCampoOcultarZoom, "Hide the zoom buttons", "Zm", kMagNinguna, -1, -1},
    {kCampoInfoNavegacion, "Next manoeuvre on the map", "Nav", kMagNinguna, -1, -1},
    {kCampoSegundosRecentrar, "Back to the vehicle after a pan (0: never)", "Back", kMagTiempo, -1, -1},
    {kCampoModoCarretera, "Roads", "Rd", kMagNinguna, -1, -1},
    {kCampoPerfilVehiculo, "Vehicle", "Veh", kMagNinguna, -1, -1},
    {kCampoReceptorSimulado, "Simulated receiver", "Sim", kMagNinguna, -1, -1},
    {kCampoPuertoGPS, "Receiver port", "Port", kMagTexto, -1, -1},
    {kCampoVolumen, "Volume", "Vol", kMagPorcentaje, -1, -1},
    {kCampoSilencio, "Mute", "Mute", kMagNinguna, -1, -1},
    {kCampoBrilloDia, "Day brightness", "Day", kMagPorcentaje, -1, -1},
    {kCampoBrilloNoche, "Night brightness", "Ngt", kMagPorcentaje, -1, -1},
    {kCampoVigilarBateria, "Do not watch the battery", "Bat", kMagNinguna, -1, -1},
    {kCampoAvisoCorriente, "Warn when external power is lost", "Pwr", kMagNinguna, -1, -1},
    {kCampoOcultarBateria, "Hide the battery", "Bat", kMagNinguna, -1, -1},
    {kCampoPaginaEntrenamiento, "Training page", "Trn", kMagNinguna, -1, -1},
    {kCampoPantallaManiobra, "Next manoeuvre", "Man", kMagNinguna, -1, -1},
    {kCampoNombreFichero, "File name in place of the compass", "File", kMagNinguna, -1, -1},
};

const TFieldInfo* Find(int32_t field) {
  for (const TFieldInfo& info : kFields) {
    if (info.field == field) return &info;
  }
  return nullptr;
}

// The category that a field of the POI categories' level stands for.
const demo::TPoiCategory* CategoryOf(int32_t field) {
  // Category fields start one above kCampoCategoriaPOI: base + 3 stands for the category with id
  // 3. The base itself is not a category.
  if (field <= kCampoCategoriaPOI || field > kCampoCategoriaPOI + kMaxCategoriaPOI) return nullptr;
  for (const demo::TPoiCategory& category : demo::World().categories) {
    if (category.id == field - kCampoCategoriaPOI) return &category;
  }
  return nullptr;
}

// Only the text is rounded: 87.6 with 0 decimals shows 88, while numero stays 87.6 for
// calculations.
void SetNumber(TValCampo& value, double number, int32_t unit, int decimals) {
  value.hayValor = 1;
  value.numero = number;
  value.unidad = unit;
  char text[64];
  snprintf(text, sizeof text, "%.*f", decimals, number);
  value.texto = text;
}

void SetText(TValCampo& value, const char* text, double number = 0) {
  value.hayValor = 1;
  value.numero = number;
  value.texto = text;
}

// The speed limit of the street nearest to the last place asked about,
// looked up again only when the place changes: the speed widgets ask on
// every paint, the receiver moves far less often, and the streets never
// change. Any thread.
class TStreetLimitOfPlace {
 public:
  int At(const demo::TLonLat& place) {
    std::lock_guard<std::mutex> lock(m_lock);
    // Compared exactly, since a place that has not moved gives the same numbers. The lock stays
    // held during the street search, so threads asking about one place at the same moment wait for
    // one result instead of repeating the work.
    if (!m_known || place.lon != m_place.lon || place.lat != m_place.lat) {
      m_limit = LimiteVelocidadEn(TGrafoCalles::Demo(), place);
      m_place = place;
      m_known = true;
    }
    return m_limit;
  }

 private:
  std::mutex m_lock;
  bool m_known = false;
  demo::TLonLat m_place;
  int m_limit = 0;
};

// The speed limit where the vehicle is: the route's street while guiding,
// else the nearest street's.
int SpeedLimit(const TPosicionGPS& pos, const TNavegacion::TEstado& route) {
  // A route limit of 0 counts as unknown and falls through to the nearest street.
  if (route.activa && route.limite > 0) return route.limite;
  static TStreetLimitOfPlace lastPlace;
  return lastPlace.At({pos.lon, pos.lat});
}

// The fields of the receiver and the device; false for any other field.
// Speed, heading and position need at least a 2D fix, the altitude a 3D one.
bool FromReceiver(int32_t field, const TPosicionGPS& pos, const TNavegacion::TEstado& route,
                  TValCampo& value) {
  char text[64];
  switch (field) {
    case kCampoVelocidad:
      // Without the needed fix the answer is false and value stays untouched, just as for a field
      // of another source, and Computed goes on to the next one.
      if (pos.fixState < 2) return false;
      SetNumber(value, pos.speedKmh, kUniKmh, 0);
      return true;
    case kCampoAltitud:
      if (pos.fixState < 3) return false;
      SetNumber(value, pos.alt, kUniMetros, 0);
      return true;
    case kCampoRumbo:
      if (pos.fixState < 2) return false;
      SetNumber(value, pos.heading, kUniGrados, 0);
      return true;
    case kCampoBateria: SetNumber(value, TEngineDevice::Global().GetBattery(), kUniPorcentaje, 0); return true;
    case kCampoEstadoFix: SetNumber(value, pos.fixState, kUniNinguna, 0); return true;
    case kCampoRecepcion: SetNumber(value, TGPSSimulado::Global().Recepcion(), kUniPorcentaje, 0); return true;
    case kCampoSatelites: SetNumber(value, TGPSSimulado::Global().SatelitesEnUso(), kUniNinguna, 0); return true;
    case kCampoCoordenadas:
      if (pos.fixState < 2) return false;
      snprintf(text, sizeof text, "%.5f %c %.5f %c", std::fabs(pos.lat), pos.lat < 0 ? 'S' : 'N',
               std::fabs(pos.lon), pos.lon < 0 ? 'W' : 'E');
      SetText(value, text);
      return true;
    case kCampoVelocidadMaxima:
    case kCampoLimiteVelocidad: {
      const int limit = SpeedLimit(pos, route);
      if (limit <= 0) return false;
      SetNumber(value, limit, kUniKmh, 0);
      return true;
    }
    case kCampoExcesoVelocidad: {
      const int limit = SpeedLimit(pos, route);
      if (pos.fixState < 2 || limit <= 0) return false;
      // Never negative: 96 km/h where 90 is allowed gives 6, and 80 gives 0.
      SetNumber(value, std::max(0.0, pos.speedKmh - limit), kUniKmh, 0);
      return true;
    }
    default: return false;
  }
}

// The fields of the local clock; false for any other field.
bool FromClock(int32_t field, TValCampo& value) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[64];
  switch (field) {
    // 1 is day, from 7:00 to 19:59, and 2 is night. It goes by the clock alone, not by the season
    // or the place.
    case kCampoDiaNoche: SetNumber(value, now.wHour >= 7 && now.wHour < 20 ? 1 : 2, kUniNinguna, 0); return true;
    case kCampoHora:
      snprintf(text, sizeof text, "%02d:%02d", now.wHour, now.wMinute);
      // The number is minutes since midnight, 07:05 giving 425. The field with seconds counts
      // seconds instead, 07:05:09 giving 25509, so the two numbers cannot be compared although
      // they share a unit.
      SetText(value, text, now.wHour * 60 + now.wMinute);
      value.unidad = kUniHora;
      return true;
    case kCampoHoraSegundos:
      snprintf(text, sizeof text, "%02d:%02d:%02d", now.wHour, now.wMinute, now.wSecond);
      SetText(value, text, now.wHour * 3600 + now.wMinute * 60 + now.wSecond);
      value.unidad = kUniHora;
      return true;
    case kCampoFecha:
      snprintf(text, sizeof text, "%02d/%02d/%04d", now.wDay, now.wMonth, now.wYear);
      SetText(value, text);
      value.unidad = kUniFecha;
      return true;
    default: return false;
  }
}

}  // namespace

TTablaCampos& TTablaCampos::Global() {
  static TTablaCampos table;
  return table;
}

// Fills value and also returns its number. A field without value returns 0.0, the same as a real
// zero, so callers that must tell them apart look at TieneValor.
double TTablaCampos::Valor(int32_t field, TValCampo& value) const {
  value.Vacia();
  {
    // The lock is let go before Computed, which takes it again; std::mutex is not recursive, so it
    // must not be held across that call.
    std::lock_guard<std::mutex> lock(m_lock);
    const auto fixed = m_fixed.find(field);
    // A pinned value wins even when it is empty, which is how FijaSinValor hides a computed one.
    if (fixed != m_fixed.end()) {
      value = fixed->second;
      return value.TieneValor() ? value.numero : 0.0;
    }
  }
  // A source may have written part of a value before giving up, so it is emptied again.
  if (!Computed(field, value)) value.Vacia();
  return value.TieneValor() ? value.numero : 0.0;
}

// Pins a value that Valor returns in place of the computed one until Suelta or SueltaTodos.
// Pinning the same field again replaces the earlier value.
void TTablaCampos::Fija(int32_t field, const TValCampo& value) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_fixed[field] = value;
}

void TTablaCampos::FijaNumero(int32_t field, double number, const char* text, int32_t unit) {
  TValCampo value;
  SetNumber(value, number, unit, 0);
  if (text != nullptr) value.texto = text;
  Fija(field, value);
}

// Unlike Suelta, which brings the computed value back, this keeps the field empty.
void TTablaCampos::FijaSinValor(int32_t field) {
  Fija(field, TValCampo());
}

bool TTablaCampos::Fijado(int32_t field) const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_fixed.count(field) != 0;
}

void TTablaCampos::Suelta(int32_t field) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_fixed.erase(field);
}

// Drops the destination as well as the pinned values, under one lock, so no reader sees only half
// of the reset.
void TTablaCampos::SueltaTodos() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_fixed.clear();
  m_hasDestination = false;
}

// Flag and both coordinates change under one lock, so Computed cannot pair the old longitude with
// the new latitude. For the distance, an active route takes precedence over this destination.
void TTablaCampos::SetDestino(double lon, double lat) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_hasDestination = true;
  m_destLon = lon;
  m_destLat = lat;
}

void TTablaCampos::ClearDestino() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_hasDestination = false;
}

// Tries the sources in a fixed order and stops at the first that answers. False means no value
// now, whether the field is unknown or its data is lacking.
bool TTablaCampos::Computed(int32_t field, TValCampo& value) const {
  // Copies are taken before the table's lock, so one answer works with one position and the lock
  // is not held while asking the receiver or the navigation.
  const TPosicionGPS pos = TGPSSimulado::Global().Posicion();
  const TNavegacion::TEstado route = TNavegacion::Global().Estado();
  if (FromReceiver(field, pos, route, value) || FromClock(field, value)) return true;
  // True here only means that the field belongs to the route. Returning now, even without a value,
  // keeps it from reaching the sources below.
  if (CampoDeRuta(field, route, value)) return value.TieneValor();
  // While guiding, the distance is the route's own figure, 12340 m giving 12.34 km; without an
  // active route it is measured to the set destination further down.
  if (field == kCampoDistanciaDestino && route.activa) {
    SetNumber(value, route.metrosDestino / 1000.0, kUniKm, 2);
    return true;
  }
  std::lock_guard<std::mutex> lock(m_lock);
  // With no destination or no fix the distance has no value, but the bearing still answers, with
  // -360. That lies outside the 0 to 360 of a computed bearing, so users can tell it apart.
  if (!m_hasDestination || pos.fixState < 2) {
    if (field == kCampoRumboDestino) SetNumber(value, -360, kUniGradosRumbo, 0);
    return field == kCampoRumboDestino;
  }
  if (field == kCampoDistanciaDestino) {
    SetNumber(value, DistanciaMetros(pos.lon, pos.lat, m_destLon, m_destLat) / 1000.0, kUniKm, 2);
    return true;
  }
  if (field == kCampoRumboDestino) {
    // Relative to the vehicle's course: 0 straight ahead, clockwise.
    const double bearing = RumboGrados(pos.lon, pos.lat, m_destLon, m_destLat) - pos.heading;
    // fmod keeps the sign of its argument, so 720 is added first: bearing 10 with heading 350
    // gives -340 + 720 = 380, hence 20, a little to the right.
    SetNumber(value, std::fmod(bearing + 720.0, 360.0), kUniGradosRumbo, 0);
    return true;
  }
  return false;
}

// Form 2 asks for the abbreviation and other forms for the full name. POI categories carry their
// own name, which does not go through TIdiomas and ignores the form.
DString Nombre_Campo(int32_t field, int form) {
  const TFieldInfo* info = Find(field);
  if (info != nullptr) return TIdiomas::Global().NombreMotor(form == 2 ? info->abbreviation : info->name);
  if (const demo::TPoiCategory* category = CategoryOf(field)) return DString(category->name.c_str());
  DString name("Field ");
  name << field;
  return name;
}

std::vector<int32_t> Campos_Conocidos() {
  std::vector<int32_t> fields;
  for (const TFieldInfo& info : kFields) fields.push_back(info.field);
  return fields;
}

DString Abreviacion_Campo(int32_t field) {
  return Nombre_Campo(field, 2);
}

int32_t Magnitud_Campo(int32_t field) {
  const TFieldInfo* info = Find(field);
  return info != nullptr ? info->magnitude : kMagNinguna;
}

// Goes from field to magnitude to default unit to short name. A value may carry another unit: the
// distance along the track comes in metres, while its magnitude defaults to kilometres.
DString Str_Unidad_Campo(int32_t field) {
  return TUnidades::Nombre_Unidad(TUnidades::Unidad_Por_Defecto(Magnitud_Campo(field)));
}

int IDicon_Campo(int32_t field) {
  const TFieldInfo* info = Find(field);
  return info != nullptr ? info->icon : -1;
}

int GetCommandCampoReg(int32_t field) {
  const TFieldInfo* info = Find(field);
  return info != nullptr ? info->command : -1;
}

// Both lists are indexed by the unit constant, so a new unit needs an entry at the same place in
// each, and the range check has to cover it.
DString TUnidades::Nombre_Unidad(int32_t unit, bool longName) {
  static const char* const kShort[] = {"", "km/h", "m", "km", "\xC2\xBA", "%", "h", "", "s"};
  static const char* const kLong[] = {"", "kilometres per hour", "metres", "kilometres", "degrees",
                                      "percent", "hours", "", "seconds"};
  // Relative bearings share the names of degrees, so they are mapped before the range check and
  // the lookup.
  if (unit == kUniGradosRumbo) unit = kUniGrados;
  if (unit < 0 || unit > kUniSegundos) return DString();
  return TIdiomas::Global().NombreMotor(longName ? kLong[unit] : kShort[unit]);
}

int32_t TUnidades::Unidad_Por_Defecto(int32_t magnitude) {
  switch (magnitude) {
    case kMagVelocidad: return kUniKmh;
    case kMagDistancia: return kUniKm;
    case kMagAltitud: return kUniMetros;
    case kMagAngulo: return kUniGrados;
    case kMagPorcentaje: return kUniPorcentaje;
    case kMagTiempo: return kUniHora;
    case kMagFecha: return kUniFecha;
    default: return kUniNinguna;
  }
}

DString TUnidades::Nombre_Mag(int32_t magnitude) {
  const char* name = nullptr;
  switch (magnitude) {
    case kMagVelocidad: name = "Speed"; break;
    case kMagDistancia: name = "Distance"; break;
    case kMagAltitud: name = "Altitude"; break;
    case kMagAngulo: name = "Angle"; break;
    case kMagPorcentaje: name = "Percentage"; break;
    case kMagTiempo: name = "Time"; break;
    case kMagFecha: name = "Date"; break;
    default: return DString();
  }
  return TIdiomas::Global().NombreMotor(name);
}

DString TUnidades::Nombre_Unidad_Mag(int32_t magnitude) {
  return Nombre_Unidad(Unidad_Por_Defecto(magnitude));
}
