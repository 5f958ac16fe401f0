// Untrusted map lists of the saved-data folder: a damaged list gives an
// error, never a crash, and adds nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "DatosZuntemap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> paths;
  DString error;
  if (!TDatos_Zuntemap::LeeMapas(std::string(reinterpret_cast<const char*>(data), size), paths, error) &&
      !paths.empty())
    __builtin_trap();
  return 0;
}
