/*
 * Draws the manoeuvre icons, in a large and a small size, and hands out pointers to them. Icono
 * checks the kind and reads Tabla, which on its first use has Dibuja paint every kind in both
 * sizes. The shapes are laid out on a 64 x 64 design that P scales to the picture's size, so one
 * set of coordinates serves both. Arrows are painted twice, a wide border layer and then a
 * narrower fill.
 */
#include "ImagenesManiobra.h"

#include <cmath>
#include <memory>

#include "DibIG.h"
#include "IDC.h"
#include "Maniobras.h"

namespace {

// The tables end at kLlegada, so it has to stay the highest kind: one numbered above it would get
// no icon.
constexpr int kTipos = TManiobra::kLlegada + 1;
constexpr TColorIG kRelleno{255, 255, 255};
constexpr TColorIG kBorde{30, 60, 120};
constexpr TColorIG kFondo{255, 0, 255};  // made clear once drawn
constexpr double kPi = 3.14159265358979323846;

TPointIG P(double x, double y, int size) {
  const double k = size / 64.0;
  return {int(std::lround(x * k)), int(std::lround(y * k))};
}

// A thick line between two points of the 64 x 64 design.
void Trazo(IDC& dc, double x1, double y1, double x2, double y2, double width, int size) {
  const double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
  // Two equal points have no direction, and the division by len below would fail.
  if (len <= 0.0) return;
  // (nx, ny) is half the width at right angles to the line. From (32, 60) to (32, 34) with width
  // 10 it is (5, 0), so the quad runs from x = 27 to 37.
  const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
  const TPointIG quad[4] = {P(x1 + nx, y1 + ny, size), P(x2 + nx, y2 + ny, size), P(x2 - nx, y2 - ny, size),
                            P(x1 - nx, y1 - ny, size)};
  dc.Polygon(quad, 4);
}

// The head at (x, y) pointing along angle (radians, 0 up, clockwise).
void Punta(IDC& dc, double x, double y, double angle, double grow, int size) {
  const double s = std::sin(angle), c = std::cos(angle);
  // At angle 0 without grow the point is 14 above (x, y) and the base reaches 11 to each side.
  const double len = 14 + grow, half = 11 + grow;
  const TPointIG head[3] = {P(x + s * len, y - c * len, size), P(x + c * half, y + s * half, size),
                            P(x - c * half, y - s * half, size)};
  dc.Polygon(head, 3);
}

// An arrow from the bottom middle up, then bending by degrees.
void Flecha(IDC& dc, double degrees, int size) {
  const double a = degrees * kPi / 180.0;
  const double bx = 32, by = 36;
  const double tx = bx + 14 * std::sin(a), ty = by - 14 * std::cos(a);
  // The border layer must come first. Its strokes are 16 wide and the fill's 10, which leaves 3
  // units of border showing on each side.
  for (int layer = 0; layer < 2; ++layer) {
    const double grow = layer == 0 ? 3 : 0;
    dc.SetBrush(layer == 0 ? kBorde : kRelleno);
    dc.SetPen(layer == 0 ? kBorde : kRelleno);
    Trazo(dc, bx, 60, bx, by - 2, 10 + 2 * grow, size);
    // This stroke starts 2 units below the bend and the stem ends 2 above it, so they overlap and
    // the joint shows no gap. At 90 degrees the head's base is centred on (46, 36).
    Trazo(dc, bx, by + 2, tx, ty, 10 + 2 * grow, size);
    Punta(dc, tx, ty, a, grow, size);
  }
}

void Vuelta(IDC& dc, int size) {
  for (int layer = 0; layer < 2; ++layer) {
    const double grow = layer == 0 ? 3 : 0;
    dc.SetBrush(layer == 0 ? kBorde : kRelleno);
    dc.SetPen(layer == 0 ? kBorde : kRelleno);
    // Up the right side, left along the top and down to a head turned by kPi, that is, pointing
    // down. The strokes run 2 units past each other at the corners to fill them.
    Trazo(dc, 42, 60, 42, 20, 10 + 2 * grow, size);
    Trazo(dc, 44, 20, 20, 20, 10 + 2 * grow, size);
    Trazo(dc, 22, 18, 22, 34, 10 + 2 * grow, size);
    Punta(dc, 22, 34, kPi, grow, size);
  }
}

// A flag on a pole: chequered for the destination, plain for a stop.
void Bandera(IDC& dc, bool chequered, int size) {
  dc.SetBrush(kBorde);
  dc.SetPen(kBorde);
  dc.Rectangle(TRectIG(P(16, 8, size).x, P(16, 8, size).y, P(21, 60, size).x, P(21, 60, size).y));
  dc.Rectangle(TRectIG(P(21, 8, size).x, P(21, 8, size).y, P(52, 32, size).x, P(52, 32, size).y));
  dc.SetBrush(kRelleno);
  dc.SetPen(kRelleno);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 4; ++col) {
      // Skipped cells keep the border colour of the cloth beneath, which makes the chequers.
      if (chequered && (row + col) % 2 == 1) continue;
      // Neighbouring cells round their shared edge from the same design coordinate, so no seam
      // opens between them at small sizes.
      const TPointIG a = P(23 + col * 7, 10 + row * 7, size), b = P(23 + col * 7 + 7, 10 + row * 7 + 7, size);
      dc.Rectangle(TRectIG(a.x, a.y, b.x, b.y));
    }
  }
}

double Grados(int tipo) {
  switch (tipo) {
    case TManiobra::kLigeraDerecha: return 45;
    case TManiobra::kDerecha: return 90;
    case TManiobra::kFuerteDerecha: return 135;
    case TManiobra::kLigeraIzquierda: return -45;
    case TManiobra::kIzquierda: return -90;
    case TManiobra::kFuerteIzquierda: return -135;
    // Kinds without a turn of their own are drawn as a straight arrow.
    default: return 0;
  }
}

std::unique_ptr<TDibIG> Dibuja(int tipo, int size) {
  auto dib = std::make_unique<TDibIG>();
  dib->Crea(size, -size, 32);
  dib->SetAllPixels(kFondo);
  {
    IDC dc(dib.get());
    if (tipo == TManiobra::kCambioSentido) Vuelta(dc, size);
    else if (tipo == TManiobra::kParada || tipo == TManiobra::kLlegada) Bandera(dc, tipo == TManiobra::kLlegada, size);
    else Flecha(dc, Grados(tipo), size);
  }
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (dib->GetPixel(x, y).SameRGB(kFondo)) dib->SetPixel(x, y, TColorIG(0, 0, 0, 0));
  dib->SetTieneAlphas(true);
  return dib;
}

struct TTabla {
  std::unique_ptr<TDibIG> grande[kTipos];
  std::unique_ptr<TDibIG> pequena[kTipos];
};

const TTabla& Tabla() {
  static const TTabla* tabla = [] {
    TTabla* t = new TTabla;  // lives for the process: field values hand the pointers out
    for (int k = 0; k < kTipos; ++k) {
      t->grande[k] = Dibuja(k, TImagenesManiobra::kGrande);
      t->pequena[k] = Dibuja(k, TImagenesManiobra::kPequena);
    }
    return t;
  }();
  return *tabla;
}

}  // namespace

const TDibIG* TImagenesManiobra::Icono(int tipo, bool grande) {
  // The range is tested before the table is touched, so an unknown kind gives null and callers
  // have to allow for it.
  if (tipo < 0 || tipo >= kTipos) return nullptr;
  return grande ? Tabla().grande[tipo].get() : Tabla().pequena[tipo].get();
}
