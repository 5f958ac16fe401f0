// Reads arbitrary bytes as a compiled ".cpage": the page must refuse what
// it cannot read (an exception, or a container error of the common
// library, that the page loader turns into the XML fallback), never crash
// or hang.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "FicheroITV.h"
#include "WindowlessEngine.h"
#include "elements/PDAUIEngineElementPage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zw_support::WindowlessEngine engine;
  TPDAUIEngineElementPage page(&engine, DString("fuzz"));
  TFicheroITVdatos stream(kFitxRead | kFitxBinary, data, static_cast<int64_t>(size));
  try {
    page.OnLoad(&engine, &page, nullptr, nullptr, &stream);
    page.SetBounds(0, 0, 480, 800);
  } catch (const std::exception&) {
  } catch (const char*) {
  }
  return 0;
}
