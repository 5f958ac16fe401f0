// Pixel arithmetic shared by the bitmap and the drawing context: 32-bit
// pixel values (0xAARRGGBB, stored blue first), rows of every depth decoded
// to and encoded from them, and the tight row loops of the blits.
//
// "Premultiplied" rows hold colours already multiplied by their alpha. The
// row loops that draw leave every pixel they write opaque.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ColorIG.h"

class TDibIG;

namespace zw_draw {

constexpr uint32_t kAlphaMask = 0xFF000000u;
constexpr uint32_t kRGBMask = 0x00FFFFFFu;

// x / 255 rounded to nearest, exact for 0 <= x <= 255 * 255.
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// Every channel, alpha included, times k / 255 (k <= 255), rounded.
inline uint32_t Scale(uint32_t px, uint32_t k) {
  uint32_t rb = (px & 0x00FF00FFu) * k + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t ag = ((px >> 8) & 0x00FF00FFu) * k + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}

// A premultiplied pixel s over d; the result is opaque.
inline uint32_t Over(uint32_t d, uint32_t s) {
  return (s + Scale(d, 255 - (s >> 24))) | kAlphaMask;
}

// d and c mixed by k / 255 (k <= 255) with one rounding per channel:
// (c k + d (255 - k)) / 255; the result is opaque.
inline uint32_t Mix(uint32_t d, uint32_t c, uint32_t k) {
  const uint32_t ik = 255 - k;
  uint32_t rb = (c & 0x00FF00FFu) * k + (d & 0x00FF00FFu) * ik + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t g = ((c >> 8) & 255) * k + ((d >> 8) & 255) * ik + 128;
  g = ((g + (g >> 8)) >> 8) << 8;
  return rb | g | kAlphaMask;
}

inline uint32_t PixelOf(const TColorIG& c) {
  return kAlphaMask | uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
}

inline TColorIG ColorOf(uint32_t px) {
  return TColorIG(uint8_t(px >> 16), uint8_t(px >> 8), uint8_t(px), uint8_t(px >> 24));
}

// The colour with its own opacity, not premultiplied: the reverse of ColorOf.
inline uint32_t StraightPixelOf(const TColorIG& c) {
  return uint32_t(c.alpha) << 24 | uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
}

// The colour at opacity alpha as a premultiplied pixel.
inline uint32_t PremultipliedOf(const TColorIG& c, uint32_t alpha) {
  return Scale(PixelOf(c), alpha);
}

// Drawing loops over n pixels of a target row, through the active
// PixelPath. For premultiplied sources (no colour above its alpha) every
// path draws the same pixels.
void FillRow(uint32_t* d, int n, uint32_t px);
void OverConstRow(uint32_t* d, int n, uint32_t premultiplied);
void CopyRow(uint32_t* d, const uint32_t* s, int n);
void OverRow(uint32_t* d, const uint32_t* s, int n);
// Premultiplied source at an extra opacity.
void OverRowOpacity(uint32_t* d, const uint32_t* s, int n, uint32_t opacity);
// Opaque source (its alpha byte ignored) at an opacity.
void BlendRowOpacity(uint32_t* d, const uint32_t* s, int n, uint32_t opacity);
// Colour px covering cov[i] x alpha / 255 of each pixel (Mix).
void CoverageRow(uint32_t* d, const uint8_t* cov, int n, uint32_t px, uint32_t alpha);
// The same with the coverage of a grey glyph mask read in place: colour px
// covering (255 - grey[i]) x alpha / 255 of each pixel.
void MaskCoverageRow(uint32_t* d, const uint8_t* grey, int n, uint32_t px, uint32_t alpha);
// The same over h rows of w pixels, each row step bytes after the one
// before (negative where rows are stored bottom-up): one choice of loops
// for the whole rectangle, and one row where the rows lie end to end.
void FillRect(uint32_t* d, ptrdiff_t dStep, int w, int h, uint32_t px);
void CopyRect(uint32_t* d, ptrdiff_t dStep, const uint32_t* s, ptrdiff_t sStep, int w, int h);
void OverRect(uint32_t* d, ptrdiff_t dStep, const uint32_t* s, ptrdiff_t sStep, int w, int h);
// A grey glyph mask's rows (gStep bytes apart) as MaskCoverageRow.
void MaskCoverageRect(uint32_t* d, ptrdiff_t dStep, const uint8_t* grey, ptrdiff_t gStep, int w, int h,
                      uint32_t px, uint32_t alpha);
// Bytes from row y to row y + 1 of a bitmap (negative when it is stored
// bottom-up; 0 for a single row).
ptrdiff_t RowStep(const TDibIG& b);
// Pixels of the key colour (red, green, blue compared) become transparent
// black; the others stay as they are.
void KeyRow(uint32_t* p, int n, uint32_t keyRGB);
void PremultiplyRow(uint32_t* p, int n);
// Premultiplied colours never above their alpha: widening RGB565 back to
// 8 bits can lift a channel up to 7 above it, and the blends would carry
// the excess into the next channel.
void ClampToAlphaRow(uint32_t* p, int n);
void UnpremultiplyRow(uint32_t* p, int n);

// n pixels of row y from column x0 as 32-bit values: alpha is opacity (255
// without alpha), colours as stored. The range must lie inside the bitmap.
void DecodeRow(const TDibIG& b, int y, int x0, int n, uint32_t* out);
// The reverse: stores n pixels at row y from column x0 in b's depth (16 and
// 8 bits keep alpha in their plane when they have one).
void EncodeRow(TDibIG& b, int y, int x0, int n, const uint32_t* in);

// The instruction sets the drawing loops are built for. The portable path is
// the reference the others are tested against.
enum class PixelPath { Portable, Sse2, Avx2, Neon, Avx512 };

const char* PixelPathName(PixelPath path);
// Built in and run by this processor.
bool PixelPathAvailable(PixelPath path);
// The fastest available path, unless the environment variable ZW_PIXEL_PATH
// names another available one by its name, or UsePixelPath chose one.
PixelPath ActivePixelPath();
// For tests and benchmarks; false, changing nothing, when the path is not
// available.
bool UsePixelPath(PixelPath path);

}  // namespace zw_draw
