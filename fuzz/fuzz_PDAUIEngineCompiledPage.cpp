// Reads arbitrary bytes as a compiled ".cpage": the page must refuse what
// it cannot read (an exception, or a container error of the common
// library, that the page loader turns into the XML fallback), never crash
// or hang.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "FicheroITV.h"
#include "PDAUIEngine.h"
#include "elements/PDAUIEngineElementPage.h"

namespace {

class FuzzEngine : public TPDAUIEngine {
 public:
  int RunMessageLoop(int) override { return 1; }
  int MessageBox(const DString&, const DString&) override { return 1; }
  void Invalidate(int, bool) override {}
  void InvalidateElement(TPDAUIEngineElement*) override {}
  int ShowMenuAsWindow(TPDAUIEngineElement*, int, int) override { return 0; }
  bool IsSmallScreenDevice() override { return false; }
  int IsKeyComposing() override { return 0; }
  int OpenPlatformInput(TPDAUIEngineElement*) override { return 0; }
  int IsPlatformQueryA() override { return 0; }
  int IsPlatformQueryB() override { return 0; }
  int IsPlatformQueryC() override { return 0; }
  void SetScreenMode(int, bool) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzEngine engine;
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
