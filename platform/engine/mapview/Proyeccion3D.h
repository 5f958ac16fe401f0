// The tilted ground of the 3D modes: the plain view's pixels laid back
// about a pivot pixel (where the vehicle is drawn) and seen from in front
// of it, so that the ground keeps its plain size at the pivot, grows below
// it and shrinks towards a horizon above it. "Ground" pixels are the plain
// view's screen pixels for the same TVistaMapa.
#pragma once

#include "RectIG.h"

class TProyeccion3D {
 public:
  // The 3D modes; 0 is the plain view.
  static constexpr int kModoPlano = 0;
  static constexpr int kModoInclinado = 1;
  static constexpr int kModoPicado = 2;
  static constexpr int kNumModos = 3;
  // The ground is drawn out to where it shows at this share of its plain
  // size; the haze hides it from half that size on.
  static constexpr double kEscalaLejana = 1.0 / 3.0;
  static constexpr double kEscalaNiebla = 0.5;

  // The projection of a 3D mode over rect with the pivot at pivot; false
  // for the plain view (and any other mode).
  static bool Para(int modo, const TRectIG& rect, const TPointIG& pivot, TProyeccion3D& out);

  double PivoteX() const { return m_px; }
  double PivoteY() const { return m_py; }
  // The screen row of the horizon, and of the furthest ground drawn.
  double Horizonte() const { return m_py - m_h; }
  double FilaLejana() const { return m_py - m_h * (1.0 - kEscalaLejana); }
  // How large the ground shows on screen row y against its plain size
  // (1 at the pivot's row, 0 at the horizon).
  double EscalaFila(double y) const { return 1.0 - (m_py - y) / m_h; }
  // The screen row where the ground shows at that share of its plain size,
  // and how far ahead of the pivot (ground pixels) that ground lies.
  double FilaEscala(double escala) const { return m_py - m_h * (1.0 - escala); }
  double AdelanteEscala(double escala) const { return m_d * (1.0 / escala - 1.0) / m_seno; }
  // How far ahead of the pivot (ground pixels) screen row y lies; the row
  // must lie below the horizon.
  double AdelanteFila(double y) const;

  // A screen point to its ground pixel: false at or above the furthest
  // ground drawn.
  bool ASuelo(double x, double y, double& gx, double& gy) const;
  // A ground pixel to the screen: false when it lies beyond the furthest
  // ground drawn or behind the viewer.
  bool APantalla(double gx, double gy, double& x, double& y) const;

 private:
  double m_px = 0.0, m_py = 0.0;  // the pivot
  double m_h = 1.0;               // from the pivot's row up to the horizon
  double m_d = 1.0;               // the viewer's distance, in pixels
  double m_seno = 0.0;            // of the ground's tilt
};
