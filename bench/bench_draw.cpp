// The drawing context on a full 480 x 800 frame: fill, opaque blit, alpha
// blit and glyph-coverage blit, each also printed as a ratio to a plain
// memcpy of the same frame measured in the same run. The same four on every
// instruction set the machine runs (BM_AlphaBlitPath/avx2, ...), and beside
// them the distribution's pixel compositor on the same frames where the
// build found it (BM_PeerAlphaBlit, ...).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#if defined(ZW_BENCH_PIXMAN)
#include <pixman.h>
#endif

#include "DibIG.h"
#include "IDC.h"
#include "PixelOps.h"
#include "RatioReporter.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 800;
const TRectIG kFrame(0, 0, kWidth, kHeight);

// Varied content: a frame pixel (not premultiplied) and a byte of a glyph
// mask.
uint32_t FramePixel(int x, int y) {
  return uint32_t((x * 7 + y) & 255) << 24 | uint32_t(x & 255) << 16 | uint32_t(y & 255) << 8 |
         0x40;
}

uint8_t GlyphByte(int x, int y) {
  return uint8_t((x * 3 + y * 5) & 255);
}

// A 32-bit frame with that content.
void MakeFrame(TDibIG& b, bool alpha) {
  b.Crea(kWidth, -kHeight, 32);
  b.SetTieneAlphas(alpha);
  for (int y = 0; y < kHeight; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(b.Row(y));
    for (int x = 0; x < kWidth; ++x) row[x] = FramePixel(x, y);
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
    for (int x = 0; x < kWidth; ++x) glyphs.Row(y)[x] = GlyphByte(x, y);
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

// Each of the four again on one instruction set, the default restored after.
void RegisterPaths() {
  using Body = void (*)(benchmark::State&);
  const struct {
    const char* name;
    Body body;
  } kBodies[] = {{"BM_FillPath/", BM_Fill},
                 {"BM_OpaqueBlitPath/", BM_OpaqueBlit},
                 {"BM_AlphaBlitPath/", BM_AlphaBlit},
                 {"BM_GlyphBlitPath/", BM_GlyphBlit}};
  const zw_draw::PixelPath kPaths[] = {zw_draw::PixelPath::Portable, zw_draw::PixelPath::Sse2,
                                       zw_draw::PixelPath::Avx2, zw_draw::PixelPath::Avx512,
                                       zw_draw::PixelPath::Neon};
  for (const auto& b : kBodies) {
    for (zw_draw::PixelPath path : kPaths) {
      if (!zw_draw::PixelPathAvailable(path)) continue;
      const std::string name = std::string(b.name) + zw_draw::PixelPathName(path);
      const Body body = b.body;
      benchmark::RegisterBenchmark(name.c_str(), [body, path](benchmark::State& state) {
        const zw_draw::PixelPath before = zw_draw::ActivePixelPath();
        zw_draw::UsePixelPath(path);
        body(state);
        zw_draw::UsePixelPath(before);
      });
    }
  }
}

#if defined(ZW_BENCH_PIXMAN)
// The peer: the same frames as images of the compositor (premultiplied where
// they have alpha), drawn the same way.
uint32_t PeerPixel(uint32_t px, bool alpha) {
  return alpha ? zw_draw::Scale(px | zw_draw::kAlphaMask, px >> 24) : px;
}

struct PeerFrame {
  std::vector<uint32_t> pixels;
  pixman_image_t* image;

  PeerFrame(pixman_format_code_t format, bool alpha) : pixels(size_t(kWidth) * kHeight) {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x)
        pixels[size_t(y) * kWidth + x] = PeerPixel(FramePixel(x, y), alpha);
    }
    image = pixman_image_create_bits(format, kWidth, kHeight, pixels.data(), kWidth * 4);
  }
  ~PeerFrame() { pixman_image_unref(image); }
  PeerFrame(const PeerFrame&) = delete;
  PeerFrame& operator=(const PeerFrame&) = delete;
};

void Composite(benchmark::State& state, pixman_op_t op, pixman_image_t* src, pixman_image_t* mask,
               pixman_image_t* dst) {
  for (auto _ : state) {
    pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
}

void BM_PeerFill(benchmark::State& state) {
  PeerFrame target(PIXMAN_a8r8g8b8, false);
  for (auto _ : state) {
    pixman_fill(target.pixels.data(), kWidth, 32, 0, 0, kWidth, kHeight, 0xFF0A141E);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PeerFill);

void BM_PeerOpaqueBlit(benchmark::State& state) {
  PeerFrame target(PIXMAN_a8r8g8b8, false), source(PIXMAN_x8r8g8b8, false);
  Composite(state, PIXMAN_OP_SRC, source.image, nullptr, target.image);
}
BENCHMARK(BM_PeerOpaqueBlit);

void BM_PeerAlphaBlit(benchmark::State& state) {
  PeerFrame target(PIXMAN_a8r8g8b8, false), source(PIXMAN_a8r8g8b8, true);
  Composite(state, PIXMAN_OP_OVER, source.image, nullptr, target.image);
}
BENCHMARK(BM_PeerAlphaBlit);

void BM_PeerGlyphBlit(benchmark::State& state) {
  PeerFrame target(PIXMAN_a8r8g8b8, false);
  std::vector<uint8_t> coverage(size_t(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) coverage[size_t(y) * kWidth + x] = GlyphByte(x, y);
  pixman_image_t* mask = pixman_image_create_bits(
      PIXMAN_a8, kWidth, kHeight, reinterpret_cast<uint32_t*>(coverage.data()), kWidth);
  const pixman_color_t ink = {200 * 257, 30 * 257, 40 * 257, 0xFFFF};
  pixman_image_t* solid = pixman_image_create_solid_fill(&ink);
  Composite(state, PIXMAN_OP_OVER, solid, mask, target.image);
  pixman_image_unref(solid);
  pixman_image_unref(mask);
}
BENCHMARK(BM_PeerGlyphBlit);
#endif

}  // namespace

int main(int argc, char** argv) {
  RegisterPaths();
  // The path the other rows of a run take, in the context of every output.
  benchmark::AddCustomContext("pixel_path", zw_draw::PixelPathName(zw_draw::ActivePixelPath()));
  zw_bench::RatioReporter reporter("BM_Memcpy", "Time per 480 x 800 frame over memcpy of the same frame:", 16, 6);
  return zw_bench::RunWithRatios(argc, argv, reporter);
}
