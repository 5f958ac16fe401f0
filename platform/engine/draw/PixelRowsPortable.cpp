// The portable row loops: plain C++ on the pixel arithmetic of PixelOps.h,
// the reference for the other instruction sets.
#include <algorithm>

#include "PixelOps.h"
#include "PixelRows.h"

namespace zw_draw {

namespace {

void Fill(uint32_t* d, int n, uint32_t px) {
  std::fill_n(d, n, px | kAlphaMask);
}

// The add runs on the whole 32-bit word, so no channel of premultiplied may exceed its alpha, or
// the sum carries into the next channel.
void OverConst(uint32_t* d, int n, uint32_t premultiplied) {
  const uint32_t ia = 255 - (premultiplied >> 24);
  for (int i = 0; i < n; ++i) d[i] = (premultiplied + Scale(d[i], ia)) | kAlphaMask;
}

void Copy(uint32_t* d, const uint32_t* s, int n) {
  for (int i = 0; i < n; ++i) d[i] = s[i] | kAlphaMask;
}

void OverPixels(uint32_t* d, const uint32_t* s, int n) {
  for (int i = 0; i < n; ++i) d[i] = Over(d[i], s[i]);
}

void OverOpacity(uint32_t* d, const uint32_t* s, int n, uint32_t opacity) {
  for (int i = 0; i < n; ++i) d[i] = Over(d[i], Scale(s[i], opacity));
}

void BlendOpacity(uint32_t* d, const uint32_t* s, int n, uint32_t opacity) {
  // The source's own alpha is overwritten with 255, so after scaling it equals opacity: at 64 the
  // target keeps 191 / 255.
  for (int i = 0; i < n; ++i) d[i] = Over(d[i], Scale(s[i] | kAlphaMask, opacity));
}

void Coverage(uint32_t* d, const uint8_t* cov, int n, uint32_t px, uint32_t alpha) {
  if (alpha >= 255) {
    for (int i = 0; i < n; ++i) d[i] = Mix(d[i], px, cov[i]);
  } else {
    // Coverage 128 at alpha 128 gives 16384 / 255, rounded to a weight of 64.
    for (int i = 0; i < n; ++i) d[i] = Mix(d[i], px, Div255(cov[i] * alpha));
  }
}

void MaskCoverage(uint32_t* d, const uint8_t* grey, int n, uint32_t px, uint32_t alpha) {
  if (alpha >= 255) {
    for (int i = 0; i < n; ++i) d[i] = Mix(d[i], px, 255u - grey[i]);
  } else {
    // Grey 55 is coverage 200; at alpha 51 the weight is 40.
    for (int i = 0; i < n; ++i) d[i] = Mix(d[i], px, Div255((255u - grey[i]) * alpha));
  }
}

// Entries are matched by position, and pairs such as OverOpacity and BlendOpacity share a
// signature, so a swap would still compile.
constexpr RowOps kPortable = {Fill,        OverConst,    Copy,     OverPixels,
                              OverOpacity, BlendOpacity, Coverage, MaskCoverage};

}  // namespace

const RowOps& PortableRows() {
  return kPortable;
}

}  // namespace zw_draw
