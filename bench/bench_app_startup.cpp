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

#include "PDAUIEngine.h"
#include "WayfenAppWinCE.h"
#include "pages/map/PageMain.h"
#include "zw_display.h"

namespace {

// The engine without its own modal loops, so that the benchmark drives the
// messages itself up to the first paint of the main page.
class BenchApp : public TWayfenAppWinCE {
 public:
  BenchApp() : TWayfenAppWinCE(nullptr, u"") {}

 protected:
  void CreateUiEngine(bool compileSkins, bool inchVersion) override {
    TWayfenAppWinCE::CreateUiEngine(compileSkins, inchVersion);
    Engine()->modalLoop = 0;
  }
};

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

// A start as every one after the first: the data folder holds settings in
// which the first-run language step is done.
void WriteSettingsOfALaterStart() {
  zw_display::Reset();
  zw_display::UseBackend("headless");
  auto* app = new BenchApp();
  if (app->Init() != 0) {
    app->Run();
    PumpUntilPainted(app->Engine(), [&] { return app->SplashPage() == nullptr; });
    TConfig& config = app->engineInterface.Config();
    config.initialSteps.SetValor("stepShowPageIdioma:never");
    DString error;
    config.Save(error);
  }
  delete app;
}

void BM_StartupToFirstPaintedMainPage(benchmark::State& state) {
  const std::string data = (std::filesystem::temp_directory_path() / "zw-bench-startup").string();
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  WriteSettingsOfALaterStart();
  double resident = 0;
  for (auto _ : state) {
    zw_display::Reset();
    zw_display::UseBackend("headless");
    auto* app = new BenchApp();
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
