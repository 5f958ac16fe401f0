// One repaint of the map view into a 480 x 800 frame, at the three scales
// the map is used at (street, town, area) and turned: whole, with the view
// unchanged, and while dragged; each also printed as a ratio to a plain
// copy of the same frame measured in the same run.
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

// The view of the benchmarks: state.range(0) is metres per pixel x 10,
// state.range(1) the rotation in degrees.
void SetUp(TVisor_ZuntemapPocket& visor, benchmark::State& state) {
  visor.SetEscala(state.range(0) / 10.0);
  visor.SetRotacion(double(state.range(1)));
  visor.SetPixelPosMobile({240, 400}, {240, 560});
  visor.SetPosicion(TPuntoCoord(demo::kTrack[6].lon, demo::kTrack[6].lat), 270.0);
}

// A whole repaint: the kept ground forgotten first.
void BM_MapRepaint(benchmark::State& state) {
  TDatos_Zuntemap datos;
  TVisor_ZuntemapPocket visor(&datos);
  SetUp(visor, state);
  TDibIG frame;
  frame.Crea(kWidth, -kHeight, 32);
  IDC dc(&frame);
  for (auto _ : state) {
    visor.DescartaCapa();
    visor.RepintateI(dc, kFrame, false);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MapRepaint)->Args({5, 0})->Args({20, 0})->Args({60, 0})->Args({20, 300});

// A repaint of the view as it stands: the ground is copied.
void BM_MapRepaintKept(benchmark::State& state) {
  TDatos_Zuntemap datos;
  TVisor_ZuntemapPocket visor(&datos);
  SetUp(visor, state);
  TDibIG frame;
  frame.Crea(kWidth, -kHeight, 32);
  IDC dc(&frame);
  for (auto _ : state) {
    visor.RepintateI(dc, kFrame, false);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MapRepaintKept)->Args({20, 0})->Args({20, 300});

// A frame of a drag, the pointer 6 pixels on each way: the ground shifted,
// two strips painted.
void BM_MapRepaintDragged(benchmark::State& state) {
  TDatos_Zuntemap datos;
  TVisor_ZuntemapPocket visor(&datos);
  SetUp(visor, state);
  TDibIG frame;
  frame.Crea(kWidth, -kHeight, 32);
  IDC dc(&frame);
  visor.RepintateI(dc, kFrame, false);
  int step = 0;
  visor.MouseDown(240, 400, 1, 0.0);
  for (auto _ : state) {
    // Out for 20 steps and back, so that the view stays over the town.
    const int out = ++step % 40, at = out <= 20 ? out : 40 - out;
    visor.MouseMove(240 + 6 * at, 400 + 6 * at, 1, 0.0);
    visor.RepintateI(dc, kFrame, false);
    benchmark::ClobberMemory();
  }
  visor.MouseUp(240, 400, 1);
}
BENCHMARK(BM_MapRepaintDragged)->Args({20, 0})->Args({20, 300});

}  // namespace

int main(int argc, char** argv) {
  zw_bench::RatioReporter reporter("BM_FrameCopy", "Time per 480 x 800 map repaint over a copy of the same frame:", 24, 7);
  return zw_bench::RunWithRatios(argc, argv, reporter);
}
