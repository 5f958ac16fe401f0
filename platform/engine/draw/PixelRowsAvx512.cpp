// The row loops sixteen pixels at a time with AVX-512 (its byte and word
// instructions), chosen at run time where the processor has them: the fill,
// the copy and the two blends that fill most of a frame (pictures with alpha
// and glyph coverage); the other loops are the AVX2 ones. The arithmetic is
// that of the AVX2 loops, in the same even and odd 16-bit lanes. A row
// starts and ends with masked loads and stores, so that the whole stores
// between lie on 64-byte boundaries.
#include "PixelRows.h"

#if defined(__AVX512BW__) && defined(__AVX512VL__)
#include <immintrin.h>

namespace zw_draw {

namespace {

constexpr int kLanes = 16;
constexpr int kBlock = 4 * kLanes;
constexpr __mmask16 kAllLanes = 0xFFFF;
// The blue, green and red bytes of every pixel.
constexpr __mmask64 kColourBytes = 0x7777777777777777ull;

__m512i Opaque() {
  return _mm512_set1_epi32(int(0xFF000000u));
}

__m512i LowBytes() {
  return _mm512_set1_epi32(0x00FF00FF);
}

__m512i Odd(__m512i px) {
  return _mm512_srli_epi16(px, 8);
}

// The value, which the compiler then no longer knows for a constant: kept
// in a register through the loops instead of being built again inside them.
__m512i Held(__m512i v) {
  __asm__("" : "+v"(v));
  return v;
}

// The first count (0-16) lanes.
__mmask16 Lanes(int count) {
  return __mmask16((1u << count) - 1u);
}

__m512i Load(const uint32_t* p) {
  return _mm512_loadu_si512(p);
}

__m512i Load(const uint32_t* p, __mmask16 lanes) {
  return _mm512_maskz_loadu_epi32(lanes, p);
}

void Store(uint32_t* p, __m512i v) {
  _mm512_storeu_si512(p, v);
}

void Store(uint32_t* p, __mmask16 lanes, __m512i v) {
  _mm512_mask_storeu_epi32(p, lanes, v);
}

// Pixels of d before the first one on a 64-byte boundary, at most n (none
// for a row that never is).
int HeadOf(const uint32_t* d, int n) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(d);
  const int head = (address & 3) ? 0 : int((64 - (address & 63)) & 63) / 4;
  return head < n ? head : n;
}

// Premultiplied pixels over the target, sixteen at a time, the constants
// made once for a row.
class Blender {
 public:
  Blender()
      : m_opaque(Held(Opaque())),
        m_lowBytes(Held(LowBytes())),
        m_half(Held(_mm512_set1_epi16(128))),
        m_257(Held(_mm512_set1_epi16(257))),
        // Each pixel's alpha in both of its 16-bit lanes.
        m_alphas(
            Held(_mm512_set4_epi32(int(0xFF0FFF0Fu), int(0xFF0BFF0Bu), int(0xFF07FF07u), int(0xFF03FF03u)))) {
  }

  // s over d: the sum in the colour bytes, 255 in the alpha one.
  __m512i Over(__m512i d, __m512i s) const {
    const __m512i ik2 = _mm512_xor_si512(_mm512_shuffle_epi8(s, m_alphas), m_lowBytes);
    const __m512i even = _mm512_mullo_epi16(_mm512_and_si512(d, m_lowBytes), ik2);
    const __m512i odd = _mm512_mullo_epi16(_mm512_srli_epi16(d, 8), ik2);
    const __m512i scaled = _mm512_or_si512(Div(even), _mm512_slli_epi16(Div(odd), 8));
    return _mm512_mask_add_epi8(m_opaque, kColourBytes, s, scaled);
  }

  // Pictures are mostly wholly opaque or wholly clear: sixteen such pixels
  // are stored or kept without the arithmetic.
  void Run(uint32_t* d, const uint32_t* s, __mmask16 lanes) const {
    const __m512i src = Load(s, lanes);
    const __mmask16 opaque = _mm512_mask_cmpeq_epi32_mask(lanes, _mm512_and_si512(src, m_opaque), m_opaque);
    if (opaque == lanes) {
      Store(d, lanes, src);
    } else if (_mm512_test_epi32_mask(src, src) == 0) {
      Store(d, lanes, _mm512_or_si512(Load(d, lanes), m_opaque));
    } else {
      Store(d, lanes, Over(Load(d, lanes), src));
    }
  }

  // Whether sixteen pixels have alphas other than all 255 or all 0.
  bool Mixed(__m512i s) const {
    const __m512i alphas = _mm512_and_si512(s, m_opaque);
    return _mm512_cmpeq_epi32_mask(alphas, m_opaque) != kAllLanes &&
           _mm512_test_epi32_mask(alphas, alphas) != 0;
  }

 private:
  __m512i Div(__m512i x) const { return _mm512_mulhi_epu16(_mm512_add_epi16(x, m_half), m_257); }

  const __m512i m_opaque;
  const __m512i m_lowBytes;
  const __m512i m_half;
  const __m512i m_257;
  const __m512i m_alphas;
};

// Blocks of 64 pixels: one whose first sixteen have mixed alphas is blended
// straight through; the others look for runs sixteen by sixteen.
void OverPixels(uint32_t* d, const uint32_t* s, int n) {
  const Blender blend;
  int i = HeadOf(d, n);
  if (i > 0) blend.Run(d, s, Lanes(i));
  for (; i + kBlock <= n; i += kBlock) {
    if (blend.Mixed(Load(s + i))) {
      for (int j = i; j < i + kBlock; j += kLanes) Store(d + j, blend.Over(Load(d + j), Load(s + j)));
    } else {
      for (int j = i; j < i + kBlock; j += kLanes) blend.Run(d + j, s + j, kAllLanes);
    }
  }
  for (; i + kLanes <= n; i += kLanes) blend.Run(d + i, s + i, kAllLanes);
  if (i < n) blend.Run(d + i, s + i, Lanes(n - i));
}

void Fill(uint32_t* d, int n, uint32_t px) {
  const __m512i v = _mm512_set1_epi32(int(px | 0xFF000000u));
  int i = HeadOf(d, n);
  if (i > 0) Store(d, Lanes(i), v);
  for (; i + kLanes <= n; i += kLanes) Store(d + i, v);
  if (i < n) Store(d + i, Lanes(n - i), v);
}

// d and s never overlap.
void Copy(uint32_t* d, const uint32_t* s, int n) {
  const __m512i opaque = Held(Opaque());
  int i = HeadOf(d, n);
  if (i > 0) Store(d, Lanes(i), _mm512_or_si512(Load(s, Lanes(i)), opaque));
  // Four vectors a round, as the AVX2 copy.
  for (; i + kBlock <= n; i += kBlock) {
#pragma GCC unroll 4
    for (int j = i; j < i + kBlock; j += kLanes) Store(d + j, _mm512_or_si512(Load(s + j), opaque));
  }
  for (; i + kLanes <= n; i += kLanes) Store(d + i, _mm512_or_si512(Load(s + i), opaque));
  if (i < n) Store(d + i, Lanes(n - i), _mm512_or_si512(Load(s + i, Lanes(n - i)), opaque));
}

// Colour px over sixteen pixels at coverage bytes (grey levels where kGrey:
// coverage 255 - byte), times alpha / 255 unless alpha is 255.
template <bool kGrey>
class Coverer {
 public:
  Coverer(uint32_t px, uint32_t alpha)
      : m_solid(Held(_mm512_set1_epi32(int(px | 0xFF000000u)))),
        m_even(Held(_mm512_and_si512(m_solid, LowBytes()))),
        m_odd(Held(Odd(m_solid))),
        m_alpha(Held(_mm512_set1_epi16(short(alpha)))),
        m_lowBytes(Held(LowBytes())),
        m_opaque(Held(Opaque())),
        m_half(Held(_mm512_set1_epi16(128))),
        m_257(Held(_mm512_set1_epi16(257))),
        m_spread(
            Held(_mm512_setr_epi32(int(0xFF00FF00u), int(0xFF01FF01u), int(0xFF02FF02u), int(0xFF03FF03u),
                                   int(0xFF04FF04u), int(0xFF05FF05u), int(0xFF06FF06u), int(0xFF07FF07u),
                                   int(0xFF08FF08u), int(0xFF09FF09u), int(0xFF0AFF0Au), int(0xFF0BFF0Bu),
                                   int(0xFF0CFF0Cu), int(0xFF0DFF0Du), int(0xFF0EFF0Eu), int(0xFF0FFF0Fu)))),
        m_faded(alpha < 255) {}

  void Mixed(uint32_t* d, __m128i bytes, __mmask16 lanes) const {
    // Each byte in both 16-bit lanes of its pixel.
    const __m512i spread = _mm512_shuffle_epi8(_mm512_maskz_broadcast_i32x4(kAllLanes, bytes), m_spread);
    __m512i k2 = kGrey ? _mm512_xor_si512(spread, m_lowBytes) : spread;
    if (m_faded) k2 = Div(_mm512_mullo_epi16(k2, m_alpha));
    const __m512i ik2 = _mm512_xor_si512(k2, m_lowBytes);
    const __m512i px = Load(d, lanes);
    const __m512i even = _mm512_add_epi16(_mm512_mullo_epi16(m_even, k2),
                                          _mm512_mullo_epi16(_mm512_and_si512(px, m_lowBytes), ik2));
    const __m512i odd = _mm512_add_epi16(_mm512_mullo_epi16(m_odd, k2), _mm512_mullo_epi16(Odd(px), ik2));
    // even | odd << 8 | opaque
    Store(d, lanes, _mm512_ternarylogic_epi32(Div(even), _mm512_slli_epi16(Div(odd), 8), m_opaque, 0xFE));
  }

  // Glyph masks are mostly blank or solid: such runs are kept or painted
  // without the arithmetic.
  void Run(uint32_t* d, __m128i bytes, __mmask16 lanes) const {
    const __m128i ones = _mm_set1_epi8(-1);
    const bool zeros = _mm_testz_si128(bytes, bytes) != 0;
    const bool full = _mm_testc_si128(bytes, ones) != 0;
    if (kGrey ? full : zeros) {
      Store(d, lanes, _mm512_or_si512(Load(d, lanes), m_opaque));
    } else if ((kGrey ? zeros : full) && !m_faded) {
      Store(d, lanes, m_solid);
    } else {
      Mixed(d, bytes, lanes);
    }
  }

 private:
  __m512i Div(__m512i x) const { return _mm512_mulhi_epu16(_mm512_add_epi16(x, m_half), m_257); }

  const __m512i m_solid;
  const __m512i m_even;
  const __m512i m_odd;
  const __m512i m_alpha;
  const __m512i m_lowBytes;
  const __m512i m_opaque;
  const __m512i m_half;
  const __m512i m_257;
  const __m512i m_spread;
  const bool m_faded;
};

__m128i Bytes(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The bytes of the masked-off lanes are those of a blank run, so that a
// short run is still found blank or solid.
template <bool kGrey>
__m128i Bytes(const uint8_t* p, __mmask16 lanes) {
  return _mm_mask_loadu_epi8(_mm_set1_epi8(kGrey ? -1 : 0), lanes, p);
}

// As OverPixels: blocks of 64 pixels whose first sixteen bytes are neither
// all 0 nor all 255 are blended straight through.
template <bool kGrey>
void CoverPixels(uint32_t* d, const uint8_t* p, int n, uint32_t px, uint32_t alpha) {
  const Coverer<kGrey> cover(px, alpha);
  int i = HeadOf(d, n);
  if (i > 0) cover.Run(d, Bytes<kGrey>(p, Lanes(i)), Lanes(i));
  for (; i + kBlock <= n; i += kBlock) {
    const __m128i first = Bytes(p + i);
    if (!_mm_test_mix_ones_zeros(first, _mm_set1_epi8(-1))) {
      for (int j = i; j < i + kBlock; j += kLanes) cover.Run(d + j, Bytes(p + j), kAllLanes);
    } else {
      for (int j = i; j < i + kBlock; j += kLanes) cover.Mixed(d + j, Bytes(p + j), kAllLanes);
    }
  }
  for (; i + kLanes <= n; i += kLanes) cover.Run(d + i, Bytes(p + i), kAllLanes);
  if (i < n) cover.Run(d + i, Bytes<kGrey>(p + i, Lanes(n - i)), Lanes(n - i));
}

void Coverage(uint32_t* d, const uint8_t* cov, int n, uint32_t px, uint32_t alpha) {
  CoverPixels<false>(d, cov, n, px, alpha);
}

void MaskCoverage(uint32_t* d, const uint8_t* grey, int n, uint32_t px, uint32_t alpha) {
  CoverPixels<true>(d, grey, n, px, alpha);
}

// The loops left to AVX2.
void OverConst(uint32_t* d, int n, uint32_t premultiplied) {
  Avx2Rows()->overConst(d, n, premultiplied);
}

void OverOpacity(uint32_t* d, const uint32_t* s, int n, uint32_t opacity) {
  Avx2Rows()->overOpacity(d, s, n, opacity);
}

void BlendOpacity(uint32_t* d, const uint32_t* s, int n, uint32_t opacity) {
  Avx2Rows()->blendOpacity(d, s, n, opacity);
}

constexpr RowOps kAvx512 = {Fill,        OverConst,    Copy,     OverPixels,
                            OverOpacity, BlendOpacity, Coverage, MaskCoverage};

}  // namespace

const RowOps* Avx512Rows() {
  return &kAvx512;
}

}  // namespace zw_draw

#else

const zw_draw::RowOps* zw_draw::Avx512Rows() {
  return nullptr;
}

#endif
