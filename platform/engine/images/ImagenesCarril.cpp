/*
 * Supplies the small pictures of lane information, one for each known character: arrows for
 * letters, separators for digits and parentheses. The first request makes Tabla draw the whole
 * set, and later ones only look up a pointer. Each picture is drawn over a magenta ground by
 * Lienzo's caller and then passed through Aclara, which makes the untouched ground transparent.
 */
#include "ImagenesCarril.h"

#include <cctype>
#include <cmath>
#include <memory>
#include <mutex>

#include "DibIG.h"
#include "IDC.h"

namespace {

constexpr TColorIG kActivo{255, 255, 255};
constexpr TColorIG kInactivo{120, 120, 120};
constexpr double kPi = 3.14159265358979323846;

// Degrees from straight ahead (negative left) of each arrow letter.
bool AnguloDe(char letter, int& degrees) {
  // Case is ignored here; Tabla uses it to choose the colour.
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'L': degrees = -90; return true;
    case 'H': degrees = -45; return true;
    case 'S': degrees = 0; return true;
    case 'G': degrees = 45; return true;
    case 'R': degrees = 90; return true;
    case 'U': degrees = -180; return true;
    default: return false;
  }
}

// A clear picture of the given width: drawn on, then made clear where
// nothing was drawn (the magenta ground).
std::unique_ptr<TDibIG> Lienzo(int width) {
  auto dib = std::make_unique<TDibIG>();
  dib->Crea(width, -TImagenesCarril::kAlto, 32);
  dib->SetAllPixels(TColorIG(255, 0, 255));
  return dib;
}

void Aclara(TDibIG& dib) {
  for (int y = 0; y < dib.AbsHeight(); ++y) {
    for (int x = 0; x < dib.Width(); ++x) {
      const TColorIG c = dib.GetPixel(x, y);
      // The match is by exact colour, so a shape painted in this magenta would vanish as well; the
      // arrows and separators use white or grey.
      if (c.SameRGB(TColorIG(255, 0, 255))) dib.SetPixel(x, y, TColorIG(0, 0, 0, 0));
    }
  }
  dib.SetTieneAlphas(true);
}

// The stem rises from the bottom middle; the head points by the angle.
std::unique_ptr<TDibIG> Flecha(int degrees, TColorIG colour) {
  auto dib = Lienzo(TImagenesCarril::kAncho);
  IDC dc(dib.get());
  dc.SetBrush(colour);
  dc.Rectangle(TRectIG(14, 20, 18, 38));
  const double a = degrees * kPi / 180.0;
  const double s = std::sin(a), c = std::cos(a);
  // The bend from the stem's top towards the arrow's direction.
  const double tipX = 16 + 10 * s, tipY = 20 - 10 * c;
  const TPointIG bend[4] = {{int(std::lround(14 + 2 * c)), int(std::lround(22 + 2 * s))},
                            {int(std::lround(18 + 2 * c)), int(std::lround(22 + 2 * s))},
                            {int(std::lround(tipX + 2 * c)), int(std::lround(tipY + 2 * s))},
                            {int(std::lround(tipX - 2 * c)), int(std::lround(tipY - 2 * s))}};
  dc.Polygon(bend, 4);
  const TPointIG head[3] = {{int(std::lround(tipX + 7 * s)), int(std::lround(tipY - 7 * c))},
                            {int(std::lround(tipX + 6 * c)), int(std::lround(tipY + 6 * s))},
                            {int(std::lround(tipX - 6 * c)), int(std::lround(tipY - 6 * s))}};
  dc.Polygon(head, 3);
  Aclara(*dib);
  return dib;
}

std::unique_ptr<TDibIG> Separador(bool dotted) {
  auto dib = Lienzo(TImagenesCarril::kAnchoEstrecho);
  IDC dc(dib.get());
  dc.SetBrush(kActivo);
  // A solid separator has marks 6 high every 10 rows, a dotted one marks 2 high every 6 rows.
  for (int y = 2; y < TImagenesCarril::kAlto - 2; y += dotted ? 6 : 10)
    dc.Rectangle(TRectIG(1, y, 3, y + (dotted ? 2 : 6)));
  Aclara(*dib);
  return dib;
}

struct TTabla {
  std::unique_ptr<TDibIG> pictures[128];
};

TTabla& Tabla() {
  static TTabla* tabla = [] {
    TTabla* t = new TTabla;  // lives for the process: callers keep the pointers
    for (int c = 'A'; c <= 'z'; ++c) {
      int degrees;
      // The range from 'A' to 'z' also holds a few signs, which isalpha leaves out. An upper-case
      // letter gets the white arrow and its lower-case twin the grey one: 'L' and 'l' both point
      // left.
      if (std::isalpha(c) && AnguloDe(char(c), degrees))
        t->pictures[c] = Flecha(degrees, std::isupper(c) ? kActivo : kInactivo);
    }
    for (int c = '1'; c <= '9'; ++c) t->pictures[c] = Separador(false);
    t->pictures[int('(')] = Separador(true);
    t->pictures[int(')')] = Separador(true);
    return t;
  }();
  return *tabla;
}

}  // namespace

const TDibIG* TImagenesCarril::GetDibLaneInfoChar(char c) {
  // A plain char may be negative; as unsigned it becomes 128 or more and gets null instead of
  // indexing before the table. Characters below 128 without a picture give null too.
  const unsigned char u = static_cast<unsigned char>(c);
  return u < 128 ? Tabla().pictures[u].get() : nullptr;
}
