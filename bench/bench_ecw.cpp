// Zones per second of the ECW plug-in, loaded through the engine's host, at
// a 480 x 800 view: colour (565) and grey zones, one to one and at half
// scale, over a 2048 x 2048 image of the stand-in ECW library.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "NCSEcwRaster.h"
#include "PlugInHost.h"

namespace {

constexpr int kSide = 2048;
constexpr int kViewWidth = 480;
constexpr int kViewHeight = 800;

// The image file, written once per run into a temporary folder.
std::string ImagePath(int bands) {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "zw-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
  }();
  const std::string path = folder + "/image" + std::to_string(bands) + ".ecw";
  if (!std::filesystem::exists(path)) {
    zw_ncsecw::RasterHeader header;
    header.width = kSide;
    header.height = kSide;
    header.bands = static_cast<uint16_t>(bands);
    std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * bands);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
    std::ofstream(path, std::ios::binary) << zw_ncsecw::EncodeRaster(header, pixels);
  }
  return path;
}

// range(0): bands; range(1): image pixels per view pixel (1 or 2).
void BM_EcwZone(benchmark::State& state) {
  const int bands = static_cast<int>(state.range(0));
  const int scale = static_cast<int>(state.range(1));
  DString error;
  auto host = TPlugInHost::Load(ZW_PLUGIN_DIR "/libZuntePlugIn_ECW.so", error);
  auto map = host ? host->OpenMap(ImagePath(bands).c_str(), error) : nullptr;
  if (!map) {
    state.SkipWithError(error.Get_str());
    return;
  }
  TPlugInZone zone;
  int step = 0;
  for (auto _ : state) {
    const int left = (step * 97) % (kSide - kViewWidth * scale);
    const int top = (step * 61) % (kSide - kViewHeight * scale);
    ++step;
    if (!map->Zone(left, left + kViewWidth * scale - 1, top, top + kViewHeight * scale - 1, kViewWidth, kViewHeight,
                   zone, error)) {
      state.SkipWithError(error.Get_str());
      return;
    }
    benchmark::DoNotOptimize(zone.bitmap.Row(0));
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["zones/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EcwZone)->Args({3, 1})->Args({3, 2})->Args({1, 1})->Args({1, 2})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
