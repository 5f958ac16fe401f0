// The router against an exhaustive search on small street grids, one-way
// streets and failures on the demo world, the manoeuvres of a known trip,
// and guidance following the simulated receiver off the route and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "DemoTrack.h"
#include "DemoWorld.h"
#include "Enrutador.h"
#include "GPSSimulado.h"
#include "GrafoCalles.h"
#include "Maniobras.h"
#include "Navegacion.h"
#include "wintime.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kStep = 0.001;  // degrees between the grid's streets

// A grid of nx north-south and ny east-west streets crossing at every
// point, with one-way streets and speeds drawn from a seed.
std::vector<demo::TStreet> Grid(int nx, int ny, uint32_t seed) {
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  const demo::TOneWay ways[] = {demo::TOneWay::kBoth, demo::TOneWay::kBoth, demo::TOneWay::kForward,
                                demo::TOneWay::kBackward};
  const int speeds[] = {30, 50, 70};
  std::vector<demo::TStreet> streets;
  auto add = [&](demo::TLonLat a, demo::TLonLat b) {
    demo::TStreet s;
    s.name = "S" + std::to_string(streets.size());
    s.points = {a, b};
    s.oneWay = ways[next() % 4];
    s.speedKmh = speeds[next() % 3];
    streets.push_back(s);
  };
  for (int i = 0; i < nx; ++i) add({1.0 + i * kStep, 40.0}, {1.0 + i * kStep, 40.0 + (ny - 1) * kStep});
  for (int j = 0; j < ny; ++j) add({1.0, 40.0 + j * kStep}, {1.0 + (nx - 1) * kStep, 40.0 + j * kStep});
  return streets;
}

// The cheapest way from node a to node b by trying every sequence of
// directed edges that uses none twice, costed with the graph's own edge
// times and turn costs.
class BruteForce {
 public:
  explicit BruteForce(const TGrafoCalles& g) : m_g(g), m_used(2 * g.Aristas().size(), false) {}
  double Cheapest(int a, int b) {
    m_best = kInf;
    m_goal = b;
    for (const int x : m_g.Nodos()[size_t(a)].salidas)
      if (m_g.Permitida(x)) Walk(x, m_g.Segundos(x));
    return m_best;
  }

 private:
  void Walk(int state, double cost) {
    if (cost >= m_best) return;
    if (m_g.Destino(state) == m_goal) {
      m_best = cost;
      return;
    }
    m_used[size_t(state)] = true;
    for (const int x : m_g.Nodos()[size_t(m_g.Destino(state))].salidas) {
      if (!m_g.Permitida(x) || m_used[size_t(x)]) continue;
      Walk(x, cost + TGrafoCalles::CosteGiro(m_g.Giro(state, x)) + m_g.Segundos(x));
    }
    m_used[size_t(state)] = false;
  }

  const TGrafoCalles& m_g;
  std::vector<bool> m_used;
  double m_best = kInf;
  int m_goal = -1;
};

// Every stretch of the route may be driven the way it is driven.
void ExpectDrivable(const TGrafoCalles& g, const TRutaCalculada& route) {
  for (const TRutaCalculada::TTramo& t : route.tramos) EXPECT_TRUE(g.Permitida(t.dirigida));
}

TEST(Router, FindsTheCheapestRouteOnSmallGridsLikeAnExhaustiveSearch) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const TGrafoCalles g(Grid(3, 3 + int(seed % 2), seed));
    ASSERT_EQ(g.Nodos().size(), size_t(9 + 3 * (seed % 2)));
    const TEnrutador router(g);
    BruteForce brute(g);
    for (size_t a = 0; a < g.Nodos().size(); ++a) {
      for (size_t b = 0; b < g.Nodos().size(); ++b) {
        if (a == b) continue;
        SCOPED_TRACE(testing::Message() << "from node " << a << " to node " << b);
        const double expected = brute.Cheapest(int(a), int(b));
        TRutaCalculada route;
        const TEnrutador::TResultado result = router.Calcula(g.Nodos()[a].punto, -1, g.Nodos()[b].punto, route);
        if (expected == kInf) {
          EXPECT_EQ(result, TEnrutador::kSinCamino);
          EXPECT_TRUE(route.Vacia());
          continue;
        }
        ASSERT_EQ(result, TEnrutador::kHecho);
        EXPECT_NEAR(route.segundos, expected, 1e-6);
        ExpectDrivable(g, route);
        EXPECT_LT(demo::DistanceMetres(route.puntos.front(), g.Nodos()[a].punto), 0.5);
        EXPECT_LT(demo::DistanceMetres(route.puntos.back(), g.Nodos()[b].punto), 0.5);
      }
    }
  }
}

TEST(Router, StartsAndEndsPartWayAlongAStreet) {
  // One two-way street: half way to three quarters is a quarter of it.
  const TGrafoCalles g(Grid(1, 1, 1));  // a single street of no length: no edges
  EXPECT_TRUE(g.Aristas().empty());
  demo::TStreet s;
  s.name = "Long Street";
  s.points = {{1.0, 40.0}, {1.01, 40.0}};
  s.speedKmh = 36;  // 10 m/s
  const TGrafoCalles line({s});
  const TEnrutador router(line);
  TRutaCalculada route;
  ASSERT_EQ(router.Calcula({1.005, 40.0}, -1, {1.0075, 40.0}, route), TEnrutador::kHecho);
  const double quarter = line.Aristas()[0].metros / 4;
  EXPECT_NEAR(route.metros, quarter, 0.5);
  EXPECT_NEAR(route.segundos, quarter / 10.0, 0.05);
  // Heading west, the start costs a turn back.
  ASSERT_EQ(router.Calcula({1.005, 40.0}, 270.0, {1.0075, 40.0}, route), TEnrutador::kHecho);
  EXPECT_NEAR(route.metros, quarter, 0.5);
}

TEST(Router, KeepsToOneWayStreetsOfTheDemoWorld) {
  const TGrafoCalles& g = TGrafoCalles::Demo();
  const TEnrutador router(g);
  // Rose Street runs north only: from its north end to its south end the
  // route goes round the block instead.
  struct Trip {
    demo::TLonLat from, to;
  };
  const Trip trips[] = {{{1.0040, 40.0110}, {1.0040, 40.0058}},   // against Rose Street
                        {{1.0160, 40.0040}, {1.0160, 40.0110}},   // against Tanner Street
                        {{1.0020, 40.0040}, {1.0180, 40.0040}},   // along Lime Street
                        {{1.0450, 40.0060}, {1.0000, 40.0150}}};  // across the border
  for (const Trip& t : trips) {
    SCOPED_TRACE(testing::Message() << t.from.lon << "," << t.from.lat);
    TRutaCalculada route;
    ASSERT_EQ(router.Calcula(t.from, -1, t.to, route), TEnrutador::kHecho);
    ExpectDrivable(g, route);
    EXPECT_GT(route.metros, demo::DistanceMetres(t.from, t.to) - 1.0);
  }
  TRutaCalculada against;
  ASSERT_EQ(router.Calcula(trips[0].from, -1, trips[0].to, against), TEnrutador::kHecho);
  EXPECT_GT(against.metros, 1.5 * demo::DistanceMetres(trips[0].from, trips[0].to))
      << "it cannot drive straight down Rose Street";
}

// Every drivable directed stretch reaches every other one (turning back
// where a street ends is allowed): no street of the demo world traps the
// vehicle, whatever one-way streets it holds.
TEST(Router, EveryStreetOfTheDemoWorldIsReachableFromEveryOther) {
  const TGrafoCalles& g = TGrafoCalles::Demo();
  const int n = static_cast<int>(g.Aristas().size()) * 2;
  std::vector<std::vector<int>> next(static_cast<size_t>(n)), back(static_cast<size_t>(n));
  for (int a = 0; a < n; ++a) {
    if (!g.Permitida(a)) continue;
    for (const int b : g.Nodos()[size_t(g.Destino(a))].salidas) {
      if (!g.Permitida(b)) continue;
      next[size_t(a)].push_back(b);
      back[size_t(b)].push_back(a);
    }
  }
  int first = 0;
  while (first < n && !g.Permitida(first)) ++first;
  ASSERT_LT(first, n);
  auto reached = [&](const std::vector<std::vector<int>>& links) {
    std::vector<bool> seen(size_t(n), false);
    std::vector<int> todo = {first};
    seen[size_t(first)] = true;
    while (!todo.empty()) {
      const int a = todo.back();
      todo.pop_back();
      for (const int b : links[size_t(a)])
        if (!seen[size_t(b)]) seen[size_t(b)] = true, todo.push_back(b);
    }
    return seen;
  };
  const std::vector<bool> forward = reached(next), backward = reached(back);
  for (int a = 0; a < n; ++a) {
    if (!g.Permitida(a)) continue;
    const std::string& name = g.Calles()[size_t(g.Aristas()[size_t(TGrafoCalles::Arista(a))].calle)].name;
    EXPECT_TRUE(forward[size_t(a)]) << name << " cannot be reached";
    EXPECT_TRUE(backward[size_t(a)]) << name << " cannot be left";
  }
}

TEST(Router, AnswersPointsOffTheGraphAndUnreachableDestinations) {
  const TEnrutador demoRouter(TGrafoCalles::Demo());
  TRutaCalculada route;
  EXPECT_EQ(demoRouter.Calcula({1.0100, 40.0075}, -1, {1.2, 40.3}, route), TEnrutador::kDestinoFuera);
  EXPECT_TRUE(route.Vacia());
  EXPECT_EQ(demoRouter.Calcula({0.5, 39.0}, -1, {1.0100, 40.0075}, route), TEnrutador::kOrigenFuera);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(demoRouter.Calcula({1.0100, 40.0075}, nan, {nan, 40.0}, route), TEnrutador::kDestinoFuera);
  EXPECT_EQ(demoRouter.Calcula({1.0100, kInf}, -1, {1.0100, 40.0075}, route), TEnrutador::kOrigenFuera);
  EXPECT_EQ(demoRouter.CalculaPorParadas({{1.0100, 40.0075}, {1.0180, 40.0020}, {2.0, 41.0}}, -1, route),
            TEnrutador::kDestinoFuera);

  // Two streets that never meet, and a one-way street that only leads away.
  demo::TStreet a, b, c;
  a.points = {{1.0, 40.0}, {1.002, 40.0}};
  b.points = {{1.0, 40.001}, {1.002, 40.001}};
  c.points = {{1.002, 40.0}, {1.002, 40.0005}};
  c.oneWay = demo::TOneWay::kBackward;  // north to south only: onto a, never off it
  const TGrafoCalles g({a, b, c});
  const TEnrutador router(g);
  EXPECT_EQ(router.Calcula({1.001, 40.0}, -1, {1.001, 40.001}, route), TEnrutador::kSinCamino);
  EXPECT_EQ(router.Calcula({1.001, 40.0}, -1, {1.002, 40.0004}, route), TEnrutador::kSinCamino);
  EXPECT_EQ(router.Calcula({1.002, 40.0004}, -1, {1.001, 40.0}, route), TEnrutador::kHecho);
}

// The nearest edge by measuring every one: the first of equally near edges,
// how far along it and the point there.
TGrafoCalles::TEnganche NearestByEveryEdge(const TGrafoCalles& g, const demo::TLonLat& p) {
  TGrafoCalles::TEnganche best;
  double bestAlong = 0.0;
  for (size_t i = 0; i < g.Aristas().size(); ++i) {
    double along = 0.0, away = 0.0;
    ProyectaEnPolilinea(g.Aristas()[i].puntos, p, along, away);
    if (best.arista >= 0 && !(away < best.distancia)) continue;
    best.arista = static_cast<int>(i);
    best.distancia = away;
    bestAlong = along;
  }
  if (best.arista < 0) return best;
  const TGrafoCalles::TArista& e = g.Aristas()[size_t(best.arista)];
  best.fraccion = e.metros > 0.0 ? bestAlong / e.metros : 0.0;
  best.punto = PuntoEnPolilinea(e.puntos, bestAlong);
  return best;
}

// The same edge, fraction, distance and point to the last bit.
void ExpectSameFields(const TGrafoCalles::TEnganche& got, const TGrafoCalles::TEnganche& want,
                      const std::string& where) {
  EXPECT_EQ(got.arista, want.arista) << where;
  EXPECT_EQ(std::memcmp(&got.distancia, &want.distancia, sizeof(double)), 0) << where << " " << got.distancia;
  EXPECT_EQ(std::memcmp(&got.fraccion, &want.fraccion, sizeof(double)), 0) << where << " " << got.fraccion;
  EXPECT_EQ(std::memcmp(&got.punto.lon, &want.punto.lon, sizeof(double)), 0) << where;
  EXPECT_EQ(std::memcmp(&got.punto.lat, &want.punto.lat, sizeof(double)), 0) << where;
}

void ExpectSameHook(const TGrafoCalles& g, const demo::TLonLat& p, const std::string& where) {
  const TGrafoCalles::TEnganche want = NearestByEveryEdge(g, p);
  TGrafoCalles::TEnganche got;
  EXPECT_EQ(g.Engancha(p, got), want.arista >= 0) << where;
  ExpectSameFields(got, want, where);
}

// Places over and around a graph: a lattice over its extent and as much
// again on every side, its nodes, its edges' points and the middles of
// their pieces, places all over the globe, the poles, and the places half
// way round the globe from the graph's ends.
std::vector<demo::TLonLat> PlacesAround(const TGrafoCalles& g, uint32_t seed) {
  double west = kInf, east = -kInf, south = kInf, north = -kInf;
  std::vector<demo::TLonLat> places;
  for (const TGrafoCalles::TArista& e : g.Aristas()) {
    for (size_t i = 0; i < e.puntos.size(); ++i) {
      const demo::TLonLat& p = e.puntos[i];
      west = std::min(west, p.lon), east = std::max(east, p.lon);
      south = std::min(south, p.lat), north = std::max(north, p.lat);
      places.push_back(p);
      if (i > 0) places.push_back({(e.puntos[i - 1].lon + p.lon) / 2, (e.puntos[i - 1].lat + p.lat) / 2});
    }
  }
  for (const TGrafoCalles::TNodo& n : g.Nodos()) places.push_back(n.punto);
  const double wide = std::max(east - west, 1e-4), tall = std::max(north - south, 1e-4);
  for (int i = 0; i <= 36; ++i)
    for (int j = 0; j <= 36; ++j)
      places.push_back({west - wide + 3 * wide * i / 36, std::clamp(south - tall + 3 * tall * j / 36, -90.0, 90.0)});
  auto unit = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return double((seed >> 8) & 0xFFFF) / 65535.0;
  };
  for (int i = 0; i < 200; ++i) places.push_back({-180.0 + 360.0 * unit(), -90.0 + 180.0 * unit()});
  for (const double lon : {west - 180.0, east + 180.0, west + 180.0, east - 180.0, west - 179.9, east + 179.9}) {
    places.push_back({lon, (south + north) / 2});
    places.push_back({lon, 90.0});
  }
  places.push_back({west, -90.0});
  return places;
}

TEST(StreetLookUp, FindsTheNearestEdgeLikeMeasuringEveryOne) {
  // Two parallel streets 111 m apart and a bent one north of them.
  demo::TStreet south, north, bent;
  south.points = {{1.0, 40.0}, {1.002, 40.0}};
  north.points = {{1.0, 40.001}, {1.002, 40.001}};
  bent.points = {{1.0, 40.003}, {1.001, 40.004}, {1.002, 40.003}};
  const TGrafoCalles g({south, north, bent});
  ASSERT_EQ(g.Aristas().size(), 3u);
  struct Case {
    const char* where;
    demo::TLonLat point;
    int edge;
    double fraction;  // about
    double metres;    // about
  };
  const double metresPerMilli = demo::DistanceMetres({1.0, 40.0}, {1.0, 40.001});
  const Case cases[] = {
      {"just north of the south street's middle", {1.001, 40.0001}, 0, 0.5, 0.1 * metresPerMilli},
      {"on the north street", {1.0015, 40.001}, 1, 0.75, 0.0},
      {"beyond the south street's west end", {0.999, 39.9999}, 0, 0.0, -1.0},
      {"beyond the north street's east end", {1.003, 40.0011}, 1, 1.0, -1.0},
      {"between the two, a little nearer the south street", {1.001, 40.00049}, 0, 0.5, 0.49 * metresPerMilli},
      {"a little nearer the north street", {1.001, 40.00051}, 1, 0.5, 0.49 * metresPerMilli},
      {"at the bend", {1.001, 40.0041}, 2, 0.5, 0.1 * metresPerMilli},
      {"far from all, to the south", {1.001, 39.5}, 0, 0.5, 500.0 * metresPerMilli},
      {"far from all, to the north", {1.0015, 41.0}, 2, 0.5, -1.0},
  };
  for (const Case& c : cases) {
    ExpectSameHook(g, c.point, c.where);
    TGrafoCalles::TEnganche hook;
    ASSERT_TRUE(g.Engancha(c.point, hook)) << c.where;
    EXPECT_EQ(hook.arista, c.edge) << c.where;
    EXPECT_NEAR(hook.fraccion, c.fraction, 0.01) << c.where;
    if (c.metres >= 0.0) {
      EXPECT_NEAR(hook.distancia, c.metres, 0.01 * metresPerMilli) << c.where;
    }
  }
  TGrafoCalles::TEnganche hook;
  EXPECT_FALSE(TGrafoCalles({}).Engancha({1.0, 40.0}, hook));
  EXPECT_EQ(hook.arista, -1);
}

TEST(StreetLookUp, MatchesMeasuringEveryEdgeAllOverTheDemoWorldAndOffIt) {
  const TGrafoCalles& g = TGrafoCalles::Demo();
  for (int i = 0; i <= 60; ++i) {
    for (int j = 0; j <= 30; ++j) {
      const demo::TLonLat p{0.99 + 0.07 * i / 60.0, 39.99 + 0.04 * j / 30.0};
      ExpectSameHook(g, p, std::to_string(p.lon) + "," + std::to_string(p.lat));
    }
  }
  // On every node and every edge's middle point: distance 0 ties.
  for (const TGrafoCalles::TNodo& n : g.Nodos()) ExpectSameHook(g, n.punto, "node");
  for (const TGrafoCalles::TArista& e : g.Aristas()) ExpectSameHook(g, PuntoEnPolilinea(e.puntos, e.metros / 2), "edge");
  // Places no street is near, and none at all.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const demo::TLonLat p : {demo::TLonLat{-179.0, -80.0}, demo::TLonLat{179.9, 89.9}, demo::TLonLat{1.0, -90.0},
                                demo::TLonLat{nan, 40.0}, demo::TLonLat{1.0, nan}, demo::TLonLat{kInf, 40.0},
                                demo::TLonLat{1.0, 95.0}, demo::TLonLat{1e300, 40.0}}) {
    ExpectSameHook(g, p, std::to_string(p.lon) + "," + std::to_string(p.lat));
  }
}

// Streets at equal distances either side of the meridian, so that places
// on it are exactly as near two edges; in both orders.
std::vector<demo::TStreet> MirroredStreets(bool eastFirst) {
  std::vector<demo::TStreet> streets(4);
  const double side = eastFirst ? 0.001 : -0.001;
  streets[0].points = {{side, 0.0}, {side, 0.004}};
  streets[1].points = {{-side, 0.0}, {-side, 0.004}};
  streets[2].points = {{-3 * side, 0.0}, {-3 * side, 0.004}};
  streets[3].points = {{-0.004, 0.002}, {0.004, 0.002}};
  return streets;
}

TEST(StreetLookUp, TheGraphsGridFindsWhatPassingOverEveryBoxFinds) {
  const auto streets = [](std::vector<demo::TLonLat> a, std::vector<demo::TLonLat> b) {
    std::vector<demo::TStreet> out(2);
    out[0].points = std::move(a);
    out[1].points = std::move(b);
    return out;
  };
  const TGrafoCalles graphs[] = {
      TGrafoCalles(MirroredStreets(true)),
      TGrafoCalles(MirroredStreets(false)),
      TGrafoCalles(Grid(7, 4, 11)),
      // Across the date line, and long streets far apart near a pole.
      TGrafoCalles(streets({{179.998, 10.0}, {179.9995, 10.001}}, {{-179.9995, 10.0}, {-179.998, 10.002}})),
      TGrafoCalles(streets({{-100.0, 85.0}, {100.0, 89.0}}, {{0.0, -1.0}, {0.001, -1.0}, {0.001, 60.0}})),
  };
  uint32_t seed = 3;
  for (const TGrafoCalles& g : graphs) {
    for (const demo::TLonLat& p : PlacesAround(g, seed++)) {
      TGrafoCalles::TEnganche want, got;
      const std::string where = std::to_string(seed) + ": " + std::to_string(p.lon) + "," + std::to_string(p.lat);
      ASSERT_TRUE(g.EnganchaEnTodas(p, want)) << where;
      ASSERT_TRUE(g.Engancha(p, got)) << where;
      ExpectSameFields(got, want, where);
    }
  }
  // Exactly as near the first street as the second: the first one's edge.
  for (const bool eastFirst : {true, false}) {
    const TGrafoCalles g(MirroredStreets(eastFirst));
    for (const double lat : {0.0, 0.0005, 0.001, 0.003, 0.004, 0.0045}) {
      TGrafoCalles::TEnganche hook;
      ASSERT_TRUE(g.Engancha({0.0, lat}, hook));
      EXPECT_EQ(g.Aristas()[size_t(hook.arista)].calle, 0) << eastFirst << " " << lat;
    }
  }
}

TEST(StreetLookUp, TheDemoGraphsGridFindsWhatPassingOverEveryBoxFinds) {
  const TGrafoCalles& g = TGrafoCalles::Demo();
  for (const demo::TLonLat& p : PlacesAround(g, 5)) {
    TGrafoCalles::TEnganche want, got;
    const std::string where = std::to_string(p.lon) + "," + std::to_string(p.lat);
    ASSERT_TRUE(g.EnganchaEnTodas(p, want)) << where;
    ASSERT_TRUE(g.Engancha(p, got)) << where;
    ExpectSameFields(got, want, where);
  }
}

TEST(StreetLookUp, ABoxIsNeverFartherThanAnyPointInIt) {
  uint32_t seed = 7;
  auto unit = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return double((seed >> 8) & 0xFFFF) / 65535.0;
  };
  for (int round = 0; round < 2000; ++round) {
    // Boxes from a few metres to tens of kilometres, near the poles too.
    const double size = round % 2 == 0 ? 0.0001 : 0.3;
    const demo::TLonLat a{-180.0 + 360.0 * unit(), -89.0 + 178.0 * unit()};
    const demo::TLonLat b{a.lon + size * unit(), std::min(89.9, a.lat + size * unit())};
    const TGrafoCalles::TCaja box = CajaDe({a, b});
    ASSERT_TRUE(box.valida);
    const demo::TLonLat inside{a.lon + (b.lon - a.lon) * unit(), a.lat + (b.lat - a.lat) * unit()};
    const double spread = round % 3 == 0 ? 0.001 : round % 3 == 1 ? 0.5 : 90.0;
    const demo::TLonLat p{inside.lon + spread * (2 * unit() - 1),
                          std::clamp(inside.lat + spread * (2 * unit() - 1), -90.0, 90.0)};
    const double bound = CotaCaja(box, p, std::cos(p.lat * 3.14159265358979323846 / 180.0));
    EXPECT_LE(bound, demo::DistanceMetres(inside, p)) << round;
    EXPECT_GE(bound, 0.0);
  }
  // A place 10 m north of a box: about 10 m.
  const demo::TLonLat above{1.0005, 40.001 + 10.0 / demo::DistanceMetres({1.0, 40.0}, {1.0, 41.0})};
  EXPECT_NEAR(CotaCaja(CajaDe({{1.0, 40.0}, {1.001, 40.001}}), above, std::cos(above.lat * 3.14159265358979323846 / 180.0)),
              10.0, 0.01);
  // Off the globe there is no bound.
  EXPECT_FALSE(CajaDe({{1.0, 40.0}, {1.0, 91.0}}).valida);
  EXPECT_FALSE(CajaDe({{std::numeric_limits<double>::quiet_NaN(), 40.0}}).valida);
}

TEST(Router, GivesTheManoeuvresOfATripWithLanesAndSignposts) {
  const TGrafoCalles& g = TGrafoCalles::Demo();
  const TEnrutador router(g);
  TRutaCalculada route;
  // West along Harbour Road, then right into Market Street.
  ASSERT_EQ(router.Calcula({1.0110, 40.0020}, 270.0, {1.0100, 40.0050}, route), TEnrutador::kHecho);
  const std::vector<TManiobra> steps = Maniobras(g, route);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].tipo, TManiobra::kDerecha);
  EXPECT_EQ(steps[0].calleDesde, "Harbour Road");
  EXPECT_EQ(steps[0].calleHacia, "Market Street");
  EXPECT_EQ(steps[0].cartel, "Market Street");
  EXPECT_EQ(steps[0].carriles, "1ls1sR1");
  EXPECT_NEAR(steps[0].metros, demo::DistanceMetres({1.0110, 40.0020}, {1.0100, 40.0020}), 1.0);
  EXPECT_EQ(steps[1].tipo, TManiobra::kLlegada);
  EXPECT_NEAR(steps[1].metros, route.metros, 1e-9);

  // A main road's signpost names where it leads.
  ASSERT_EQ(router.Calcula({1.0180, 40.0030}, 180.0, {1.0300, 40.0025}, route), TEnrutador::kHecho);
  const std::vector<TManiobra> border = Maniobras(g, route);
  ASSERT_FALSE(border.empty());
  EXPECT_EQ(border[0].calleHacia, "Harbour Road");
  EXPECT_EQ(border[0].tipo, TManiobra::kIzquierda) << "south, then east";
  EXPECT_EQ(border[1].cartel, "Border Road - Brenna");

  // A stop part way along a street is driven through, not turned at.
  ASSERT_EQ(router.CalculaPorParadas({{1.0100, 40.0030}, {1.0100, 40.0050}, {1.0100, 40.0070}}, 0.0, route),
            TEnrutador::kHecho);
  const std::vector<TManiobra> through = Maniobras(g, route);
  ASSERT_EQ(through.size(), 2u);
  EXPECT_EQ(through[0].tipo, TManiobra::kParada);
  EXPECT_EQ(through[1].tipo, TManiobra::kLlegada);
  EXPECT_NEAR(route.metros, demo::DistanceMetres({1.0100, 40.0030}, {1.0100, 40.0070}), 1.0);
}

TEST(Router, TurnKindsAndLaneCapitals) {
  struct Case {
    double degrees;
    TManiobra::TTipo kind;
    const char* lanes;
  };
  const Case cases[] = {{0, TManiobra::kRecto, "1l1S1Sr1"},       {-45, TManiobra::kLigeraIzquierda, "1L1s1sr1"},
                        {90, TManiobra::kDerecha, "1l1s1sR1"},    {-90, TManiobra::kIzquierda, "1L1s1sr1"},
                        {150, TManiobra::kFuerteDerecha, "1l1s1sR1"}, {180, TManiobra::kCambioSentido, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    EXPECT_EQ(TipoDeGiro(c.degrees), c.kind);
    EXPECT_EQ(CarrilesPara("1l1s1sr1", c.kind), c.lanes);
  }
  EXPECT_LT(TGrafoCalles::CosteGiro(0), TGrafoCalles::CosteGiro(90));
  EXPECT_LT(TGrafoCalles::CosteGiro(90), TGrafoCalles::CosteGiro(-90)) << "a left turn crosses the traffic";
  EXPECT_LT(TGrafoCalles::CosteGiro(-90), TGrafoCalles::CosteGiro(180));
}

class GuidanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zw_clock::UseFake(true, 1700000000000ULL, 5000);
    gps.Start();
  }
  void TearDown() override {
    gps.Stop();
    zw_clock::UseFake(false);
  }
  // One second of driving; the guidance gets the new position.
  TPosicionGPS Drive() {
    zw_clock::Advance(1000);
    const TPosicionGPS p = gps.Posicion();
    guidance.Actualiza({p.lon, p.lat}, p.heading);
    return p;
  }

  TGPSSimulado& gps = TGPSSimulado::Global();
  TNavegacion guidance{TGrafoCalles::Demo(), {{{1.0060, 40.0020}, 50}, {{1.0140, 40.0020}, 50}}};
};

TEST_F(GuidanceTest, FollowsTheReceiverRecomputesWhenItLeavesTheRouteAndArrives) {
  // The receiver drives east along Harbour Road; the quickest way to the
  // destination turns left into Market Street, which the receiver passes.
  const TPosicionGPS start = gps.Posicion();
  std::string error;
  ASSERT_EQ(guidance.Inicia({start.lon, start.lat}, start.heading, {{{1.0100, 40.0100}, "Market"}}, error),
            TEnrutador::kHecho);
  EXPECT_TRUE(error.empty());
  TNavegacion::TEstado s = guidance.Estado();
  ASSERT_TRUE(s.activa && s.hayManiobra);
  EXPECT_EQ(s.siguiente.tipo, TManiobra::kIzquierda);
  EXPECT_EQ(s.siguiente.calleHacia, "Market Street");
  EXPECT_EQ(s.proximaParada, "Market");
  EXPECT_EQ(s.limite, 50) << "Harbour Road is an avenue";
  EXPECT_NEAR(s.metrosRadar, demo::DistanceMetres({start.lon, start.lat}, {1.0060, 40.0020}), 1.0)
      << "the camera past the turn is not on the route";
  EXPECT_EQ(s.limiteRadar, 50);

  const double before = s.metrosDestino;
  Drive();
  s = guidance.Estado();
  EXPECT_NEAR(before - s.metrosDestino, demo::kTrackSpeed, 1.0) << "one second closer";
  EXPECT_NEAR(s.segundosDestino, s.metrosDestino / (50 / 3.6) + 12.0, 30.0);

  // Past the turn the receiver goes on east: the route is made again from
  // where it is, and its start is where the receiver is.
  int seconds = 0;
  while (guidance.Estado().recalculos == 0 && seconds++ < 120) Drive();
  ASSERT_EQ(guidance.Estado().recalculos, 1);
  const TPosicionGPS off = gps.Posicion();
  EXPECT_GT(off.lon, 1.0100 + 0.0004) << "well past the turn";
  const std::vector<demo::TLonLat> ahead = guidance.FormaPendiente();
  ASSERT_FALSE(ahead.empty());
  EXPECT_LT(demo::DistanceMetres(ahead.front(), {off.lon, off.lat}), 5.0);

  // The loop comes down Market Street later and reaches the destination.
  while (!guidance.Estado().llegado && seconds++ < 1200) Drive();
  s = guidance.Estado();
  EXPECT_TRUE(s.llegado);
  EXPECT_FALSE(s.activa);
  EXPECT_FALSE(guidance.Activa());
  EXPECT_TRUE(guidance.FormaPendiente().empty());
  EXPECT_GE(s.recalculos, 1);
}

TEST_F(GuidanceTest, PassesTheStopsOfAnItineraryInOrder) {
  const TPosicionGPS start = gps.Posicion();
  std::string error;
  // Two stops on the receiver's own loop: no recomputing is needed.
  ASSERT_EQ(guidance.Inicia({start.lon, start.lat}, start.heading,
                            {{{1.0180, 40.0050}, "East"}, {{1.0150, 40.0130}, "North"}}, error),
            TEnrutador::kHecho);
  EXPECT_EQ(guidance.Estado().proximaParada, "East");
  int seconds = 0;
  while (guidance.Estado().paradaSiguiente == 0 && seconds++ < 600) Drive();
  EXPECT_EQ(guidance.Estado().proximaParada, "North");
  while (!guidance.Estado().llegado && seconds++ < 600) Drive();
  EXPECT_TRUE(guidance.Estado().llegado);
  EXPECT_EQ(guidance.Estado().recalculos, 0);
}

TEST(Guidance, AVehicleOffTheStreetsIsNotRoutedAgainOnEveryReading) {
  TNavegacion guidance(TGrafoCalles::Demo());
  const TGrafoCalles& g = TGrafoCalles::Demo();
  // A car park south of Harbour Road, and a street of the village far from
  // the way to the destination.
  const demo::TLonLat carPark{1.0090, 40.0010};
  const demo::TLonLat village{1.0450, 40.0060};
  TGrafoCalles::TEnganche hook;
  ASSERT_TRUE(g.Engancha(carPark, hook));
  ASSERT_GT(hook.distancia, TNavegacion::kFueraDeRuta);
  ASSERT_LT(hook.distancia, TEnrutador::kMaxEnganche);
  std::string error;
  ASSERT_EQ(guidance.Inicia(carPark, -1, {{{1.0100, 40.0100}, "Market"}}, error), TEnrutador::kHecho);
  for (int reading = 0; reading < 10; ++reading) guidance.Actualiza(carPark, -1);
  EXPECT_TRUE(guidance.Activa());
  EXPECT_LE(guidance.Estado().recalculos, 1) << "standing in the car park";
  const int before = guidance.Estado().recalculos;
  for (int reading = 0; reading < 10; ++reading) guidance.Actualiza(village, -1);
  EXPECT_TRUE(guidance.Activa());
  EXPECT_EQ(guidance.Estado().recalculos, before + 1) << "once, on a street off the route";
}

TEST_F(GuidanceTest, AFailedStartLeavesNoRoute) {
  std::string error;
  EXPECT_EQ(guidance.Inicia({1.0020, 40.0020}, -1, {{{3.0, 45.0}, "Far"}}, error), TEnrutador::kDestinoFuera);
  EXPECT_EQ(error, "The destination is too far from any road");
  EXPECT_FALSE(guidance.Activa());
  EXPECT_TRUE(guidance.FormaPendiente().empty());
  EXPECT_EQ(guidance.Inicia({1.0020, 40.0020}, -1, {}, error), TEnrutador::kDestinoFuera);
}

}  // namespace
