// The drawing context on a full 480 x 800 frame: fill, opaque blit, alpha
// blit and glyph-coverage blit, each also printed as a ratio to a plain
// memcpy of the same frame measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "DibIG.h"
#include "IDC.h"
#include "RatioReporter.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 800;
const TRectIG kFrame(0, 0, kWidth, kHeight);

// A 32-bit frame with some varied content.
void MakeFrame(TDibIG& b, bool alpha) {
  b.Crea(kWidth, -kHeight, 32);
  b.SetTieneAlphas(alpha);
  for (int y = 0; y < kHeight; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(b.Row(y));
    for (int x = 0; x < kWidth; ++x)
      row[x] = uint32_t((x * 7 + y) & 255) << 24 | uint32_t(x & 255) << 16 |
               uint32_t(y & 255) << 8 | 0x40;
  }
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<uint32_t> from(size_t(kWidth) * kHeight, 0x12345678), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memcpy);

void BM_Fill(benchmark::State& state) {
  TDibIG target;
  MakeFrame(target, false);
  IDC dc(&target);
  dc.SetBrush(TColorIG(10, 20, 30));
  for (auto _ : state) {
    dc.Rectangle(kFrame);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Fill);

void BM_OpaqueBlit(benchmark::State& state) {
  TDibIG target, source;
  MakeFrame(target, false);
  MakeFrame(source, false);
  IDC dc(&target);
  for (auto _ : state) {
    dc.StretchDIBits(kFrame, kFrame, &source);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OpaqueBlit);

// A loaded skin bitmap with alpha, finished as the resource manager does
// (premultiplied).
void BM_AlphaBlit(benchmark::State& state) {
  TDibIG target, source;
  MakeFrame(target, false);
  MakeFrame(source, true);
  source.Set_PreMultiplied();
  IDC dc(&target);
  for (auto _ : state) {
    dc.StretchDIBits(kFrame, kFrame, &source);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AlphaBlit);

void BM_GlyphBlit(benchmark::State& state) {
  TDibIG target, glyphs;
  MakeFrame(target, false);
  glyphs.Crea(kWidth, -kHeight, 8);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) glyphs.Row(y)[x] = uint8_t((x * 3 + y * 5) & 255);
  IDC dc(&target);
  TAdvStetchDIBitsData data;
  data.modo = kAdvCobertura;
  data.colorTinta = TColorIG(200, 30, 40).GetRGB();
  for (auto _ : state) {
    dc.StretchDIBits_Adv(kFrame, kFrame, &glyphs, data);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GlyphBlit);

}  // namespace

int main(int argc, char** argv) {
  zw_bench::RatioReporter reporter("BM_Memcpy", "Time per 480 x 800 frame over memcpy of the same frame:", 16, 6);
  return zw_bench::RunWithRatios(argc, argv, reporter);
}
