/*
 * Street names are placed along the streets of the demo world and blitted as two coverage
 * pictures, halo below text. Placing clips each street to the rectangle, takes its longest visible
 * piece, fetches the name's rendered pictures from a shared cache and tries a few spots along that
 * piece. One path places and draws turned pictures on every paint. The other keeps the placement
 * with masks already turned, and goes back to the shared placer only when the view, the rectangle
 * or the area to keep clear changes. Ink is applied at drawing time, so day and night share the
 * same pictures.
 */
#include "RotulosCalles.h"

#include <algorithm>
#include <cmath>

#include "DemoWorld.h"
#include "DibIG.h"
#include "IDC.h"
#include "Matriz3RodAdv.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Pixels round a name: the halo's room in its picture, the free street
// the name needs at each end, and the gap kept between two names.
constexpr int kMargenImagen = 2;
// Counted at each end, so a 76 pixel wide picture needs a visible stretch of at least 100 pixels.
constexpr double kHolgura = 12.0;
constexpr int kSeparacion = 4;
constexpr TColorIG kBlanco{255, 255, 255};
constexpr TColorIG kNegro{0, 0, 0};

struct TColores {
  TColorIG texto, halo;
};
constexpr TColores kDia{{50, 54, 60}, {255, 255, 255}};
constexpr TColores kNoche{{206, 210, 216}, {24, 28, 34}};

// Red goes in the lowest byte: {206, 210, 216} becomes 0xD8D2CE.
uint32_t Tinta(const TColorIG& c) {
  return uint32_t(c.red) | uint32_t(c.green) << 8 | uint32_t(c.blue) << 16;
}

// The part of segment a-b inside r (Liang-Barsky); false when none.
bool Recorta(double& ax, double& ay, double& bx, double& by, const TRectIG& r) {
  // The visible part runs from t0 to t1 as fractions of a-b. With x from -50 to 150 and a box from
  // 0 to 100, the left edge gives t0 = 0.25 and the right edge t1 = 0.75, which leaves x from 0 to
  // 100.
  double t0 = 0.0, t1 = 1.0;
  const double dx = bx - ax, dy = by - ay;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - r.left, r.right - ax, ay - r.top, r.bottom - ay};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: the segment is either wholly outside it or not limited by it, and
    // dividing by p would fail.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
  }
  if (t0 > t1) return false;
  // Both ends are measured from the original a, so a may be overwritten only after b has been
  // worked out.
  const double x0 = ax + t0 * dx, y0 = ay + t0 * dy;
  bx = ax + t1 * dx;
  by = ay + t1 * dy;
  ax = x0;
  ay = y0;
  return true;
}

// The longest stretch of the street on the screen: its ends.
double TramoVisible(const demo::TStreet& street, const TVistaMapa& vista, const TRectIG& rect, double& ax,
                    double& ay, double& bx, double& by) {
  // Each segment is clipped by itself, so a stretch never goes round a bend. The result is 0, with
  // the ends untouched, when nothing shows; of equal lengths the first wins.
  double best = 0.0;
  for (size_t i = 1; i < street.points.size(); ++i) {
    double x0, y0, x1, y1;
    vista.ToScreen(street.points[i - 1], x0, y0);
    vista.ToScreen(street.points[i], x1, y1);
    if (!Recorta(x0, y0, x1, y1, rect)) continue;
    const double length = std::hypot(x1 - x0, y1 - y0);
    if (length <= best) continue;
    best = length;
    ax = x0, ay = y0, bx = x1, by = y1;
  }
  return best;
}

// The gap counts as part of the name: with a box ending at x = 100, one beginning at 103 on the
// same rows collides and one beginning at 104 does not.
bool Solapa(const TRectIG& a, const std::vector<TRotulosCalles::TColocado>& placed) {
  for (const TRotulosCalles::TColocado& other : placed) {
    const TRectIG& b = other.rotulo.caja;
    if (a.left < b.right + kSeparacion && b.left < a.right + kSeparacion && a.top < b.bottom + kSeparacion &&
        b.top < a.bottom + kSeparacion)
      return true;
  }
  return false;
}

// An empty b blocks nothing, and boxes that merely share an edge do not cross.
bool Cruza(const TRectIG& a, const TRectIG& b) {
  return !b.IsEmpty() && a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Where along the street's visible stretch a name may sit, best first: the
// middle, then towards either end.
constexpr double kPosiciones[] = {0.5, 0.3, 0.7, 0.15, 0.85};

// The box a name of w x h pixels covers, centred at x, y and turned by degrees.
TRectIG Caja(double x, double y, double degrees, int w, int h) {
  // Half the extents of the turned rectangle, rounded outwards so that no corner is cut. A 100 x
  // 20 name turned by 90 degrees needs a box about 20 wide and 100 high.
  const double a = degrees * kPi / 180.0;
  const double ex = (std::fabs(std::cos(a)) * w + std::fabs(std::sin(a)) * h) / 2.0;
  const double ey = (std::fabs(std::sin(a)) * w + std::fabs(std::cos(a)) * h) / 2.0;
  return TRectIG(static_cast<int>(std::floor(x - ex)), static_cast<int>(std::floor(y - ey)),
                 static_cast<int>(std::ceil(x + ex)), static_cast<int>(std::ceil(y + ey)));
}

// Maps picture pixels to the screen: a turn about the picture's centre, which lands on the label's
// centre. Unturned, a 100 x 20 picture centred at (200, 50) gets the offsets 150 and 40.
TMatriz3RodAdv Colocacion(const TDibIG& image, const TRotulosCalles::TRotulo& label) {
  const double a = label.grados * kPi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  const double cx = image.Width() / 2.0, cy = image.AbsHeight() / 2.0;
  TMatriz3RodAdv placement;
  placement.m[0][0] = c;
  placement.m[0][1] = -s;
  placement.m[1][0] = s;
  placement.m[1][1] = c;
  placement.m[0][2] = label.x - c * cx + s * cy;
  placement.m[1][2] = label.y - s * cx - c * cy;
  return placement;
}

TRectIG Todo(const TDibIG& image) { return TRectIG(0, 0, image.Width(), image.AbsHeight()); }

TAdvStetchDIBitsData Cobertura(TColorIG ink) {
  TAdvStetchDIBitsData data;
  data.modo = kAdvCobertura;
  data.colorTinta = Tinta(ink);
  return data;
}

void Dibuja(IDC& dc, const TDibIG& image, const TRotulosCalles::TRotulo& label, TColorIG ink) {
  const TMatriz3RodAdv placement = Colocacion(image, label);
  TAdvStetchDIBitsData data = Cobertura(ink);
  // Only the address is passed on, so the matrix must live until the blit returns.
  data.rotacion = &placement;
  dc.StretchDIBits_Adv(label.caja, Todo(image), &image, data);
}

// Exact comparison on purpose: the smallest shift of the view moves the pixels of a turned name.
bool Iguales(const TVistaMapa& a, const TVistaMapa& b) {
  return a.anchor.lon == b.anchor.lon && a.anchor.lat == b.anchor.lat && a.anchorX == b.anchorX &&
         a.anchorY == b.anchorY && a.metresPerPixel == b.metresPerPixel && a.rotation == b.rotation;
}

}  // namespace

TRotulosCalles& TRotulosCalles::Global() {
  static TRotulosCalles labels;
  return labels;
}

// Touches the cache without locking, so the caller must hold m_lock. The returned pointer stays
// good as the cache grows, because a std::map does not move its entries.
const TRotulosCalles::TImagen* TRotulosCalles::Imagen(const std::string& name) {
  auto found = m_imagenes.find(name);
  if (found != m_imagenes.end()) return found->second.texto != nullptr ? &found->second : nullptr;
  // The entry goes in before rendering. If a later step fails it stays without pictures, and
  // further calls return null at once instead of trying again.
  TImagen& image = m_imagenes[name];
  TDibIG probe;
  probe.Crea(1, 1, 32);
  IDC measure(&probe);
  // Starting room for the measuring call; the name's size is read back from this rectangle.
  TRectIG extent(0, 0, 4096, 256);
  if (measure.DrawTextA(name.c_str(), -1, extent, IDC::kDtSingleLine | IDC::kDtCalcRect) <= 0) return nullptr;
  const int width = extent.Width() + 2 * kMargenImagen, height = extent.Height() + 2 * kMargenImagen;
  auto text = std::make_unique<TDibIG>();
  auto halo = std::make_unique<TDibIG>();
  if (!text->Crea(width, height, 32) || !halo->Crea(width, height, 32)) return nullptr;
  IDC dc(text.get());
  dc.SetBrush(kBlanco);
  dc.SetPen(kBlanco);
  dc.Rectangle(TRectIG(0, 0, width, height));
  dc.SetTextColor(kNegro);
  dc.SetBkMode(IDC::kBkTransparent);
  TRectIG at(kMargenImagen, kMargenImagen, width - kMargenImagen, height - kMargenImagen);
  dc.DrawTextA(name.c_str(), -1, at, IDC::kDtSingleLine);
  // The halo: each pixel as dark as the darkest of its neighbours.
  for (int y = 0; y < height; ++y) {
    // Reads one picture and writes the other: done in place, darkened pixels would feed their
    // neighbours and the halo would grow past one pixel. Red alone is enough, as the text is black
    // on white.
    for (int x = 0; x < width; ++x) {
      uint8_t dark = 255;
      for (int j = std::max(0, y - 1); j <= std::min(height - 1, y + 1); ++j)
        for (int i = std::max(0, x - 1); i <= std::min(width - 1, x + 1); ++i)
          dark = std::min(dark, text->GetPixel(i, j).red);
      halo->SetPixel(x, y, TColorIG(dark, dark, dark));
    }
  }
  image.texto = std::move(text);
  image.halo = std::move(halo);
  image.ancho = width;
  image.alto = height;
  return &image;
}

std::vector<TRotulosCalles::TColocado> TRotulosCalles::Coloca(const TRectIG& rect, const TVistaMapa& vista,
                                                               const TRectIG& libre) {
  std::vector<TColocado> placed;
  if (vista.metresPerPixel > kEscalaMaxima) return placed;
  // Held for the whole placement, since Imagen may add to the cache.
  std::lock_guard<std::mutex> lock(m_lock);
  // Street order is priority: an earlier street's name takes its room and later ones must fit
  // round it.
  for (const demo::TStreet& street : demo::World().streets) {
    double ax = 0, ay = 0, bx = 0, by = 0;
    const double length = TramoVisible(street, vista, rect, ax, ay, bx, by);
    const TImagen* image = length > 0.0 ? Imagen(street.name) : nullptr;
    if (image == nullptr || length < image->ancho + 2 * kHolgura) continue;
    TRotulo label;
    label.nombre = street.name;
    // Upright: never turned further than a quarter either way.
    double degrees = std::atan2(by - ay, bx - ax) * 180.0 / kPi;
    // The two steps bring the angle into the range above -90 up to 90: 135 becomes -45, and -90
    // becomes 90.
    if (degrees > 90.0) degrees -= 180.0;
    if (degrees <= -90.0) degrees += 180.0;
    label.grados = degrees;
    // The name keeps its free street at both ends wherever it sits.
    const double reach = (image->ancho / 2.0 + kHolgura) / length;
    // A name in the way of the mark moves along its street; one in the way
    // of another name is left out, wherever it could go.
    bool found = false;
    for (double t : kPosiciones) {
      // With a 76 pixel picture on a 200 pixel stretch, reach is 0.25, so 0.15 and 0.85 are
      // skipped. The length check above keeps reach at 0.5 or less, so the middle is always tried.
      if (t < reach || t > 1.0 - reach) continue;
      label.x = ax + (bx - ax) * t;
      label.y = ay + (by - ay) * t;
      label.caja = Caja(label.x, label.y, degrees, image->ancho, image->alto);
      if (Cruza(label.caja, libre)) continue;
      // The first spot clear of the mark decides, whether or not another name is there.
      found = !Solapa(label.caja, placed);
      break;
    }
    if (found) placed.push_back({label, image->halo.get(), image->texto.get()});
  }
  return placed;
}

std::vector<TRotulosCalles::TRotulo> TRotulosCalles::Pinta(IDC& dc, const TRectIG& rect, const TVistaMapa& vista,
                                                            bool noche, const TRectIG& libre) {
  const TColores& colours = noche ? kNoche : kDia;
  std::vector<TRotulo> labels;
  for (const TColocado& placed : Coloca(rect, vista, libre)) {
    Dibuja(dc, *placed.halo, placed.rotulo, colours.halo);
    Dibuja(dc, *placed.texto, placed.rotulo, colours.texto);
    labels.push_back(placed.rotulo);
  }
  return labels;
}

std::vector<TRotulosCalles::TRotulo> TRotulosVista::Pinta(IDC& dc, const TRectIG& rect, const TVistaMapa& vista,
                                                           bool noche, const TRectIG& libre) {
  // Day or night is left out of the test because the masks hold coverage, not colour.
  m_colocada = !m_valida || !Iguales(m_vista, vista) || !(m_rect == rect) || !(m_libre == libre);
  if (m_colocada) Coloca(rect, vista, libre);
  const TColores& colours = noche ? kNoche : kDia;
  std::vector<TRotulosCalles::TRotulo> labels;
  for (const std::unique_ptr<TMascaras>& kept : m_rotulos) {
    const TRotulosCalles::TColocado& placed = kept->colocado;
    DibujaMascara(dc, kept->halo, *placed.halo, placed.rotulo, colours.halo);
    DibujaMascara(dc, kept->texto, *placed.texto, placed.rotulo, colours.texto);
    labels.push_back(placed.rotulo);
  }
  return labels;
}

void TRotulosVista::Coloca(const TRectIG& rect, const TVistaMapa& vista, const TRectIG& libre) {
  // Stays false until everything is rebuilt, so a placement broken off by an exception is not
  // reused.
  m_valida = false;
  m_rotulos.clear();
  for (const TRotulosCalles::TColocado& placed : TRotulosCalles::Global().Coloca(rect, vista, libre)) {
    auto kept = std::make_unique<TMascaras>();
    kept->colocado = placed;
    const TRotulosCalles::TRotulo& label = placed.rotulo;
    IDC::MascaraGirada(label.caja, Todo(*placed.halo), *placed.halo, Colocacion(*placed.halo, label), kept->halo);
    IDC::MascaraGirada(label.caja, Todo(*placed.texto), *placed.texto, Colocacion(*placed.texto, label),
                       kept->texto);
    m_rotulos.push_back(std::move(kept));
  }
  m_rect = rect;
  m_libre = libre;
  m_vista = vista;
  m_valida = true;
}

void TRotulosVista::DibujaMascara(IDC& dc, const TDibIG& mask, const TDibIG& image, const TRotulosCalles::TRotulo& label,
                           TColorIG ink) {
  // No mask was made for this picture, so it is turned during the blit, at the cost of doing that
  // on every paint.
  if (mask.IsEmpty()) {
    Dibuja(dc, image, label, ink);
    return;
  }
  // The mask already lies in the box's own pixels, so no rotation is set.
  dc.StretchDIBits_Adv(label.caja, Todo(mask), &mask, Cobertura(ink));
}
