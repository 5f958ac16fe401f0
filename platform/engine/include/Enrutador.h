// The router: the quickest way over a street graph from one point to
// another, by driving time at each street's speed limit plus the cost of
// each turn, keeping to one-way streets. A Dijkstra search over the
// directed edges, so that the turn from one edge to the next can be costed.
#pragma once

#include <vector>

#include "GrafoCalles.h"

// A computed route: the stretches driven, in order, and its shape.
struct TRutaCalculada {
  // A stretch of one directed edge, in metres from where that edge starts
  // in the direction driven.
  struct TTramo {
    int dirigida = 0;
    double desde = 0.0;
    double hasta = 0.0;
  };
  std::vector<TTramo> tramos;
  std::vector<demo::TLonLat> puntos;  // the shape, start to end
  std::vector<double> metrosEn;       // metres from the start at each point
  std::vector<double> segundosEn;     // seconds from the start at each point, turns included
  std::vector<double> paradasEn;      // metres from the start at each stop, the end last
  double metros = 0.0;
  double segundos = 0.0;  // driving time plus turn costs

  bool Vacia() const { return puntos.empty(); }
};

class TEnrutador {
 public:
  // How far from the nearest street a point may be.
  static constexpr double kMaxEnganche = 150.0;

  enum TResultado { kHecho, kOrigenFuera, kDestinoFuera, kSinCamino };

  // graph: not owned, outlives the router.
  explicit TEnrutador(const TGrafoCalles& graph) : m_grafo(graph) {}

  // The quickest route from one point to another. heading is the course
  // (degrees) the vehicle drives at the start, negative when unknown: going
  // the other way costs a turn back. On failure out is empty.
  TResultado Calcula(const demo::TLonLat& from, double heading, const demo::TLonLat& to,
                     TRutaCalculada& out) const;
  // Through every stop in order (at least two points).
  TResultado CalculaPorParadas(const std::vector<demo::TLonLat>& stops, double heading,
                               TRutaCalculada& out) const;

  const TGrafoCalles& Grafo() const { return m_grafo; }

 private:
  struct TExtremo;
  struct TBusqueda;
  bool Extremo(const demo::TLonLat& point, TExtremo& out) const;
  void Semillas(const TExtremo& from, double heading, TBusqueda& search) const;
  void Completa(int estado, double coste, const TExtremo& to, TBusqueda& search) const;
  void Directo(const TExtremo& from, double heading, const TExtremo& to, TBusqueda& search) const;
  void Reconstruye(const TBusqueda& search, TRutaCalculada& out) const;
  void Forma(TRutaCalculada& out) const;

  const TGrafoCalles& m_grafo;
};

// Appends a route to another that ends where it starts.
void UneRutas(TRutaCalculada& first, const TRutaCalculada& second);
