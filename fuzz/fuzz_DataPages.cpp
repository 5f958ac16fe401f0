// The data-pages setting as the configuration file holds it: removing a
// field never fails and leaves no id of that field in any entry's list (86
// is also the placeholder of an emptied entry; quoted runs are never split).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "AppCommands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string field = std::to_string(data[0]);
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string after = RemoveFieldFromDataPages(DString(input.c_str()), data[0]).Get_str();
  if (field == "86" || input.find('"') != std::string::npos) return 0;
  std::stringstream entries(after);
  for (std::string entry; std::getline(entries, entry, ';');) {
    std::stringstream ids(entry.substr(entry.find(':') == std::string::npos ? 0 : entry.find(':') + 1));
    for (std::string id; std::getline(ids, id, ',');) {
      if (id == field) __builtin_trap();
    }
  }
  return 0;
}
