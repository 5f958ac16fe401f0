#include "Proyeccion3D.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Each 3D mode: the ground's tilt, and how far down the view the horizon
// lies (a share of its height). The second mode looks down less steeply
// onto more of the road ahead.
struct TModo3D {
  double inclinacionGrados;
  double horizonte;
};
constexpr TModo3D kModos[TProyeccion3D::kNumModos] = {{0.0, 0.0}, {50.0, 0.16}, {64.0, 0.26}};
// The least room between the pivot and the horizon, as a share of the view
// height: a pivot near the top still gets a ground to draw.
constexpr double kAlturaMinima = 0.3;

}  // namespace

bool TProyeccion3D::Para(int modo, const TRectIG& rect, const TPointIG& pivot, TProyeccion3D& out) {
  if (modo <= kModoPlano || modo >= kNumModos || rect.Height() <= 0 || rect.Width() <= 0) return false;
  const TModo3D& m = kModos[modo];
  const double height = rect.Height();
  out.m_px = pivot.x;
  out.m_py = pivot.y;
  out.m_h = std::max(pivot.y - (rect.top + m.horizonte * height), kAlturaMinima * height);
  const double tilt = m.inclinacionGrados * kPi / 180.0;
  out.m_seno = std::sin(tilt);
  // The viewer stands where the ground's far end meets the horizon row.
  out.m_d = out.m_h * std::tan(tilt);
  return true;
}

double TProyeccion3D::AdelanteFila(double y) const {
  const double up = m_py - y;
  return up * m_d / (m_seno * (m_h - up));
}

bool TProyeccion3D::ASuelo(double x, double y, double& gx, double& gy) const {
  const double scale = EscalaFila(y);
  if (!(scale > kEscalaLejana)) return false;
  gx = m_px + (x - m_px) / scale;
  gy = m_py - AdelanteFila(y);
  return std::isfinite(gx) && std::isfinite(gy);
}

bool TProyeccion3D::APantalla(double gx, double gy, double& x, double& y) const {
  const double ahead = m_py - gy;
  const double depth = m_d + ahead * m_seno;
  if (!(depth > 0.0)) return false;
  const double scale = m_d / depth;
  if (scale < kEscalaLejana) return false;
  x = m_px + (gx - m_px) * scale;
  y = m_py - m_h * (1.0 - scale);
  return std::isfinite(x) && std::isfinite(y);
}
