// Untrusted command-list files: a damaged list gives an error and no items;
// a list that is read writes and reads back to the same file text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Comandas.h"
#include "ComandasXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TVectorComandas list;
  DString error;
  if (!ComandasFromXml(reinterpret_cast<const char*>(data), size, list, error)) {
    if (list.Count() != 0) __builtin_trap();
    return 0;
  }
  const std::string text = ComandasToXml(list);
  TVectorComandas again;
  if (!ComandasFromXml(text.data(), text.size(), again, error) || ComandasToXml(again) != text) __builtin_trap();
  return 0;
}
