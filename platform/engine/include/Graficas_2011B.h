// The engine's track profile chart: altitude over distance of a track or
// route, with a slider at the current point, a second slider, a pointer
// ball, a selection and zoom. The chart draws no text (its callers label
// it). Coordinates are those of the drawing context it paints into.
#pragma once

#include <cstdint>
#include <vector>

#include "ColorIG.h"
#include "RectIG.h"

class IDC;
class TElementoGPS;
class TFontIG;

// A point of the curve: its pixel, the distance from the start (metres)
// and the time (seconds since 1970); -1.0 in each for no point.
struct TPuntoGraf {
  double x = -1.0;
  double y = -1.0;
  double distancia = -1.0;
  double tiempo = -1.0;
  bool Valido() const { return x != -1.0 && y != -1.0 && distancia != -1.0 && tiempo != -1.0; }
};

// What a page keeps to show the chart again as it was: the window on the
// data (metres and altitude), the zoom mode and whether it is zoomed.
struct GraficasState {
  double x0 = 0.0, x1 = 0.0;
  double y0 = 0.0, y1 = 0.0;
  int zoomMode = 0;
  bool zoomed = false;
};

class TGraficas_2011B {
 public:
  // What Pinta answers.
  enum { kPintado = 0, kRepetir = 1, kSinDatos = 2 };

  void setViewMode(int mode) { m_viewMode = mode; }
  // Kept for the callers' sake: the chart draws no text.
  void setFont(TFontIG* normal, TFontIG* bold);
  void setBGColor(TColorIG colour) { m_fondo = colour; }

  // Charts the track (a track or route; anything else clears the chart)
  // and shows all of it. The points are copied.
  void setActualTrack(const TElementoGPS* track);
  // Reads the track again when it is the one charted, keeping the window.
  void updateTrackData(const TElementoGPS* track);
  // Charts the track when none is charted yet; the other lists are not used.
  void addVuelo(const TElementoGPS* track, const void* beacons, const void* values, bool animate);

  // The slider at a time (seconds since 1970) when byTime, else at a
  // distance from the start (metres). Tracks other than the charted one
  // leave it.
  void setDeslizador(const TElementoGPS* track, double value, bool byTime);
  // A second slider at a distance, width pixels wide (<= 0: 1), or none.
  void updateAdditionalDeslizador(bool on, double distance, int width, TColorIG colour);

  // Paints into rect; kSinDatos (nothing but the ground) without a curve.
  int Pinta(IDC& dc, const TRectIG& rect);
  int getWidth() const { return m_rect.Width(); }
  int getHeight() const { return m_rect.Height(); }

  // --- Zoom and pan (pixels of the last paint) -------------------------------
  // Each unit scales the window by 2 % (negative: closer), around the
  // point (cx, cy), or its middle when they are -1. The zoom mode picks
  // the axes (0 both, 1 distance only, 2 altitude only).
  void setZoom(float dx, float dy, bool keepRatio, int cx, int cy);
  // Back to the whole track; full also forgets the selection, hint and pivot.
  void resetZoom(bool full);
  // 0-2 the zoom axes; 3 the whole track; 4 and 5 keep the slider in view.
  void setZoomMode(int mode);
  void zoomToSelection();
  void setMove(int dx, int dy);
  void setSelIniPos(int x, int y);
  void setSelFinPos(int x, int y);
  void setPintaSelect(bool on) { m_pintaSeleccion = on; }

  // --- Pointer ---------------------------------------------------------------
  void setPintaBolita(bool on) { m_pintaBolita = on; }
  void setActualCoords(int x, int y);
  void resaltaWP(bool on) { m_resaltaWP = on; }
  void activaHint(const TPointIG& point, bool on);
  void activaPivot(const TPointIG& point, bool on);
  bool HintActivo() const { return m_hint; }
  bool PivotActivo() const { return m_pivot; }
  // The curve's point under x; clamp takes the nearest end outside the curve.
  TPuntoGraf findPuntoCoords(int x, int y, bool clamp) const;
  void mouseLeave();

  GraficasState getState() const { return m_state; }
  void setState(const GraficasState& state);

 private:
  struct TMuestra {
    double distancia;
    double altitud;
    double tiempo;
  };
  void Lee(const TElementoGPS* track);
  void Completo();
  void Limita();
  double XDe(double distance) const;
  double YDe(double altitude) const;
  double DistanciaDe(double x) const;
  double AltitudEn(double distance) const;
  double TiempoEn(double distance) const;
  void PintaCurva(IDC& dc) const;
  void PintaArea(IDC& dc, const std::vector<TPointIG>& curve) const;
  void PintaMarcas(IDC& dc) const;

  const TElementoGPS* m_track = nullptr;  // identity only; never dereferenced later
  std::vector<TMuestra> m_muestras;
  GraficasState m_state;
  TRectIG m_rect{0, 0, 1, 1};
  TColorIG m_fondo{255, 255, 255};
  int m_viewMode = 1;
  double m_deslizador = -1.0;  // a distance; -1 none
  bool m_hayAdicional = false;
  double m_adicional = 0.0;
  int m_anchoAdicional = 1;
  TColorIG m_colorAdicional{0, 255, 0};
  bool m_pintaSeleccion = false;
  int m_selIni = 0, m_selFin = 0;
  bool m_pintaBolita = false;
  int m_bolitaX = 0;
  bool m_resaltaWP = false;
  bool m_hint = false, m_pivot = false;
  TPointIG m_hintPunto, m_pivotPunto;
};
