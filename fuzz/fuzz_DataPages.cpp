// The data-pages setting as the configuration file holds it: removing a
// field never fails and leaves no id of that field behind (86 is also the
// placeholder of an emptied entry).
#include <cstddef>
#include <cstdint>
#include <string>

#include "AppCommands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int field = data[0];
  const DString text(std::string(reinterpret_cast<const char*>(data + 1), size - 1).c_str());
  const DString after = RemoveFieldFromDataPages(text, field);
  // Quoted runs are never split, so they keep what they hold.
  if (text.FindChar('"') >= 0) return 0;
  const std::string check = std::string(",") + after.Get_str() + ",";
  for (const char* sep : {",", ":", ";"}) {
    for (const char* end : {",", ";"}) {
      if (check.find(std::string(sep) + std::to_string(field) + end) != std::string::npos && field != 86) __builtin_trap();
    }
  }
  return 0;
}
