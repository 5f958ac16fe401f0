// The row loops eight pixels at a time with AVX2, chosen at run time where
// the processor has it. Channels are worked on in place in 16-bit lanes: the
// even lanes hold blue and red, the odd ones green and alpha, so no lane is
// ever moved across. The arithmetic is that of the portable loops (x / 255
// rounded is ((x + 128) * 257) >> 16 for these products, exactly). The
// blends store to aligned addresses once past the first few pixels; those
// and the last few of a row go through the SSE2 loops (the coverage loops
// take them as one run of eight of their own).
#include "PixelRows.h"

#include <cstring>

#if defined(__AVX2__)
#include <immintrin.h>

namespace zw_draw {

namespace {

__m256i Load8(const uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

void Store8(uint32_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// Pixels before d + i is 32-byte aligned, so that the stores after it are
// (none for a row that never is).
int HeadOf(const uint32_t* d) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(d);
  return (address & 3) ? 0 : int((32 - (address & 31)) & 31) / 4;
}

__m256i Opaque() {
  return _mm256_set1_epi32(int(0xFF000000u));
}

// The value, which the compiler then no longer knows for a constant: kept
// in a register through the loops instead of being built again inside them.
__m256i Held(__m256i v) {
  __asm__("" : "+x"(v));
  return v;
}

// The constants of the arithmetic, made once for a row, and the arithmetic.
class Lanes {
 public:
  Lanes()
      : m_opaque(Held(_mm256_set1_epi32(int(0xFF000000u)))),
        m_lowBytes(Held(_mm256_set1_epi32(0x00FF00FF))),
        m_half(Held(_mm256_set1_epi16(128))),
        m_257(Held(_mm256_set1_epi16(257))),
        m_alphas(Held(_mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3,
                                       -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1))),
        m_bytes(Held(_mm256_setr_epi8(0, -1, 0, -1, 1, -1, 1, -1, 2, -1, 2, -1, 3, -1, 3, -1, 4, -1, 4, -1, 5,
                                      -1, 5, -1, 6, -1, 6, -1, 7, -1, 7, -1))) {}

  __m256i Opaque() const { return m_opaque; }
  __m256i LowBytes() const { return m_lowBytes; }
  __m256i Even(__m256i px) const { return _mm256_and_si256(px, m_lowBytes); }
  static __m256i Odd(__m256i px) { return _mm256_srli_epi16(px, 8); }

  // Even and odd lanes of results below 256 back into pixels.
  static __m256i Join(__m256i even, __m256i odd) { return _mm256_or_si256(even, _mm256_slli_epi16(odd, 8)); }

  __m256i Div255(__m256i x) const { return _mm256_mulhi_epu16(_mm256_add_epi16(x, m_half), m_257); }

  // A factor of each pixel (its 32-bit lane, 0-255) in both of its 16-bit
  // lanes.
  static __m256i Twice(__m256i k) { return _mm256_or_si256(k, _mm256_slli_epi32(k, 16)); }

  // Every channel times k / 255, k2 as Twice gives it.
  __m256i Scale8(__m256i px, __m256i k2) const {
    return Join(Div255(_mm256_mullo_epi16(Even(px), k2)), Div255(_mm256_mullo_epi16(Odd(px), k2)));
  }

  // 255 - alpha of each pixel, in both of its 16-bit lanes.
  __m256i InverseAlpha2(__m256i s) const {
    return _mm256_xor_si256(_mm256_shuffle_epi8(s, m_alphas), m_lowBytes);
  }

  // Premultiplied s over d; opaque results.
  __m256i Over8(__m256i d, __m256i s) const {
    return _mm256_or_si256(_mm256_add_epi8(s, Scale8(d, InverseAlpha2(s))), m_opaque);
  }

  // Colour c (split into even and odd lanes) over d at k2 / 255, ik2 being
  // 255 - k2; opaque results.
  __m256i Mix8(__m256i d, __m256i cEven, __m256i cOdd, __m256i k2, __m256i ik2) const {
    const __m256i even = _mm256_add_epi16(_mm256_mullo_epi16(cEven, k2), _mm256_mullo_epi16(Even(d), ik2));
    const __m256i odd = _mm256_add_epi16(_mm256_mullo_epi16(cOdd, k2), _mm256_mullo_epi16(Odd(d), ik2));
    return _mm256_or_si256(Join(Div255(even), Div255(odd)), m_opaque);
  }

  // Eight bytes, each in both 16-bit lanes of its pixel's 32-bit lane.
  __m256i Spread8(const uint8_t* p) const {
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return _mm256_shuffle_epi8(_mm256_broadcastq_epi64(bytes), m_bytes);
  }

 private:
  const __m256i m_opaque;
  const __m256i m_lowBytes;
  const __m256i m_half;
  const __m256i m_257;
  const __m256i m_alphas;
  const __m256i m_bytes;
};

// Pixels of d before the first one on a 32-byte boundary, at most n.
int AlignedFrom(const uint32_t* d, int n) {
  const int head = HeadOf(d);
  return head < n ? head : n;
}

// Short rows (the sides of a frame, the gaps between boxes) as two stores
// that overlap in the middle; longer ones as an unaligned store for the
// first eight pixels, aligned stores eight vectors a round from there, and
// the last eight pixels again unaligned. Pixels written twice get the same
// value twice.
void Fill(uint32_t* d, int n, uint32_t px) {
  const uint32_t opaque = px | 0xFF000000u;
  if (n < 4) {
    for (int i = 0; i < n; ++i) d[i] = opaque;
    return;
  }
  if (n <= 8) {
    const __m128i quad = _mm_set1_epi32(int(opaque));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), quad);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 4), quad);
    return;
  }
  const __m256i v = _mm256_set1_epi32(int(opaque));
  Store8(d, v);
  Store8(d + n - 8, v);
  if (n <= 16) return;
  int i = HeadOf(d);
  if (i == 0 && (reinterpret_cast<uintptr_t>(d) & 31)) {
    for (; i + 8 <= n; i += 8) Store8(d + i, v);
    return;
  }
  auto* aligned = reinterpret_cast<__m256i*>(d + i);
  const auto* end = reinterpret_cast<const __m256i*>(d + i + (n - i) / 8 * 8);
  for (; end - aligned >= 8; aligned += 8) {
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) _mm256_store_si256(aligned + k, v);
  }
  for (; aligned != end; ++aligned) _mm256_store_si256(aligned, v);
}

void OverConst(uint32_t* d, int n, uint32_t premultiplied) {
  const Lanes lanes;
  const __m256i s = _mm256_set1_epi32(int(premultiplied));
  const __m256i ik2 = lanes.InverseAlpha2(s);
  int i = 0;
  for (; i + 8 <= n; i += 8)
    Store8(d + i, _mm256_or_si256(_mm256_add_epi8(s, lanes.Scale8(Load8(d + i), ik2)), lanes.Opaque()));
  if (i < n) Sse2Rows()->overConst(d + i, n - i, premultiplied);
}

// As Fill; d and s never overlap.
void Copy(uint32_t* d, const uint32_t* s, int n) {
  if (n < 8) {
    for (int i = 0; i < n; ++i) d[i] = s[i] | 0xFF000000u;
    return;
  }
  const __m256i opaque = Held(Opaque());
  Store8(d, _mm256_or_si256(Load8(s), opaque));
  int i = HeadOf(d);
  if (i == 0 && (reinterpret_cast<uintptr_t>(d) & 31)) {
    for (; i + 8 <= n; i += 8) Store8(d + i, _mm256_or_si256(Load8(s + i), opaque));
  } else {
    // Four vectors a round: a list's kept rows and a page's pictures are
    // copied a whole row at a time.
    for (; i + 32 <= n; i += 32) {
#pragma GCC unroll 4
      for (int k = 0; k < 32; k += 8) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i + k), _mm256_or_si256(Load8(s + i + k), opaque));
      }
    }
    for (; i + 8 <= n; i += 8)
      _mm256_store_si256(reinterpret_cast<__m256i*>(d + i), _mm256_or_si256(Load8(s + i), opaque));
  }
  if (i < n) Store8(d + n - 8, _mm256_or_si256(Load8(s + n - 8), opaque));
}

// Pictures are mostly wholly opaque or wholly clear: eight such pixels
// are stored or kept without the arithmetic.
void OverRun8(const Lanes& lanes, uint32_t* d, const uint32_t* s) {
  const __m256i src = Load8(s);
  if (_mm256_testc_si256(src, lanes.Opaque())) {
    Store8(d, src);
  } else if (_mm256_testz_si256(src, src)) {
    Store8(d, _mm256_or_si256(Load8(d), lanes.Opaque()));
  } else {
    Store8(d, lanes.Over8(Load8(d), src));
  }
}

// Blocks of 32 pixels: one whose first eight have mixed alphas is blended
// straight through, the tests being wasted there; the others look for
// runs eight by eight.
void OverPixels(uint32_t* d, const uint32_t* s, int n) {
  const Lanes lanes;
  int i = AlignedFrom(d, n);
  if (i > 0) Sse2Rows()->over(d, s, i);
  for (; i + 32 <= n; i += 32) {
    if (_mm256_testnzc_si256(Load8(s + i), lanes.Opaque())) {
      for (int j = i; j < i + 32; j += 8) Store8(d + j, lanes.Over8(Load8(d + j), Load8(s + j)));
    } else {
      for (int j = i; j < i + 32; j += 8) OverRun8(lanes, d + j, s + j);
    }
  }
  for (; i + 8 <= n; i += 8) OverRun8(lanes, d + i, s + i);
  if (i < n) Sse2Rows()->over(d + i, s + i, n - i);
}

void OverOpacity(uint32_t* d, const uint32_t* s, int n, uint32_t opacity) {
  const Lanes lanes;
  const __m256i k2 = Lanes::Twice(_mm256_set1_epi32(int(opacity)));
  int i = 0;
  for (; i + 8 <= n; i += 8) Store8(d + i, lanes.Over8(Load8(d + i), lanes.Scale8(Load8(s + i), k2)));
  if (i < n) Sse2Rows()->overOpacity(d + i, s + i, n - i, opacity);
}

void BlendOpacity(uint32_t* d, const uint32_t* s, int n, uint32_t opacity) {
  const Lanes lanes;
  const __m256i k2 = Lanes::Twice(_mm256_set1_epi32(int(opacity)));
  int i = 0;
  for (; i + 8 <= n; i += 8)
    Store8(d + i, lanes.Over8(Load8(d + i), lanes.Scale8(_mm256_or_si256(Load8(s + i), lanes.Opaque()), k2)));
  if (i < n) Sse2Rows()->blendOpacity(d + i, s + i, n - i, opacity);
}

// The coverage bytes of eight pixels, solid (255) or blank (0) in all
// eight, or neither.
enum class Run { Mixed, Blank, Solid };

template <bool kGrey>
Run RunOf8(const uint8_t* p) {
  const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
  const int64_t all = _mm_cvtsi128_si64(bytes);
  if (all == 0) return kGrey ? Run::Solid : Run::Blank;
  if (all == -1) return kGrey ? Run::Blank : Run::Solid;
  return Run::Mixed;
}

// Colour px over eight pixels at coverage bytes p (grey levels where kGrey:
// coverage 255 - p[i]), times alpha / 255 unless alpha is 255.
class Coverer {
 public:
  Coverer(uint32_t px, uint32_t alpha)
      : m_solid(Held(_mm256_set1_epi32(int(px | 0xFF000000u)))),
        m_even(Held(m_lanes.Even(m_solid))),
        m_odd(Held(Lanes::Odd(m_solid))),
        m_alpha(Held(_mm256_set1_epi16(short(alpha)))),
        m_faded(alpha < 255) {}

  template <bool kGrey>
  void Mixed(uint32_t* d, const uint8_t* p) const {
    const __m256i bytes = m_lanes.Spread8(p);
    __m256i k2 = kGrey ? _mm256_xor_si256(bytes, m_lanes.LowBytes()) : bytes;
    if (m_faded) k2 = m_lanes.Div255(_mm256_mullo_epi16(k2, m_alpha));
    const __m256i ik2 = _mm256_xor_si256(k2, m_lanes.LowBytes());
    Store8(d, m_lanes.Mix8(Load8(d), m_even, m_odd, k2, ik2));
  }

  // Glyph masks are mostly blank or solid: such runs are kept or painted
  // without the arithmetic.
  template <bool kGrey>
  void Run8(uint32_t* d, const uint8_t* p) const {
    const Run run = RunOf8<kGrey>(p);
    if (run == Run::Blank) {
      Store8(d, _mm256_or_si256(Load8(d), m_lanes.Opaque()));
    } else if (run == Run::Solid && !m_faded) {
      Store8(d, m_solid);
    } else {
      Mixed<kGrey>(d, p);
    }
  }

 private:
  const Lanes m_lanes;
  const __m256i m_solid;
  const __m256i m_even;
  const __m256i m_odd;
  const __m256i m_alpha;
  const bool m_faded;
};

constexpr int kCoverBlock = 32;

// Fewer than eight pixels as one run of eight: copied into a run of eight
// whose other bytes are blank, covered, and the n pixels copied back. Each
// pixel is worked out by itself, so the run's other lanes change nothing.
template <bool kGrey>
void CoverFew(const Coverer& cover, uint32_t* d, const uint8_t* p, int n) {
  uint32_t pixels[8] = {};
  uint8_t bytes[8];
  std::memset(bytes, kGrey ? 0xFF : 0, sizeof bytes);
  std::memcpy(pixels, d, size_t(n) * sizeof(uint32_t));
  std::memcpy(bytes, p, size_t(n));
  cover.Run8<kGrey>(pixels, bytes);
  std::memcpy(d, pixels, size_t(n) * sizeof(uint32_t));
}

// As OverPixels: blocks of 32 pixels whose bytes are neither all 0 nor all
// 255 are blended straight through.
template <bool kGrey>
void CoverPixels(uint32_t* d, const uint8_t* p, int n, uint32_t px, uint32_t alpha) {
  const Coverer cover(px, alpha);
  // A row too short for a block of 32 (a glyph's, mostly) gains nothing
  // from aligned stores: it starts at once.
  int i = n >= kCoverBlock ? AlignedFrom(d, n) : 0;
  if (i > 0) CoverFew<kGrey>(cover, d, p, i);
  for (; i + kCoverBlock <= n; i += kCoverBlock) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    if (_mm256_testnzc_si256(bytes, _mm256_set1_epi8(-1))) {
      for (int j = i; j < i + kCoverBlock; j += 8) cover.Mixed<kGrey>(d + j, p + j);
    } else {
      for (int j = i; j < i + kCoverBlock; j += 8) cover.Run8<kGrey>(d + j, p + j);
    }
  }
  for (; i + 8 <= n; i += 8) cover.Run8<kGrey>(d + i, p + i);
  if (i < n) CoverFew<kGrey>(cover, d + i, p + i, n - i);
}

void Coverage(uint32_t* d, const uint8_t* cov, int n, uint32_t px, uint32_t alpha) {
  CoverPixels<false>(d, cov, n, px, alpha);
}

void MaskCoverage(uint32_t* d, const uint8_t* grey, int n, uint32_t px, uint32_t alpha) {
  CoverPixels<true>(d, grey, n, px, alpha);
}

constexpr RowOps kAvx2 = {Fill,        OverConst,    Copy,     OverPixels,
                          OverOpacity, BlendOpacity, Coverage, MaskCoverage};

}  // namespace

const RowOps* Avx2Rows() {
  return &kAvx2;
}

}  // namespace zw_draw

#else

const zw_draw::RowOps* zw_draw::Avx2Rows() {
  return nullptr;
}

#endif
