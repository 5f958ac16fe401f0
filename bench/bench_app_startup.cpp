// Start-up of the application on the headless display: from a fresh
// application object to the first painted main page (the engine library's
// stages, the skin, the splash page and the main page) on a data folder of
// an earlier start, and the resident memory afterwards.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "BenchApp.h"
#include "pages/map/PageMain.h"
#include "zw_display.h"

namespace {

double ResidentMegabytes() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char line[256];
  double kb = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::atof(line + 6);
  }
  std::fclose(status);
  return kb / 1024.0;
}

// Messages are pumped until one pump paints a frame with the page that
// `done` is waiting for on top; false when that never happens.
template <typename Done>
bool PumpUntilPainted(TPDAUIEngine* engine, Done done) {
  for (int i = 0; i < 20000; ++i) {
    const int before = engine->FramesPainted();
    zw_display::RunPending();
    if (done() && engine->FramesPainted() > before) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

void BM_StartupToFirstPaintedMainPage(benchmark::State& state) {
  const std::string data = zw_bench::UseFreshDataFolder("zw-bench-startup");
  zw_bench::WriteSettingsOfALaterStart();
  double resident = 0;
  for (auto _ : state) {
    zw_display::Reset();
    zw_display::UseBackend("headless");
    auto* app = new zw_bench::BenchApp();
    if (app->Init() == 0) {
      state.SkipWithError("start-up failed");
      delete app;
      break;
    }
    app->Run();
    TPDAUIEngine* engine = app->Engine();
    const bool shown = PumpUntilPainted(engine, [&] { return engine->TopPage() == app->MainPage(); });
    state.PauseTiming();
    resident = ResidentMegabytes();
    delete app;
    state.ResumeTiming();
    if (!shown) {
      state.SkipWithError("the main page was never painted on top");
      break;
    }
  }
  state.counters["resident_MB"] = resident;
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_StartupToFirstPaintedMainPage)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
