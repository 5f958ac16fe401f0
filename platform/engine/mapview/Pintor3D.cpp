#include "Pintor3D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "../draw/PixelOps.h"
#include "CapaMapa.h"
#include "DibIG.h"
#include "IDC.h"
#include "Proyeccion3D.h"
#include "PintorMapa.h"
#include "RotulosCalles.h"
#include "VistaMapa.h"

namespace {

// The sky from its top down to the horizon, and the haze the far ground
// fades into, by day and by night.
struct TCielo {
  TColorIG arriba, horizonte, niebla;
};
constexpr TCielo kCieloDia{{150, 186, 226}, {204, 222, 240}, {226, 230, 234}};
constexpr TCielo kCieloNoche{{6, 10, 26}, {30, 40, 66}, {46, 52, 62}};
// The near ground's bitmap is painted at full size, the far one's at half.
constexpr double kResolucionCerca = 1.0;
constexpr double kResolucionLejos = 0.5;
// The largest bitmap a band paints (pixels); a larger band is painted
// coarser.
constexpr double kPixelesBanda = 4.0e6;
// Ground coordinates along a row, in 16.16 fixed point.
constexpr int kFraccion = 16;

uint32_t Pixel(const TColorIG& c) { return zw_draw::PixelOf(c); }

TRectIG Corte(const TRectIG& a, const TRectIG& b) {
  return TRectIG(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom));
}

}  // namespace

// One depth band of the ground: its flat picture, painted at resolution
// bitmap pixels per ground pixel, with (x0, y0) the ground pixel of its
// top-left corner; the kept ground and names keep repaints cheap.
struct TPintor3D::TBanda {
  TDibIG imagen;
  TCapaMapa capa;
  TRotulosVista rotulos;
  double resolucion = 1.0;
  double x0 = 0.0, y0 = 0.0;

  // Paints the ground that shows between the scales cerca and lejos.
  bool Prepara(const TRectIG& rect, const TVistaMapa& vista, const TProyeccion3D& p, const TEscenaMapa& escena,
               double cerca, double lejos, double resolucionPedida);
  // The bitmap pixel of ground (gx, gy), clamped to the picture.
  const uint32_t* Fila(double gy) const;
};

bool TPintor3D::TBanda::Prepara(const TRectIG& rect, const TVistaMapa& vista, const TProyeccion3D& p,
                                const TEscenaMapa& escena, double cerca, double lejos, double resolucionPedida) {
  if (!(cerca > lejos)) return false;
  // The band's ground: widest at its far edge.
  x0 = p.PivoteX() + (rect.left - p.PivoteX()) / lejos;
  const double x1 = p.PivoteX() + (rect.right - p.PivoteX()) / lejos;
  y0 = p.PivoteY() - p.AdelanteEscala(lejos);
  const double y1 = p.PivoteY() - p.AdelanteEscala(cerca);
  resolucion = resolucionPedida;
  const double area = (x1 - x0) * (y1 - y0);
  if (area * resolucion * resolucion > kPixelesBanda) resolucion = std::sqrt(kPixelesBanda / area);
  const int width = static_cast<int>(std::ceil((x1 - x0) * resolucion)) + 2;
  const int height = static_cast<int>(std::ceil((y1 - y0) * resolucion)) + 2;
  if (width <= 0 || height <= 0) return false;
  if ((imagen.Width() != width || imagen.AbsHeight() != height) && !imagen.Crea(width, -height, 32)) return false;
  TVistaMapa flat = vista;
  flat.metresPerPixel = vista.metresPerPixel / resolucion;
  flat.anchorX = (vista.anchorX - x0) * resolucion;
  flat.anchorY = (vista.anchorY - y0) * resolucion;
  IDC dc(&imagen);
  PintaMapa(dc, TRectIG(0, 0, width, height), flat, escena, &capa, &rotulos);
  return true;
}

const uint32_t* TPintor3D::TBanda::Fila(double gy) const {
  const int y = std::clamp(static_cast<int>((gy - y0) * resolucion), 0, imagen.AbsHeight() - 1);
  return reinterpret_cast<const uint32_t*>(imagen.Row(y));
}

TPintor3D::TPintor3D() : m_cerca(std::make_unique<TBanda>()), m_lejos(std::make_unique<TBanda>()) {}

TPintor3D::~TPintor3D() = default;

void TPintor3D::Descarta() {
  for (TBanda* band : {m_cerca.get(), m_lejos.get()}) {
    band->capa.Descarta();
    band->rotulos.Descarta();
  }
}

namespace {

// Pass 1: the sky down to the horizon, then the haze down to the furthest
// ground drawn.
void PintaCielo(TDibIG& target, const TRectIG& clip, const TRectIG& rect, const TProyeccion3D& p,
                const TCielo& cielo) {
  const double horizon = p.Horizonte();
  const int last = std::min(clip.bottom, static_cast<int>(std::ceil(p.FilaLejana())));
  const uint32_t top = Pixel(cielo.arriba), low = Pixel(cielo.horizonte), haze = Pixel(cielo.niebla);
  const double span = std::max(1.0, horizon - rect.top);
  for (int y = clip.top; y < last; ++y) {
    uint32_t colour = haze;
    if (y + 0.5 < horizon) {
      const double t = std::clamp((y + 0.5 - rect.top) / span, 0.0, 1.0);
      colour = zw_draw::Mix(top, low, static_cast<uint32_t>(std::lround(t * 255.0)));
    }
    zw_draw::FillRow(reinterpret_cast<uint32_t*>(target.Row(y)) + clip.left, clip.Width(), colour);
  }
}

// Pass 2: each screen row of ground from the band's picture, its ground
// coordinate stepped along the row; the far rows fade into the haze.
void PintaFila(uint32_t* row, const TRectIG& clip, int y, const TProyeccion3D& p, const uint32_t* source, int width,
               double x0, double resolucion, uint32_t haze) {
  const double yc = y + 0.5;
  const double scale = p.EscalaFila(yc);
  const double step = resolucion / scale;
  const double first = (p.PivoteX() + (clip.left + 0.5 - p.PivoteX()) / scale - x0) * resolucion;
  int64_t at = static_cast<int64_t>(std::llround(first * (1 << kFraccion)));
  const int64_t advance = static_cast<int64_t>(std::llround(step * (1 << kFraccion)));
  const int64_t last = int64_t{width - 1};
  for (int x = clip.left; x < clip.right; ++x, at += advance) {
    row[x] = source[std::clamp<int64_t>(at >> kFraccion, 0, last)];
  }
  if (scale >= TProyeccion3D::kEscalaNiebla) return;
  const double fade = (TProyeccion3D::kEscalaNiebla - scale) / (TProyeccion3D::kEscalaNiebla - TProyeccion3D::kEscalaLejana);
  const uint32_t k = static_cast<uint32_t>(std::lround(std::clamp(fade, 0.0, 1.0) * 255.0));
  for (int x = clip.left; x < clip.right; ++x) row[x] = zw_draw::Mix(row[x], haze, k);
}

}  // namespace

void TPintor3D::Pinta(IDC& dc, const TRectIG& rect, const TVistaMapa& vista, const TProyeccion3D& proyeccion,
                      const TEscenaMapa& escena) {
  TDibIG* target = dc.GetTarget();
  if (target == nullptr || target->BitsPerPixel() != 32) return;
  const TRectIG clip = Corte(Corte(rect, dc.GetClipRect()), TRectIG(0, 0, target->Width(), target->AbsHeight()));
  if (clip.Width() <= 0 || clip.Height() <= 0) return;
  const TCielo& cielo = escena.noche ? kCieloNoche : kCieloDia;
  PintaCielo(*target, clip, rect, proyeccion, cielo);
  const double nearest = std::max(proyeccion.EscalaFila(rect.bottom), TProyeccion3D::kEscalaNiebla);
  const bool near = m_cerca->Prepara(rect, vista, proyeccion, escena, nearest, TProyeccion3D::kEscalaNiebla,
                                     kResolucionCerca);
  const bool far = m_lejos->Prepara(rect, vista, proyeccion, escena, TProyeccion3D::kEscalaNiebla,
                                    TProyeccion3D::kEscalaLejana, kResolucionLejos);
  const uint32_t haze = Pixel(cielo.niebla);
  const int first = std::max(clip.top, static_cast<int>(std::ceil(proyeccion.FilaLejana())));
  for (int y = first; y < clip.bottom; ++y) {
    const bool inNear = proyeccion.EscalaFila(y + 0.5) >= TProyeccion3D::kEscalaNiebla;
    if (inNear ? !near : !far) continue;
    const TBanda& band = inNear ? *m_cerca : *m_lejos;
    const double gy = proyeccion.PivoteY() - proyeccion.AdelanteFila(y + 0.5);
    PintaFila(reinterpret_cast<uint32_t*>(target->Row(y)), clip, y, proyeccion, band.Fila(gy), band.imagen.Width(),
              band.x0, band.resolucion, haze);
  }
}
