// The file page listing a folder of 10,000 files (enumerated, filtered,
// sorted and turned into list rows), beside a plain copy of a 480 x 800
// frame, on the headless display.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchApp.h"
#include "EngineCallbacks.h"
#include "RatioReporter.h"
#include "pages/dialogs/PageFileOpen.h"
#include "pages/map/PageMain.h"
#include "zw_display.h"

namespace {

constexpr int kFiles = 10000;

void BM_FrameCopy(benchmark::State& state) {
  std::vector<uint32_t> source(480 * 800, 0x20262C);
  std::vector<uint32_t> target(480 * 800);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(target.data());
  }
}
BENCHMARK(BM_FrameCopy);

// The system's form of a native path.
DString SystemPath(const std::filesystem::path& path) {
  std::string text = path.string();
  for (char& c : text) c = c == '/' ? '\\' : c;
  return DString(text.c_str());
}

// A started application with a file page open on a folder of kFiles GPX
// files and a few others; each iteration lists the folder again.
void BM_ListFolderOf10000Files(benchmark::State& state) {
  const std::string data = zw_bench::UseFreshDataFolder("zw-bench-file-page");
  const std::filesystem::path folder = std::filesystem::path(data) / "many";
  std::filesystem::create_directories(folder);
  for (int i = kFiles - 1; i >= 0; --i) std::ofstream(folder / ("track" + std::to_string(i) + ".gpx"));
  for (int i = 0; i < 50; ++i) std::ofstream(folder / ("note" + std::to_string(i) + ".txt"));
  zw_bench::WriteSettingsOfALaterStart();
  zw_display::Reset();
  zw_display::UseBackend("headless");
  auto* app = new zw_bench::BenchApp();
  if (app->Init() == 0) {
    state.SkipWithError("start-up failed");
  } else {
    app->Run();
    zw_bench::PumpUntil([app] { return app->Engine()->TopPage() == app->MainPage(); });
    TOpenFileNameZunte request;
    request.carpetas = SystemPath(folder);
    request.filtro = "GPX files|*.gpx";
    auto ownedPage = std::make_unique<TPageFileOpen>(app, request);
    TPageFileOpen* page = ownedPage.get();
    app->Engine()->OpenPage(std::move(ownedPage));
    for (auto _ : state) {
      TPDAUIEngineCommand refresh(page, "load");
      page->OnCommand(refresh);
    }
  }
  delete app;
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_ListFolderOf10000Files);

}  // namespace

int main(int argc, char** argv) {
  zw_bench::RatioReporter reporter("BM_FrameCopy", "Time over a copy of one 480 x 800 frame:", 28, 8);
  return zw_bench::RunWithRatios(argc, argv, reporter);
}
