// One frame of the main page with its map page (the map view repainted)
// and one frame of the command menu opened over it, at 480 x 800 on the
// headless display, beside a plain copy of a frame of that size.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BenchApp.h"
#include "ComandasZuntemap.h"
#include "DibIGformat.h"
#include "GeoCode.h"
#include "IDC.h"
#include "elements/PDAUIEngineElementBox.h"
#include "pages/map/PageMain.h"
#include "pages/map/PageMap.h"
#include "pages/menu/PageMenu.h"
#include "widgets/GadgetPolivalentDataItem.h"
#include "zw_display.h"

namespace {

// Every benchmark here reports the same counter, also when it is skipped:
// the CSV output needs the same columns in each row.
constexpr const char* kFramesCounter = "frames_per_iteration";
constexpr const char* kDifferenceCounter = "difference_ns";
constexpr const char* kSpreadCounter = "spread_ns";

void ReportNoDifference(benchmark::State& state) {
  state.counters[kDifferenceCounter] = 0;
  state.counters[kSpreadCounter] = 0;
}

void BM_FrameCopy(benchmark::State& state) {
  std::vector<uint32_t> source(480 * 800, 0x20262C);
  std::vector<uint32_t> target(480 * 800);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(target.data());
  }
  state.counters[kFramesCounter] = 1;
  ReportNoDifference(state);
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
    ReportNoDifference(state);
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
  // The main page's map page; null (and the benchmark skipped) without one.
  TPageMap* MapPage(benchmark::State& state) const {
    if (state.error_occurred()) return nullptr;
    TPageMap* map = m_app->MainPage()->MapPage();
    if (map == nullptr) state.SkipWithError("no map page");
    return map;
  }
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
  if (started.MapPage(state) == nullptr) return;
  PaintFrames(state, *started.engine(), *started.app()->MainPage());
}
BENCHMARK(BM_MapPageFrame)->Unit(benchmark::kMillisecond);

// The map page while guiding, with the navigation strip and a data bar of
// instruments: compass, speed limit, arrow to the target, next manoeuvre
// and radar distance.
void BM_MapPageFrameWidgets(benchmark::State& state) {
  StartedApp started(state, "zw-bench-map-widgets");
  TPageMap* map = started.MapPage(state);
  if (map == nullptr) return;
  zw_bench::BenchApp* app = started.app();
  TConfig& config = app->engineInterface.Config();
  config.navigationInfo.SetValor(true);
  config.speedAlertMode.SetValor(2);
  config.dataPages.SetValor("47,99,313,314,351");
  TPDAUIEngineCommand load(nullptr, "loadPolivalentDataFields");
  map->OnCommand(load);
  TGeoCode place;
  place.nombre = "Market corner";
  place.coord = TPuntoCoord(1.0100, 40.0100);
  app->engineInterface.Navega({&place});
  started.PumpFor(std::chrono::milliseconds(500));
  PaintFrames(state, *started.engine(), *app->MainPage());
  app->engineInterface.StopNavigation();
}
BENCHMARK(BM_MapPageFrameWidgets)->Unit(benchmark::kMillisecond);

// The instruments' share of a frame, measured so that the machine's load
// swings it as little as it can: in each repetition a few frames of the
// plain map page and a few of the map page with the instruments, one after
// the other in one application, the difference taken per repetition. The
// counters give the median difference per frame and the median distance of
// the repetitions' differences from it, in nanoseconds of CPU time.
class InstrumentsSwitch {
 public:
  InstrumentsSwitch(zw_bench::BenchApp& app, TPageMap& map)
      : m_app(app),
        m_map(map),
        m_navigationInfo(app.engineInterface.Config().navigationInfo.GetValor()),
        m_speedAlertMode(app.engineInterface.Config().speedAlertMode.GetValor()),
        m_dataPages(app.engineInterface.Config().dataPages.GetValor()) {
    m_place.nombre = "Market corner";
    m_place.coord = TPuntoCoord(1.0100, 40.0100);
  }
  ~InstrumentsSwitch() { Set(false); }
  InstrumentsSwitch(const InstrumentsSwitch&) = delete;
  InstrumentsSwitch& operator=(const InstrumentsSwitch&) = delete;

  void Set(bool on) {
    TConfig& config = m_app.engineInterface.Config();
    config.navigationInfo.SetValor(on ? true : m_navigationInfo);
    config.speedAlertMode.SetValor(on ? 2 : m_speedAlertMode);
    config.dataPages.SetValor(on ? "47,99,313,314,351" : m_dataPages.Get_str());
    TPDAUIEngineCommand load(nullptr, "loadPolivalentDataFields");
    m_map.OnCommand(load);
    if (on) m_app.engineInterface.Navega({&m_place});
    else m_app.engineInterface.StopNavigation();
    zw_display::RunPending();
  }

 private:
  zw_bench::BenchApp& m_app;
  TPageMap& m_map;
  const bool m_navigationInfo;
  const int m_speedAlertMode;
  const DString m_dataPages;
  TGeoCode m_place;
};

double ThreadCpuNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// CPU time per frame of count frames of page, after a few that let the kept
// paints settle.
double TimePerFrame(TPDAUIEngine& engine, TPDAUIEngineElementPage& page, int count) {
  constexpr int kSettling = 4;
  for (int i = 0; i < kSettling; ++i) {
    page.Invalidate();
    engine.Invalidate(1, true);
  }
  const double start = ThreadCpuNanoseconds();
  for (int i = 0; i < count; ++i) {
    page.Invalidate();
    engine.Invalidate(1, true);
  }
  return (ThreadCpuNanoseconds() - start) / count;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_InstrumentsFrameDifference(benchmark::State& state) {
  constexpr int kRepetitions = 15, kFrames = 16;
  StartedApp started(state, "zw-bench-map-instruments");
  TPageMap* map = started.MapPage(state);
  if (map == nullptr) return;
  TPDAUIEngine& engine = *started.engine();
  TPDAUIEngineElementPage& page = *started.app()->MainPage();
  InstrumentsSwitch instruments(*started.app(), *map);
  std::vector<double> differences;
  for (auto _ : state) {
    for (int r = 0; r < kRepetitions; ++r) {
      instruments.Set(false);
      const double plain = TimePerFrame(engine, page, kFrames);
      instruments.Set(true);
      differences.push_back(TimePerFrame(engine, page, kFrames) - plain);
    }
  }
  const double median = Median(differences);
  std::vector<double> distances;
  for (double d : differences) distances.push_back(d < median ? median - d : d - median);
  state.counters[kDifferenceCounter] = median;
  state.counters[kSpreadCounter] = Median(distances);
}
BENCHMARK(BM_InstrumentsFrameDifference)->Iterations(1)->Unit(benchmark::kMillisecond);

// One data item's paint, 120 x 80, by the field it shows: a value label
// (21), the compass (47), the speed limit (99), the arrow (313), the
// manoeuvre (314), the radar distance (351), the progress pair (2103) and
// the scale bar (805).
void BM_WidgetPaint(benchmark::State& state) {
  constexpr int kItemWidth = 120, kItemHeight = 80;
  StartedApp started(state, "zw-bench-widget");
  TPageMap* map = started.MapPage(state);
  if (map == nullptr) return;
  zw_bench::BenchApp* app = started.app();
  auto* host = new TPDAUIEngineElementBox();
  map->AddChild(host);
  host->visible = false;
  auto* item = new TGadgetPolivalentDataItem(app, static_cast<int32_t>(state.range(0)), false, 0);
  host->AddChild(item);
  item->SetBounds(0, 0, kItemWidth, kItemHeight);
  TDibIGformat frame;
  frame.Crea(kItemWidth, -kItemHeight, 32);
  IDC dc(&frame);
  for (auto _ : state) {
    // The item's ground is not its own: in a page the boxes under it paint
    // it first. Each paint starts on the same ground, as there; else a
    // translucent picture lands on its own last result, each time on
    // slightly other pixels until they settle, and the count depends on how
    // many iterations ran.
    for (int y = 0; y < kItemHeight; ++y) std::memset(frame.Row(y), 0, kItemWidth * sizeof(uint32_t));
    item->Paint(dc, 0, 0);
    benchmark::DoNotOptimize(frame.Row(0));
  }
  state.counters[kFramesCounter] = 0;
  map->RemoveChild(host);
}
BENCHMARK(BM_WidgetPaint)->Arg(21)->Arg(47)->Arg(99)->Arg(313)->Arg(314)->Arg(351)->Arg(2103)->Arg(805);

// The command menu over the main page, measured once its
// opening has settled.
void BM_MenuPageFrame(benchmark::State& state) {
  StartedApp started(state, "zw-bench-menu-page");
  if (state.error_occurred()) return;
  TPDAUIEngine* engine = started.engine();
  started.app()->ExecuteAppCommand(kCmdMenu, nullptr, -1, "");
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
