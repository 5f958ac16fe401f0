// The edges of a street graph by the cells of a grid of degrees that their
// boxes touch, so that a look-up reaches the edges near a point first, ring
// of cells by ring, and knows how near the edges it has not reached yet can
// be. Made once with the graph, from its edges' boxes, and never changed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "GrafoCalles.h"

class TRejillaAristas {
 public:
  struct TCelda {
    int x = 0;  // column, west to east
    int y = 0;  // row, south to north
  };
  class TAnillos;

  // The grid of the boxes; none for no boxes, for boxes not all valid and
  // for boxes that span more than the globe's longitudes.
  static std::shared_ptr<const TRejillaAristas> Para(const std::vector<TGrafoCalles::TCaja>& boxes);

  // Whether the rings' bounds hold for p: p is on the globe and no box lies
  // more than half the globe's longitudes away from it.
  bool Cubre(const demo::TLonLat& p) const;

 private:
  // The cells an edge's box touches.
  struct TRango {
    uint16_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  };
  // The western or southern borders of a row or column of cells, and the
  // eastern or northern border of the last.
  struct TEje {
    std::vector<double> bordes;
    double origen = 0.0;
    double porGrado = 0.0;  // cells per degree
    int Celdas() const { return int(bordes.size()) - 1; }
    int Celda(double degrees) const;
    // Degrees from a longitude or latitude to cell i; 0 within it.
    double Hasta(double degrees, int i) const;
  };

  TRejillaAristas(const std::vector<TGrafoCalles::TCaja>& boxes, int columns, int rows);
  // Edges per cell, counted over the boxes' ranges.
  size_t Entradas() const;
  void Llena();

  TEje m_lon, m_lat;
  double m_lonMin = 0.0, m_lonMax = 0.0;
  double m_cosMin = 1.0;         // the least cosMin of the boxes
  std::vector<TRango> m_rangos;  // one for each edge
  // The edges of cell (x, y) are m_aristas[m_inicio[y * columns + x]] up to
  // the next cell's start, in the order of the edges.
  std::vector<uint32_t> m_inicio;
  std::vector<uint32_t> m_aristas;
};

// The rings of cells around a point, from its own cell outwards, and how
// near the edges beyond the current ring can be, in CotaCaja's measure. Over
// the rings each edge comes once: in the ring of its cell nearest the
// point's, where its box's nearest point to the point lies.
class TRejillaAristas::TAnillos {
 public:
  // p is a point the grid covers, cosP the cosine of its latitude.
  TAnillos(const TRejillaAristas& grid, const demo::TLonLat& p, double cosP);

  // Calls visit(edge) for the current ring's edges but those of its cells
  // that lie more than metres from the point.
  template <class F>
  void Visita(double metres, F&& visit) const;
  // Moves out to the next ring; false when every edge came or no edge
  // beyond the current ring can lie within metres of the point.
  bool Siguiente(double metres);

 private:
  enum TLado { kEste, kOeste, kNorte, kSur, kLados };
  // Metres no edge wholly beyond ring k on each side can be nearer than;
  // infinite where no cell lies beyond.
  void Fuera(int k, double (&sides)[kLados]) const;
  bool Lejos(int x, int y, double metres) const;
  template <class F>
  void EnCelda(int x, int y, double metres, F& visit) const;

  const TRejillaAristas& m_grid;
  demo::TLonLat m_p;
  double m_cosCos = 0.0;  // cosP times the least cosine of the boxes
  TCelda m_c;             // the point's cell, or the nearest to it
  int m_k = 0;            // the current ring
  // How near the cells of the current ring on each side can be.
  double m_lados[kLados] = {0.0, 0.0, 0.0, 0.0};
};

template <class F>
void TRejillaAristas::TAnillos::EnCelda(int x, int y, double metres, F& visit) const {
  if (Lejos(x, y, metres)) return;
  const size_t cell = size_t(y) * size_t(m_grid.m_lon.Celdas()) + size_t(x);
  for (uint32_t e = m_grid.m_inicio[cell]; e < m_grid.m_inicio[cell + 1]; ++e) {
    const TRango& r = m_grid.m_rangos[m_grid.m_aristas[e]];
    if (std::clamp(m_c.x, int(r.x0), int(r.x1)) == x && std::clamp(m_c.y, int(r.y0), int(r.y1)) == y)
      visit(size_t(m_grid.m_aristas[e]));
  }
}

template <class F>
void TRejillaAristas::TAnillos::Visita(double metres, F&& visit) const {
  const int columns = m_grid.m_lon.Celdas(), rows = m_grid.m_lat.Celdas();
  const int west = std::max(0, m_c.x - m_k), east = std::min(columns - 1, m_c.x + m_k);
  const auto row = [&](int y, TLado side) {
    if (y < 0 || y >= rows || !(m_lados[side] <= metres)) return;
    for (int x = west; x <= east; ++x) EnCelda(x, y, metres, visit);
  };
  row(m_c.y - m_k, kSur);
  if (m_k == 0) return;
  row(m_c.y + m_k, kNorte);
  for (int y = std::max(0, m_c.y - m_k + 1); y <= std::min(rows - 1, m_c.y + m_k - 1); ++y) {
    if (m_c.x - m_k >= 0 && m_lados[kOeste] <= metres) EnCelda(m_c.x - m_k, y, metres, visit);
    if (m_c.x + m_k < columns && m_lados[kEste] <= metres) EnCelda(m_c.x + m_k, y, metres, visit);
  }
}
