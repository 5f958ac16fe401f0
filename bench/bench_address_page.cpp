// The address page answering a key: the geocoder's search of what is typed,
// the list of places and the allowed keys rebuilt, and the frame with the
// new list painted; beside a plain copy of a 480 x 800 frame, on the
// headless display.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchApp.h"
#include "ComandasZuntemap.h"
#include "RatioReporter.h"
#include "pages/map/PageMain.h"
#include "pages/search/PageMenuAddress.h"
#include "zw_display.h"

namespace {

void BM_FrameCopy(benchmark::State& state) {
  std::vector<uint32_t> source(480 * 800, 0x20262C);
  std::vector<uint32_t> target(480 * 800);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(target.data());
  }
}
BENCHMARK(BM_FrameCopy);

void Send(TPDAUIEngineElementPage& page, const char* name) {
  TPDAUIEngineCommand event(nullptr, name);
  page.OnCommand(event);
}

// The street step of the town with the most streets; each iteration is one
// key, alternately "B" (two streets) and back (every street), then (with
// the argument 1) the frame painted.
void KeysAtTheStreetStep(benchmark::State& state, bool paint) {
  const std::string data = zw_bench::UseFreshDataFolder("zw-bench-address-page");
  zw_bench::WriteSettingsOfALaterStart();
  zw_display::Reset();
  zw_display::UseBackend("headless");
  auto* app = new zw_bench::BenchApp();
  if (app->Init() == 0) {
    state.SkipWithError("start-up failed");
  } else {
    app->Run();
    zw_bench::PumpUntil([app] { return app->Engine()->TopPage() == app->MainPage(); });
    app->ExecuteAppCommand(kCmdFindAddress, nullptr, -1, nullptr);
    auto* page = dynamic_cast<TPageMenuAddress*>(app->Engine()->TopPage());
    if (page == nullptr) {
      state.SkipWithError("no address page");
    } else {
      for (const char* key : {"key80", "key79", "key82", "ok"}) Send(*page, key);
      // The opening transition runs out first: the page alone is painted.
      const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
      zw_bench::PumpUntil([end] { return std::chrono::steady_clock::now() >= end; });
      app->Engine()->Invalidate(1, true);
      bool typed = false;
      for (auto _ : state) {
        Send(*page, typed ? "back" : "key66");
        typed = !typed;
        if (paint) app->Engine()->Invalidate(2, true);
      }
    }
  }
  delete app;
  std::filesystem::remove_all(data);
}

// The search and the page's answer to it, without painting.
void BM_KeySearch(benchmark::State& state) { KeysAtTheStreetStep(state, false); }
BENCHMARK(BM_KeySearch);

// From the key to the painted frame with the new list.
void BM_KeyToPaintedStreetList(benchmark::State& state) { KeysAtTheStreetStep(state, true); }
BENCHMARK(BM_KeyToPaintedStreetList);

}  // namespace

int main(int argc, char** argv) {
  zw_bench::RatioReporter reporter("BM_FrameCopy", "Time over a copy of one 480 x 800 frame:", 28, 8);
  return zw_bench::RunWithRatios(argc, argv, reporter);
}
