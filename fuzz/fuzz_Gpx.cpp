// Untrusted GPX files opened into the data tree: bad numbers, missing
// parts and broken markup must add nothing or sane objects, never crash.
#include <cstddef>
#include <cstdint>

#include "DatosZuntemap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TDatos_Zuntemap* datos = new TDatos_Zuntemap;  // one store; opened folders removed again
  DString error;
  if (datos->AbreGpx(reinterpret_cast<const char*>(data), size, "fuzz.gpx", error) > 0)
    delete datos->GetRaiz()->Hijo(datos->GetRaiz()->NumHijos() - 1);
  return 0;
}
