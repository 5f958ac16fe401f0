/*
 * Puts the map's ground on the target with as little painting as it can. Pinta builds a key of
 * what the ground depends on and compares it with the last paint's; an equal key and a whole-pixel
 * move let the old pixels serve again. New ground is drawn by PintaTrozo into m_imagen, which is
 * then copied to the same place of the target; where no bitmap can be kept, PintaFondo paints the
 * target directly. m_imagen, m_clave and m_vista belong to one and the same paint and count only
 * while m_valida is set.
 */
#include "CapaMapa.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "DatosZuntemap.h"
#include "IDC.h"
#include "PintorMapa.h"

namespace {

bool Iguales(const demo::TLonLat& a, const demo::TLonLat& b) { return a.lon == b.lon && a.lat == b.lat; }

bool Iguales(const TRectIG& a, const TRectIG& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The whole number of pixels from a to b; false when it is not one.
bool Entero(double a, double b, int& out) {
  const double d = b - a;
  // The negated test turns away NaN too, and the limit keeps the cast within int. From 100.25 to
  // 103.25 gives 3; from 100.25 to 103.5 gives false.
  if (!(std::fabs(d) < 1e6) || d != std::round(d)) return false;
  out = static_cast<int>(d);
  return true;
}

}  // namespace

bool TCapaMapa::TMapaVisto::operator==(const TMapaVisto& o) const {
  return mapa == o.mapa && raster == o.raster && esRaster == o.esRaster && Iguales(surOeste, o.surOeste) &&
         Iguales(norEste, o.norEste) && generacion == o.generacion;
}

bool TCapaMapa::TClave::operator==(const TClave& o) const {
  return ancho == o.ancho && alto == o.alto && Iguales(rect, o.rect) && Iguales(anchor, o.anchor) &&
         metresPerPixel == o.metresPerPixel && rotation == o.rotation && noche == o.noche &&
         hayDatos == o.hayDatos && mapas == o.mapas;
}

TCapaMapa::TClave TCapaMapa::Clave(const TDibIG& target, const TRectIG& rect, const TVistaMapa& vista,
                                   const TDatos_Zuntemap* datos, bool noche) {
  TClave clave;
  clave.ancho = target.Width();
  clave.alto = target.AbsHeight();
  clave.rect = rect;
  clave.anchor = vista.anchor;
  clave.metresPerPixel = vista.metresPerPixel;
  clave.rotation = vista.rotation;
  clave.noche = noche;
  clave.hayDatos = datos != nullptr;
  const TElementoGPS* maps = datos != nullptr ? datos->GetCarpetaMapas() : nullptr;
  for (int i = 0; maps != nullptr && i < maps->NumHijos(); ++i) {
    const TElementoGPS* m = maps->Hijo(i);
    if (m->GetTipo() != kTipoMapa || !m->IsActive()) continue;
    const TMapaFichero* map = static_cast<const TMapaFichero*>(m);
    TMapaVisto seen;
    seen.mapa = m;
    seen.raster = map->Raster();
    seen.esRaster = map->EsRaster();
    seen.surOeste = map->SurOeste();
    seen.norEste = map->NorEste();
    seen.generacion = map->Raster() != nullptr ? map->Raster()->Generacion() : 0;
    // The order counts in the comparison, as PintaFondo paints the maps in the order of the tree.
    clave.mapas.push_back(seen);
  }
  return clave;
}

void TCapaMapa::Pinta(IDC& dc, const TRectIG& rect, const TVistaMapa& vista, const TDatos_Zuntemap* datos,
                      bool noche) {
  TDibIG* target = dc.GetTarget();
  const TRectIG inside = rect.Intersect(TRectIG(0, 0, target != nullptr ? target->Width() : 0,
                                                target != nullptr ? target->AbsHeight() : 0));
  if (target == nullptr || inside.IsEmpty() || !Iguales(inside, rect)) {
    // Nothing kept for a rectangle the target does not hold whole.
    m_origen = kPintada;
    // m_valida stays as it was, so the kept ground can still serve the next paint that fits.
    PintaFondo(dc, rect, vista, datos, noche);
    return;
  }
  // Taken before any painting: a tile that arrives meanwhile raises its map's generation, so the
  // next key differs and the ground is painted anew. Taken afterwards, the key could claim a tile
  // the picture lacks.
  TClave clave = Clave(*target, rect, vista, datos, noche);
  int dx = 0, dy = 0;
  const bool same = m_valida && clave == m_clave;
  // A move of a whole width or height leaves no pixel to keep, so it counts as a full repaint.
  const bool moved = same && Entero(m_vista.anchorX, vista.anchorX, dx) && Entero(m_vista.anchorY, vista.anchorY, dy) &&
                     std::abs(dx) < rect.Width() && std::abs(dy) < rect.Height();
  if (moved && dx == 0 && dy == 0) {
    m_origen = kCopiada;
  } else if (moved) {
    Desplaza(rect, dx, dy, vista, datos, noche);
    m_origen = kDesplazada;
  } else {
    // Cleared first, so that a failed Crea does not leave the old key standing for a bitmap that
    // is gone.
    m_valida = false;
    if (m_imagen.Width() != clave.ancho || m_imagen.AbsHeight() != clave.alto) {
      if (!m_imagen.Crea(clave.ancho, -clave.alto, 32)) {
        m_origen = kPintada;
        PintaFondo(dc, rect, vista, datos, noche);
        return;
      }
    }
    PintaTrozo(rect, rect, vista, datos, noche);
    m_origen = kPintada;
  }
  m_clave = std::move(clave);
  m_vista = vista;
  m_valida = true;
  dc.StretchDIBits(rect, rect, &m_imagen);
}

void TCapaMapa::Desplaza(const TRectIG& rect, int dx, int dy, const TVistaMapa& vista,
                         const TDatos_Zuntemap* datos, bool noche) {
  // The rows that keep pixels, walked so that none is read after it was written.
  const int left = rect.left + (dx > 0 ? dx : 0), right = rect.right + (dx < 0 ? dx : 0);
  // With rect 100 by 80 at the origin, dx = 10 and dy = -5, columns 10 to 99 of rows 0 to 74 are
  // kept, each read 10 to the left and 5 rows down. Rows 75 to 79 and then columns 0 to 9 are
  // painted.
  const int top = rect.top + (dy > 0 ? dy : 0), bottom = rect.bottom + (dy < 0 ? dy : 0);
  const size_t bytes = size_t(right - left) * sizeof(uint32_t);
  for (int i = 0; i < bottom - top; ++i) {
    const int y = dy > 0 ? bottom - 1 - i : top + i;
    uint32_t* to = reinterpret_cast<uint32_t*>(m_imagen.Row(y)) + left;
    const uint32_t* from = reinterpret_cast<const uint32_t*>(m_imagen.Row(y - dy)) + (left - dx);
    // When dy is 0 source and destination overlap within one row, which memcpy does not allow.
    std::memmove(to, from, bytes);
  }
  // The strips that came into view: a band of rows, then one of columns
  // beside the kept pixels.
  if (dy != 0) PintaTrozo(TRectIG(rect.left, dy > 0 ? rect.top : bottom, rect.right, dy > 0 ? top : rect.bottom),
                          rect, vista, datos, noche);
  if (dx != 0) PintaTrozo(TRectIG(dx > 0 ? rect.left : right, top, dx > 0 ? left : rect.right, bottom), rect, vista,
                          datos, noche);
}

void TCapaMapa::PintaTrozo(const TRectIG& trozo, const TRectIG& rect, const TVistaMapa& vista,
                           const TDatos_Zuntemap* datos, bool noche) {
  IDC dc(&m_imagen);
  dc.PushClipRect(trozo);
  // Gets the whole rect and leaves the strip to the clip: a raster map picks the zone it asks for
  // from this rect, and a strip's rect would make it fetch a tile for the strip alone.
  PintaFondo(dc, rect, vista, datos, noche);
}
