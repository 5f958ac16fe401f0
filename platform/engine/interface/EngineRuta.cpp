// The interface's route calls: guidance to places and along the
// itinerary, the route simulator, the map view's route commands, and the
// itinerary's distances and times.
#include <cmath>
#include <string>

#include "CamposGlobal.h"
#include "ComandasZuntemap.h"
#include "EngineMapa.h"
#include "EngineRequests.h"
#include "GPSSimulado.h"
#include "Idioma.h"
#include "LogWriter.h"
#include "Navegacion.h"
#include "ServicioLugares.h"
#include "VisorPocket.h"

namespace {

// Told when Stop navigation finds no route.
constexpr const char* kTextoSinRuta = "{N16}";

// The language key of each routing failure.
const char* ClaveError(TEnrutador::TResultado result) {
  switch (result) {
    case TEnrutador::kOrigenFuera: return "{N1}";
    case TEnrutador::kDestinoFuera: return "{N2}";
    default: return "{N3}";
  }
}

std::string Nombre(const TGeoCode& place) {
  DString name;
  place.A_StrCurt(name);
  return name.Get_str();
}

DString TextoError(TEnrutador::TResultado result) {
  DString text(ClaveError(result));
  TIdiomas::Global().Sustituye_Id_Idioma(text);
  return text;
}

// Tells the user why there is no route, in the current language.
void AvisaError(TEnrutador::TResultado result) {
  const DString text = TextoError(result);
  const DString title = TIdiomas::Global().Get_Idioma_GPS(1);
  LogLine(TNavegacion::TextoError(result));
  PideMessageBox(text.Get_str(), title.Get_str(), kMessageBoxNoWait, 0, nullptr);
}

// Tells the user that no route is being followed, in the current language.
void AvisaSinRuta() {
  DString text(kTextoSinRuta);
  TIdiomas::Global().Sustituye_Id_Idioma(text);
  PideMessageBox(text.Get_str(), TIdiomas::Global().Get_Idioma_GPS(1).Get_str(), kMessageBoxNoWait, 0,
                 nullptr);
}

// Tells the user that the destination is reached, in the current language.
void AvisaLlegada() {
  DString text("{N4}");
  TIdiomas::Global().Sustituye_Id_Idioma(text);
  const DString title = TIdiomas::Global().Get_Idioma_GPS(1);
  LogLine("Arrived at the destination");
  PideMessageBox(text.Get_str(), title.Get_str(), kMessageBoxNoWait, 0, nullptr);
}

// The seconds from the route's start to the first of its points at or past metres.
double SegundosHasta(const TRutaCalculada& route, double metres) {
  for (size_t i = 0; i < route.metrosEn.size(); ++i)
    if (route.metrosEn[i] >= metres - 0.5) return route.segundosEn[i];
  return route.segundos;
}

}  // namespace

bool TEngineMapa::OrigenRuta(demo::TLonLat& from, double& heading) const {
  const TGPSSimulado& gps = TGPSSimulado::Global();
  const TPosicionGPS fix = gps.Posicion();
  if (gps.Running() && fix.fixState >= 2) {
    from = {fix.lon, fix.lat};
    heading = fix.heading;
    return true;
  }
  if (visor == nullptr) return false;
  from = visor->GetCentro();
  heading = -1.0;
  return true;
}

bool TEngineMapa::IniciaGuia(const demo::TLonLat& from, double heading,
                             const std::vector<const TGeoCode*>& stops) {
  m_guiaItinerario = false;
  std::vector<TNavegacion::TParada> parts;
  for (const TGeoCode* place : stops) {
    if (place == nullptr || !place->coord.Rellenado()) {
      AvisaError(TEnrutador::kDestinoFuera);
      return false;
    }
    m_lugaresRuta.push_back(std::make_unique<TGeoCode>(*place));
    parts.push_back({place->coord.LonLat(), Nombre(*place), m_lugaresRuta.back().get()});
  }
  std::string error;
  const TEnrutador::TResultado result = TNavegacion::Global().Inicia(from, heading, parts, error);
  if (result != TEnrutador::kHecho) {
    TTablaCampos::Global().ClearDestino();
    AvisaError(result);
    return false;
  }
  const demo::TLonLat& end = parts.back().punto;
  TTablaCampos::Global().SetDestino(end.lon, end.lat);
  return true;
}

bool TEngineMapa::Navega(const std::vector<const TGeoCode*>& stops) {
  demo::TLonLat from;
  double heading = -1.0;
  if (stops.empty()) return false;
  if (!OrigenRuta(from, heading)) {
    AvisaError(TEnrutador::kOrigenFuera);
    return false;
  }
  if (!IniciaGuia(from, heading, stops)) return false;
  ConduceRuta(kPausaSalida);
  return true;
}

bool TEngineMapa::Simulate(const TGeoCode& from, const TGeoCode& to) {
  m_simDesde = from;
  m_simHasta = to;
  m_haySimulacion = true;
  // An end given as the current position starts or ends where the receiver is.
  TGeoCode start(from), end(to);
  if (start.tipo == kGeoActual && !start.coord.Rellenado()) GetGeocode(start, kGeoActual);
  if (end.tipo == kGeoActual && !end.coord.Rellenado()) GetGeocode(end, kGeoActual);
  if (!start.coord.Rellenado()) {
    AvisaError(TEnrutador::kOrigenFuera);
    return false;
  }
  if (!IniciaGuia(start.coord.LonLat(), -1.0, {&end})) return false;
  TGPSSimulado::Global().Simula(TNavegacion::Global().Ruta().puntos);
  if (visor != nullptr) visor->SetSiguePosicion(true);
  return true;
}

bool TEngineMapa::GetLastSimulateGeocodes(TGeoCode& from, TGeoCode& to) const {
  if (!m_haySimulacion) return false;
  from = m_simDesde;
  to = m_simHasta;
  return true;
}

void TEngineMapa::StopNavigation() {
  TNavegacion::Global().Para();
  TTablaCampos::Global().ClearDestino();
  m_sigueAlSalir = false;
  TGPSSimulado& gps = TGPSSimulado::Global();
  if (gps.Simulando()) gps.Simula({});
  // A vehicle driving a route stops where it is.
  if (gps.Conduciendo()) gps.Aparca();
}

void TEngineMapa::ConduceRuta(uint32_t pauseMs) {
  TGPSSimulado& gps = TGPSSimulado::Global();
  if (!gps.Running() || gps.Simulando()) return;
  const TRutaCalculada route = TNavegacion::Global().Ruta();
  if (gps.Conduce(route.puntos, route.segundosEn, pauseMs))
    m_recalculosConducidos = TNavegacion::Global().Estado().recalculos;
}

void TEngineMapa::SigueGuia(bool guiding, double speedKmh) {
  const TNavegacion::TEstado guide = TNavegacion::Global().Estado();
  if (guide.activa && TGPSSimulado::Global().Conduciendo() && guide.recalculos != m_recalculosConducidos)
    ConduceRuta(0);
  if (guiding && !guide.activa) {
    TTablaCampos::Global().ClearDestino();
    m_sigueAlSalir = false;
    if (guide.llegado && m_guiaItinerario) LlegadaItinerario();
    if (guide.llegado) AvisaLlegada();
  }
  if (m_sigueAlSalir && speedKmh > 0 && visor != nullptr) {
    visor->SetSiguePosicion(true);
    m_sigueAlSalir = false;
  }
  if (visor != nullptr) visor->RecentraTrasArrastre(guide.activa);
}

void TEngineMapa::ComandasRuta() {
  visor->SetAccionComanda(kCmdStopNavigation, [this](TCommandZuntemapadv&) {
    // Without a route there is nothing to stop: the user hears so, and the
    // command answers that it did nothing.
    const bool guiding = TNavegacion::Global().Activa();
    visor->SetResultadoComanda(kCmdStopNavigation, guiding ? 1 : 0);
    if (!guiding) {
      AvisaSinRuta();
      return;
    }
    StopNavigation();
  });
  // Home: guidance to the home place; a routing failure is told as any.
  visor->SetAccionComanda(kCmdGoHome, [this](TCommandZuntemapadv&) {
    const TGeoCode* home = GetHomeGeocode();
    visor->SetResultadoComanda(kCmdGoHome, home != nullptr && Navega({home}) ? 1 : 0);
  });
  visor->SetAccionComanda(kCmdRouteHere, [this](TCommandZuntemapadv& command) {
    TGeoCode place;
    TPuntoCoord at;
    TElementoGPS* obj = command.objeto != nullptr ? command.objeto : visor->GetObjetoSeleccionado();
    if (visor->IsValidObject(obj) && TVisor_Zuntemap_Comun::PosicionObjeto(obj, at)) {
      DString name;
      obj->GetName(name);
      place.nombre = name;
      place.coord = at;
    } else if (!visor->GetSelectedPos(place)) {
      AvisaError(TEnrutador::kDestinoFuera);
      return;
    }
    Navega({&place});
  });
}

void TEngineMapa::PrepareItinerary() {
  DString message;
  MideItinerario(message);
}

void TEngineMapa::LlegadaItinerario() {
  m_guiaItinerario = false;
  const TListaGeoCodes* stops = m_lugares->GetItinerary();
  if (stops->Count() > 0 && !m_lugares->AnyadeHistorico(*stops->At(stops->Count() - 1)))
    AvisaLugaresNoGuardados(TNotKept::kRecentDestinations);
  DString message;
  MideItinerario(message);
}

bool TEngineMapa::MideItinerario(DString& message) {
  TListaGeoCodes& stops = *m_lugares->GetItinerary();
  demo::TLonLat from;
  double heading = -1.0;
  const bool located = OrigenRuta(from, heading);
  std::vector<demo::TLonLat> points;
  if (located) points.push_back(from);
  for (int i = 0; i < stops.Count(); ++i) points.push_back(stops.At(i)->coord.LonLat());
  TRutaCalculada route;
  const TEnrutador router(TGrafoCalles::Demo());
  const TEnrutador::TResultado result =
      points.size() >= 2 ? router.CalculaPorParadas(points, heading, route) : TEnrutador::kHecho;
  const bool routed = points.size() >= 2 && result == TEnrutador::kHecho;
  if (result != TEnrutador::kHecho) message = TextoError(result);
  // While guiding along the itinerary the stops behind are passed and the
  // first one ahead is next.
  const TNavegacion::TEstado guide = TNavegacion::Global().Estado();
  const bool guiding = guide.activa && m_guiaItinerario;
  for (int i = 0; i < stops.Count(); ++i) {
    TGeoCode* stop = stops.At(i);
    // Without a position the way is measured from the first stop.
    double at = -1.0;
    if (routed) at = located ? route.paradasEn[size_t(i)] : i == 0 ? 0.0 : route.paradasEn[size_t(i - 1)];
    stop->distancia = at;
    stop->tiempo = at >= 0.0 ? SegundosHasta(route, at) : -1.0;
    stop->estadoItinerario = !guiding ? 0 : i < guide.paradaSiguiente ? -1 : i == guide.paradaSiguiente ? -2 : 0;
  }
  return result == TEnrutador::kHecho;
}

void TEngineMapa::ActualizaRadar(double speedKmh) {
  const TNavegacion::TEstado guide = TNavegacion::Global().Estado();
  if (!guide.activa || guide.metrosRadar < 0.0) {
    if (m_radarDeGuia) visor->BorraRadar();
    m_radarDeGuia = false;
    return;
  }
  // The pointer shows the speed against the camera's limit, which sits in
  // the bar's middle with the camera's mark.
  TVisor_ZuntemapPocket::TRadar radar;
  radar.valor = speedKmh;
  radar.referencia = guide.limiteRadar;
  radar.marcador = guide.limiteRadar;
  TListaGeoCodes::FormateaDistancia(guide.metrosRadar, radar.texto);
  visor->SetRadar(radar);
  m_radarDeGuia = true;
}
