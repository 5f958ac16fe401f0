/*
 * Scales the offset from the anchor to pixels east and north and turns it by the rotation to reach
 * the screen; the way back turns first and scales afterwards.
 */
#include "VistaMapa.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMetresPerDegree = 6371008.8 * kPi / 180.0;

double MetresPerDegreeLon(double lat) { return kMetresPerDegree * std::cos(lat * kPi / 180.0); }

}  // namespace

void TVistaMapa::ToScreen(const demo::TLonLat& p, double& x, double& y) const {
  const double east = (p.lon - anchor.lon) * MetresPerDegreeLon(anchor.lat) / metresPerPixel;
  const double north = (p.lat - anchor.lat) * kMetresPerDegree / metresPerPixel;
  const double r = rotation * kPi / 180.0;
  const double c = std::cos(r), s = std::sin(r);
  x = anchorX + east * c - north * s;
  // Screen y grows downwards, hence the minus. At rotation 90, c is 0 and s is 1, so a point due
  // east lands straight above the anchor.
  y = anchorY - (east * s + north * c);
}

demo::TLonLat TVistaMapa::ToWorld(double x, double y) const {
  const double sx = x - anchorX;
  const double sy = anchorY - y;
  const double r = rotation * kPi / 180.0;
  const double c = std::cos(r), s = std::sin(r);
  const double east = (sx * c + sy * s) * metresPerPixel;
  const double north = (-sx * s + sy * c) * metresPerPixel;
  // Longitude is scaled at the anchor's latitude, as in ToScreen; with the result's own latitude
  // the two would no longer be inverses.
  return {anchor.lon + east / MetresPerDegreeLon(anchor.lat), anchor.lat + north / kMetresPerDegree};
}
