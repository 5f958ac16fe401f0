// Untrusted bitmap files: the first byte picks the format (PNG, BMP or the
// engine's own), the rest is the file. Loading must refuse what it cannot
// read without reading or writing out of bounds; what it reads must save.
#include <cstddef>
#include <cstdint>
#include <string>

#include "DibIGformat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const char* const kExtensions[] = {"png", "bmp", "cbmp"};
  TDibIGformat bitmap;
  DString error;
  if (bitmap.LeeMemoria(data + 1, size - 1, kExtensions[data[0] % 3], &error)) {
    std::string out;
    bitmap.GuardaMemoria(out, "cbmp", &error);
  }
  return 0;
}
