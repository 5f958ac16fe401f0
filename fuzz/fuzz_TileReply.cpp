// Untrusted tile replies for a zone: the first two bytes give the zone's
// width and height (1 .. 256 each), the rest is the reply. The tile must
// decode at exactly that size or be refused, and never be decoded at any
// other size first.
#include <cstddef>
#include <cstdint>

#include "DibIGformat.h"
#include "PlugInTiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int32_t width = 1 + data[0], height = 1 + data[1];
  TDibIGformat bitmap;
  DString error;
  if (DecodeZoneTile(data + 2, size - 2, width, height, bitmap, error) &&
      (bitmap.Width() != width || bitmap.AbsHeight() != height)) {
    __builtin_trap();
  }
  return 0;
}
