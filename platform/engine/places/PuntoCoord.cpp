/*
 * Holds a position as scaled whole numbers, writes it as text and measures to another position,
 * giving "-" or -1 when one is not filled in.
 */
#include "PuntoCoord.h"

#include <cmath>
#include <cstdio>

#include "DString.h"

namespace {

// Clamped before the cast, which is undefined for doubles beyond int32_t. A longitude of -3.7 with
// unit 1e6 gives -3700000.
int32_t ToWord(double value, double unit) {
  const double scaled = std::round(value * unit);
  if (scaled >= 2147483646.0) return 2147483646;
  if (scaled <= -2147483647.0) return -2147483647;
  return static_cast<int32_t>(scaled);
}

}  // namespace

TPuntoCoord::TPuntoCoord(double lon, double lat, double altMetres)
    : x(ToWord(lon, 1e6)), y(ToWord(lat, 1e6)), z(ToWord(altMetres, 10.0)) {}

void TPuntoCoord::Coord_a_String(DString& out) const {
  if (!Rellenado()) {
    out = "-";
    return;
  }
  char text[64];
  std::snprintf(text, sizeof(text), "%.6f %c %.6f %c", std::fabs(Lat()), Lat() < 0 ? 'S' : 'N',
                std::fabs(Lon()), Lon() < 0 ? 'W' : 'E');
  out = text;
}

double TPuntoCoord::Distancia(const TPuntoCoord& other) const {
  if (!Rellenado() || !other.Rellenado()) return -1.0;
  return demo::DistanceMetres(LonLat(), other.LonLat());
}
