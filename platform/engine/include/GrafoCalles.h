// The street graph the router searches: nodes where streets cross or end,
// and one edge per stretch of a street between two nodes, with its length,
// its speed and whether it may be driven in each direction. Built once from
// a set of streets and never changed afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "DemoWorld.h"

class TRejillaAristas;

class TGrafoCalles {
 public:
  struct TNodo {
    demo::TLonLat punto;
    std::vector<int> salidas;  // directed edges that leave the node
  };
  // A stretch of a street between two nodes.
  struct TArista {
    int desde = 0;  // node at the street's earlier end
    int hasta = 0;  // node at its later end
    int calle = 0;  // index into the streets
    double metros = 0.0;
    double segundos = 0.0;  // at the street's speed limit
    bool adelante = true;   // may be driven from desde to hasta
    bool atras = true;      // and back
    std::vector<demo::TLonLat> puntos;  // from desde to hasta
  };

  // The graph of streets (copied: the graph keeps its own).
  explicit TGrafoCalles(std::vector<demo::TStreet> streets);
  // The demo world's graph; built on first use (thread-safe).
  static const TGrafoCalles& Demo();

  const std::vector<demo::TStreet>& Calles() const { return m_calles; }
  const std::vector<TNodo>& Nodos() const { return m_nodos; }
  const std::vector<TArista>& Aristas() const { return m_aristas; }

  // Directed edges: 2 * edge for desde to hasta, 2 * edge + 1 back.
  static int Arista(int dirigida) { return dirigida / 2; }
  static bool Adelante(int dirigida) { return dirigida % 2 == 0; }
  int Origen(int dirigida) const;
  int Destino(int dirigida) const;
  bool Permitida(int dirigida) const;
  double Segundos(int dirigida) const { return m_aristas[size_t(Arista(dirigida))].segundos; }
  // Degrees clockwise from north at which the directed edge leaves its
  // origin and at which it reaches its end.
  double RumboSalida(int dirigida) const;
  double RumboLlegada(int dirigida) const;

  // Degrees of the turn from arriving on one directed edge to leaving on
  // the next: 0 straight on, positive right, negative left, +-180 back.
  double Giro(int llegada, int salida) const;
  // Seconds a turn costs: nothing straight on, more for right, left and
  // sharp turns; turning back costs most.
  static double CosteGiro(double grados);

  // Where a point meets the graph: the nearest edge (the first of equally
  // near ones), how far along it (0 at desde, 1 at hasta) and how many
  // metres away. False for an empty graph.
  struct TEnganche {
    int arista = -1;
    double fraccion = 0.0;
    double distancia = 0.0;
    demo::TLonLat punto;
  };
  bool Engancha(const demo::TLonLat& point, TEnganche& out) const;
  // The same found by passing over every edge's box: what Engancha does
  // where the graph's grid does not hold (points off the globe or more than
  // half way round it from some edge, boxes not all valid).
  bool EnganchaEnTodas(const demo::TLonLat& point, TEnganche& out) const;

  // The degrees an edge's points span, with the least cosine of their
  // latitudes: a look-up passes by the edges that cannot be nearer than the
  // nearest found so far. Every edge has one, made with the graph.
  struct TCaja {
    double lonMin = 0.0, lonMax = 0.0;
    double latMin = 0.0, latMax = 0.0;
    double cosMin = 0.0;
    bool valida = false;  // false for points off the globe: never passed by
  };

 private:
  void Construye();
  int NodoEn(const demo::TLonLat& point);
  // Metres from point to edge i and how far along it, as ProyectaEnPolilinea.
  double Distancia(size_t i, const demo::TLonLat& point, double& along) const;
  // The nearest edge found so far (-1 for none), metres to it and along it.
  struct TMejor {
    int arista = -1;
    double distancia = 0.0;
    double along = 0.0;
  };
  TMejor MasCercanaEnTodas(const demo::TLonLat& point) const;
  TMejor MasCercanaEnRejilla(const demo::TLonLat& point) const;
  bool Rellena(const TMejor& best, TEnganche& out) const;

  std::vector<TCaja> m_cajas;  // one for each edge
  bool m_cajasValidas = true;
  // The edges by where their boxes lie, shared by copies of the graph; none
  // where Engancha passes over every box.
  std::shared_ptr<const TRejillaAristas> m_rejilla;

  std::vector<demo::TStreet> m_calles;
  std::vector<TNodo> m_nodos;
  std::vector<TArista> m_aristas;
};

// Metres no point of the box can be nearer to p than (0 when unsure),
// cosP being the cosine of p's latitude.
double CotaCaja(const TGrafoCalles::TCaja& box, const demo::TLonLat& p, double cosP);
// Metres no two points dLat and dLon degrees apart (each 0 to 180) can be
// nearer than, cosCos being no more than the product of the cosines of
// their latitudes: CotaCaja's measure.
double CotaGrados(double dLat, double dLon, double cosCos);
// The box of a polyline.
TGrafoCalles::TCaja CajaDe(const std::vector<demo::TLonLat>& points);

// Metres along a polyline, and the point at a distance along it.
double LongitudPolilinea(const std::vector<demo::TLonLat>& points);
demo::TLonLat PuntoEnPolilinea(const std::vector<demo::TLonLat>& points, double metres);
// The nearest point of a polyline to p: metres along it to that point and
// metres away from it.
void ProyectaEnPolilinea(const std::vector<demo::TLonLat>& points, const demo::TLonLat& p,
                         double& along, double& away);
// Degrees clockwise from north from a to b.
double Rumbo(const demo::TLonLat& a, const demo::TLonLat& b);
