// A small program that the process and window tests start:
//   args <file> <word>...            writes each word on a line of the file
//                                    (a Windows path, as are all paths here)
//   exit <code>                      ends with that exit code
//   wait                             waits until it is killed
//   window <class> <ready file>      makes a top-level window of the class,
//                                    then writes the ready file and waits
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
  std::fprintf(stderr, "usage: args|exit|wait|window ...\n");
  return 1;
}
