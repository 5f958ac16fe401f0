// The row loops four pixels at a time with NEON, where the build targets
// ARM. Channels are worked on in place in 16-bit lanes as in the AVX2 loops
// (even lanes blue and red, odd lanes green and alpha), with the portable
// loops' arithmetic: x / 255 rounded is (t + (t >> 8)) >> 8, t = x + 128.
// The last few pixels of a row go through the portable loops.
#include "PixelRows.h"

#if defined(__ARM_NEON)
#include <arm_neon.h>

namespace zw_draw {

namespace {

using Pixels = uint32x4_t;

uint32x4_t Load4(const uint32_t* p) {
  return vld1q_u32(p);
}

void Store4(uint32_t* p, uint32x4_t v) {
  vst1q_u32(p, v);
}

uint32x4_t Opaque() {
  return vdupq_n_u32(0xFF000000u);
}

uint32x4_t Splat4(uint32_t px) {
  return vdupq_n_u32(px);
}

uint32x4_t Opaque4(uint32x4_t px) {
  return vorrq_u32(px, Opaque());
}

uint16x8_t Even(uint32x4_t px) {
  return vandq_u16(vreinterpretq_u16_u32(px), vdupq_n_u16(0x00FF));
}

uint16x8_t Odd(uint32x4_t px) {
  return vshrq_n_u16(vreinterpretq_u16_u32(px), 8);
}

// Even and odd lanes of results below 256 back into pixels.
uint32x4_t Join(uint16x8_t even, uint16x8_t odd) {
  return vreinterpretq_u32_u16(vorrq_u16(even, vshlq_n_u16(odd, 8)));
}

uint16x8_t Div255(uint16x8_t x) {
  const uint16x8_t t = vaddq_u16(x, vdupq_n_u16(128));
  return vshrq_n_u16(vsraq_n_u16(t, t, 8), 8);
}

// A factor of each pixel (its 32-bit lane, 0-255) in both of its 16-bit lanes.
uint16x8_t Twice(uint32x4_t k) {
  return vreinterpretq_u16_u32(vorrq_u32(k, vshlq_n_u32(k, 16)));
}

// A factor of Scale4: k in both 16-bit lanes of each pixel.
uint16x8_t Factor4(uint32_t k) {
  return Twice(vdupq_n_u32(k));
}

uint32x4_t Scale4(uint32x4_t px, uint16x8_t k2) {
  return Join(Div255(vmulq_u16(Even(px), k2)), Div255(vmulq_u16(Odd(px), k2)));
}

uint32x4_t Over4(uint32x4_t d, uint32x4_t s) {
  const uint16x8_t ik2 = veorq_u16(Twice(vshrq_n_u32(s, 24)), vdupq_n_u16(0x00FF));
  const uint8x16_t sum = vaddq_u8(vreinterpretq_u8_u32(s), vreinterpretq_u8_u32(Scale4(d, ik2)));
  return vorrq_u32(vreinterpretq_u32_u8(sum), Opaque());
}

uint32x4_t Mix4(uint32x4_t d, uint16x8_t cEven, uint16x8_t cOdd, uint16x8_t k2) {
  const uint16x8_t ik2 = veorq_u16(k2, vdupq_n_u16(0x00FF));
  const uint16x8_t even = vmlaq_u16(vmulq_u16(cEven, k2), Even(d), ik2);
  const uint16x8_t odd = vmlaq_u16(vmulq_u16(cOdd, k2), Odd(d), ik2);
  return vorrq_u32(Join(Div255(even), Div255(odd)), Opaque());
}

void Fill(uint32_t* d, int n, uint32_t px) {
  const uint32x4_t v = vdupq_n_u32(px | 0xFF000000u);
  int i = 0;
  for (; i + 4 <= n; i += 4) Store4(d + i, v);
  if (i < n) PortableRows().fill(d + i, n - i, px);
}

void Copy(uint32_t* d, const uint32_t* s, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) Store4(d + i, Opaque4(Load4(s + i)));
  if (i < n) PortableRows().copy(d + i, s + i, n - i);
}

int OverFours(uint32_t* d, const uint32_t* s, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) Store4(d + i, Over4(Load4(d + i), Load4(s + i)));
  return i;
}

// Coverage bytes p, or grey levels where kGrey (coverage 255 - p[i]).
template <bool kGrey>
int CoverFours(uint32_t* d, const uint8_t* p, int n, uint32_t px, uint32_t alpha) {
  const uint32x4_t colour = vdupq_n_u32(px);
  const uint16x8_t cEven = Even(colour);
  const uint16x8_t cOdd = Odd(colour);
  const uint16x8_t a = vdupq_n_u16(uint16_t(alpha));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    uint32x4_t k = {p[i], p[i + 1], p[i + 2], p[i + 3]};
    if (kGrey) k = veorq_u32(k, vdupq_n_u32(255));
    uint16x8_t k2 = Twice(k);
    if (alpha < 255) k2 = Div255(vmulq_u16(k2, a));
    Store4(d + i, Mix4(Load4(d + i), cEven, cOdd, k2));
  }
  return i;
}

#include "PixelRowsFourWide.inl"

}  // namespace

const RowOps* NeonRows() {
  return &kFourWideRows;
}

}  // namespace zw_draw

#else

const zw_draw::RowOps* zw_draw::NeonRows() {
  return nullptr;
}

#endif
