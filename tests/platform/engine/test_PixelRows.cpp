// The drawing row loops on every instruction set the machine runs, against
// the portable loops (the same pixels over sizes, alignments, opacities and
// alphas, and nothing written outside the row), and the portable loops
// against the exact arithmetic.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "DibIG.h"
#include "IDC.h"
#include "PixelOps.h"

using zw_draw::PixelPath;

namespace {

constexpr PixelPath kAllPaths[] = {PixelPath::Portable, PixelPath::Sse2, PixelPath::Avx2,
                                   PixelPath::Avx512, PixelPath::Neon};
constexpr int kSizes[] = {0,  1,  2,  3,  4,  5,  7,  8,  9,   15,  16,  17,  31,
                          32, 33, 63, 64, 65, 79, 80, 81, 127, 128, 129, 143, 480};
constexpr uint32_t kLevels[] = {0, 1, 2, 127, 128, 129, 253, 254, 255};
constexpr int kGuard = 8;    // pixels kept around each row, never to be written
constexpr int kOffsets = 16;  // row starts at 0..15 pixels past a 64-byte boundary

// Restores the path chosen before the test.
class PathGuard {
 public:
  PathGuard() : m_before(zw_draw::ActivePixelPath()) {}
  ~PathGuard() { zw_draw::UsePixelPath(m_before); }

 private:
  PixelPath m_before;
};

// The paths other than the portable one that this machine runs.
std::vector<PixelPath> FastPaths() {
  std::vector<PixelPath> paths;
  for (PixelPath p : kAllPaths)
    if (p != PixelPath::Portable && zw_draw::PixelPathAvailable(p)) paths.push_back(p);
  return paths;
}

// A premultiplied pixel: no colour above its alpha; alpha 0 and 255 often.
uint32_t Premultiplied(std::mt19937& rng) {
  const uint32_t pick = rng() % 8;
  const uint32_t a = pick == 0 ? 0 : pick == 1 ? 255 : rng() % 256;
  uint32_t px = a << 24;
  for (int shift = 0; shift < 24; shift += 8) px |= (rng() % (a + 1)) << shift;
  return px;
}

// The row buffers of one case: a target and a source starting at given
// offsets past a 64-byte boundary, with guard pixels around both. The
// contents depend on the seed only, not on where the buffers lie.
struct Rows {
  std::vector<uint32_t> target, source;
  std::vector<uint8_t> coverage;
  size_t size;
  uint32_t* targetBase;
  uint32_t* sourceBase;
  int dOffset, sOffset;

  Rows(int n, int dOff, int sOff, uint32_t seed)
      : target(size_t(n + 2 * kGuard + kOffsets + 16)),
        source(target.size()),
        coverage(target.size()),
        size(size_t(n + 2 * kGuard + kOffsets)),
        targetBase(Aligned(target.data())),
        sourceBase(Aligned(source.data())),
        dOffset(dOff),
        sOffset(sOff) {
    std::mt19937 rng(seed);
    for (size_t i = 0; i < size; ++i) targetBase[i] = rng();
    // Runs of wholly opaque and wholly clear pixels among the mixed ones,
    // short ones or ones longer than the loops' blocks.
    const bool longRuns = seed % 2 != 0;
    for (size_t i = 0; i < size; ++i) {
      const size_t run = (i / (longRuns ? 71 : 11)) % 3;
      sourceBase[i] = run == 0 ? Premultiplied(rng) : run == 1 ? (rng() | 0xFF000000u) : 0;
    }
    // Runs of blank and solid coverage among the mixed bytes.
    for (size_t i = 0; i < size; ++i) {
      const size_t run = (i / (longRuns ? 67 : 13)) % 3;
      coverage[i] = uint8_t(run == 0 ? rng() : run == 1 ? 255 : 0);
    }
  }
  uint32_t* D() { return targetBase + kGuard + dOffset; }
  const uint32_t* S() { return sourceBase + kGuard + sOffset; }
  const uint8_t* C() { return coverage.data() + kGuard + sOffset; }
  // The target with its guards.
  std::vector<uint32_t> Target() const { return {targetBase, targetBase + size}; }

 private:
  static uint32_t* Aligned(uint32_t* p) {
    while (reinterpret_cast<uintptr_t>(p) % 64) ++p;
    return p;
  }
};

// One row operation drawn from a case's buffers.
struct Op {
  const char* name;
  void (*draw)(Rows& rows, int n, uint32_t level);
};

const Op kOps[] = {
    {"fill", [](Rows& r, int n, uint32_t level) { zw_draw::FillRow(r.D(), n, 0x123456u * level); }},
    {"over a constant",
     [](Rows& r, int n, uint32_t level) {
       zw_draw::OverConstRow(r.D(), n, zw_draw::Scale(0xFF4080C0u, level));
     }},
    {"copy", [](Rows& r, int n, uint32_t) { zw_draw::CopyRow(r.D(), r.S(), n); }},
    {"over", [](Rows& r, int n, uint32_t) { zw_draw::OverRow(r.D(), r.S(), n); }},
    {"over at an opacity",
     [](Rows& r, int n, uint32_t level) { zw_draw::OverRowOpacity(r.D(), r.S(), n, level); }},
    {"blend at an opacity",
     [](Rows& r, int n, uint32_t level) { zw_draw::BlendRowOpacity(r.D(), r.S(), n, level); }},
    {"coverage", [](Rows& r, int n,
                    uint32_t level) { zw_draw::CoverageRow(r.D(), r.C(), n, 0xFFC81E28u, level); }},
    {"coverage of a grey mask",
     [](Rows& r, int n, uint32_t level) {
       zw_draw::MaskCoverageRow(r.D(), r.C(), n, 0xFF3C64E6u, level);
     }},
};

// The target row and its guards after one operation on the given path.
std::vector<uint32_t> DrawOn(PixelPath path, const Op& op, int n, int dOff, int sOff,
                             uint32_t level) {
  EXPECT_TRUE(zw_draw::UsePixelPath(path));
  Rows rows(n, dOff, sOff, uint32_t(n * 131 + dOff * 17 + sOff * 7 + level));
  op.draw(rows, n, level);
  return rows.Target();
}

TEST(PixelRows, EveryPathDrawsThePortablePixels) {
  PathGuard guard;
  const std::vector<PixelPath> paths = FastPaths();
  for (PixelPath path : paths) {
    for (const Op& op : kOps) {
      for (int n : kSizes) {
        for (int dOff = 0; dOff < kOffsets; ++dOff) {
          for (uint32_t level : kLevels) {
            const int sOff = (dOff * 3 + n) % kOffsets;  // source alignment apart from the target's
            SCOPED_TRACE(std::string(zw_draw::PixelPathName(path)) + " " + op.name +
                         " n=" + std::to_string(n) + " offsets " + std::to_string(dOff) + "/" +
                         std::to_string(sOff) + " level " + std::to_string(level));
            const std::vector<uint32_t> expected =
                DrawOn(PixelPath::Portable, op, n, dOff, sOff, level);
            ASSERT_EQ(DrawOn(path, op, n, dOff, sOff, level), expected);
          }
        }
      }
    }
  }
}

// Rectangles through the whole-rectangle loops, which draw rows lying end
// to end as one row: against the portable loops row by row, the pixels
// between rows and around the rectangle untouched.
struct RectCase {
  const char* name;
  int w, h;
  int gap;  // pixels from the end of one row to the start of the next
  bool bottomUp;
};

const RectCase kRects[] = {
    {"end to end", 37, 5, 0, false}, {"one row", 53, 1, 0, false},  {"a gap between rows", 37, 5, 3, false},
    {"bottom-up", 37, 5, 0, true},   {"one column", 1, 9, 0, false}, {"frame rows", 480, 6, 0, false},
    {"bottom-up with a gap", 29, 4, 1, true}};

enum class RectOp { Fill, Copy, Over };

std::vector<uint32_t> DrawRect(PixelPath path, RectOp op, const RectCase& c, bool rowByRow) {
  EXPECT_TRUE(zw_draw::UsePixelPath(path));
  const int pitch = c.w + c.gap;
  std::vector<uint32_t> target(size_t(pitch) * c.h + 2 * kGuard), source(target.size());
  std::mt19937 rng(uint32_t(c.w * 7 + c.h));
  for (uint32_t& px : target) px = rng();
  for (uint32_t& px : source) px = Premultiplied(rng);
  const ptrdiff_t pixelStep = c.bottomUp ? -pitch : pitch;
  const ptrdiff_t step = pixelStep * ptrdiff_t(sizeof(uint32_t));
  const size_t first = kGuard + (c.bottomUp ? size_t(pitch) * size_t(c.h - 1) : 0);
  uint32_t* d = target.data() + first;
  const uint32_t* s = source.data() + first;
  const uint32_t colour = 0x20406080u;
  if (!rowByRow) {
    if (op == RectOp::Fill) zw_draw::FillRect(d, step, c.w, c.h, colour);
    if (op == RectOp::Copy) zw_draw::CopyRect(d, step, s, step, c.w, c.h);
    if (op == RectOp::Over) zw_draw::OverRect(d, step, s, step, c.w, c.h);
    return target;
  }
  for (int y = 0; y < c.h; ++y) {
    uint32_t* dRow = d + pixelStep * y;
    const uint32_t* sRow = s + pixelStep * y;
    if (op == RectOp::Fill) zw_draw::FillRow(dRow, c.w, colour);
    if (op == RectOp::Copy) zw_draw::CopyRow(dRow, sRow, c.w);
    if (op == RectOp::Over) zw_draw::OverRow(dRow, sRow, c.w);
  }
  return target;
}

TEST(PixelRows, RectanglesDrawEveryRowOnEveryPath) {
  PathGuard guard;
  std::vector<PixelPath> paths = FastPaths();
  paths.push_back(PixelPath::Portable);
  for (PixelPath path : paths) {
    for (RectOp op : {RectOp::Fill, RectOp::Copy, RectOp::Over}) {
      for (const RectCase& c : kRects) {
        SCOPED_TRACE(std::string(zw_draw::PixelPathName(path)) + " op " +
                     std::to_string(int(op)) + " " + c.name);
        const std::vector<uint32_t> expected = DrawRect(PixelPath::Portable, op, c, true);
        EXPECT_EQ(DrawRect(path, op, c, false), expected);
      }
    }
  }
}

// round(x / 255), the exact arithmetic the loops stand for.
uint32_t Round255(uint32_t x) {
  return (2 * x + 255) / 510;
}

uint32_t Channel(uint32_t px, int shift) {
  return (px >> shift) & 255;
}

TEST(PixelRows, PortableLoopsKeepTheExactArithmetic) {
  PathGuard guard;
  ASSERT_TRUE(zw_draw::UsePixelPath(PixelPath::Portable));
  std::mt19937 rng(7);
  for (int i = 0; i < 4000; ++i) {
    const uint32_t d = rng();
    const uint32_t s = Premultiplied(rng);
    const uint32_t level = kLevels[size_t(i) % std::size(kLevels)];
    const uint8_t cov = uint8_t(rng());
    uint32_t over = d, opacity = d, covered = d, masked = d;
    zw_draw::OverRow(&over, &s, 1);
    zw_draw::OverRowOpacity(&opacity, &s, 1, level);
    zw_draw::CoverageRow(&covered, &cov, 1, 0xFFC81E28u, level);
    // A grey level of 255 - cov covers as much as cov.
    const uint8_t grey = uint8_t(255 - cov);
    zw_draw::MaskCoverageRow(&masked, &grey, 1, 0xFFC81E28u, level);
    const uint32_t a = s >> 24;
    const uint32_t k = Round255(uint32_t(cov) * level);
    for (int shift = 0; shift < 24; shift += 8) {
      SCOPED_TRACE("pixel " + std::to_string(i) + " channel " + std::to_string(shift / 8));
      const uint32_t dc = Channel(d, shift), sc = Channel(s, shift);
      EXPECT_EQ(Channel(over, shift), sc + Round255(dc * (255 - a)));
      const uint32_t scaled = Round255(sc * level);
      const uint32_t scaledAlpha = Round255(a * level);
      EXPECT_EQ(Channel(opacity, shift), scaled + Round255(dc * (255 - scaledAlpha)));
      EXPECT_EQ(Channel(covered, shift),
                Round255(Channel(0xFFC81E28u, shift) * k + dc * (255 - k)));
      EXPECT_EQ(Channel(masked, shift), Channel(covered, shift));
    }
    EXPECT_EQ(masked >> 24, 255u);
    EXPECT_EQ(over >> 24, 255u);
    EXPECT_EQ(opacity >> 24, 255u);
    EXPECT_EQ(covered >> 24, 255u);
  }
}

TEST(PixelRows, PathsAreChosenOnlyWhereAvailable) {
  PathGuard guard;
  EXPECT_TRUE(zw_draw::PixelPathAvailable(PixelPath::Portable));
  for (PixelPath path : kAllPaths) {
    SCOPED_TRACE(zw_draw::PixelPathName(path));
    const PixelPath before = zw_draw::ActivePixelPath();
    const bool available = zw_draw::PixelPathAvailable(path);
    EXPECT_EQ(zw_draw::UsePixelPath(path), available);
    EXPECT_EQ(zw_draw::ActivePixelPath(), available ? path : before);
  }
#if defined(__x86_64__)
  EXPECT_TRUE(zw_draw::PixelPathAvailable(PixelPath::Sse2));
  EXPECT_EQ(zw_draw::PixelPathAvailable(PixelPath::Avx2), __builtin_cpu_supports("avx2") != 0);
  EXPECT_EQ(zw_draw::PixelPathAvailable(PixelPath::Avx512),
            __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl"));
  EXPECT_FALSE(zw_draw::PixelPathAvailable(PixelPath::Neon));
#endif
}

// A frame after drawing through the drawing context with a clip: a
// premultiplied picture, a glyph mask and translucent fills, cut at every
// edge.
std::vector<uint32_t> DrawScene(const TRectIG& clip) {
  TDibIG frame, picture, glyph;
  frame.Crea(67, -41, 32);
  picture.Crea(53, -29, 32);
  glyph.Crea(53, -29, 8);
  std::mt19937 rng(11);
  for (int y = 0; y < 41; ++y)
    for (int x = 0; x < 67; ++x) reinterpret_cast<uint32_t*>(frame.Row(y))[x] = rng();
  for (int y = 0; y < 29; ++y) {
    for (int x = 0; x < 53; ++x) {
      reinterpret_cast<uint32_t*>(picture.Row(y))[x] = Premultiplied(rng);
      glyph.Row(y)[x] = uint8_t(rng());
    }
  }
  picture.SetTieneAlphas(true);
  picture.Set_PreMultiplied();
  IDC dc(&frame);
  dc.PushClipRect(clip);
  const TRectIG whole(0, 0, 53, 29);
  dc.StretchDIBits(TRectIG(-5, 3, 48, 32), whole, &picture);
  dc.StretchDIBits(TRectIG(20, 15, 73, 44), whole, &picture);
  TAdvStetchDIBitsData ink;
  ink.modo = kAdvCobertura;
  ink.colorTinta = TColorIG(200, 30, 40).GetRGB();
  ink.alpha = 200;
  dc.StretchDIBits_Adv(TRectIG(7, -9, 60, 20), whole, &glyph, ink);
  TAdvStetchDIBitsData faded;
  faded.modo = kAdvOpacidad;
  faded.alpha = 90;
  dc.StretchDIBits_Adv(TRectIG(1, 1, 54, 30), whole, &picture, faded);
  dc.SetBrush(TColorIG(10, 200, 30));
  dc.RectangleA(TRectIG(3, 2, 64, 39), 77);
  dc.Rectangle(TRectIG(30, 30, 66, 40));
  std::vector<uint32_t> pixels;
  for (int y = 0; y < 41; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(frame.Row(y));
    pixels.insert(pixels.end(), row, row + 67);
  }
  return pixels;
}

TEST(PixelRows, ClippedDrawingIsTheSameOnEveryPath) {
  PathGuard guard;
  const TRectIG clips[] = {TRectIG(0, 0, 67, 41), TRectIG(1, 2, 66, 40), TRectIG(3, 0, 12, 41),
                           TRectIG(9, 5, 10, 6), TRectIG(13, 7, 57, 33)};
  for (const TRectIG& clip : clips) {
    ASSERT_TRUE(zw_draw::UsePixelPath(PixelPath::Portable));
    const std::vector<uint32_t> expected = DrawScene(clip);
    for (PixelPath path : FastPaths()) {
      SCOPED_TRACE(std::string(zw_draw::PixelPathName(path)) + " clip " +
                   std::to_string(clip.left) + "," + std::to_string(clip.top) + "," +
                   std::to_string(clip.right) + "," + std::to_string(clip.bottom));
      ASSERT_TRUE(zw_draw::UsePixelPath(path));
      EXPECT_EQ(DrawScene(clip), expected);
    }
  }
}

}  // namespace
