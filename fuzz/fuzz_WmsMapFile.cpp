// Untrusted WMS map definitions: any text must end in a map whose size and
// texts are usable, or in the reader's own message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "WmsRaster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TWmsRaster raster;
  DString error;
  if (ReadMapText(DString(text.c_str()), raster, error) && ComputeMapSize(raster, error)) {
    PixelToMapPoint(raster, raster.width - 1, raster.height - 1);
    ChooseServiceKey(raster);
  }
  return 0;
}
