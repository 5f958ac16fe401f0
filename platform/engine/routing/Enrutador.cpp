/*
 * Finds the cheapest drive in seconds between points on a street graph and turns it into a line
 * with distances and times. The search is Dijkstra's over directed edges instead of nodes, so that
 * a turn's cost can depend on the edge just driven. Calcula snaps both points with Extremo, fills
 * a TBusqueda through Directo and Semillas, lets Completa offer finished routes as states leave
 * the queue, and hands the best to Reconstruye and Forma. CalculaPorParadas repeats this for each
 * pair of neighbouring stops and joins the legs with UneRutas.
 */
#include "Enrutador.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

namespace {

constexpr double kInfinito = std::numeric_limits<double>::infinity();
// A point this close to a node is at the node.
constexpr double kEnNodo = 1.0;
// Above this many degrees off the heading a start goes the other way.
constexpr double kMediaVuelta = 90.0;

// Brings an angle into the range above -180 and up to 180: 340 becomes -20, and -180 becomes 180.
double Normaliza(double degrees) {
  degrees = std::fmod(degrees, 360.0);
  if (degrees > 180.0) degrees -= 360.0;
  if (degrees <= -180.0) degrees += 360.0;
  return degrees;
}

// What starting off along bearing costs a vehicle driving along heading.
double CosteRumbo(double heading, double bearing) {
  // A negative or non-finite heading counts as unknown and costs nothing.
  if (heading < 0.0 || !std::isfinite(heading)) return 0.0;
  // Heading 350 and bearing 20 differ by -330, normalised to 30, which is free. The charge steers
  // the choice of route, but Forma does not add it to the reported seconds.
  return std::fabs(Normaliza(bearing - heading)) > kMediaVuelta ? TGrafoCalles::CosteGiro(180.0) : 0.0;
}

// The points of a directed edge in the direction driven.
std::vector<demo::TLonLat> Orientados(const TGrafoCalles& g, int dirigida) {
  std::vector<demo::TLonLat> pts = g.Aristas()[size_t(TGrafoCalles::Arista(dirigida))].puntos;
  if (!TGrafoCalles::Adelante(dirigida)) std::reverse(pts.begin(), pts.end());
  return pts;
}

// The piece of a polyline between two distances along it.
std::vector<demo::TLonLat> Pieza(const std::vector<demo::TLonLat>& pts, double from, double to) {
  std::vector<demo::TLonLat> out{PuntoEnPolilinea(pts, from)};
  double along = 0.0;
  // Only inner vertices strictly between the cuts are kept, so a cut on a vertex does not double
  // it. With vertices at 0, 50 and 120 m, the piece from 20 to 100 has points at 20, 50 and 100.
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    along += demo::DistanceMetres(pts[i - 1], pts[i]);
    if (along > from && along < to) out.push_back(pts[i]);
  }
  out.push_back(PuntoEnPolilinea(pts, to));
  return out;
}

}  // namespace

// An end of a route on the graph: at a node, or part way along an edge.
struct TEnrutador::TExtremo {
  int nodo = -1;
  int arista = -1;
  double metros = 0.0;  // from the edge's desde
  demo::TLonLat punto;
};

// The search's state per directed edge: arrived at its end.
struct TEnrutador::TBusqueda {
  using TEntrada = std::pair<double, int>;
  std::vector<double> coste;
  std::vector<int> previo;     // the state before, -1 for a start
  std::vector<double> inicio;  // metres along the edge where a start begins
  std::priority_queue<TEntrada, std::vector<TEntrada>, std::greater<TEntrada>> cola;
  double mejor = kInfinito;
  int ultimo = -1;      // the state before the last stretch; -1 none
  int final = -1;       // the last stretch's directed edge; -1 when the route ends at a node
  double finalDesde = 0.0;
  double finalHasta = 0.0;

  explicit TBusqueda(size_t states)
      : coste(states, kInfinito), previo(states, -1), inicio(states, 0.0) {}
  void Empuja(int state, double cost, int before, double start) {
    // Only a strictly cheaper arrival replaces the old one. The old queue entry stays behind, and
    // Calcula skips it when it comes out.
    if (!(cost < coste[size_t(state)])) return;
    coste[size_t(state)] = cost;
    previo[size_t(state)] = before;
    inicio[size_t(state)] = start;
    cola.push({cost, state});
  }
  void Candidato(double cost, int last, int stretch, double from, double to) {
    if (!(cost < mejor)) return;
    mejor = cost;
    ultimo = last;
    final = stretch;
    finalDesde = from;
    finalHasta = to;
  }
};

bool TEnrutador::Extremo(const demo::TLonLat& point, TExtremo& out) const {
  TGrafoCalles::TEnganche hook;
  if (!std::isfinite(point.lon) || !std::isfinite(point.lat)) return false;
  if (!m_grafo.Engancha(point, hook) || !(hook.distancia <= kMaxEnganche)) return false;
  const TGrafoCalles::TArista& e = m_grafo.Aristas()[size_t(hook.arista)];
  out.arista = hook.arista;
  out.metros = hook.fraccion * e.metros;
  out.punto = hook.punto;
  // On a 100 m edge, fraction 0.995 gives 99.5 m, half a metre from the end, so hasta is taken. An
  // end left without a node lies more than 1 m from both ends of its edge, which keeps the later
  // divisions by e.metros away from zero.
  if (out.metros <= kEnNodo) out.nodo = e.desde;
  else if (e.metros - out.metros <= kEnNodo) out.nodo = e.hasta;
  return true;
}

void TEnrutador::Semillas(const TExtremo& from, double heading, TBusqueda& search) const {
  if (from.nodo >= 0) {
    for (const int x : m_grafo.Nodos()[size_t(from.nodo)].salidas) {
      if (!m_grafo.Permitida(x)) continue;
      search.Empuja(x, m_grafo.Segundos(x) + CosteRumbo(heading, m_grafo.RumboSalida(x)), -1, 0.0);
    }
    return;
  }
  const TGrafoCalles::TArista& e = m_grafo.Aristas()[size_t(from.arista)];
  for (const int x : {2 * from.arista, 2 * from.arista + 1}) {
    if (!m_grafo.Permitida(x)) continue;
    // Measured along the direction driven: at 50 m on a 200 m edge, forward starts at 50 and pays
    // three quarters of the edge's time, backward starts at 150 and pays one quarter.
    const double start = TGrafoCalles::Adelante(x) ? from.metros : e.metros - from.metros;
    const double cost = (e.metros - start) / e.metros * e.segundos;
    search.Empuja(x, cost + CosteRumbo(heading, m_grafo.RumboSalida(x)), -1, start);
  }
}

// Tries to finish the route from the end of a driven edge: at once at the target node, or by
// turning into the target's edge and driving part of it. The result is only a candidate, as
// another state may still offer a cheaper one.
void TEnrutador::Completa(int estado, double coste, const TExtremo& to, TBusqueda& search) const {
  const int node = m_grafo.Destino(estado);
  if (to.nodo >= 0) {
    if (node == to.nodo) search.Candidato(coste, estado, -1, 0.0, 0.0);
    return;
  }
  const TGrafoCalles::TArista& e = m_grafo.Aristas()[size_t(to.arista)];
  for (const int x : m_grafo.Nodos()[size_t(node)].salidas) {
    if (TGrafoCalles::Arista(x) != to.arista || !m_grafo.Permitida(x)) continue;
    const double part = TGrafoCalles::Adelante(x) ? to.metros : e.metros - to.metros;
    const double cost = coste + TGrafoCalles::CosteGiro(m_grafo.Giro(estado, x)) + part / e.metros * e.segundos;
    search.Candidato(cost, estado, x, 0.0, part);
  }
}

// Covers routes within a single edge, which the search would miss because its states stand at an
// edge's end. From 50 to 150 m on a 200 m edge, forward is offered with start 50 and end 150;
// backward would start at 150, beyond its end at 50, and is skipped.
void TEnrutador::Directo(const TExtremo& from, double heading, const TExtremo& to, TBusqueda& search) const {
  if (to.nodo >= 0) return;  // reached through the search
  const TGrafoCalles::TArista& e = m_grafo.Aristas()[size_t(to.arista)];
  for (const int x : {2 * to.arista, 2 * to.arista + 1}) {
    if (!m_grafo.Permitida(x)) continue;
    const double end = TGrafoCalles::Adelante(x) ? to.metros : e.metros - to.metros;
    double start = 0.0;
    if (from.nodo >= 0) {
      if (from.nodo != m_grafo.Origen(x)) continue;
    } else {
      if (from.arista != to.arista) continue;
      start = TGrafoCalles::Adelante(x) ? from.metros : e.metros - from.metros;
      if (start > end) continue;
    }
    const double cost = (end - start) / e.metros * e.segundos + CosteRumbo(heading, m_grafo.RumboSalida(x));
    search.Candidato(cost, -1, x, start, end);
  }
}

TEnrutador::TResultado TEnrutador::Calcula(const demo::TLonLat& from, double heading, const demo::TLonLat& to,
                                           TRutaCalculada& out) const {
  out = TRutaCalculada();
  TExtremo a, b;
  if (!Extremo(from, a)) return kOrigenFuera;
  if (!Extremo(to, b)) return kDestinoFuera;
  if ((a.nodo >= 0 && a.nodo == b.nodo) || demo::DistanceMetres(a.punto, b.punto) <= kEnNodo) {
    out.puntos = {b.punto};  // already there
    Forma(out);
    return kHecho;
  }
  TBusqueda search(2 * m_grafo.Aristas().size());
  Directo(a, heading, b, search);
  Semillas(a, heading, search);
  while (!search.cola.empty()) {
    const auto [cost, state] = search.cola.top();
    search.cola.pop();
    // A cheaper arrival at this state has been queued since, so this entry is stale.
    if (cost > search.coste[size_t(state)]) continue;
    // Entries come out in order of cost, so nothing left can beat the finished route, provided
    // that turn and edge costs are not negative.
    if (cost >= search.mejor) break;
    Completa(state, cost, b, search);
    for (const int x : m_grafo.Nodos()[size_t(m_grafo.Destino(state))].salidas) {
      if (!m_grafo.Permitida(x)) continue;
      const double next = cost + TGrafoCalles::CosteGiro(m_grafo.Giro(state, x)) + m_grafo.Segundos(x);
      search.Empuja(x, next, state, 0.0);
    }
  }
  if (search.mejor == kInfinito) return kSinCamino;
  Reconstruye(search, out);
  return kHecho;
}

void TEnrutador::Reconstruye(const TBusqueda& search, TRutaCalculada& out) const {
  std::vector<int> states;
  // Follows the predecessors from the last state to the start. After a win by Directo ultimo is
  // -1, and the final stretch is the whole route.
  for (int s = search.ultimo; s >= 0; s = search.previo[size_t(s)]) states.push_back(s);
  std::reverse(states.begin(), states.end());
  for (const int s : states) {
    const double length = m_grafo.Aristas()[size_t(TGrafoCalles::Arista(s))].metros;
    out.tramos.push_back({s, search.inicio[size_t(s)], length});
  }
  if (search.final >= 0) out.tramos.push_back({search.final, search.finalDesde, search.finalHasta});
  Forma(out);
}

void TEnrutador::Forma(TRutaCalculada& out) const {
  if (out.tramos.empty()) {
    out.metrosEn.assign(out.puntos.size(), 0.0);
    out.segundosEn.assign(out.puntos.size(), 0.0);
    out.metros = out.segundos = 0.0;
    out.paradasEn = {0.0};
    return;
  }
  // The point list is cleared here, but metrosEn and segundosEn are appended to and must arrive
  // empty, which the reset at the start of Calcula provides.
  out.puntos.clear();
  double metres = 0.0, seconds = 0.0;
  for (size_t i = 0; i < out.tramos.size(); ++i) {
    const TRutaCalculada::TTramo& t = out.tramos[i];
    const TGrafoCalles::TArista& e = m_grafo.Aristas()[size_t(TGrafoCalles::Arista(t.dirigida))];
    // The turn's seconds first show at the point after the junction, because the shared junction
    // point is not written again.
    if (i > 0) seconds += TGrafoCalles::CosteGiro(m_grafo.Giro(out.tramos[i - 1].dirigida, t.dirigida));
    const double pace = e.metros > 0.0 ? e.segundos / e.metros : 0.0;
    const std::vector<demo::TLonLat> piece = Pieza(Orientados(m_grafo, t.dirigida), t.desde, t.hasta);
    for (size_t k = 0; k < piece.size(); ++k) {
      if (k > 0) {
        const double step = demo::DistanceMetres(piece[k - 1], piece[k]);
        metres += step;
        seconds += step * pace;
      } else if (!out.puntos.empty()) {
        continue;  // the point the last stretch ended on
      }
      out.puntos.push_back(piece[k]);
      out.metrosEn.push_back(metres);
      out.segundosEn.push_back(seconds);
    }
  }
  out.metros = metres;
  out.segundos = seconds;
  out.paradasEn = {metres};
}

TEnrutador::TResultado TEnrutador::CalculaPorParadas(const std::vector<demo::TLonLat>& stops, double heading,
                                                     TRutaCalculada& out) const {
  out = TRutaCalculada();
  if (stops.size() < 2) return stops.empty() ? kOrigenFuera : kDestinoFuera;
  for (size_t i = 1; i < stops.size(); ++i) {
    TRutaCalculada leg;
    const TResultado result = Calcula(stops[i - 1], heading, stops[i], leg);
    if (result != kHecho) {
      out = TRutaCalculada();
      return i > 1 && result == kOrigenFuera ? kDestinoFuera : result;
    }
    const size_t n = leg.puntos.size();
    // The next leg starts in the direction this one arrived, so turning back at a stop is charged.
    // A leg of one point leaves the heading as it was.
    if (n >= 2) heading = Rumbo(leg.puntos[n - 2], leg.puntos[n - 1]);
    UneRutas(out, leg);
  }
  return kHecho;
}

void UneRutas(TRutaCalculada& first, const TRutaCalculada& second) {
  if (first.Vacia()) {
    first = second;
    return;
  }
  const double metres = first.metros, seconds = first.segundos;
  first.tramos.insert(first.tramos.end(), second.tramos.begin(), second.tramos.end());
  // Starts at 1 because the second route is taken to begin at the point where the first ends.
  for (size_t k = 1; k < second.puntos.size(); ++k) {
    first.puntos.push_back(second.puntos[k]);
    first.metrosEn.push_back(metres + second.metrosEn[k]);
    first.segundosEn.push_back(seconds + second.segundosEn[k]);
  }
  // Stops move by the first route's length: a stop at 100 m followed by a 50 m leg gives 100 and
  // 150.
  for (const double stop : second.paradasEn) first.paradasEn.push_back(metres + stop);
  first.metros = metres + second.metros;
  first.segundos = seconds + second.segundos;
}
