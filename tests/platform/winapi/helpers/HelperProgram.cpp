// A small program that the process and window tests start:
//   args <file> <word>...            writes each word on a line of the file
//                                    (a Windows path, as are all paths here)
//   exit <code>                      ends with that exit code
//   wait                             waits until it is killed
//   window <class> <ready file>      makes a top-level window of the class,
//                                    then writes the ready file and waits
//   registry <key> <name>            ends with the number stored under the
//                                    name in HKEY_CURRENT_USER\<key>, 255
//                                    when there is none
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "windows.h"

namespace {

constexpr unsigned kWaitSeconds = 60;

std::u16string Wide(const char* text) {
  std::u16string wide;
  for (const char* p = text; *p; ++p) wide += static_cast<char16_t>(static_cast<unsigned char>(*p));
  return wide;
}

int MakeWindowAndWait(const char* className, const char* readyFile) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  const std::u16string name = Wide(className);
  wc.lpszClassName = name.c_str();
  if (!RegisterClassW(&wc)) return 2;
  if (!CreateWindowExW(0, name.c_str(), u"helper", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                       nullptr, nullptr)) {
    return 3;
  }
  std::ofstream(zw_path::ToNative(Wide(readyFile).c_str())) << "ready\n";
  sleep(kWaitSeconds);
  return 0;
}

int ReadRegistryNumber(const char* path, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, Wide(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return 255;
  DWORD value = 0;
  DWORD size = sizeof value;
  const LONG result = RegQueryValueExW(key, Wide(name).c_str(), nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS && size == sizeof value ? static_cast<int>(value & 0xFF) : 255;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "args") == 0) {
    std::ofstream out(zw_path::ToNative(Wide(argv[2]).c_str()));
    for (int i = 3; i < argc; ++i) out << argv[i] << "\n";
    return out ? 0 : 1;
  }
  if (argc >= 3 && std::strcmp(argv[1], "exit") == 0) return std::atoi(argv[2]);
  if (argc >= 2 && std::strcmp(argv[1], "wait") == 0) {
    sleep(kWaitSeconds);
    return 0;
  }
  if (argc >= 4 && std::strcmp(argv[1], "window") == 0) return MakeWindowAndWait(argv[2], argv[3]);
  if (argc >= 4 && std::strcmp(argv[1], "registry") == 0) return ReadRegistryNumber(argv[2], argv[3]);
  std::fprintf(stderr, "usage: args|exit|wait|window|registry ...\n");
  return 1;
}
