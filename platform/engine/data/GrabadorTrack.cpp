#include "GrabadorTrack.h"

#include <cstddef>

#include "ConfigEngine.h"
#include "DatosZuntemap.h"
#include "ElementosGPS.h"
#include "EngineRegistrations.h"
#include "EngineRequests.h"
#include "FitxUtils.h"
#include "Idioma.h"
#include "LogWriter.h"
#include "StringNomFitx.h"
#include "GPSSimulado.h"
#include "wintime.h"

namespace {

constexpr size_t kPuntosMinimos = 2;
constexpr const char* kAvisoCorto = "{K141}";
}  // namespace

TGrabadorTrack::TGrabadorTrack(TDatos_Zuntemap& datos, TConfig& config) : m_datos(datos), m_config(config) {
  // A configuration kept by an older run may hold a status of its own.
  m_config.trackLogStatus.SetValor(Estado());
}

int32_t TGrabadorTrack::Estado() const {
  const int32_t estado = m_config.recordingState.GetValor();
  return estado == kGrabando || estado == kPausado ? estado : kParado;
}

void TGrabadorTrack::SetEstado(int32_t estado) {
  m_config.recordingState.SetValor(estado);
  m_config.trackLogStatus.SetValor(estado);
}

TElementoGPS* TGrabadorTrack::Track() const {
  return ElementoGPS_EsValido(m_track) ? m_track : nullptr;
}

// A name no track of the tracks folder has and no saved file holds: saving
// the new track must not replace the track of an earlier run.
DString TGrabadorTrack::NombreLibre() {
  const DString saved = m_datos.GetCarpetaGuardados();
  const TElementoGPS* tracks = m_datos.GetCarpetaTracks();
  for (;;) {
    DString name("Recorded track ");
    name << ++m_numero;
    bool used = false;
    for (int i = 0; tracks != nullptr && i < tracks->NumHijos() && !used; ++i)
      used = tracks->Hijo(i)->Name().Strcmp(name.Get_str()) == 0;
    TStringNomFitx file;
    file.Set_Path_y_Fitx(saved.Get_str(), (DString(name) << ".gpx").Get_str());
    if (!used && (saved.IsEmpty() || !TFitxUtils::FileExistsOnDisk(file))) return name;
  }
}

bool TGrabadorTrack::NuevoTrack() {
  const DString name = NombreLibre();
  m_track = m_datos.CreaElementoGPS(kTipoTrack, m_datos.GetCarpetaTracks());
  if (m_track == nullptr) return false;
  m_track->SetName(name.Get_str());
  return true;
}

bool TGrabadorTrack::Graba() {
  const int32_t estado = Estado();
  // A recording without its track (deleted meanwhile, or the state kept
  // from an earlier run) starts a new one, as a stopped recorder does.
  if (estado == kGrabando && Track() != nullptr) return false;
  if ((estado != kPausado || Track() == nullptr) && !NuevoTrack()) return false;
  SetEstado(kGrabando);
  Muestrea();
  return true;
}

bool TGrabadorTrack::Pausa() {
  const int32_t estado = Estado();
  // Stopped, the button offers to start: a new track is recorded.
  if (estado == kParado || estado == kPausado) return Graba();
  SetEstado(kPausado);
  return true;
}

bool TGrabadorTrack::Para() {
  if (Estado() == kParado) return false;
  Muestrea();
  SetEstado(kParado);
  DescartaSiCorto();
  return true;
}

void TGrabadorTrack::DescartaSiCorto() {
  auto* track = dynamic_cast<TTrackRutaBase*>(Track());
  if (track == nullptr || track->Puntos().size() >= kPuntosMinimos) return;
  delete track;
  m_track = nullptr;
  EngineCallbacks().datosModif.Fire(nullptr, 0);
  DString text(kAvisoCorto);
  TIdiomas::Global().Sustituye_Id_Idioma(text);
  LogLine("Tracks: a recorded track of fewer than two points was not kept");
  PideMessageBox(text.Get_str(), "", kMessageBoxNoWait, 0, nullptr);
}

bool TGrabadorTrack::Muestrea() {
  if (Estado() != kGrabando) return false;
  auto* track = dynamic_cast<TTrackRutaBase*>(Track());
  if (track == nullptr) return false;
  const TPosicionGPS pos = TGPSSimulado::Global().Posicion();
  if (pos.fixState == 0) return false;
  const TPuntoCoord coord(pos.lon, pos.lat, pos.alt);
  const auto& points = track->Puntos();
  if (!points.empty() && points.back().coord.Lon() == coord.Lon() && points.back().coord.Lat() == coord.Lat())
    return false;
  track->AnyadePunto(coord, static_cast<int64_t>(zw_clock::NowUnixMs() / 1000));
  track->SetModified(true);
  return true;
}
