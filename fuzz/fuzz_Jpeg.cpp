// Untrusted JPEG photos (and their EXIF blocks): loading must refuse what
// it cannot read without reading or writing out of bounds; what it reads
// must reduce and save in the engine's own format.
#include <cstddef>
#include <cstdint>
#include <string>

#include "DibIGformat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDibIGformat photo;
  DString error;
  if (photo.LeeMemoria(data, size, "jpg", &error) && photo.ReduceImageSizeMax(64, true)) {
    std::string out;
    photo.GuardaMemoria(out, "cbmp", &error);
  }
  return 0;
}
