/*
 * Owns the data tree, the places service and the map view, and ties them to GPS and guidance.
 * BeatMapa passes each usable fix to the view, then to guidance and the radar. The calls that go
 * to a place centre the view on it and then start guidance. The view is given plain pointers to
 * the tree and the service, so it must be deleted before them.
 */
#include "EngineMapa.h"

#include <cmath>
#include <string>

#include "CamposGlobal.h"
#include "ConfigSettings.h"
#include "DatosZuntemap.h"
#include "EngineClock.h"
#include "EngineRequests.h"
#include "GPSSimulado.h"
#include "ImagenesCarril.h"
#include "LogWriter.h"
#include "Navegacion.h"
#include "PeticionesArchivo.h"
#include "ServicioLugares.h"
#include "VisorPocket.h"

namespace {

}  // namespace

TEngineMapa::TEngineMapa()
    : m_datos(std::make_unique<TDatos_Zuntemap>()), m_lugares(std::make_unique<TServicioLugares>()) {}

// The members are still alive while this body runs, so the data tree and the places can be used in
// each step. BorraVisor stops guidance only when there is a view, which is why the route's places
// are checked again after it.
TEngineMapa::~TEngineMapa() {
  BorraVisor();
  // Guidance may still point at this interface's places.
  if (!m_lugaresRuta.empty()) StopNavigation();
  // A file request still unanswered must not reach the data tree once gone.
  TPeticionesArchivo::Global().Olvida(*m_datos);
}

TElementoGPS* TEngineMapa::ObjetoListaActual() const {
  return m_datos->GetRaiz();
}

void TEngineMapa::CreaVisor() {
  if (visor != nullptr) return;
  visor = new TVisor_ZuntemapPocket(m_datos.get());
  visor->SetServicioLugares(m_lugares.get());
  // Applies a pause that was asked for before the view existed.
  visor->SetPausaSeguimiento(m_pausaCentrado);
  ComandasRuta();
  // Runs one beat at once, so the view has its position without waiting for the timer.
  BeatMapa();
}

void TEngineMapa::BorraVisor() {
  // Guidance is stopped while the view still exists. Setting the pointer to null afterwards lets
  // CreaVisor build a new one.
  if (visor != nullptr) StopNavigation();
  delete visor;
  visor = nullptr;
}

void TEngineMapa::BeatMapa() {
  if (visor != nullptr) {
    const TGPSSimulado& gps = TGPSSimulado::Global();
    const TPosicionGPS fix = gps.Posicion();
    if (gps.Running() && fix.fixState >= 2) {
      visor->SetPosicion(TPuntoCoord(fix.lon, fix.lat, fix.alt), fix.heading);
      TNavegacion& guide = TNavegacion::Global();
      // Read before Actualiza, so that SigueGuia gets the state from before this fix and can tell
      // whether it changed.
      const bool guiding = guide.Activa();
      guide.Actualiza({fix.lon, fix.lat}, fix.heading);
      SigueGuia(guiding, fix.speedKmh);
      ActualizaRadar(fix.speedKmh);
    } else {
      visor->BorraPosicion();
    }
  }
  // Runs with or without a view, so pending work does not depend on the map being open.
  TBasePostExecute::BeatTimer();
}

// --- Map ---------------------------------------------------------------------

void TEngineMapa::ZoomWheel(int delta, const TPointIG& centre) {
  if (visor != nullptr) visor->ZoomWheel(delta, centre);
}

void TEngineMapa::SetPixelPosMobile(const TPointIG& centreLine, const TPointIG& vehicle) {
  if (visor != nullptr) visor->SetPixelPosMobile(centreLine, vehicle);
}

bool TEngineMapa::DatosEscala(TPointIG& p1, TPointIG& p2, DString& text, double& metres) const {
  return visor != nullptr && visor->DatosEscala(p1, p2, text, metres);
}

bool TEngineMapa::CurrentFileName(DString& name) const {
  return visor != nullptr && visor->CurrentFileName(name);
}

bool TEngineMapa::SpeedRadarBar_Visible() const {
  // The details are thrown away; only whether there is a radar to show matters.
  TVisor_ZuntemapPocket::TRadar radar;
  return visor != nullptr && visor->GetRadar(radar);
}

const TDibIG* TEngineMapa::GetDibLaneInfoChar(char c) const {
  return TImagenesCarril::GetDibLaneInfoChar(c);
}

// Returns how many files were opened. One that fails does not stop the rest: its error is logged
// and joined to a single message, and it is not added to the recent files.
int TEngineMapa::Abre_Archivos(const VectorS<TStringNomFitx>& files, const TPointIG*, int) {
  int opened = 0;
  DString failures;
  for (int i = 0; i < files.Count(); ++i) {
    DString error;
    if (m_datos->AbreArchivo(*files.At(i), error) > 0) {
      ++opened;
      if (m_recientes != nullptr) m_recientes->Nuevo_Archivo(files.At(i)->Get_str());
      continue;
    }
    LogLine(error.Get_str());
    if (!failures.IsEmpty()) failures << "\n";
    failures << error;
  }
  // The user hears which files did not open, without the engine waiting.
  if (!failures.IsEmpty()) PideMessageBox(failures.Get_str(), "", kMessageBoxNoWait, 0, nullptr);
  return opened;
}

void TEngineMapa::AvisaLugaresNoGuardados(TNotKept what) const {
  const DString text = NotKeptText(what, m_lugares->UltimoError());
  LogLine(("Places: " + std::string(text.Get_str())).c_str());
  PideMessageBox(text.Get_str(), "", kMessageBoxNoWait, 0, nullptr);
}

bool TEngineMapa::Carga_Mapa_Vectorial_Routing(int kind, const char*) {
  // Loads nothing here: it answers whether there is a view, routable maps are not ruled out and
  // kind lies between 0 and 4.
  return visor != nullptr && !m_sinMapaRutable && kind >= 0 && kind <= 4;
}

void TEngineMapa::PauseMovingMapCentering(bool pause) {
  // Remembered even without a view, for CreaVisor to apply.
  m_pausaCentrado = pause;
  if (visor != nullptr) visor->SetPausaSeguimiento(pause);
}

void TEngineMapa::Moving_Map_Goto_Geocode(const TGeoCode& place) {
  // An address goes to its house (or crossing), wherever its position was
  // left by the search that found it.
  TGeoCode target(place);
  if (target.tipo == kGeoDireccion && !target.calle.IsEmpty()) m_lugares->ReCalcula_Coord_Geocode(target);
  // Without a view or a filled-in position nothing happens, so such a place does not enter the
  // recent destinations either.
  if (visor == nullptr || !target.coord.Rellenado()) return;
  // Every place gone to becomes the newest of the recent destinations.
  if (!m_lugares->AnyadeHistorico(target)) AvisaLugaresNoGuardados(TNotKept::kRecentDestinations);
  MuestraDestino(target.coord);
  // MuestraDestino has just set m_sigueAlSalir; it is taken back when no guidance starts.
  if (!Navega({&target})) m_sigueAlSalir = false;
}

void TEngineMapa::MuestraDestino(const TPuntoCoord& place) {
  // Uses visor without a check, so callers must make sure it exists, as both callers here do.
  visor->CancelMovingMap();
  visor->SetCentro(place.Lon(), place.Lat());
  m_sigueAlSalir = true;
}

void TEngineMapa::Moving_Map_Goto_Itinerary() {
  const TListaGeoCodes* itinerary = m_lugares->GetItinerary();
  if (itinerary->Count() == 0) return;
  std::vector<const TGeoCode*> stops;
  // These are pointers to the itinerary's own places, not copies, so the list must not change
  // while they are in use.
  for (int i = 0; i < itinerary->Count(); ++i) stops.push_back(itinerary->At(i));
  // The map is moved only if the first stop has a position; guidance is tried in either case.
  if (visor != nullptr && stops.front()->coord.Rellenado()) MuestraDestino(stops.front()->coord);
  m_guiaItinerario = Navega(stops);
  if (!m_guiaItinerario) m_sigueAlSalir = false;
}
