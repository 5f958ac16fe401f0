// Feeds arbitrary bytes to the XML reader: any input must end in a tree or
// in the reader's own error message, and every node made is freed with the
// tree.
#include <cstddef>
#include <cstdint>

#include "XmlReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int before = TXmlNode::LiveCount();
  {
    TXmlReader reader;
    TXmlNode root;
    DString error;
    if (reader.ParseBuffer(reinterpret_cast<const char*>(data), size, "fuzz.xml", root, error)) {
      root.FindByName("token");
    } else if (error.IsEmpty()) {
      __builtin_trap();
    }
  }
  if (TXmlNode::LiveCount() != before) __builtin_trap();
  return 0;
}
