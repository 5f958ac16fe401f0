// Pixel work on 32-bit BGRA top-down surfaces: fills, stretched copies from
// sources of 8 to 32 bits per pixel with raster operations and a colour key,
// and alpha-blended drawing. Everything drawn is opaque.
#pragma once
#include <cstddef>
#include <cstdint>

#include "wingdi.h"

namespace zw_ui::raster {

constexpr uint32_t kOpaque = 0xFF000000;

struct Target {
  uint32_t* pixels;
  int width;
  int height;
  RECT clip;  // drawing stays inside it (and inside the surface)
};

struct Source {
  const uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int bitsPerPixel = 32;
  size_t stride = 0;       // bytes per row
  bool bottomUp = false;   // the first row in memory is the lowest one
  const RGBQUAD* palette = nullptr;
  int paletteSize = 0;
  uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};  // 16 bits: red, green, blue
};

// A rectangle by origin and size; a negative size mirrors. 64-bit, so that
// any int origin plus any int size, mirrored or not, is exact.
struct Area {
  int64_t x;
  int64_t y;
  int64_t width;
  int64_t height;
};

enum class Rop { Copy, And, Or, Xor };

uint32_t FromColorRef(COLORREF colour);
COLORREF ToColorRef(uint32_t pixel);
// The source raster operations; false for the others.
bool SourceRop(DWORD rop, Rop& out);

void Fill(const Target& target, const RECT& rect, uint32_t pixel);
void Fill(const Target& target, Area area, uint32_t pixel);
// Nearest-pixel stretch of the source area (top-down coordinates) onto the
// target area. Source pixels outside the image are left out, and so are
// those whose colour equals *key (when key is given).
void Stretch(const Target& target, Area dest, const Source& source, Area from, Rop rop,
             const uint32_t* key);
// Blends BGRA pixels by their alpha, stretched onto the area.
void Blend(const Target& target, Area dest, const uint32_t* pixels, int width, int height);

}  // namespace zw_ui::raster
