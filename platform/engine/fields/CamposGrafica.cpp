/*
 * Works out the chart fields about the track: its name and how far along it the vehicle is.
 * CampoDeGrafica finds the track in the data; for the distance, Recorrido takes the receiver's
 * position and MetrosALoLargo projects it on each segment of the line. Nothing is kept between
 * calls, so each distance goes over the whole track again.
 */
#include "CamposGrafica.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CamposGlobal.h"
#include "DatosZuntemap.h"
#include "ElementosGPS.h"
#include "GPSSimulado.h"

namespace {

// Metres per degree at the demo town's latitude are near enough constant
// over a segment, so a segment is projected on a local flat plane.
constexpr double kMetrosGrado = 111320.0;

struct TProyeccion {
  double metros2 = 0;  // squared distance to the segment
  double t = 0;        // 0 .. 1 along it
};

TProyeccion Proyecta(const TLonLatPunto& a, const TLonLatPunto& b, double lon, double lat) {
  // A degree of longitude shrinks with the latitude, to half at 60 degrees, so it is scaled before
  // being combined with latitude.
  const double k = std::cos(a.lat * M_PI / 180.0);
  const double bx = (b.lon - a.lon) * k, by = b.lat - a.lat;
  const double px = (lon - a.lon) * k, py = lat - a.lat;
  const double len2 = bx * bx + by * by;
  TProyeccion p;
  // Kept within the segment, so a place beyond an end measures to that end. Two equal points would
  // divide by zero and take t = 0.
  p.t = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.0, 1.0) : 0.0;
  const double dx = px - p.t * bx, dy = py - p.t * by;
  p.metros2 = (dx * dx + dy * dy) * kMetrosGrado * kMetrosGrado;
  return p;
}

TTrackRutaBase* TrackConducido(TDatos_Zuntemap& datos) {
  TElementoGPS* folder = datos.GetCarpetaTracks();
  TElementoGPS* track = folder != nullptr ? folder->Hijo(0) : nullptr;
  if (track == nullptr || !ElementoGPS_EsValido(track)) return nullptr;
  if (track->GetTipo() != kTipoTrack) return nullptr;
  return static_cast<TTrackRutaBase*>(track);
}

void Recorrido(const TTrackRutaBase& track, TValCampo& value) {
  const TPosicionGPS pos = TGPSSimulado::Global().Posicion();
  if (pos.fixState < 2) return;
  std::vector<TLonLatPunto> line;
  for (const TTrackRutaBase::TPunto& p : track.Puntos()) line.push_back({p.coord.Lon(), p.coord.Lat()});
  const double metres = MetrosALoLargo(line, pos.lon, pos.lat);
  if (metres < 0) return;
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", metres);
  value.hayValor = 1;
  value.numero = metres;
  value.unidad = kUniMetros;
  value.texto = text;
}

}  // namespace

// An empty line or a non-finite place gives -1, which Recorrido takes as no value; a single point
// gives 0.
double MetrosALoLargo(const std::vector<TLonLatPunto>& line, double lon, double lat) {
  if (line.empty() || !std::isfinite(lon) || !std::isfinite(lat)) return -1.0;
  double best = HUGE_VAL, bestAlong = 0.0, along = 0.0;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const double length = DistanciaMetros(line[i].lon, line[i].lat, line[i + 1].lon, line[i + 1].lat);
    const TProyeccion p = Proyecta(line[i], line[i + 1], lon, lat);
    // With segments of 100 and 50 m, a place nearest to the middle of the second gives 100 + 0.5 *
    // 50 = 125. On equal distances the earlier segment wins.
    if (p.metros2 < best) best = p.metros2, bestAlong = along + p.t * length;
    along += length;
  }
  return bestAlong;
}

bool CampoDeGrafica(int32_t field, TDatos_Zuntemap& datos, TValCampo& value) {
  // True means the field belongs here, even when there is no value to give; on false, value is
  // untouched.
  switch (field) {
    case kCampoElementoGrafica:
    case kCampoDeslizadorExtra: value.Vacia(); return true;
    case kCampoTrackGrafica:
    case kCampoRecorridoTrack: break;
    default: return false;
  }
  value.Vacia();
  TTrackRutaBase* track = TrackConducido(datos);
  if (track == nullptr) return true;
  if (field == kCampoRecorridoTrack) {
    Recorrido(*track, value);
    return true;
  }
  value.hayValor = 1;
  value.objeto = track;
  track->GetName(value.texto);
  return true;
}
