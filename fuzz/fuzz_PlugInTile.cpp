// Untrusted tile images that a plug-in downloaded: PNG, JPEG or anything
// else must decode or be refused, never read or write out of bounds.
#include <cstddef>
#include <cstdint>

#include "PlugInTiles.h"
#include "DibIGformat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDibIGformat bitmap;
  DString error;
  DecodeTile(data, size, bitmap, error);
  return 0;
}
