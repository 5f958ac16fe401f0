// Untrusted picture files: the size read from their header must never
// read outside the bytes, and a size it answers must be positive.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "DibIGformat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int width = 0, height = 0;
  DString error;
  if (TDibIGformat::LeeCabecera(data, size, width, height, &error) && (width <= 0 || height <= 0)) std::abort();
  return 0;
}
