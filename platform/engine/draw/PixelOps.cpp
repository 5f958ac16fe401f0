/*
 * Converts bitmap rows of 32, 24, 16 or 8 bits to and from 32-bit pixels, and adjusts such rows in
 * place for keying and alpha. DecodeRow and EncodeRow pick the layout by depth; the loops between
 * them work on the decoded values alone. Separate alpha planes hold transparency, so both
 * directions invert them.
 */
#include "PixelOps.h"

#include <algorithm>
#include <cstring>

#include "DibIG.h"

namespace zw_draw {

namespace {

// The top bits are repeated in the low ones so that full scale stays full: a red of 31 becomes 248
// | 7 = 255.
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
  // The weights add up to 256, so white stays 255; the 128 rounds to nearest.
  return (77 * ((px >> 16) & 255) + 150 * ((px >> 8) & 255) + 29 * (px & 255) + 128) >> 8;
}

void Decode16(const uint8_t* row, const uint8_t* plane, int x0, int n, uint32_t* out) {
  for (int i = 0; i < n; ++i) {
    const uint8_t* p = row + 2 * (x0 + i);
    const uint32_t a = plane ? 255u - plane[x0 + i] : 255u;
    // Assembled byte by byte, low byte first, so the row needs no 16-bit alignment.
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


}  // namespace

ptrdiff_t RowStep(const TDibIG& b) {
  return b.AbsHeight() > 1 ? b.Row(1) - b.Row(0) : 0;
}

void KeyRow(uint32_t* p, int n, uint32_t keyRGB) {
  // keyRGB must have its top byte clear, or no pixel matches.
  for (int i = 0; i < n; ++i) p[i] = (p[i] & kRGBMask) == keyRGB ? 0 : p[i];
}

void PremultiplyRow(uint32_t* p, int n) {
  for (int i = 0; i < n; ++i) {
    const uint32_t a = p[i] >> 24;
    // Scale also multiplies the alpha byte, so the original is put back: 0x80FF0000 becomes
    // 0x80800000, not 0x40800000.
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
    // Clear pixels carry no recoverable colour, and the division below needs a non-zero alpha.
    if (a == 0) {
      p[i] = 0;
      continue;
    }
    uint32_t out = a << 24;
    for (int shift = 0; shift < 24; shift += 8) {
      const uint32_t c = (p[i] >> shift) & 255;
      // Adding a / 2 rounds to nearest. The cap matters when a colour exceeds its alpha: 130 at
      // alpha 128 would give 259 and spill into the next channel.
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
        // Without alpha the fourth byte means nothing; CopyRow sets it to 255.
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
    // The top byte is stored even if the bitmap has no alpha, as DecodeRow then ignores it.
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
  // Without a plane, the 24, 16 and 8-bit depths lose the alpha. With one, opaque 255 is stored as
  // 0.
  if (plane != nullptr) {
    for (int i = 0; i < n; ++i) plane[x0 + i] = uint8_t(255 - (in[i] >> 24));
  }
}

}  // namespace zw_draw
