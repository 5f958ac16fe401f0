#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "CapaMapa.h"
#include "CjtoFotos.h"
#include "DemoTrack.h"
#include "DibIG.h"
#include "ElementosGPS.h"
#include "EngineClock.h"
#include "GeoCode.h"
#include "IDC.h"
#include "LogWriter.h"
#include "Navegacion.h"
#include "Proyeccion3D.h"
#include "Pintor3D.h"
#include "PintorMapa.h"
#include "RecorreArbol.h"
#include "RotulosCalles.h"
#include "ServicioLugares.h"
#include "VisorZuntemap.h"
#include "VistaMapa.h"

namespace {

// A press that moves less than this is a tap, not a drag.
constexpr int kToleranciaToque = 6;
// A drag further than this many pixels is folded into the centre at once.
constexpr long long kArrastreMaximo = 1 << 20;
constexpr double kPi = 3.14159265358979323846;
// A tap selects the nearest object this close to it.

TPointIG Centro(const TRectIG& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
// Without a vehicle pixel from the program, the tilted views turn about a
// point this far down the view.
constexpr int kPivoteCuartos = 3;

}  // namespace

TVisor_Zuntemap_Comun::TVisor_Zuntemap_Comun(TDatos_Zuntemap* datos)
    : m_datos(datos), m_centro{demo::kTownLon, demo::kTownLat}, m_capa(std::make_unique<TCapaMapa>()),
      m_rotulos(std::make_unique<TRotulosVista>()), m_pintor3D(std::make_unique<TPintor3D>()) {}

TVisor_Zuntemap_Comun::~TVisor_Zuntemap_Comun() = default;

void TVisor_Zuntemap_Comun::SetCentro(double lon, double lat) {
  Centra({std::clamp(lon, -180.0, 180.0), std::clamp(lat, -85.0, 85.0)});
}

void TVisor_Zuntemap_Comun::Centra(const demo::TLonLat& centre) {
  m_centro = centre;
  m_arrastre = TPointIG();
}

void TVisor_Zuntemap_Comun::FijaArrastre() {
  if (m_arrastre == TPointIG()) return;
  const TPointIG centre = Centro(m_ultimoRect);
  Centra(VistaLibre(m_ultimoRect).ToWorld(centre.x, centre.y));
}

demo::TLonLat TVisor_Zuntemap_Comun::GetCentro() const {
  const TPointIG centre = Centro(m_ultimoRect);
  return Vista(m_ultimoRect).ToWorld(centre.x, centre.y);
}

void TVisor_Zuntemap_Comun::SetEscala(double metresPerPixel) {
  if (!(metresPerPixel > 0.0)) return;  // also refuses NaN
  m_escala = std::clamp(metresPerPixel, kEscalaMin, kEscalaMax);
}

void TVisor_Zuntemap_Comun::SetRotacion(double degrees) {
  if (!std::isfinite(degrees)) return;
  m_rotacion = std::fmod(degrees, 360.0);
  if (m_rotacion < 0.0) m_rotacion += 360.0;
}

void TVisor_Zuntemap_Comun::SetModo3D(int mode) {
  if (mode < TProyeccion3D::kModoPlano || mode >= TProyeccion3D::kNumModos || mode == m_modo3D) return;
  // The view keeps what it shows at its centre; a drag under way ends
  // there (its points were the old picture's).
  FijaArrastre();
  m_arrastrando = false;
  m_movido = false;
  m_modo3D = mode;
}

void TVisor_Zuntemap_Comun::SiguienteModo3D() { SetModo3D((m_modo3D + 1) % TProyeccion3D::kNumModos); }

bool TVisor_Zuntemap_Comun::Proyeccion(TProyeccion3D& out) const {
  const TRectIG& r = m_ultimoRect;
  const TPointIG pivot = m_hayPixelVehiculo ? m_pixelVehiculo
                                            : TPointIG(Centro(r).x, r.top + r.Height() * kPivoteCuartos / 4);
  return TProyeccion3D::Para(m_modo3D, r, pivot, out);
}

TPointIG TVisor_Zuntemap_Comun::APlano(int x, int y) const {
  TProyeccion3D p;
  if (!Proyeccion(p)) return {x, y};
  double gx = x, gy = y;
  // Above the ground drawn, a point counts as on its far edge.
  const double row = std::max(double(y), std::floor(p.FilaLejana()) + 1.0);
  if (!p.ASuelo(x, row, gx, gy)) return {x, y};
  return {static_cast<int>(std::lround(std::clamp(gx, -1e6, 1e6))),
          static_cast<int>(std::lround(std::clamp(gy, -1e6, 1e6)))};
}

void TVisor_Zuntemap_Comun::SetPixelPosMobile(const TPointIG& centreLine, const TPointIG& vehicle) {
  m_pixelVehiculo = vehicle;
  m_hayPixelVehiculo = true;
  // A new layout may move the view before it is painted again: the points
  // the user touches meanwhile are read on the view where it lies now, its
  // middle on the centre line.
  const int shift = centreLine.y - Centro(m_ultimoRect).y;
  m_ultimoRect.top += shift;
  m_ultimoRect.bottom += shift;
}

void TVisor_Zuntemap_Comun::SetPosicion(const TPuntoCoord& position, double course) {
  m_posicion = position;
  m_rumbo = std::isfinite(course) ? course : 0.0;
}

void TVisor_Zuntemap_Comun::SetSiguePosicion(bool on) {
  // The view stays on what it shows now rather than on the place it showed
  // before it followed.
  if (!on && Siguiendo()) Centra(GetCentro());
  m_sigue = on;
  m_soltadoPorArrastre = false;
}

bool TVisor_Zuntemap_Comun::VuelveTrasArrastre(uint32_t quietMs) {
  if (m_sigue || !m_soltadoPorArrastre || m_arrastrando || m_pausa) return false;
  if (GetTickCountAdv() - m_ultimoToque < quietMs) return false;
  SetSiguePosicion(true);
  return true;
}

void TVisor_Zuntemap_Comun::SetPausaSeguimiento(bool on) {
  if (on && !m_pausa) Centra(GetCentro());  // stay on what is shown now
  m_pausa = on;
}

void TVisor_Zuntemap_Comun::BorraPosicion() { m_posicion.Vacia(); }

bool TVisor_Zuntemap_Comun::GetPosicion(TPuntoCoord& position, double& course) const {
  if (!m_posicion.Rellenado()) return false;
  position = m_posicion;
  course = m_rumbo;
  return true;
}

TVistaMapa TVisor_Zuntemap_Comun::VistaLibre(const TRectIG& rect) const {
  TVistaMapa vista;
  vista.metresPerPixel = m_escala;
  vista.rotation = m_rotacion;
  const TPointIG centre = Centro(rect);
  vista.anchor = m_centro;
  vista.anchorX = double(centre.x) + m_arrastre.x;
  vista.anchorY = double(centre.y) + m_arrastre.y;
  return vista;
}

TVistaMapa TVisor_Zuntemap_Comun::Vista(const TRectIG& rect) const {
  TVistaMapa vista = VistaLibre(rect);
  if (Siguiendo()) {
    const TPointIG at = m_hayPixelVehiculo ? m_pixelVehiculo : Centro(rect);
    vista.anchor = m_posicion.LonLat();
    vista.anchorX = at.x;
    vista.anchorY = at.y;
  }
  return vista;
}

void TVisor_Zuntemap_Comun::DescartaCapa() {
  m_capa->Descarta();
  m_rotulos->Descarta();
  m_pintor3D->Descarta();
}

void TVisor_Zuntemap_Comun::RepintateI(IDC& dc, const TRectIG& rect, bool quick) {
  m_ultimoRect = rect;
  TEscenaMapa escena;
  escena.datos = m_datos;
  escena.seleccionado = GetObjetoSeleccionado();
  escena.hayPosicion = m_posicion.Rellenado();
  escena.posicion = m_posicion;
  escena.rumbo = m_rumbo;
  escena.hayCursor = m_cursor.Rellenado();
  escena.cursor = m_cursor;
  escena.rapido = quick;
  escena.noche = ModoNocheActivo();
  escena.ruta = TNavegacion::Global().FormaPendiente();
  TProyeccion3D proyeccion;
  if (Proyeccion(proyeccion)) {
    m_pintor3D->Pinta(dc, rect, Vista(rect), proyeccion, escena);
  } else {
    PintaMapa(dc, rect, Vista(rect), escena, m_capa.get(), m_rotulos.get());
  }
  PintaEncima(dc, rect);
}

bool TVisor_Zuntemap_Comun::CoordsAPlano(const TPuntoCoord& point, double& x, double& y) const {
  if (!point.Rellenado()) return false;
  Vista(m_ultimoRect).ToScreen(point.LonLat(), x, y);
  return std::fabs(x) <= 1e6 && std::fabs(y) <= 1e6;
}

bool TVisor_Zuntemap_Comun::CoordsAPantalla(const TPuntoCoord& point, TPointIG& pixel) const {
  double x, y;
  if (!CoordsAPlano(point, x, y)) return false;
  TProyeccion3D p;
  if (Proyeccion(p) && !p.APantalla(x, y, x, y)) return false;
  pixel = {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
  return true;
}

bool TVisor_Zuntemap_Comun::PantallaACoords(int x, int y, TPuntoCoord& point) const {
  double gx = x, gy = y;
  TProyeccion3D p;
  // Above the ground drawn (the haze and the sky) there is no place.
  if (Proyeccion(p) && !p.ASuelo(x, y, gx, gy)) return false;
  const demo::TLonLat ll = Vista(m_ultimoRect).ToWorld(gx, gy);
  point = TPuntoCoord(ll.lon, ll.lat);
  return true;
}

void TVisor_Zuntemap_Comun::MouseDown(int x, int y, int button, double /*extra*/) {
  m_arrastrando = button == 1;
  m_movido = false;
  m_ultimoPunto = APlano(x, y);
  m_inicioToque = {x, y};
  m_ultimoToque = GetTickCountAdv();
}

void TVisor_Zuntemap_Comun::MouseMove(int x, int y, int /*button*/, double /*extra*/) {
  if (!m_arrastrando) return;
  if (!m_movido && std::abs(x - m_inicioToque.x) < kToleranciaToque &&
      std::abs(y - m_inicioToque.y) < kToleranciaToque)
    return;
  if (m_giroConArrastre) {
    GiraConArrastre(x, y);
    return;
  }
  if (!m_movido) {
    // Dragging takes the map away from the position: the view keeps what
    // it shows now and stops following.
    const TVistaMapa before = Vista(m_ultimoRect);
    const TPointIG centre = Centro(m_ultimoRect);
    Centra(before.ToWorld(centre.x, centre.y));
    m_soltadoPorArrastre = m_sigue || m_soltadoPorArrastre;
    m_sigue = false;
    m_movido = true;
  }
  m_ultimoToque = GetTickCountAdv();
  // The ground under the finger follows it: the drag counts in the plain
  // view's pixels, which the tilted views lay back.
  const TPointIG at = APlano(x, y);
  const long long mx = (long long)m_arrastre.x + at.x - m_ultimoPunto.x;
  const long long my = (long long)m_arrastre.y + at.y - m_ultimoPunto.y;
  m_ultimoPunto = at;
  if (std::llabs(mx) > kArrastreMaximo || std::llabs(my) > kArrastreMaximo) {
    // So far off, the drag is folded into the centre at once.
    const TPointIG centre = Centro(m_ultimoRect);
    const TVistaMapa vista = VistaLibre(m_ultimoRect);
    Centra(vista.ToWorld(centre.x - (mx - m_arrastre.x), centre.y - (my - m_arrastre.y)));
    return;
  }
  m_arrastre = {static_cast<int>(mx), static_cast<int>(my)};
}

void TVisor_Zuntemap_Comun::GiraConArrastre(int x, int y) {
  m_movido = true;
  m_ultimoToque = GetTickCountAdv();
  const TPointIG centre = Centro(m_ultimoRect);
  const double before = std::atan2(double(m_ultimoPunto.y - centre.y), double(m_ultimoPunto.x - centre.x));
  const double after = std::atan2(double(y - centre.y), double(x - centre.x));
  m_ultimoPunto = {x, y};
  // Screen y grows downwards, so a clockwise sweep is a growing angle; the
  // map turns with the finger, which takes the course up against it.
  SetRotacion(m_rotacion - (after - before) * 180.0 / kPi);
}

void TVisor_Zuntemap_Comun::LogGiro() const {
  char line[64];
  std::snprintf(line, sizeof line, "Map: turned to %d degrees", static_cast<int>(std::lround(m_rotacion)) % 360);
  LogLine(line);
}

void TVisor_Zuntemap_Comun::MouseUp(int x, int y, int button) {
  m_ultimoToque = GetTickCountAdv();
  if (m_arrastrando && m_movido) {
    MouseMove(x, y, button, 0.0);
    if (m_giroConArrastre) {
      LogGiro();
    } else {
      FijaArrastre();
    }
  }
  const bool tap = m_arrastrando && !m_movido;
  m_arrastrando = false;
  m_movido = false;
  if (!tap) return;
  if (!PantallaACoords(x, y, m_cursor)) m_cursor.Vacia();
  if (ToqueEnMarca(x, y)) return;
  SeleccionaCercano(x, y);
}

void TVisor_Zuntemap_Comun::MouseDblClick(int x, int y) { ZoomWheel(240, {x, y}); }

void TVisor_Zuntemap_Comun::ZoomWheel(int delta, const TPointIG& centre) {
  if (delta == 0) return;
  m_ultimoToque = GetTickCountAdv();
  const TVistaMapa before = Vista(m_ultimoRect);
  const TPointIG plain = APlano(centre.x, centre.y);
  const demo::TLonLat fixed = before.ToWorld(plain.x, plain.y);
  SetEscala(m_escala * std::pow(2.0, -delta / 120.0));
  if (Siguiendo()) return;  // the position stays where it is
  // Move the centre so that the world point under the pointer stays there.
  TVistaMapa after = Vista(m_ultimoRect);
  double x, y;
  after.ToScreen(fixed, x, y);
  const TPointIG mid = Centro(m_ultimoRect);
  Centra(after.ToWorld(mid.x + (x - plain.x), mid.y + (y - plain.y)));
}

bool TVisor_Zuntemap_Comun::GetSelectedPos(TGeoCode& place) const {
  if (!m_cursor.Rellenado()) return false;
  if (m_lugares != nullptr && m_lugares->Coords_a_Geocode(m_cursor, 0.0, place)) return true;
  TGeoCode pick;
  pick.tipo = kGeoMapa;
  pick.coord = m_cursor;
  place = pick;
  return true;
}

void TVisor_Zuntemap_Comun::CursorAlCentro() {
  const TPointIG centre = Centro(m_ultimoRect);
  m_centro = Vista(m_ultimoRect).ToWorld(centre.x, centre.y);
  m_sigue = false;
  m_soltadoPorArrastre = false;
  PantallaACoords(centre.x, centre.y, m_cursor);
  pointerPos = centre;
}

bool TVisor_Zuntemap_Comun::GetCursor(TPuntoCoord& point) const {
  if (!m_cursor.Rellenado()) return false;
  point = m_cursor;
  return true;
}

void TVisor_Zuntemap_Comun::SetModoVisualizacion(int mode, bool on) {
  if (mode == 0) {
    m_modos = 0;
    return;
  }
  if (mode < 1 || mode > 31) return;
  // The place display starts on the vehicle's place: the view follows it
  // again (a page showing another place moves there after).
  if (mode == kModoLugar && on) SetSiguePosicion(true);
  if (on)
    m_modos |= 1u << mode;
  else
    m_modos &= ~(1u << mode);
}

bool TVisor_Zuntemap_Comun::GetModoVisualizacion(int mode) const {
  return mode >= 1 && mode <= 31 && (m_modos & (1u << mode)) != 0;
}

void TVisor_Zuntemap_Comun::SetObjetoSeleccionado(TElementoGPS* obj, int /*index*/, bool /*redraw*/) {
  m_seleccionado = ElementoGPS_EsValido(obj) ? obj : nullptr;
}

TElementoGPS* TVisor_Zuntemap_Comun::GetObjetoSeleccionado() const {
  return ElementoGPS_EsValido(m_seleccionado) ? m_seleccionado : nullptr;
}

bool TVisor_Zuntemap_Comun::SetFocus_Objeto_Coords(bool centred) {
  if (!centred) {
    if (!PantallaACoords(pointerPos.x, pointerPos.y, m_cursor)) m_cursor.Vacia();
    SeleccionaCercano(pointerPos.x, pointerPos.y);
  }
  TPuntoCoord at;
  if (!PosicionObjeto(GetObjetoSeleccionado(), at)) return false;
  TPointIG pixel;
  const bool visible = CoordsAPantalla(at, pixel) && pixel.x >= m_ultimoRect.left &&
                       pixel.x < m_ultimoRect.right && pixel.y >= m_ultimoRect.top &&
                       pixel.y < m_ultimoRect.bottom;
  if (!centred && visible) return true;
  SetSiguePosicion(false);
  Centra(at.LonLat());
  return true;
}

bool TVisor_Zuntemap_Comun::isObjectCentered(const TElementoGPS* obj) const {
  TPuntoCoord at;
  double x, y;
  // The view's centre is its plain centre, where SetFocus_Objeto_Coords
  // puts an object in every mode.
  if (!ElementoGPS_EsValido(obj) || !PosicionObjeto(obj, at) || !CoordsAPlano(at, x, y)) return false;
  const TPointIG centre = Centro(m_ultimoRect);
  return std::abs(std::lround(x) - centre.x) <= 2 && std::abs(std::lround(y) - centre.y) <= 2;
}

bool TVisor_Zuntemap_Comun::PosicionObjeto(const TElementoGPS* obj, TPuntoCoord& point) {
  if (obj == nullptr) return false;
  switch (obj->GetTipo()) {
    case kTipoBaliza:
      point = static_cast<const TBaliza*>(obj)->coord;
      break;
    case kTipoGeoCode:
      point = static_cast<const TGeoCode*>(obj)->coord;
      break;
    case kTipoAmigo:
      point = static_cast<const TFriend*>(obj)->coord;
      break;
    case kTipoFoto:
      point = static_cast<const TFoto*>(obj)->coord;
      if (!point.Rellenado()) return false;
      break;
    case kTipoTrack:
    case kTipoRuta: {
      const auto& points = static_cast<const TTrackRutaBase*>(obj)->Puntos();
      if (points.empty()) return false;
      point = points.front().coord;
      break;
    }
    case kTipoMapa: {
      // A map is shown by its middle.
      const auto* map = static_cast<const TMapaFichero*>(obj);
      point = TPuntoCoord((map->SurOeste().lon + map->NorEste().lon) / 2.0,
                          (map->SurOeste().lat + map->NorEste().lat) / 2.0);
      break;
    }
    default:
      return false;
  }
  return point.Rellenado();
}

bool TVisor_Zuntemap_Comun::Tree_Obten_Hijos(TElementoGPS* obj, VectorP<TElementoGPS>* children,
                                             TObtenHijosParams& params,
                                             TCallbackHijosCambiados callback, void* page) {
  return m_datos->ObtenHijos(obj, children, params, callback, page);
}

void TVisor_Zuntemap_Comun::SeleccionaCercano(int x, int y) {
  TElementoGPS* best = nullptr;
  // Objects far off screen are still a million pixels away: their squares
  // need 64 bits.
  int64_t bestDistance = int64_t{kRadioSeleccion} * kRadioSeleccion + 1;
  RecorreArbol(m_datos->GetRaiz(), [&](TElementoGPS* obj) {
    TPuntoCoord at;
    TPointIG pixel;
    if (!EsPuntoVisible(obj) || !PosicionObjeto(obj, at) || !CoordsAPantalla(at, pixel)) return;
    const int64_t dx = int64_t{pixel.x} - x;
    const int64_t dy = int64_t{pixel.y} - y;
    const int64_t d = dx * dx + dy * dy;
    if (d < bestDistance) {
      bestDistance = d;
      best = obj;
    }
  });
  m_seleccionado = best;
}

bool TVisor_Zuntemap_Comun::Click_Command_Facebook_ScreenshotWall(const TDibIG& image) {
  if (image.IsEmpty() || image.AbsHeight() == 0) return false;
  ++m_imagenesMuro;
  m_tamanyoMuro = TPointIG(image.Width(), image.AbsHeight());
  return true;
}

bool TVisor_Zuntemap_Comun::Click_Command_Friends_DownloadAtach(const TFrMessage* message) {
  if (message == nullptr) return false;
  bool any = false;
  for (const DString& file : message->adjuntos) {
    if (file.Length() == 0) continue;
    m_adjuntosPedidos.emplace_back(file.Get_str());
    any = true;
  }
  return any;
}
