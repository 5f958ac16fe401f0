// Parses arbitrary bytes as a skin XML document and writes the tree back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "PDAUIEngineXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> buffer(data, data + size);
  buffer.push_back(0);
  TPDAUIEngineXml root;
  root.Parse(buffer.data());
  root.ToText(0);
  return 0;
}
