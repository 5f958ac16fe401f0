// One frame of a full-screen data page (five field boxes of the layout of
// five fields) at 480 x 800 on the headless display, and the rebuild of
// the pages from the stored text, beside a plain copy of a frame of that
// size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BenchApp.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "RatioReporter.h"
#include "pages/data/PagePolivalentData.h"
#include "pages/map/PageMain.h"
#include "zw_display.h"

namespace {

const char kPages[] = "21,300;Trip_8:21,300,310,41,86;Time_3:86,366;All_1:21,47,41,86,98,363,330,349";

void BM_FrameCopy(benchmark::State& state) {
  std::vector<uint32_t> source(480 * 800, 0x1A1F24);
  std::vector<uint32_t> target(480 * 800);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(target.data());
  }
  // The same counter as the frames below: the CSV output needs the same columns in each row.
  state.counters["frames_per_iteration"] = 1;
}
BENCHMARK(BM_FrameCopy);

// The application with the data pages on top; null (and the benchmark
// skipped) when they do not open.
class DataPagesOpen {
 public:
  explicit DataPagesOpen(benchmark::State& state) : m_data(zw_bench::UseFreshDataFolder("zw-bench-data-pages")) {
    zw_bench::WriteSettingsOfALaterStart();
    zw_display::Reset();
    zw_display::UseBackend("headless");
    m_app = new zw_bench::BenchApp();
    if (m_app->Init() == 0) {
      state.SkipWithError("start-up failed");
      return;
    }
    m_app->Run();
    TPDAUIEngine* engine = m_app->Engine();
    if (!zw_bench::PumpUntil([this, engine] { return engine->TopPage() == m_app->MainPage(); })) {
      state.SkipWithError("no main page");
      return;
    }
    m_app->engineInterface.Config().dataPages.SetValor(kPages);
    m_app->ExecuteAppCommand(kCmdDataPages, nullptr, -1, "");
    zw_bench::PumpUntil([engine] { return dynamic_cast<TPagePolivalentData*>(engine->TopPage()) != nullptr; });
    m_pages = dynamic_cast<TPagePolivalentData*>(engine->TopPage());
    if (m_pages == nullptr) state.SkipWithError("no data pages");
  }
  ~DataPagesOpen() {
    delete m_app;
    std::filesystem::remove_all(m_data);
  }
  DataPagesOpen(const DataPagesOpen&) = delete;
  DataPagesOpen& operator=(const DataPagesOpen&) = delete;

  TPagePolivalentData* pages() const { return m_pages; }
  TPDAUIEngine* engine() const { return m_app->Engine(); }

 private:
  std::string m_data;
  zw_bench::BenchApp* m_app = nullptr;
  TPagePolivalentData* m_pages = nullptr;
};

void BM_DataPageFrame(benchmark::State& state) {
  DataPagesOpen open(state);
  state.counters["frames_per_iteration"] = 0;
  if (open.pages() == nullptr) return;
  TPDAUIEngine& engine = *open.engine();
  // The first page, its opening settled.
  zw_bench::PumpUntil([] { return false; });
  const int paintedBefore = engine.FramesPainted();
  for (auto _ : state) {
    open.pages()->Invalidate();
    engine.Invalidate(1, true);
  }
  state.counters["frames_per_iteration"] =
      static_cast<double>(engine.FramesPainted() - paintedBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DataPageFrame);

void BM_DataPagesRebuild(benchmark::State& state) {
  DataPagesOpen open(state);
  state.counters["frames_per_iteration"] = 0;
  if (open.pages() == nullptr) return;
  for (auto _ : state) open.pages()->BuildDataPages();
  state.counters["frames_per_iteration"] = 0;
}
BENCHMARK(BM_DataPagesRebuild);

}  // namespace

int main(int argc, char** argv) {
  zw_bench::RatioReporter reporter("BM_FrameCopy", "Time per 480 x 800 data page over a copy of the same frame:",
                                   22, 7);
  return zw_bench::RunWithRatios(argc, argv, reporter);
}
