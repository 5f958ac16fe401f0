// One repaint of the map view into a 480 x 800 frame, at the three scales
// the map is used at (street, town, area) and turned, each also printed as
// a ratio to a plain copy of the same frame measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "DemoTrack.h"
#include "DibIG.h"
#include "IDC.h"
#include "RatioReporter.h"
#include "VisorPocket.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 800;
const TRectIG kFrame(0, 0, kWidth, kHeight);

void BM_FrameCopy(benchmark::State& state) {
  std::vector<uint32_t> from(size_t(kWidth) * kHeight, 0x12345678), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameCopy);

// state.range(0): metres per pixel x 10; state.range(1): rotation in degrees.
void BM_MapRepaint(benchmark::State& state) {
  TDatos_Zuntemap datos;
  TVisor_ZuntemapPocket visor(&datos);
  visor.SetEscala(state.range(0) / 10.0);
  visor.SetRotacion(double(state.range(1)));
  visor.SetPixelPosMobile({240, 400}, {240, 560});
  visor.SetPosicion(TPuntoCoord(demo::kTrack[6].lon, demo::kTrack[6].lat), 270.0);
  TDibIG frame;
  frame.Crea(kWidth, -kHeight, 32);
  IDC dc(&frame);
  for (auto _ : state) {
    visor.RepintateI(dc, kFrame, false);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MapRepaint)->Args({5, 0})->Args({20, 0})->Args({60, 0})->Args({20, 300});

}  // namespace

int main(int argc, char** argv) {
  zw_bench::RatioReporter reporter("BM_FrameCopy", "Time per 480 x 800 map repaint over a copy of the same frame:", 24, 7);
  return zw_bench::RunWithRatios(argc, argv, reporter);
}
