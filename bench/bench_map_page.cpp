// One frame of the main page with its map page (the map view repainted)
// and one frame of the command menu opened over it, at 480 x 800 on the
// headless display, beside a plain copy of a frame of that size.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BenchApp.h"
#include "pages/map/PageMain.h"
#include "pages/menu/PageMenu.h"
#include "zw_display.h"

namespace {

// Every benchmark here reports the same counter, also when it is skipped:
// the CSV output needs the same columns in each row.
constexpr const char* kFramesCounter = "frames_per_iteration";

void BM_FrameCopy(benchmark::State& state) {
  std::vector<uint32_t> source(480 * 800, 0x20262C);
  std::vector<uint32_t> target(480 * 800);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(target.data());
  }
  state.counters[kFramesCounter] = 1;
}
BENCHMARK(BM_FrameCopy);

// The application started on the headless display with the main page on
// top, in an application-data folder of an earlier start; null (and the
// benchmark skipped) when that does not happen.
class StartedApp {
 public:
  StartedApp(benchmark::State& state, const char* folder)
      : m_data(zw_bench::UseFreshDataFolder(folder)) {
    state.counters[kFramesCounter] = 0;
    zw_bench::WriteSettingsOfALaterStart();
    zw_display::Reset();
    zw_display::UseBackend("headless");
    m_app = new zw_bench::BenchApp();
    if (m_app->Init() == 0) {
      state.SkipWithError("start-up failed");
      return;
    }
    m_app->Run();
    if (!zw_bench::PumpUntil([this] { return m_app->Engine()->TopPage() == m_app->MainPage(); })) {
      state.SkipWithError("no main page");
    }
  }
  ~StartedApp() {
    delete m_app;
    std::filesystem::remove_all(m_data);
  }
  StartedApp(const StartedApp&) = delete;
  StartedApp& operator=(const StartedApp&) = delete;

  // Runs the window's messages for a while (opening transitions, first loads).
  void PumpFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
      zw_display::RunPending();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  zw_bench::BenchApp* app() const { return m_app; }
  TPDAUIEngine* engine() const { return m_app->Engine(); }

 private:
  std::string m_data;
  zw_bench::BenchApp* m_app = nullptr;
};

// Paints one frame of page per iteration: the page invalidated, then the
// engine's forced paint. Each iteration must have painted a whole frame.
void PaintFrames(benchmark::State& state, TPDAUIEngine& engine, TPDAUIEngineElementPage& page) {
  const int paintedBefore = engine.FramesPainted();
  for (auto _ : state) {
    page.Invalidate();
    engine.Invalidate(1, true);
  }
  state.counters[kFramesCounter] =
      static_cast<double>(engine.FramesPainted() - paintedBefore) / static_cast<double>(state.iterations());
}

void BM_MapPageFrame(benchmark::State& state) {
  StartedApp started(state, "zw-bench-map-page");
  if (state.error_occurred()) return;
  zw_bench::BenchApp* app = started.app();
  if (app->MainPage()->MapPage() == nullptr) {
    state.SkipWithError("no map page");
    return;
  }
  PaintFrames(state, *started.engine(), *app->MainPage());
}
BENCHMARK(BM_MapPageFrame)->Unit(benchmark::kMillisecond);

// The command menu (command 12) over the main page, measured once its
// opening has settled.
void BM_MenuPageFrame(benchmark::State& state) {
  StartedApp started(state, "zw-bench-menu-page");
  if (state.error_occurred()) return;
  TPDAUIEngine* engine = started.engine();
  started.app()->ExecuteAppCommand(12, nullptr, -1, "");
  if (!zw_bench::PumpUntil([engine] { return dynamic_cast<TPageMenu*>(engine->TopPage()) != nullptr; })) {
    state.SkipWithError("no menu page");
    return;
  }
  started.PumpFor(std::chrono::milliseconds(500));
  auto* menu = dynamic_cast<TPageMenu*>(engine->TopPage());
  if (menu == nullptr) {
    state.SkipWithError("the menu page closed");
    return;
  }
  PaintFrames(state, *engine, *menu);
}
BENCHMARK(BM_MenuPageFrame)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
