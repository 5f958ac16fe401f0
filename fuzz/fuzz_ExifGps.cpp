// Untrusted photos: the camera position read from a JPEG's EXIF block must
// never read outside the bytes given, whatever the offsets and counts say.
#include <cstddef>
#include <cstdint>

#include "ExifGps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  double lon = 0.0, lat = 0.0;
  LeePosicionExif(data, size, lon, lat);
  return 0;
}
