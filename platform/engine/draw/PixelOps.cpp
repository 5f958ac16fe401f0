#include "PixelOps.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "DibIG.h"

namespace zw_draw {

namespace {

uint32_t Expand565(uint32_t v) {
  const uint32_t r = v >> 11;
  const uint32_t g = (v >> 5) & 63;
  const uint32_t b = v & 31;
  return uint32_t((r << 3) | (r >> 2)) << 16 | uint32_t((g << 2) | (g >> 4)) << 8 |
         ((b << 3) | (b >> 2));
}

uint32_t Pack565(uint32_t px) {
  return ((px >> 8) & 0xF800) | ((px >> 5) & 0x07E0) | ((px >> 3) & 0x001F);
}

uint32_t Grey(uint32_t px) {
  return (77 * ((px >> 16) & 255) + 150 * ((px >> 8) & 255) + 29 * (px & 255) + 128) >> 8;
}

void Decode16(const uint8_t* row, const uint8_t* plane, int x0, int n, uint32_t* out) {
  for (int i = 0; i < n; ++i) {
    const uint8_t* p = row + 2 * (x0 + i);
    const uint32_t a = plane ? 255u - plane[x0 + i] : 255u;
    out[i] = a << 24 | Expand565(uint32_t(p[0]) | uint32_t(p[1]) << 8);
  }
}

void Decode8(const uint8_t* row, const uint8_t* plane, int x0, int n, uint32_t* out) {
  for (int i = 0; i < n; ++i) {
    const uint32_t v = row[x0 + i];
    const uint32_t a = plane ? 255u - plane[x0 + i] : 255u;
    out[i] = a << 24 | v << 16 | v << 8 | v;
  }
}

#if defined(__SSE2__)
// The same arithmetic as Scale and Over, four pixels at a time in 16-bit
// lanes (x / 255 rounded is ((x + 128) * 257) >> 16 for these products).

__m128i Load4(const uint32_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

void Store4(uint32_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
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
  return _mm_or_si128(_mm_add_epi8(s, Scale4(d, inverse)), _mm_set1_epi32(int(kAlphaMask)));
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
  return _mm_or_si128(_mm_packus_epi16(Div255Lanes(lo), Div255Lanes(hi)),
                      _mm_set1_epi32(int(kAlphaMask)));
}

// Four coverage bytes as four 32-bit lanes.
__m128i Widen4(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  const __m128i zero = _mm_setzero_si128();
  return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero), zero);
}
#endif

}  // namespace

void FillRow(uint32_t* d, int n, uint32_t px) {
  std::fill_n(d, n, px | kAlphaMask);
}

void OverConstRow(uint32_t* d, int n, uint32_t premultiplied) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i s = _mm_set1_epi32(int(premultiplied));
  for (; i + 4 <= n; i += 4) Store4(d + i, Over4(Load4(d + i), s));
#endif
  const uint32_t ia = 255 - (premultiplied >> 24);
  for (; i < n; ++i) d[i] = (premultiplied + Scale(d[i], ia)) | kAlphaMask;
}

void CopyRow(uint32_t* d, const uint32_t* s, int n) {
  for (int i = 0; i < n; ++i) d[i] = s[i] | kAlphaMask;
}

void OverRow(uint32_t* d, const uint32_t* s, int n) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) Store4(d + i, Over4(Load4(d + i), Load4(s + i)));
#endif
  for (; i < n; ++i) d[i] = Over(d[i], s[i]);
}

void OverRowOpacity(uint32_t* d, const uint32_t* s, int n, uint32_t opacity) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i k = _mm_set1_epi32(int(opacity));
  for (; i + 4 <= n; i += 4) Store4(d + i, Over4(Load4(d + i), Scale4(Load4(s + i), k)));
#endif
  for (; i < n; ++i) d[i] = Over(d[i], Scale(s[i], opacity));
}

void BlendRowOpacity(uint32_t* d, const uint32_t* s, int n, uint32_t opacity) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i k = _mm_set1_epi32(int(opacity));
  const __m128i opaque = _mm_set1_epi32(int(kAlphaMask));
  for (; i + 4 <= n; i += 4)
    Store4(d + i, Over4(Load4(d + i), Scale4(_mm_or_si128(Load4(s + i), opaque), k)));
#endif
  for (; i < n; ++i) d[i] = Over(d[i], Scale(s[i] | kAlphaMask, opacity));
}

void CoverageRow(uint32_t* d, const uint8_t* cov, int n, uint32_t px, uint32_t alpha) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i colour = _mm_set1_epi32(int(px));
  const __m128i a = _mm_set1_epi32(int(alpha));
  for (; i + 4 <= n; i += 4) {
    __m128i k = Widen4(cov + i);
    if (alpha < 255) k = Scale4(k, a);
    Store4(d + i, Mix4(Load4(d + i), colour, k));
  }
#endif
  if (alpha >= 255) {
    for (; i < n; ++i) d[i] = Mix(d[i], px, cov[i]);
  } else {
    for (; i < n; ++i) d[i] = Mix(d[i], px, Div255(cov[i] * alpha));
  }
}

void KeyRow(uint32_t* p, int n, uint32_t keyRGB) {
  for (int i = 0; i < n; ++i) p[i] = (p[i] & kRGBMask) == keyRGB ? 0 : p[i];
}

void PremultiplyRow(uint32_t* p, int n) {
  for (int i = 0; i < n; ++i) {
    const uint32_t a = p[i] >> 24;
    p[i] = (Scale(p[i], a) & kRGBMask) | a << 24;
  }
}

void ClampToAlphaRow(uint32_t* p, int n) {
  for (int i = 0; i < n; ++i) {
    const uint32_t a = p[i] >> 24;
    uint32_t out = a << 24;
    for (int shift = 0; shift < 24; shift += 8) out |= std::min((p[i] >> shift) & 255, a) << shift;
    p[i] = out;
  }
}

void UnpremultiplyRow(uint32_t* p, int n) {
  for (int i = 0; i < n; ++i) {
    const uint32_t a = p[i] >> 24;
    if (a == 255) continue;
    if (a == 0) {
      p[i] = 0;
      continue;
    }
    uint32_t out = a << 24;
    for (int shift = 0; shift < 24; shift += 8) {
      const uint32_t c = (p[i] >> shift) & 255;
      out |= std::min<uint32_t>(255, (c * 255 + a / 2) / a) << shift;
    }
    p[i] = out;
  }
}

void DecodeRow(const TDibIG& b, int y, int x0, int n, uint32_t* out) {
  const uint8_t* row = b.Row(y);
  switch (b.BitsPerPixel()) {
    case 32: {
      const uint32_t* s = reinterpret_cast<const uint32_t*>(row) + x0;
      if (b.Tiene_Alphas()) {
        std::copy(s, s + n, out);
      } else {
        CopyRow(out, s, n);
      }
      break;
    }
    case 24:
      for (int i = 0; i < n; ++i) {
        const uint8_t* p = row + 3 * (x0 + i);
        out[i] = kAlphaMask | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
      }
      break;
    case 16: Decode16(row, b.AlphaRow(y), x0, n, out); break;
    default: Decode8(row, b.AlphaRow(y), x0, n, out); break;
  }
}

void EncodeRow(TDibIG& b, int y, int x0, int n, const uint32_t* in) {
  uint8_t* row = b.Row(y);
  uint8_t* plane = b.AlphaRow(y);
  switch (b.BitsPerPixel()) {
    case 32: std::copy(in, in + n, reinterpret_cast<uint32_t*>(row) + x0); break;
    case 24:
      for (int i = 0; i < n; ++i) {
        uint8_t* p = row + 3 * (x0 + i);
        p[0] = uint8_t(in[i]);
        p[1] = uint8_t(in[i] >> 8);
        p[2] = uint8_t(in[i] >> 16);
      }
      break;
    case 16:
      for (int i = 0; i < n; ++i) {
        const uint32_t v = Pack565(in[i]);
        row[2 * (x0 + i)] = uint8_t(v);
        row[2 * (x0 + i) + 1] = uint8_t(v >> 8);
      }
      break;
    default:
      for (int i = 0; i < n; ++i) row[x0 + i] = uint8_t(Grey(in[i]));
      break;
  }
  if (plane != nullptr) {
    for (int i = 0; i < n; ++i) plane[x0 + i] = uint8_t(255 - (in[i] >> 24));
  }
}

}  // namespace zw_draw
