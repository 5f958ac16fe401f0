// A geographic point as the engine stores it: three 32-bit words,
// longitude and latitude in millionths of a degree and altitude in
// decimetres. A point without a position holds 0 and 0x7FFFFFFF.
#pragma once

#include <cstdint>

#include "DemoWorld.h"

class DString;

class TPuntoCoord {
 public:
  static constexpr int32_t kSinPosicion = 0x7FFFFFFF;

  TPuntoCoord() = default;
  TPuntoCoord(double lon, double lat, double altMetres = 0.0);

  // True when the point holds a position.
  bool Rellenado() const { return y != kSinPosicion; }
  void Vacia() { x = 0, y = kSinPosicion, z = 0; }

  double Lon() const { return x / 1e6; }
  double Lat() const { return y / 1e6; }
  double Alt() const { return z / 10.0; }
  demo::TLonLat LonLat() const { return {Lon(), Lat()}; }

  // "40.007500 N 1.010000 E"; "-" without a position.
  void Coord_a_String(DString& out) const;
  // Metres to other; -1 when either has no position.
  double Distancia(const TPuntoCoord& other) const;

  bool operator==(const TPuntoCoord& o) const { return x == o.x && y == o.y && z == o.z; }

  int32_t x = 0;
  int32_t y = kSinPosicion;
  int32_t z = 0;
};
