// Untrusted deleted lists of the saved-data folder: a damaged list gives an
// error, never a crash, and adds nothing.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "DatosZuntemap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::set<std::string> origins;
  DString error;
  if (!TDatos_Zuntemap::LeeBorrados(std::string(reinterpret_cast<const char*>(data), size), origins, error) &&
      !origins.empty())
    __builtin_trap();
  return 0;
}
