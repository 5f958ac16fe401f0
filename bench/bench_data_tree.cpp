// One frame of the data tree page scrolled on by a row over a folder of
// 10,000 waypoints (the rows in view painted with their icons, check boxes
// and indents; the others only walked), beside a plain copy of a 480 x 800
// frame, on the headless display; and one keystroke in the tree's find box
// over the same folder, the list rebuilt under the filter.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchApp.h"
#include "ComandasZuntemap.h"
#include "DatosZuntemap.h"
#include "RatioReporter.h"
#include "VisorPocket.h"
#include "elements/PDAUIEngineElementListBox.h"
#include "elements/PDAUIEngineElementTextBox.h"
#include "pages/dialogs/TreeItem.h"
#include "pages/map/PageMain.h"
#include "pages/tree/PageArbolDeDatos.h"
#include "zw_display.h"

namespace {

constexpr int kRows = 10000;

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

// The application with the waypoints' tree on top, a folder of kRows
// waypoints ("Point 0" on) in it expanded; null when it did not open.
TPageArbolDeDatos* OpenTreeOfAFolder(zw_bench::BenchApp& app) {
  if (app.Init() == 0) return nullptr;
  app.Run();
  TPDAUIEngine* engine = app.Engine();
  zw_bench::PumpUntil([&app, engine] { return engine->TopPage() == app.MainPage(); });
  TDatos_Zuntemap& store = *app.engineInterface.visor->GetDatos();
  TElementoGPS* folder = store.CreaElementoGPS(kTipoCarpeta, store.GetRaizBalizas());
  for (int i = 0; i < kRows; ++i) {
    TElementoGPS* point = store.CreaElementoGPS(kTipoBaliza, folder);
    if (point != nullptr) point->SetName(("Point " + std::to_string(i)).c_str());
  }
  folder->flags |= kFlagElemExpandido;
  app.ExecuteAppCommand(kCmdWaypoints, nullptr, -1, nullptr);
  zw_bench::PumpUntil([engine] { return dynamic_cast<TPageArbolDeDatos*>(engine->TopPage()) != nullptr; });
  return dynamic_cast<TPageArbolDeDatos*>(engine->TopPage());
}

void BM_TreeFrameScrolling10000Rows(benchmark::State& state) {
  state.counters["frames_per_iteration"] = 0;
  const std::string data = zw_bench::UseFreshDataFolder("zw-bench-data-tree");
  zw_bench::WriteSettingsOfALaterStart();
  zw_display::Reset();
  zw_display::UseBackend("headless");
  auto* app = new zw_bench::BenchApp();
  TPageArbolDeDatos* tree = OpenTreeOfAFolder(*app);
  if (tree == nullptr || tree->RowCount() < kRows) {
    state.SkipWithError("the tree did not open with its rows");
  } else {
    TPDAUIEngine& engine = *app->Engine();
    TPDAUIEngineElementListBox& list = *tree->List();
    zw_bench::PumpUntil([] { return false; });
    const int paintedBefore = engine.FramesPainted();
    int row = 0;
    for (auto _ : state) {
      row = (row + 1) % tree->RowCount();
      list.EnsureItemVisible(row);
      list.Invalidate();
      engine.Invalidate(1, true);
    }
    state.counters["frames_per_iteration"] =
        static_cast<double>(engine.FramesPainted() - paintedBefore) / static_cast<double>(state.iterations());
  }
  delete app;
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_TreeFrameScrolling10000Rows);

// One keystroke in the find box: the list rebuilt under the new filter,
// every one of the kRows waypoints matching it (the keystrokes alternate
// between two filters that all of them match).
void BM_TreeFilterKeystroke10000Rows(benchmark::State& state) {
  const std::string data = zw_bench::UseFreshDataFolder("zw-bench-data-tree-filter");
  zw_bench::WriteSettingsOfALaterStart();
  zw_display::Reset();
  zw_display::UseBackend("headless");
  auto* app = new zw_bench::BenchApp();
  TPageArbolDeDatos* tree = OpenTreeOfAFolder(*app);
  auto* find = tree != nullptr ? dynamic_cast<TPDAUIEngineElementTextBox*>(tree->FindElementById(DString("txtFind")))
                               : nullptr;
  if (tree == nullptr || tree->RowCount() < kRows || find == nullptr) {
    state.SkipWithError("the tree did not open with its rows and its find box");
  } else {
    const char* typed[] = {"po", "poi"};
    int keystroke = 0;
    for (auto _ : state) {
      find->SetAttribute("value", typed[keystroke++ % 2]);
      TPDAUIEngineCommand changed(find, "textFinderChanged");
      tree->OnCommand(changed);
      benchmark::DoNotOptimize(tree->RowCount());
    }
    if (tree->RowCount() < kRows) state.SkipWithError("the filter lost rows");
  }
  delete app;
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_TreeFilterKeystroke10000Rows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  zw_bench::RatioReporter reporter("BM_FrameCopy", "Time per frame of the data tree over a copy of one frame:", 30,
                                   8);
  return zw_bench::RunWithRatios(argc, argv, reporter);
}
