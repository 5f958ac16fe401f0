// The stand-in ECW library's own raster file, and what tests use to steer it.
//
// File layout, numbers little-endian:
//   0  "ZRST"
//   4  int32  width (1 .. 65535)
//   8  int32  height (1 .. 65535)
//   12 uint16 bands (1 .. 8)
//   14 uint16 reserved (0)
//   16 double cell size x, cell size y, origin x, origin y
//   48 uint16 length n of the datum text, then n bytes
//      uint16 length m of the projection text, then m bytes
//   then width x height pixels, rows top-down, each pixel its bands in order
//   (bands 0, 1, 2 are red, green, blue); nothing may follow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "NCSEcw.h"

namespace zw_ncsecw {

struct RasterHeader {
  int32_t width = 0;
  int32_t height = 0;
  uint16_t bands = 1;
  double cellSizeX = 1.0;
  double cellSizeY = -1.0;
  double originX = 0.0;
  double originY = 0.0;
  std::string datum = "WGS84";
  std::string projection = "GEODETIC";
};

// The file's bytes for the header and pixels (width x height x bands bytes).
std::string EncodeRaster(const RasterHeader& header, const std::vector<uint8_t>& pixels);

// The calls that tests can make fail.
enum class Call { Open, FileInfo, SetView, ReadLine, Close };
// From now on the call answers status, after `skip` more successful calls
// (for ReadLine: lines). Status 0 removes the failure.
void FailCall(Call call, NCSError status, int skip = 0);
// Removes every failure and forgets the recorded configuration.
void Reset();
// Views open now (opened and not yet closed).
int OpenViews();
// The last NCSecwSetConfig arguments (-1, -1 before any call).
void LastConfig(int32_t& type, int32_t& value);

}  // namespace zw_ncsecw
