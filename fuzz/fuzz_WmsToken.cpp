// Untrusted token service answers: any bytes give a token or a refusal.
#include <cstddef>
#include <cstdint>

#include "WmsDownload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DString token;
  ReadTokenText(reinterpret_cast<const char*>(data), size, token);
  return 0;
}
