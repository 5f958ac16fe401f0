#include "Raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace zw_ui::raster {
namespace {

constexpr uint32_t kRgb = 0x00FFFFFF;

RECT Clip(const Target& target, const RECT& rect) {
  RECT r{std::max({rect.left, target.clip.left, LONG{0}}),
         std::max({rect.top, target.clip.top, LONG{0}}),
         std::min({rect.right, target.clip.right, static_cast<LONG>(target.width)}),
         std::min({rect.bottom, target.clip.bottom, static_cast<LONG>(target.height)})};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// The same for an area given by origin and size (not mirrored).
RECT Clip(const Target& target, const Area& area) {
  const int64_t left = std::max<int64_t>({area.x, target.clip.left, 0});
  const int64_t top = std::max<int64_t>({area.y, target.clip.top, 0});
  const int64_t right = std::min<int64_t>({area.x + area.width, target.clip.right, target.width});
  const int64_t bottom = std::min<int64_t>({area.y + area.height, target.clip.bottom, target.height});
  if (right <= left || bottom <= top) return RECT{};
  return RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
              static_cast<LONG>(bottom)};
}

void Normalise(int64_t& origin, int64_t& size, bool& flip) {
  if (size >= 0) return;
  origin += size;
  size = -size;
  flip = !flip;
}

// Where, of count source pixels starting at origin, destination pixel rel of
// size falls (pixel centres). Sizes come from ints, so nothing overflows.
int64_t Sample(int64_t rel, int64_t size, int64_t origin, int64_t count) {
  return origin + (2 * rel + 1) * count / (2 * size);
}

// Pixel readers, one per source depth; each answers an opaque BGRA pixel.
struct Fetch32 {
  uint32_t operator()(const uint8_t* row, int x) const {
    uint32_t pixel;
    std::memcpy(&pixel, row + 4 * static_cast<size_t>(x), 4);
    return pixel | kOpaque;
  }
};

struct Fetch24 {
  uint32_t operator()(const uint8_t* row, int x) const {
    const uint8_t* p = row + 3 * static_cast<size_t>(x);
    return kOpaque | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
  }
};

// One channel of a 16-bit mask, scaled up to eight bits through a table.
class Channel {
 public:
  explicit Channel(uint32_t mask) : mask_(mask & 0xFFFF) {
    if (!mask_) return;
    while (!((mask_ >> shift_) & 1)) ++shift_;
    const uint32_t max = mask_ >> shift_;
    scaled_.resize(max + 1);
    for (uint32_t v = 0; v <= max; ++v) scaled_[v] = static_cast<uint8_t>(v * 255 / max);
  }
  uint32_t operator()(uint32_t value) const { return mask_ ? scaled_[(value & mask_) >> shift_] : 0; }

 private:
  uint32_t mask_;
  int shift_ = 0;
  std::vector<uint8_t> scaled_;
};

struct Fetch16 {
  Channel red, green, blue;

  explicit Fetch16(const Source& s) : red(s.masks[0]), green(s.masks[1]), blue(s.masks[2]) {}
  uint32_t operator()(const uint8_t* row, int x) const {
    const uint32_t v = row[2 * x] | (uint32_t{row[2 * x + 1]} << 8);
    return kOpaque | (red(v) << 16) | (green(v) << 8) | blue(v);
  }
};

// Indexes past the colour table read as black.
struct Fetch8 {
  uint32_t colours[256];

  explicit Fetch8(const Source& s) {
    for (int i = 0; i < 256; ++i) {
      colours[i] = kOpaque;
      if (i >= s.paletteSize || !s.palette) continue;
      const RGBQUAD& c = s.palette[i];
      colours[i] |= (uint32_t{c.rgbRed} << 16) | (uint32_t{c.rgbGreen} << 8) | c.rgbBlue;
    }
  }
  uint32_t operator()(const uint8_t* row, int x) const { return colours[row[x]]; }
};

uint32_t Combine(uint32_t dest, uint32_t source, Rop rop) {
  switch (rop) {
    case Rop::And: return (dest & source) | kOpaque;
    case Rop::Or: return dest | source | kOpaque;
    case Rop::Xor: return (dest ^ source) | kOpaque;
    default: return source;
  }
}

// One stretch after clipping: which rows and columns of the source land on
// which pixels of the target.
struct Rows {
  const Target& target;
  const RECT& clip;
  const Area& dest;
  const Area& from;
  bool flipY;
  const Source& source;
  const std::vector<int>& columns;  // source column of each clipped target column, or -1
  Rop rop;
  const uint32_t* key;
};

template <class Fetch>
void StretchRows(const Rows& r, const Fetch& fetch) {
  const uint32_t keyRgb = r.key ? (*r.key & kRgb) : 0;
  for (int y = r.clip.top; y < r.clip.bottom; ++y) {
    const int64_t rel = r.flipY ? r.dest.height - 1 - (y - r.dest.y) : y - r.dest.y;
    const int64_t sy = Sample(rel, r.dest.height, r.from.y, r.from.height);
    if (sy < 0 || sy >= r.source.height) continue;
    const size_t memoryRow = static_cast<size_t>(r.source.bottomUp ? r.source.height - 1 - sy : sy);
    const uint8_t* row = r.source.bits + memoryRow * r.source.stride;
    uint32_t* out = r.target.pixels + static_cast<size_t>(y) * r.target.width;
    for (int x = r.clip.left; x < r.clip.right; ++x) {
      const int sx = r.columns[static_cast<size_t>(x - r.clip.left)];
      if (sx < 0) continue;
      const uint32_t pixel = fetch(row, sx);
      if (r.key && (pixel & kRgb) == keyRgb) continue;
      out[x] = Combine(out[x], pixel, r.rop);
    }
  }
}

// Four vectors of pixels a round (as -O2 leaves this loop scalar), then
// single vectors, the rest one by one. Inlined into each caller, whose
// instruction set the vectors take.
template <class Vector>
__attribute__((always_inline)) inline void CopyOpaqueRow(uint32_t* __restrict out, const uint32_t* __restrict in,
                                                         int count) {
  constexpr int kLanes = static_cast<int>(sizeof(Vector) / sizeof(uint32_t));
  int x = 0;
  for (; x + 4 * kLanes <= count; x += 4 * kLanes) {
    Vector a, b, c, d;
    std::memcpy(&a, in + x, sizeof a);
    std::memcpy(&b, in + x + kLanes, sizeof b);
    std::memcpy(&c, in + x + 2 * kLanes, sizeof c);
    std::memcpy(&d, in + x + 3 * kLanes, sizeof d);
    a |= kOpaque;
    b |= kOpaque;
    c |= kOpaque;
    d |= kOpaque;
    std::memcpy(out + x, &a, sizeof a);
    std::memcpy(out + x + kLanes, &b, sizeof b);
    std::memcpy(out + x + 2 * kLanes, &c, sizeof c);
    std::memcpy(out + x + 3 * kLanes, &d, sizeof d);
  }
  for (; x + kLanes <= count; x += kLanes) {
    Vector v;
    std::memcpy(&v, in + x, sizeof v);
    v |= kOpaque;
    std::memcpy(out + x, &v, sizeof v);
  }
  for (; x < count; ++x) out[x] = in[x] | kOpaque;
}

typedef uint32_t Quad __attribute__((vector_size(16)));

void CopyOpaquePortable(uint32_t* __restrict out, const uint32_t* __restrict in, int count) {
  CopyOpaqueRow<Quad>(out, in, count);
}

#if defined(__x86_64__) || defined(__i386__)
// Eight pixels a vector on processors with AVX2: the window copy of a whole
// frame is the largest row loop of every paint.
typedef uint32_t Octet __attribute__((vector_size(32)));

__attribute__((target("avx2"))) void CopyOpaqueAvx2(uint32_t* __restrict out, const uint32_t* __restrict in,
                                                    int count) {
  CopyOpaqueRow<Octet>(out, in, count);
}

// The same copies with stores that go past the caches. The first pixels
// are copied one by one up to a vector's bound of out, the last ones after
// the vectors; the caller fences once after the rows.
int CopyUpToBound(uint32_t* __restrict out, const uint32_t* __restrict in, int count, uintptr_t bound) {
  int x = 0;
  for (; x < count && reinterpret_cast<uintptr_t>(out + x) % bound != 0; ++x) out[x] = in[x] | kOpaque;
  return x;
}

void CopyTail(uint32_t* __restrict out, const uint32_t* __restrict in, int x, int count) {
  for (; x < count; ++x) out[x] = in[x] | kOpaque;
}

void StreamOpaqueSse2(uint32_t* __restrict out, const uint32_t* __restrict in, int count) {
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
  int x = CopyUpToBound(out, in, count, sizeof(__m128i));
  for (; x + 4 <= count; x += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(v, opaque));
  }
  CopyTail(out, in, x, count);
}

__attribute__((target("avx2"))) void StreamOpaqueAvx2(uint32_t* __restrict out, const uint32_t* __restrict in,
                                                      int count) {
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(kOpaque));
  int x = CopyUpToBound(out, in, count, sizeof(__m256i));
  for (; x + 8 <= count; x += 8) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
    _mm256_stream_si256(reinterpret_cast<__m256i*>(out + x), _mm256_or_si256(v, opaque));
  }
  CopyTail(out, in, x, count);
}

// The loops ZW_PIXEL_PATH (as for the drawing library's row loops) asks
// for; by default AVX2 when the processor runs it.
enum class RowPath { kPortable, kSse2, kAvx2 };

RowPath ChosenRowPath() {
  static const RowPath path = [] {
    const char* wanted = std::getenv("ZW_PIXEL_PATH");
    if (wanted != nullptr && std::strcmp(wanted, "portable") == 0) return RowPath::kPortable;
    const bool older = wanted != nullptr && std::strcmp(wanted, "sse2") == 0;
    return !older && __builtin_cpu_supports("avx2") ? RowPath::kAvx2 : RowPath::kSse2;
  }();
  return path;
}
#endif

using OpaqueCopy = void (*)(uint32_t* __restrict out, const uint32_t* __restrict in, int count);

// A copy of at least this many pixels (a whole frame to a window) streams
// its stores past the caches: what it writes is read next by the display,
// not by the processor, and cached it would push out the back buffer and
// the pictures the next paint reads.
constexpr int64_t kStreamedPixels = int64_t{256} * 1024;

// The row copy of this processor for a copy of that many pixels.
OpaqueCopy OpaqueRowCopy(int64_t pixels) {
#if defined(__x86_64__) || defined(__i386__)
  const bool stream = pixels >= kStreamedPixels;
  switch (ChosenRowPath()) {
    case RowPath::kAvx2: return stream ? &StreamOpaqueAvx2 : &CopyOpaqueAvx2;
    case RowPath::kSse2: return stream ? &StreamOpaqueSse2 : &CopyOpaquePortable;
    case RowPath::kPortable: break;
  }
#else
  (void)pixels;
#endif
  return &CopyOpaquePortable;
}

// Orders streamed stores before whatever reads the pixels next.
void FinishRowCopies() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_sfence();
#endif
}

// The common case of painting a 32-bit back buffer unscaled.
bool CopyRowsFast(const Target& target, const RECT& c, Area dest, const Source& source, Area from,
                  bool flipX, bool flipY, Rop rop, const uint32_t* key) {
  if (source.bitsPerPixel != 32 || rop != Rop::Copy || key || flipX || flipY ||
      dest.width != from.width || dest.height != from.height) {
    return false;
  }
  const int64_t sx = from.x + (c.left - dest.x);
  const int64_t sy = from.y + (c.top - dest.y);
  if (sx < 0 || sy < 0 || sx + (c.right - c.left) > source.width ||
      sy + (c.bottom - c.top) > source.height) {
    return false;
  }
  const OpaqueCopy copy = OpaqueRowCopy(int64_t{c.right - c.left} * (c.bottom - c.top));
  for (int y = c.top; y < c.bottom; ++y) {
    const int64_t row = sy + (y - c.top);
    const size_t memoryRow = static_cast<size_t>(source.bottomUp ? source.height - 1 - row : row);
    const auto* __restrict in =
        reinterpret_cast<const uint32_t*>(source.bits + memoryRow * source.stride) + sx;
    uint32_t* __restrict out = target.pixels + static_cast<size_t>(y) * target.width + c.left;
    copy(out, in, c.right - c.left);
  }
  FinishRowCopies();
  return true;
}

}  // namespace

uint32_t FromColorRef(COLORREF colour) {
  return kOpaque | (uint32_t{GetRValue(colour)} << 16) | (uint32_t{GetGValue(colour)} << 8) |
         GetBValue(colour);
}

COLORREF ToColorRef(uint32_t pixel) {
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

bool SourceRop(DWORD rop, Rop& out) {
  switch (rop) {
    case SRCCOPY: out = Rop::Copy; return true;
    case SRCAND: out = Rop::And; return true;
    case SRCPAINT: out = Rop::Or; return true;
    case SRCINVERT: out = Rop::Xor; return true;
    default: return false;
  }
}

void Fill(const Target& target, const RECT& rect, uint32_t pixel) {
  const RECT c = Clip(target, rect);
  for (int y = c.top; y < c.bottom; ++y) {
    uint32_t* row = target.pixels + static_cast<size_t>(y) * target.width;
    std::fill(row + c.left, row + c.right, pixel | kOpaque);
  }
}

void Fill(const Target& target, Area area, uint32_t pixel) {
  bool flip = false;
  Normalise(area.x, area.width, flip);
  Normalise(area.y, area.height, flip);
  Fill(target, Clip(target, area), pixel);
}

void Stretch(const Target& target, Area dest, const Source& source, Area from, Rop rop,
             const uint32_t* key) {
  bool flipX = false;
  bool flipY = false;
  Normalise(dest.x, dest.width, flipX);
  Normalise(dest.y, dest.height, flipY);
  Normalise(from.x, from.width, flipX);
  Normalise(from.y, from.height, flipY);
  if (!dest.width || !dest.height || !from.width || !from.height || !source.bits) return;
  const RECT c = Clip(target, dest);
  if (c.left >= c.right || c.top >= c.bottom) return;
  if (CopyRowsFast(target, c, dest, source, from, flipX, flipY, rop, key)) return;

  std::vector<int> columns(static_cast<size_t>(c.right - c.left));
  for (int x = c.left; x < c.right; ++x) {
    const int64_t rel = flipX ? dest.width - 1 - (x - dest.x) : x - dest.x;
    const int64_t sx = Sample(rel, dest.width, from.x, from.width);
    columns[static_cast<size_t>(x - c.left)] = sx < 0 || sx >= source.width ? -1 : static_cast<int>(sx);
  }
  const Rows rows{target, c, dest, from, flipY, source, columns, rop, key};
  switch (source.bitsPerPixel) {
    case 32: StretchRows(rows, Fetch32{}); break;
    case 24: StretchRows(rows, Fetch24{}); break;
    case 16: StretchRows(rows, Fetch16(source)); break;
    default: StretchRows(rows, Fetch8(source)); break;
  }
}

void Blend(const Target& target, Area dest, const uint32_t* pixels, int width, int height) {
  if (dest.width <= 0 || dest.height <= 0 || width <= 0 || height <= 0) return;
  const RECT c = Clip(target, dest);
  for (int y = c.top; y < c.bottom; ++y) {
    const int64_t sy = Sample(y - dest.y, dest.height, 0, height);
    uint32_t* out = target.pixels + static_cast<size_t>(y) * target.width;
    for (int x = c.left; x < c.right; ++x) {
      const int64_t sx = Sample(x - dest.x, dest.width, 0, width);
      const uint32_t s = pixels[static_cast<size_t>(sy * width + sx)];
      const uint32_t a = s >> 24;
      const uint32_t d = out[x];
      uint32_t mixed = kOpaque;
      for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t channel = (((s >> shift) & 0xFF) * a + ((d >> shift) & 0xFF) * (255 - a) + 127) / 255;
        mixed |= channel << shift;
      }
      out[x] = mixed;
    }
  }
}

}  // namespace zw_ui::raster
