// Untrusted configuration files: a damaged file gives an error, never a
// crash; a file that is read back writes the same settings again.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "ConfigFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::map<std::string, std::string> settings;
  DString error;
  if (!TConfigFile::Parse(std::string(reinterpret_cast<const char*>(data), size), settings, error)) return 0;
  std::map<std::string, std::string> again;
  if (!TConfigFile::Parse(TConfigFile::Serialise(settings), again, error) || again != settings) __builtin_trap();
  return 0;
}
