// Reading the stand-in's raster file (layout in NCSEcwRaster.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "NCSEcwRaster.h"

namespace zw_ncsecw {

struct Raster {
  RasterHeader header;
  std::vector<uint8_t> pixels;  // width x height x bands, rows top-down
};

// False for anything but a complete, well-formed file.
bool DecodeRaster(const std::string& bytes, Raster& out);

}  // namespace zw_ncsecw
