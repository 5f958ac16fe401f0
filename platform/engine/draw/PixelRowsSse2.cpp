// The row loops four pixels at a time with SSE2, the x86-64 baseline. The
// arithmetic is that of the portable loops in 16-bit lanes: x / 255 rounded
// is ((x + 128) * 257) >> 16 for these products, exactly. The last few
// pixels of a row go through the portable loops.
#include "PixelRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstring>

namespace zw_draw {

namespace {

constexpr int kOpaque = int(0xFF000000u);

using Pixels = __m128i;

__m128i Load4(const uint32_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

void Store4(uint32_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

__m128i Splat4(uint32_t px) {
  return _mm_set1_epi32(int(px));
}

__m128i Opaque4(__m128i px) {
  return _mm_or_si128(px, _mm_set1_epi32(kOpaque));
}

// A factor of Scale4: k in each pixel's 32-bit lane.
__m128i Factor4(uint32_t k) {
  return _mm_set1_epi32(int(k));
}

// Pixels before d + i is 16-byte aligned, so that the stores after it are
// (none for a row that never is).
int HeadOf(const uint32_t* d) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(d);
  return (address & 3) ? 0 : int((16 - (address & 15)) & 15) / 4;
}

__m128i Div255Lanes(__m128i x) {
  return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Every channel of four pixels times k / 255, k being each pixel's 32-bit
// lane (0-255).
__m128i Scale4(__m128i px, __m128i k) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i k2 = _mm_or_si128(k, _mm_slli_epi32(k, 16));
  const __m128i lo =
      _mm_mullo_epi16(_mm_unpacklo_epi8(px, zero), _mm_shuffle_epi32(k2, _MM_SHUFFLE(1, 1, 0, 0)));
  const __m128i hi =
      _mm_mullo_epi16(_mm_unpackhi_epi8(px, zero), _mm_shuffle_epi32(k2, _MM_SHUFFLE(3, 3, 2, 2)));
  return _mm_packus_epi16(Div255Lanes(lo), Div255Lanes(hi));
}

// Four premultiplied pixels s over four pixels d; opaque results.
__m128i Over4(__m128i d, __m128i s) {
  const __m128i inverse = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(s, 24));
  return _mm_or_si128(_mm_add_epi8(s, Scale4(d, inverse)), _mm_set1_epi32(kOpaque));
}

// Mix for four pixels, k being each pixel's 32-bit lane.
__m128i Mix4(__m128i d, __m128i c, __m128i k) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i k2 = _mm_or_si128(k, _mm_slli_epi32(k, 16));
  const __m128i ik2 = _mm_sub_epi16(_mm_set1_epi16(255), k2);
  const __m128i klo = _mm_shuffle_epi32(k2, _MM_SHUFFLE(1, 1, 0, 0));
  const __m128i khi = _mm_shuffle_epi32(k2, _MM_SHUFFLE(3, 3, 2, 2));
  const __m128i iklo = _mm_shuffle_epi32(ik2, _MM_SHUFFLE(1, 1, 0, 0));
  const __m128i ikhi = _mm_shuffle_epi32(ik2, _MM_SHUFFLE(3, 3, 2, 2));
  const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(c, zero), klo),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), iklo));
  const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(c, zero), khi),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), ikhi));
  return _mm_or_si128(_mm_packus_epi16(Div255Lanes(lo), Div255Lanes(hi)), _mm_set1_epi32(kOpaque));
}

// Four coverage bytes as four 32-bit lanes.
__m128i Widen4(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  const __m128i zero = _mm_setzero_si128();
  return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero), zero);
}

// Rows of four pixels or more: an unaligned store for the first four,
// aligned ones from there, and the last four again unaligned. Pixels
// written twice get the same value twice.
void Fill(uint32_t* d, int n, uint32_t px) {
  const uint32_t opaque = px | 0xFF000000u;
  if (n < 4) {
    for (int i = 0; i < n; ++i) d[i] = opaque;
    return;
  }
  const __m128i v = _mm_set1_epi32(int(opaque));
  Store4(d, v);
  int i = HeadOf(d);
  if (i == 0 && (reinterpret_cast<uintptr_t>(d) & 15)) {
    for (; i + 4 <= n; i += 4) Store4(d + i, v);
  } else {
    for (; i + 4 <= n; i += 4) _mm_store_si128(reinterpret_cast<__m128i*>(d + i), v);
  }
  if (i < n) Store4(d + n - 4, v);
}

// As Fill; d and s never overlap.
void Copy(uint32_t* d, const uint32_t* s, int n) {
  if (n < 4) {
    for (int i = 0; i < n; ++i) d[i] = s[i] | 0xFF000000u;
    return;
  }
  const __m128i opaque = _mm_set1_epi32(kOpaque);
  Store4(d, _mm_or_si128(Load4(s), opaque));
  int i = HeadOf(d);
  if (i == 0 && (reinterpret_cast<uintptr_t>(d) & 15)) {
    for (; i + 4 <= n; i += 4) Store4(d + i, _mm_or_si128(Load4(s + i), opaque));
  } else {
    for (; i + 4 <= n; i += 4)
      _mm_store_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(Load4(s + i), opaque));
  }
  if (i < n) Store4(d + n - 4, _mm_or_si128(Load4(s + n - 4), opaque));
}

// Pictures are mostly wholly opaque or wholly clear: four such pixels are
// stored or skipped without the arithmetic.
int OverFours(uint32_t* d, const uint32_t* s, int n) {
  const __m128i opaque = _mm_set1_epi32(kOpaque);
  const __m128i zero = _mm_setzero_si128();
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i src = Load4(s + i);
    const int alphas = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(src, opaque), opaque));
    if (alphas == 0xFFFF) {
      Store4(d + i, src);
    } else if (_mm_movemask_epi8(_mm_cmpeq_epi8(src, zero)) == 0xFFFF) {
      Store4(d + i, _mm_or_si128(Load4(d + i), opaque));
    } else {
      Store4(d + i, Over4(Load4(d + i), src));
    }
  }
  return i;
}

// Coverage bytes p, or grey levels where kGrey (coverage 255 - p[i]).
template <bool kGrey>
int CoverFours(uint32_t* d, const uint8_t* p, int n, uint32_t px, uint32_t alpha) {
  const __m128i colour = _mm_set1_epi32(int(px));
  const __m128i a = _mm_set1_epi32(int(alpha));
  const int32_t blank = kGrey ? -1 : 0;
  const int32_t solid = kGrey ? 0 : -1;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    int32_t all;
    std::memcpy(&all, p + i, 4);
    if (all == blank) {
      Store4(d + i, Opaque4(Load4(d + i)));
      continue;
    }
    if (all == solid && alpha >= 255) {
      Store4(d + i, Opaque4(colour));
      continue;
    }
    __m128i k = Widen4(p + i);
    if (kGrey) k = _mm_xor_si128(k, _mm_set1_epi32(255));
    if (alpha < 255) k = Scale4(k, a);
    Store4(d + i, Mix4(Load4(d + i), colour, k));
  }
  return i;
}

#include "PixelRowsFourWide.inl"

}  // namespace

const RowOps* Sse2Rows() {
  return &kFourWideRows;
}

}  // namespace zw_draw

#else

const zw_draw::RowOps* zw_draw::Sse2Rows() {
  return nullptr;
}

#endif
