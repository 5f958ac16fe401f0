/*
 * Keeps the altitude profile of one track or route and paints it as a filled curve over a movable
 * window of metres and altitudes. Lee turns the points into samples of running distance, altitude
 * and local time; Completo, the zooms and the moves set the window in m_state, and Limita keeps it
 * drawable. Pinta stores its rectangle in m_rect, and the mouse methods turn pixels into metres
 * through that same rectangle, so they depend on the place last painted. The selection and the
 * cursor are kept as pixels, the sliders as metres along the track.
 */
#include "Graficas_2011B.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "ElementosGPS.h"
#include "IDC.h"
#include "Temps.h"

namespace {

constexpr TColorIG kRejilla{215, 215, 215};
constexpr TColorIG kArea{180, 210, 240};
constexpr TColorIG kCurva{30, 80, 170};
constexpr TColorIG kDeslizador{220, 40, 40};
constexpr TColorIG kSeleccion{90, 90, 90};
constexpr TColorIG kBolita{255, 140, 0};
constexpr TColorIG kWP{200, 30, 60};

// The smallest window, so that a flat or one-point track still draws.
constexpr double kMinMetros = 10.0;
constexpr double kMinAltura = 10.0;
// The window never leaves these metres and altitudes, however far it is
// panned or zoomed out: its pixels stay numbers.
constexpr double kMaxVentana = 1e9;
// Pixels of a point stay within this of the origin, far outside any screen.
constexpr double kMaxPixel = 1e6;

// A pixel coordinate, rounded and kept within reach of the screen.
int Pixel(double v) {
  // The clamp comes before the rounding because a double beyond the int range has no defined
  // conversion. NaN would pass through the clamp, so it is caught first.
  return std::isnan(v) ? 0 : static_cast<int>(std::lround(std::clamp(v, -kMaxPixel, kMaxPixel)));
}

bool EsTrayecto(const TElementoGPS* obj) {
  return ElementoGPS_EsValido(obj) && (obj->GetTipo() == kTipoTrack || obj->GetTipo() == kTipoRuta);
}

}  // namespace

void TGraficas_2011B::setFont(TFontIG* /*normal*/, TFontIG* /*bold*/) {}

void TGraficas_2011B::Lee(const TElementoGPS* track) {
  m_muestras.clear();
  // Anything but a valid track or route leaves the chart empty with m_track null; the cast below
  // relies on this test.
  m_track = EsTrayecto(track) ? track : nullptr;
  if (m_track == nullptr) return;
  double along = 0.0;
  // The points keep UTC; the chart's times are local.
  const double lead = LocalClockLead();
  const auto& points = static_cast<const TTrackRutaBase*>(track)->Puntos();
  for (size_t i = 0; i < points.size(); ++i) {
    // std::max(0.0, d) also gives 0 when d is NaN, so the running distance never goes down. The
    // searches in AltitudEn and TiempoEn need that order.
    if (i > 0) along += std::max(0.0, points[i - 1].coord.Distancia(points[i].coord));
    m_muestras.push_back({along, points[i].coord.Alt(), double(points[i].time) + lead});
  }
}

void TGraficas_2011B::Completo() {
  m_state.zoomed = false;
  if (m_muestras.empty()) {
    m_state.x0 = m_state.y0 = 0.0;
    m_state.x1 = kMinMetros;
    m_state.y1 = kMinAltura;
    return;
  }
  double low = m_muestras[0].altitud, high = low;
  for (const TMuestra& m : m_muestras) low = std::min(low, m.altitud), high = std::max(high, m.altitud);
  // A flat track at 100 m has low = high = 100, a margin of 10 x 0.1 = 1 and so a window from 99
  // to 111, never a span of zero.
  const double margin = std::max(kMinAltura, high - low) * 0.1;
  m_state.x0 = 0.0;
  m_state.x1 = std::max(kMinMetros, m_muestras.back().distancia);
  m_state.y0 = low - margin;
  m_state.y1 = std::max(high, low + kMinAltura) + margin;
}

void TGraficas_2011B::Limita() {
  for (double* v : {&m_state.x0, &m_state.x1, &m_state.y0, &m_state.y1})
    *v = std::clamp(*v, -kMaxVentana, kMaxVentana);
  // XDe and YDe divide by the span, so each axis is at least 1 wide. This comes after the clamp,
  // which can itself bring both ends together.
  if (m_state.x1 - m_state.x0 < 1.0) m_state.x1 = m_state.x0 + 1.0;
  if (m_state.y1 - m_state.y0 < 1.0) m_state.y1 = m_state.y0 + 1.0;
}

void TGraficas_2011B::setActualTrack(const TElementoGPS* track) {
  Lee(track);
  Completo();
  m_deslizador = -1.0;
}

void TGraficas_2011B::updateTrackData(const TElementoGPS* track) {
  if (track == nullptr || track != m_track) return;
  const GraficasState keep = m_state;
  Lee(track);
  // A window that was zoomed or moved stays where it is while the points change; otherwise it is
  // fitted again to the new samples.
  if (keep.zoomed) m_state = keep;
  else Completo();
}

void TGraficas_2011B::addVuelo(const TElementoGPS* track, const void*, const void*, bool) {
  // A track is taken only while none is shown.
  if (m_track == nullptr) setActualTrack(track);
}

void TGraficas_2011B::setDeslizador(const TElementoGPS* track, double value, bool byTime) {
  if (track != m_track || m_muestras.empty()) return;
  if (!byTime) {
    m_deslizador = value;
  } else {
    // The distance reached at that time (between the samples around it).
    m_deslizador = -1.0;
    // The value is compared with the samples' local times, to which Lee has already added the
    // clock lead. With samples at 100 s, 500 m and 200 s, 700 m, time 130 gives t = 0.3 and 560 m.
    // A time that no pair encloses leaves -1, which hides the slider.
    for (size_t i = 1; i < m_muestras.size(); ++i) {
      const TMuestra& a = m_muestras[i - 1];
      const TMuestra& b = m_muestras[i];
      if (value < a.tiempo || value > b.tiempo) continue;
      const double t = b.tiempo > a.tiempo ? (value - a.tiempo) / (b.tiempo - a.tiempo) : 0.0;
      m_deslizador = a.distancia + (b.distancia - a.distancia) * t;
      break;
    }
  }
  // From mode 4 up the window follows the slider: when the slider leaves it, the window is centred
  // there with its span unchanged. A window of 0 to 1000 m with the slider at 1200 becomes 700 to
  // 1700.
  if (m_deslizador >= 0.0 && m_state.zoomMode >= 4 &&
      (m_deslizador < m_state.x0 || m_deslizador > m_state.x1)) {
    const double half = (m_state.x1 - m_state.x0) / 2.0;
    m_state.x0 = m_deslizador - half;
    m_state.x1 = m_deslizador + half;
    Limita();
  }
}

void TGraficas_2011B::updateAdditionalDeslizador(bool on, double distance, int width, TColorIG colour) {
  m_hayAdicional = on && std::isfinite(distance);
  m_adicional = distance;
  m_anchoAdicional = width > 0 ? width : 1;
  m_colorAdicional = colour;
}

double TGraficas_2011B::XDe(double distance) const {
  return m_rect.left + (distance - m_state.x0) / (m_state.x1 - m_state.x0) * m_rect.Width();
}

double TGraficas_2011B::YDe(double altitude) const {
  // Rows grow downwards and altitudes upwards, so the height is counted from the bottom edge.
  return m_rect.bottom - (altitude - m_state.y0) / (m_state.y1 - m_state.y0) * m_rect.Height();
}

double TGraficas_2011B::DistanciaDe(double x) const {
  // The inverse of XDe, with the width held to at least 1 against a division by zero. In a
  // rectangle 800 pixels wide starting at 0, over a window of 0 to 1600 m, x = 200 gives 400 m.
  return m_state.x0 + (x - m_rect.left) / std::max(1, m_rect.Width()) * (m_state.x1 - m_state.x0);
}

double TGraficas_2011B::AltitudEn(double distance) const {
  // There must be at least one sample, as front() of an empty vector is undefined; the callers
  // first check for two.
  if (distance <= m_muestras.front().distancia) return m_muestras.front().altitud;
  for (size_t i = 1; i < m_muestras.size(); ++i) {
    const TMuestra& a = m_muestras[i - 1];
    const TMuestra& b = m_muestras[i];
    if (distance > b.distancia) continue;
    const double t = b.distancia > a.distancia ? (distance - a.distancia) / (b.distancia - a.distancia) : 0.0;
    return a.altitud + (b.altitud - a.altitud) * t;
  }
  return m_muestras.back().altitud;
}

double TGraficas_2011B::TiempoEn(double distance) const {
  for (size_t i = 1; i < m_muestras.size(); ++i) {
    const TMuestra& a = m_muestras[i - 1];
    const TMuestra& b = m_muestras[i];
    if (distance > b.distancia) continue;
    // Where the track stood still, several samples share a distance and the first segment to reach
    // it wins. Samples (0 m, 10 s), (100 m, 60 s), (100 m, 300 s) give 60 s at 100 m, the moment
    // of arrival.
    const double t = b.distancia > a.distancia ? (distance - a.distancia) / (b.distancia - a.distancia) : 0.0;
    return a.tiempo + (b.tiempo - a.tiempo) * std::max(0.0, t);
  }
  return m_muestras.back().tiempo;
}

int TGraficas_2011B::Pinta(IDC& dc, const TRectIG& rect) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return kSinDatos;
  m_rect = rect;
  dc.PushClipRect(rect);
  dc.SetBrush(m_fondo);
  dc.Rectangle(rect);
  dc.SetPen(kRejilla);
  for (int i = 1; i < 4; ++i) {
    const int x = rect.left + rect.Width() * i / 4, y = rect.top + rect.Height() * i / 4;
    dc.Line(x, rect.top, x, rect.bottom);
    dc.Line(rect.left, y, rect.right, y);
  }
  const bool drawn = m_muestras.size() >= 2;
  if (drawn) {
    PintaCurva(dc);
    PintaMarcas(dc);
  }
  dc.PopClipRect();
  return drawn ? kPintado : kSinDatos;
}

void TGraficas_2011B::PintaCurva(IDC& dc) const {
  // The curve's height in every column, then the area under it, one span
  // per row and run of columns, then the curve on top.
  std::vector<TPointIG> curve;
  for (int x = m_rect.left; x < m_rect.right; ++x) {
    // Each column is sampled at its centre, as in findPuntoCoords, so the ball under the cursor
    // sits on the painted curve.
    const double d = DistanciaDe(x + 0.5);
    if (d < m_muestras.front().distancia || d > m_muestras.back().distancia) continue;
    const int y = Pixel(YDe(AltitudEn(d)));
    curve.push_back({x, y});
  }
  PintaArea(dc, curve);
  dc.SetPen(kCurva, 2);
  for (size_t i = 1; i < curve.size(); ++i) dc.Line(curve[i - 1].x, curve[i - 1].y, curve[i].x, curve[i].y);
  if (m_resaltaWP) {
    // The track's own points, where it changes direction.
    dc.SetBrush(kWP);
    for (const TMuestra& m : m_muestras) {
      const int x = Pixel(XDe(m.distancia)), y = Pixel(YDe(m.altitud));
      dc.Rectangle(TRectIG(x - 2, y - 2, x + 3, y + 3));
    }
  }
}

void TGraficas_2011B::PintaArea(IDC& dc, const std::vector<TPointIG>& curve) const {
  if (curve.empty()) return;
  dc.SetBrush(kArea);
  // Every column fills from the curve (or the top) down to the bottom. The
  // columns are taken as bars of a histogram: a stack of the bars still
  // open, lowest first, gives one rectangle per band of rows and run of
  // columns, each row of it the run a row-by-row fill would draw.
  struct Bar {
    int x;       // the first column of the bar
    int height;  // pixels above the bottom
  };
  std::vector<Bar> open;
  const int bottom = m_rect.bottom;
  // Closes the bars higher than height at column x.
  const auto close = [&](int x, int height) {
    // Heights 3, 5, 2 in columns 10 to 12 show the work. Column 12 closes the 5 as columns 11 to
    // 12, heights 3 to 5, then the 3 as columns 10 to 12, heights 2 to 3. The bar of 2 then starts
    // back at column 10, since those columns are filled that high too, and the last call closes it
    // at 13.
    int start = x;
    while (!open.empty() && open.back().height > height) {
      const Bar bar = open.back();
      open.pop_back();
      const int below = std::max(height, open.empty() ? 0 : open.back().height);
      dc.Rectangle(TRectIG(bar.x, bottom - bar.height, x, bottom - below));
      start = bar.x;
    }
    // Heights in the stack rise strictly: a bar as high as the open one just prolongs it, and a
    // height of 0 opens nothing.
    if (height > 0 && (open.empty() || open.back().height < height)) open.push_back({start, height});
  };
  for (size_t i = 0; i < curve.size(); ++i) {
    // A gap between columns closes every open bar at the end of the run, so no rectangle spans the
    // gap.
    if (i > 0 && curve[i].x != curve[i - 1].x + 1) close(curve[i - 1].x + 1, 0);
    close(curve[i].x, std::max(0, bottom - std::max(curve[i].y, m_rect.top)));
  }
  close(curve.back().x + 1, 0);
}

void TGraficas_2011B::PintaMarcas(IDC& dc) const {
  // Later marks cover earlier ones: selection, additional strip, slider, ball. Equal selection
  // ends mean that nothing is selected.
  if (m_pintaSeleccion && m_selIni != m_selFin) {
    dc.SetHatchBrush(kSeleccion, 2);
    dc.Rectangle(TRectIG(std::min(m_selIni, m_selFin), m_rect.top, std::max(m_selIni, m_selFin), m_rect.bottom));
    dc.SetBrush(m_fondo);
  }
  if (m_hayAdicional) {
    const int x = Pixel(XDe(m_adicional));
    dc.SetBrush(m_colorAdicional);
    // The right edge is the left edge plus the full width, so odd widths lose nothing to the
    // halving: width 5 at x = 100 runs from 98 to 103.
    dc.RectangleA(TRectIG(x - m_anchoAdicional / 2, m_rect.top, x - m_anchoAdicional / 2 + m_anchoAdicional,
                          m_rect.bottom), 128);
  }
  if (m_deslizador >= 0.0) {
    const int x = Pixel(XDe(m_deslizador));
    dc.SetBrush(kDeslizador);
    dc.Rectangle(TRectIG(x - 1, m_rect.top, x + 1, m_rect.bottom));
  }
  if (m_pintaBolita) {
    const TPuntoGraf p = findPuntoCoords(m_bolitaX, 0, false);
    if (p.Valido()) {
      const int x = int(p.x), y = int(p.y);
      dc.SetBrush(kBolita);
      dc.SetPen(kBolita);
      dc.Ellipse(TRectIG(x - 5, y - 5, x + 6, y + 6));
    }
  }
}

void TGraficas_2011B::setZoom(float dx, float dy, bool /*keepRatio*/, int cx, int cy) {
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  // Each unit changes the span by 2 percent, and positive values widen it, which zooms out. The
  // limit of 200 holds the factor to about 52.
  const double fx = std::pow(1.02, std::clamp(double(dx), -200.0, 200.0));
  const double fy = std::pow(1.02, std::clamp(double(dy), -200.0, 200.0));
  const double px = cx < 0 ? (m_state.x0 + m_state.x1) / 2 : DistanciaDe(cx);
  const double py = cy < 0 ? (m_state.y0 + m_state.y1) / 2
                           : m_state.y0 + (m_rect.bottom - cy) / double(std::max(1, m_rect.Height())) *
                                              (m_state.y1 - m_state.y0);
  const int mode = m_state.zoomMode;
  // The pivot keeps its place on the screen. With a factor of 2 and the pivot at 250, a window of
  // 0 to 1000 becomes -250 to 1750, and 250 is still a quarter of the way across. Mode 1 leaves
  // the altitudes alone, mode 2 the distances.
  if (mode != 2) m_state.x0 = px - (px - m_state.x0) * fx, m_state.x1 = px + (m_state.x1 - px) * fx;
  if (mode != 1) m_state.y0 = py - (py - m_state.y0) * fy, m_state.y1 = py + (m_state.y1 - py) * fy;
  Limita();
  m_state.zoomed = true;
}

void TGraficas_2011B::resetZoom(bool full) {
  Completo();
  if (!full) return;
  m_pintaSeleccion = m_hint = m_pivot = false;
  m_selIni = m_selFin = 0;
}

void TGraficas_2011B::setZoomMode(int mode) {
  if (mode < 0 || mode > 5) return;
  m_state.zoomMode = mode;
  if (mode == 3) Completo();
}

void TGraficas_2011B::zoomToSelection() {
  if (std::abs(m_selFin - m_selIni) < 2) return;
  // Both ends are converted before the window changes, because DistanciaDe reads x0 and x1.
  const double a = DistanciaDe(std::min(m_selIni, m_selFin));
  const double b = DistanciaDe(std::max(m_selIni, m_selFin));
  m_state.x0 = a;
  m_state.x1 = b;
  Limita();
  m_state.zoomed = true;
}

void TGraficas_2011B::setMove(int dx, int dy) {
  // The picture follows the hand: moving right shows smaller distances, moving down higher
  // altitudes. With 800 pixels for 1600 m, dx = 100 shifts the window back by 200 m.
  const double mx = dx * (m_state.x1 - m_state.x0) / std::max(1, m_rect.Width());
  const double my = dy * (m_state.y1 - m_state.y0) / std::max(1, m_rect.Height());
  m_state.x0 -= mx, m_state.x1 -= mx;
  m_state.y0 += my, m_state.y1 += my;
  Limita();
  m_state.zoomed = true;
}

// Both ends start at the same pixel, so nothing is hatched until setSelFinPos moves one of them.
void TGraficas_2011B::setSelIniPos(int x, int /*y*/) { m_selIni = m_selFin = x; }

void TGraficas_2011B::setSelFinPos(int x, int /*y*/) { m_selFin = x; }

void TGraficas_2011B::setActualCoords(int x, int /*y*/) { m_bolitaX = x; }

void TGraficas_2011B::activaHint(const TPointIG& point, bool on) {
  m_hint = on;
  m_hintPunto = point;
}

void TGraficas_2011B::activaPivot(const TPointIG& point, bool on) {
  m_pivot = on;
  m_pivotPunto = point;
}

TPuntoGraf TGraficas_2011B::findPuntoCoords(int x, int /*y*/, bool clamp) const {
  TPuntoGraf point;
  if (m_muestras.size() < 2) return point;
  double d = DistanciaDe(x + 0.5);
  const double first = m_muestras.front().distancia, last = m_muestras.back().distancia;
  if (d < first || d > last) {
    // Off the track, the caller chooses between an unfilled point and the nearest end of the
    // track.
    if (!clamp) return point;
    d = std::clamp(d, first, last);
  }
  point.distancia = d;
  point.tiempo = TiempoEn(d);
  point.x = std::clamp(XDe(d), -kMaxPixel, kMaxPixel);
  point.y = std::clamp(YDe(AltitudEn(d)), -kMaxPixel, kMaxPixel);
  return point;
}

void TGraficas_2011B::mouseLeave() {
  m_pintaBolita = false;
  m_hint = false;
}

void TGraficas_2011B::setState(const GraficasState& state) {
  // One bound that is not finite rejects the whole state and keeps the current one, as the clamp
  // in Limita would let NaN through.
  if (!std::isfinite(state.x0) || !std::isfinite(state.x1) || !std::isfinite(state.y0) ||
      !std::isfinite(state.y1))
    return;
  m_state = state;
  Limita();
}
