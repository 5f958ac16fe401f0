/*
 * Plans a zone and decodes it. PlanZone cuts the asked rectangle to the image and settles the
 * output size, which the caller gives to the library before ReadEcwLines fetches that many rows.
 * ReadEcwLines checks the bitmap's depth and stride first, then reads colour or grey rows in order
 * from the raster's view.
 */
#include "EcwRaster.h"

#include <cstdlib>

namespace {

// Cuts an inclusive range at the image's last index; a range reaching past
// the edge by more than one shrinks the wanted size in proportion.
bool ClampAxis(int32_t size, int32_t first, int32_t& last, int32_t& wanted) {
  if (first >= size) return false;
  if (last < size) return true;
  const int32_t lastOld = last;
  last = size - 1;
  if (lastOld > size) {
    // For size 100, first 50, last 149 and wanted 100, last becomes 99 and wanted becomes 100 * 49
    // / 99 + 1 = 50.49, cut to 50.
    const double kept = static_cast<double>(wanted) * (static_cast<double>(size) - 1 - first);
    wanted = static_cast<int32_t>(kept / (static_cast<double>(lastOld) - first) + 1.0);
  }
  return true;
}

bool RowsFit(int32_t stride, int32_t width, int32_t bytesPerPixel) {
  // The absolute value admits a negative stride, for rows stored upwards; 64 bits keep the product
  // from overflowing.
  return std::llabs(static_cast<long long>(stride)) >= static_cast<long long>(width) * bytesPerPixel;
}

NCSError ReadColourLines(const TEcwLibrary& library, TEcwRaster& raster, uint8_t* row, int32_t bitsPerPixel,
                         int32_t stride, int32_t width, int32_t lineCount) {
  std::vector<uint8_t> bgr;
  // The library delivers three bytes per pixel, more than a 16-bit row holds, so lines are decoded
  // here and then packed.
  if (bitsPerPixel == 16) bgr.resize(static_cast<size_t>(width) * 3);
  for (int32_t line = 0; line < lineCount; ++line, row += stride) {
    if (bitsPerPixel == 16) {
      if (NCSError status = library.readViewLineBGR(raster.view, bgr.data())) return status;
      PackBgrLine(reinterpret_cast<uint16_t*>(row), bgr.data(), width, kPack565);
    } else if (NCSError status = library.readViewLineBGR(raster.view, row)) {
      return status;
    }
  }
  return NCS_SUCCESS;
}

NCSError ReadGreyLines(const TEcwLibrary& library, TEcwRaster& raster, uint8_t* row, int32_t stride,
                       int32_t lineCount) {
  for (int32_t line = 0; line < lineCount; ++line, row += stride) {
    // The BIL call takes an array with one row pointer per band, here a single one.
    uint8_t* lines[1] = {row};
    if (NCSError status = library.readViewLineBIL(raster.view, lines)) return status;
  }
  return NCS_SUCCESS;
}

}  // namespace

bool PlanZone(const TEcwRaster& raster, int32_t left, int32_t right, int32_t top, int32_t bottom,
              int32_t wantedWidth, int32_t wantedHeight, TEcwZoneView& plan) {
  if (!ClampAxis(raster.width, left, right, wantedWidth)) return false;
  if (!ClampAxis(-raster.minusHeight, top, bottom, wantedHeight)) return false;
  plan.left = left;
  plan.top = top;
  plan.right = right;
  plan.bottom = bottom;
  // Widened before subtracting, as the difference of two int32_t values could overflow.
  const int64_t columns = int64_t(right) - left + 1;
  const int64_t rows = int64_t(bottom) - top + 1;
  // The smaller count wins, so the output never has more pixels than the source range: 50 columns
  // with 200 wanted give 50.
  plan.outWidth = static_cast<int32_t>(columns < wantedWidth ? columns : wantedWidth);
  plan.outHeight = static_cast<int32_t>(rows < wantedHeight ? rows : wantedHeight);
  return true;
}

void PackBgrLine(uint16_t* __restrict out, const uint8_t* __restrict bgr, int32_t count, int mode) {
  if (mode == kPack565) {
    for (int32_t i = 0; i < count; ++i, bgr += 3) {
      // Red 64, green 128, blue 255 become 0x4000 | 0x0400 | 0x001F = 0x441F.
      out[i] = static_cast<uint16_t>((bgr[2] & 0xF8) << 8 | (bgr[1] >> 2) << 5 | bgr[0] >> 3);
    }
    return;
  }
  for (int32_t i = 0; i < count; ++i, bgr += 3) {
    // Any other mode lands here, with five bits for green: the same pixel becomes 0x2000 | 0x0200
    // | 0x001F = 0x221F.
    out[i] = static_cast<uint16_t>((bgr[2] & 0xF8) << 7 | (bgr[1] >> 3) << 5 | bgr[0] >> 3);
  }
}

NCSError ReadEcwLines(const TEcwLibrary& library, TEcwRaster& raster, uint8_t* bits, int32_t bitsPerPixel,
                      int32_t stride, int32_t width, int32_t lineCount) {
  if (!bits || width <= 0) return NCS_INVALID_ARGUMENTS;
  if (raster.bandCount == 3) {
    const bool fits = (bitsPerPixel == 16 && RowsFit(stride, width, 2)) ||
                      (bitsPerPixel == 24 && RowsFit(stride, width, 3));
    if (!fits) return NCS_INVALID_ARGUMENTS;
    return ReadColourLines(library, raster, bits, bitsPerPixel, stride, width, lineCount);
  }
  if (raster.bandCount != 1 || bitsPerPixel != 8 || !RowsFit(stride, width, 1)) return NCS_INVALID_ARGUMENTS;
  return ReadGreyLines(library, raster, bits, stride, lineCount);
}
