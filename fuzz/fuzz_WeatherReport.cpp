// Untrusted weather reports from the weather server: reading one must end,
// stay in bounds and give a report only with its needed values in range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ServicioTiempo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TServicioTiempo::TInforme report;
  const bool ok = TServicioTiempo::LeeInforme(reinterpret_cast<const char*>(data), size, report);
  if (ok != (report.estado == TServicioTiempo::kListo)) std::abort();
  if (!ok) return 0;
  if (!std::isfinite(report.temperatura) || report.temperatura < -90 || report.temperatura > 60) std::abort();
  if (report.cielo.Length() == 0 || report.viento > 500) std::abort();
  return 0;
}
