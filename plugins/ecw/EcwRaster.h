// The ECW plug-in's raster object and the pieces of a zone call: clamping
// the asked rectangle to the image, reading the decoded lines into the
// host's bitmap and packing colour lines to 16 bits.
#pragma once

#include <cstdint>
#include <vector>

#include "EcwLibrary.h"

// Behind the raster handle; owns its open view.
struct TEcwRaster {
  NCSFileView* view = nullptr;
  int32_t bandCount = 0;
  int32_t width = 0;
  int32_t minusHeight = 0;
  std::vector<uint32_t> bands;  // 0 .. bandCount - 1
};

// The library rectangle and output size of a zone. False when the zone
// starts past the image's right or bottom edge.
struct TEcwZoneView {
  int32_t left, top, right, bottom;
  int32_t outWidth, outHeight;
};
bool PlanZone(const TEcwRaster& raster, int32_t left, int32_t right, int32_t top, int32_t bottom,
              int32_t wantedWidth, int32_t wantedHeight, TEcwZoneView& plan);

enum : int { kPack565 = 565, kPack555 = 555 };
// count pixels of blue, green, red bytes into 16-bit pixels; the two
// buffers do not overlap.
void PackBgrLine(uint16_t* __restrict out, const uint8_t* __restrict bgr, int32_t count, int mode);

// Fills lineCount rows of width pixels, the first at bits, stride bytes
// apart; the first non-zero library status ends it and is returned. The
// bitmap must be 16 or 24 bits for three bands and 8 bits for one, with
// rows wide enough: anything else answers NCS_INVALID_ARGUMENTS.
NCSError ReadEcwLines(const TEcwLibrary& library, TEcwRaster& raster, uint8_t* bits, int32_t bitsPerPixel,
                      int32_t stride, int32_t width, int32_t lineCount);
