// Loads arbitrary bytes as a skin page's XML into the page's elements, as
// the page loader does after reading the file, and lays the page out: every
// kind's attributes meet whatever the text holds.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "PDAUIEngineXml.h"
#include "WindowlessEngine.h"
#include "elements/PDAUIEngineElementPage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zw_support::WindowlessEngine engine;
  std::vector<char> buffer(data, data + size);
  buffer.push_back(0);
  TPDAUIEngineXml root;
  if (!root.Parse(buffer.data())) return 0;
  TPDAUIEngineElementPage page(&engine, DString("fuzz"));
  try {
    page.OnLoad(&engine, &page, nullptr, &root, nullptr);
    page.SetBounds(0, 0, 480, 800);
  } catch (const std::exception&) {
  } catch (const char*) {
  }
  return 0;
}
