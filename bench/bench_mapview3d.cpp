// One repaint of the map view's two 3D modes into a 480 x 800 frame, the
// vehicle where the default skin puts it: whole, with the view unchanged,
// while the view follows the vehicle driving, and while dragged; each also
// printed as a ratio to a plain copy of the same frame measured in the same
// run.
#include <benchmark/benchmark.h>

#include <cstring>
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
// The default skin's vehicle in the 3D view: half across, 80 % down.
const TPointIG kVehicle(kWidth / 2, kHeight * 80 / 100);

void BM_FrameCopy(benchmark::State& state) {
  std::vector<uint32_t> from(size_t(kWidth) * kHeight, 0x12345678), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameCopy);

// state.range(0) is the 3D mode, state.range(1) metres per pixel x 10.
struct TMapa3D {
  explicit TMapa3D(benchmark::State& state) : visor(&datos) {
    visor.SetEscala(state.range(1) / 10.0);
    visor.SetPixelPosMobile({kVehicle.x, kHeight / 2}, kVehicle);
    visor.SetPosicion(TPuntoCoord(demo::kTrack[6].lon, demo::kTrack[6].lat), 270.0);
    visor.SetModo3D(static_cast<int>(state.range(0)));
    frame.Crea(kWidth, -kHeight, 32);
    dc.SetTarget(&frame);
  }
  TDatos_Zuntemap datos;
  TVisor_ZuntemapPocket visor;
  TDibIG frame;
  IDC dc;
};

// A whole repaint: the kept ground and names forgotten first.
void BM_Map3DRepaint(benchmark::State& state) {
  TMapa3D map(state);
  for (auto _ : state) {
    map.visor.DescartaCapa();
    map.visor.RepintateI(map.dc, kFrame, false);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Map3DRepaint)->Args({1, 20})->Args({2, 20})->Args({1, 60})->Args({2, 5});

// A repaint of the view as it stands: the ground is copied.
void BM_Map3DRepaintKept(benchmark::State& state) {
  TMapa3D map(state);
  for (auto _ : state) {
    map.visor.RepintateI(map.dc, kFrame, false);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Map3DRepaintKept)->Args({1, 20})->Args({2, 20});

// Following the vehicle along the demo track, turned with its course: each
// frame a new position.
void BM_Map3DFollowing(benchmark::State& state) {
  TMapa3D map(state);
  map.visor.SetSiguePosicion(true);
  size_t step = 0;
  for (auto _ : state) {
    const double t = (step++ % 100) / 100.0;
    const demo::TTrackPoint& a = demo::kTrack[6];
    const demo::TTrackPoint& b = demo::kTrack[(6 + 1) % demo::kTrackSize];
    map.visor.SetPosicion(TPuntoCoord(a.lon + (b.lon - a.lon) * t, a.lat + (b.lat - a.lat) * t), 270.0 + 30.0 * t);
    map.visor.SetRotacion(270.0 + 30.0 * t);
    map.visor.RepintateI(map.dc, kFrame, false);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Map3DFollowing)->Args({1, 20})->Args({2, 20});

// A frame of a drag, the pointer 6 pixels on each way.
void BM_Map3DRepaintDragged(benchmark::State& state) {
  TMapa3D map(state);
  map.visor.RepintateI(map.dc, kFrame, false);
  int step = 0;
  map.visor.MouseDown(240, 500, 1, 0.0);
  for (auto _ : state) {
    const int out = ++step % 40, at = out <= 20 ? out : 40 - out;
    map.visor.MouseMove(240 + 6 * at, 500 + 6 * at, 1, 0.0);
    map.visor.RepintateI(map.dc, kFrame, false);
    benchmark::ClobberMemory();
  }
  map.visor.MouseUp(240, 500, 1);
}
BENCHMARK(BM_Map3DRepaintDragged)->Args({1, 20})->Args({2, 20});

}  // namespace

int main(int argc, char** argv) {
  zw_bench::RatioReporter reporter("BM_FrameCopy", "Time per 480 x 800 3D map repaint over a copy of the same frame:", 24,
                                   7);
  return zw_bench::RunWithRatios(argc, argv, reporter);
}
