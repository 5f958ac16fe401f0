// Route computation across the demo world: one long trip from the town's
// corner to the village across the border, a batch of trips between
// crossings all over the world, a trip through an itinerary's stops, the
// street graph built from the streets, the guidance's work for one new
// position of the receiver, the speed limit of the street nearest a place and
// where places meet the graph.
#include <benchmark/benchmark.h>

#include <vector>

#include "DemoWorld.h"
#include "Enrutador.h"
#include "GrafoCalles.h"
#include "Maniobras.h"
#include "Navegacion.h"

namespace {

const demo::TLonLat kTownCorner{1.0000, 40.0000};
const demo::TLonLat kBrenna{1.0450, 40.0060};

void BM_GraphBuild(benchmark::State& state) {
  for (auto _ : state) {
    TGrafoCalles graph(demo::World().streets);
    benchmark::DoNotOptimize(graph.Aristas().data());
  }
}
BENCHMARK(BM_GraphBuild);

void BM_RouteAcrossTheWorld(benchmark::State& state) {
  const TEnrutador router(TGrafoCalles::Demo());
  TRutaCalculada route;
  for (auto _ : state) {
    router.Calcula(kTownCorner, -1.0, kBrenna, route);
    benchmark::DoNotOptimize(route.segundos);
  }
  state.counters["metres"] = route.metros;
}
BENCHMARK(BM_RouteAcrossTheWorld);

// Trips between crossings spread over the whole graph, with their manoeuvres.
void BM_RouteBetweenCrossings(benchmark::State& state) {
  const TGrafoCalles& graph = TGrafoCalles::Demo();
  const TEnrutador router(graph);
  const size_t nodes = graph.Nodos().size();
  std::vector<std::pair<demo::TLonLat, demo::TLonLat>> trips;
  for (size_t i = 0; i < 32; ++i)
    trips.push_back({graph.Nodos()[(i * 7) % nodes].punto, graph.Nodos()[(i * 13 + 5) % nodes].punto});
  TRutaCalculada route;
  for (auto _ : state) {
    for (const auto& [from, to] : trips) {
      router.Calcula(from, -1.0, to, route);
      benchmark::DoNotOptimize(Maniobras(graph, route).size());
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(trips.size()));
}
BENCHMARK(BM_RouteBetweenCrossings);

void BM_RouteThroughAnItinerary(benchmark::State& state) {
  const TEnrutador router(TGrafoCalles::Demo());
  const std::vector<demo::TLonLat> stops = {kTownCorner, {1.0180, 40.0130}, {1.0280, 40.0120}, kBrenna,
                                            {1.0040, 40.0110}};
  TRutaCalculada route;
  for (auto _ : state) {
    router.CalculaPorParadas(stops, 90.0, route);
    benchmark::DoNotOptimize(route.segundos);
  }
}
BENCHMARK(BM_RouteThroughAnItinerary);

// What each engine beat costs while guiding: the new position along the
// route, then the state the data fields read.
void BM_GuidanceBeat(benchmark::State& state) {
  TNavegacion guidance(TGrafoCalles::Demo());
  std::string error;
  guidance.Inicia(kTownCorner, -1.0, {{kBrenna, "Brenna"}}, error);
  const std::vector<demo::TLonLat> shape = guidance.Ruta().puntos;
  const double length = guidance.Ruta().metros;
  double along = 0.0;
  for (auto _ : state) {
    along = along + 10.0 > length ? 0.0 : along + 10.0;
    if (along == 0.0) guidance.Inicia(kTownCorner, -1.0, {{kBrenna, "Brenna"}}, error);
    guidance.Actualiza(PuntoEnPolilinea(shape, along), -1.0);
    benchmark::DoNotOptimize(guidance.Estado().metrosDestino);
  }
}
BENCHMARK(BM_GuidanceBeat);

// The speed widgets' look-up when the receiver moved: the nearest street of
// the whole demo world and its limit, for places along streets, between
// them and off the map; one place per iteration.
void BM_StreetLimitLookup(benchmark::State& state) {
  const TGrafoCalles& graph = TGrafoCalles::Demo();
  std::vector<demo::TLonLat> places;
  for (int i = 0; i < 64; ++i)
    places.push_back({0.995 + 0.055 * ((i * 37) % 64) / 64.0, 39.995 + 0.025 * ((i * 23) % 64) / 64.0});
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LimiteVelocidadEn(graph, places[next]));
    next = (next + 1) % places.size();
  }
}
BENCHMARK(BM_StreetLimitLookup);

// Where the receiver meets the graph: places every few metres along the
// demo loop (the simulated receiver's way), some between the streets and
// some off the map; one place per iteration.
void BM_StreetHook(benchmark::State& state) {
  const TGrafoCalles& graph = TGrafoCalles::Demo();
  std::vector<demo::TLonLat> places;
  std::vector<demo::TLonLat> loop;
  for (const demo::TTrackSample& s : demo::World().tracks.front().samples) loop.push_back(s.position);
  const double length = LongitudPolilinea(loop);
  for (int i = 0; i < 96; ++i) places.push_back(PuntoEnPolilinea(loop, length * i / 96.0));
  for (int i = 0; i < 32; ++i)
    places.push_back({0.985 + 0.075 * ((i * 13) % 32) / 32.0, 39.985 + 0.045 * ((i * 7) % 32) / 32.0});
  size_t next = 0;
  TGrafoCalles::TEnganche hook;
  for (auto _ : state) {
    benchmark::DoNotOptimize(graph.Engancha(places[next], hook));
    benchmark::DoNotOptimize(hook.distancia);
    next = (next + 1) % places.size();
  }
}
BENCHMARK(BM_StreetHook);

}  // namespace

BENCHMARK_MAIN();
