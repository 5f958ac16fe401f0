// Untrusted bytes as the registry file (another process or a broken disk may
// leave anything there): loading it never fails badly, a file without the
// header line is refused and left as it was, and in one with it a value
// written through it reads back after the file is loaded again.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzTempFolder.h"
#include "windows.h"

namespace {

const std::string& RegistryFile() {
  static const std::string file = [] {
    const std::string& folder = FuzzTempFolder();
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    zw_platform::AppDataFolder();  // made on first use
    return std::string(folder) + "/ZunteWayfen/registry.txt";
  }();
  return file;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An odd first byte puts the header line in front of the rest.
  std::string content(reinterpret_cast<const char*>(data), size);
  if (size > 0 && (data[0] & 1)) content = "ZunteWayfen registry 1\n" + content.substr(1);
  std::ofstream(RegistryFile(), std::ios::binary | std::ios::trunc) << content;
  zw_registry::Reload();
  HKEY key = nullptr;
  const LONG created = RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Fuzz", 0, nullptr, 0, KEY_ALL_ACCESS,
                                       nullptr, &key, nullptr);
  if (created == ERROR_BADDB) {
    if (content.empty() || content.rfind("ZunteWayfen registry 1\n", 0) == 0 || ReadAll(RegistryFile()) != content)
      __builtin_trap();
    return 0;
  }
  if (created != ERROR_SUCCESS) __builtin_trap();
  BYTE buffer[64];
  DWORD length = sizeof buffer;
  RegQueryValueExW(key, u"Value", nullptr, nullptr, buffer, &length);
  const DWORD number = static_cast<DWORD>(size);
  if (RegSetValueExW(key, u"Size", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number) !=
      ERROR_SUCCESS) {
    __builtin_trap();
  }
  RegCloseKey(key);
  zw_registry::Reload();
  HKEY again = nullptr;
  DWORD read = 0;
  length = sizeof read;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"software\\fuzz", 0, KEY_READ, &again) != ERROR_SUCCESS ||
      RegQueryValueExW(again, u"size", nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &length) !=
          ERROR_SUCCESS ||
      read != number) {
    __builtin_trap();
  }
  RegCloseKey(again);
  return 0;
}
