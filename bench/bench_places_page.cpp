// My destinations opening over 1,000 saved places: the page built, its rows
// filled, laid out and painted, then closed again; once with short names
// and once with one name of 1 MB among them, which costs no more than
// what its row can show. Wall-clock times on the headless display.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AlmacenLugares.h"
#include "BenchApp.h"
#include "ComandasZuntemap.h"
#include "pages/map/PageMain.h"
#include "pages/places/PageMenuMyDestinations.h"
#include "zw_display.h"

namespace {

constexpr int kPlaces = 1000;
constexpr size_t kLongName = 1024 * 1024;

// The places file of a later start: kPlaces favourites, the first one's name
// longName bytes long when it is not 0.
void WritePlaces(const std::string& data, size_t longName) {
  TLugaresUsuario lists;
  for (int i = 0; i < kPlaces; ++i) {
    TGeoCode place;
    place.tipo = kGeoFavorito;
    const std::string name = i == 0 && longName > 0 ? std::string(longName, 'n') : "Place " + std::to_string(i);
    place.nombre = name.c_str();
    place.localidad = "Portavella";
    place.calle = "Harbour Road";
    place.numero = i + 1;
    lists.favoritos.Insert(place);
  }
  std::filesystem::create_directories(data + "/ZunteWayfen");
  std::ofstream(data + "/ZunteWayfen/Places.txt", std::ios::binary) << TAlmacenLugares::Serialise(lists);
}

void OpenMyDestinations(benchmark::State& state, size_t longName) {
  const std::string data = zw_bench::UseFreshDataFolder("zw-bench-places-page");
  zw_bench::WriteSettingsOfALaterStart();
  WritePlaces(data, longName);
  zw_display::Reset();
  zw_display::UseBackend("headless");
  auto* app = new zw_bench::BenchApp();
  if (app->Init() == 0) {
    state.SkipWithError("start-up failed");
  } else {
    app->Run();
    TPDAUIEngine& engine = *app->Engine();
    zw_bench::PumpUntil([app] { return app->Engine()->TopPage() == app->MainPage(); });
    engine.skinSettings.pageTransitions = 0;
    for (auto _ : state) {
      app->ExecuteAppCommand(kCmdMyDestinations, nullptr, -1, nullptr);
      auto* page = dynamic_cast<TPageMenuMyDestinations*>(engine.TopPage());
      if (page == nullptr) {
        state.SkipWithError("My destinations did not open");
        break;
      }
      engine.Invalidate(2, true);
      page->Close(0);
      zw_bench::PumpUntil([app] { return app->Engine()->TopPage() == app->MainPage(); });
    }
  }
  delete app;
  std::filesystem::remove_all(data);
}

void BM_OpenMyDestinations1000ShortNames(benchmark::State& state) { OpenMyDestinations(state, 0); }
BENCHMARK(BM_OpenMyDestinations1000ShortNames)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_OpenMyDestinations1000With1MBName(benchmark::State& state) { OpenMyDestinations(state, kLongName); }
BENCHMARK(BM_OpenMyDestinations1000With1MBName)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
