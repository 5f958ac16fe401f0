// One frame of the main page with its map page (the map view repainted)
// at 480 x 800 on the headless display, beside a plain copy of a frame of
// that size.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "PDAUIEngine.h"
#include "WayfenAppWinCE.h"
#include "pages/map/PageMain.h"
#include "zw_display.h"

namespace {

class BenchApp : public TWayfenAppWinCE {
 public:
  BenchApp() : TWayfenAppWinCE(nullptr, u"") {}

 protected:
  void CreateUiEngine(bool compileSkins, bool inchVersion) override {
    TWayfenAppWinCE::CreateUiEngine(compileSkins, inchVersion);
    uiEngine->modalLoop = 0;
  }
};

void BM_FrameCopy(benchmark::State& state) {
  std::vector<uint32_t> source(480 * 800, 0x20262C);
  std::vector<uint32_t> target(480 * 800);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(target.data());
  }
}
BENCHMARK(BM_FrameCopy);

void BM_MapPageFrame(benchmark::State& state) {
  const std::string data = (std::filesystem::temp_directory_path() / "zw-bench-map-page").string();
  std::filesystem::create_directories(data);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  zw_display::Reset();
  zw_display::UseBackend("headless");
  auto* app = new BenchApp();
  if (app->Init() == 0) {
    state.SkipWithError("start-up failed");
    delete app;
    return;
  }
  app->Run();
  TPDAUIEngine* engine = app->Engine();
  for (int i = 0; i < 5000 && engine->TopPage() != app->mainPage; ++i) {
    zw_display::RunPending();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (engine->TopPage() != app->mainPage || app->mainPage->MapPage() == nullptr) {
    state.SkipWithError("no map page");
    delete app;
    return;
  }
  const int paintedBefore = engine->framesPainted;
  for (auto _ : state) {
    app->mainPage->Invalidate();
    engine->Invalidate(1, true);
  }
  // Each iteration must have painted a whole frame.
  state.counters["frames_per_iteration"] =
      static_cast<double>(engine->framesPainted - paintedBefore) / static_cast<double>(state.iterations());
  delete app;
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_MapPageFrame)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
