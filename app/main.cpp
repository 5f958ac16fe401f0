// The program's entry on this platform: the arguments become one command
// line, as the entry point takes it.
#include <string>

#include "WayfenAppWinCE.h"
#include "winfile.h"

namespace {

std::u16string CommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  // The arguments are UTF-8; the entry point takes UTF-16.
  return zw_path::FromNative(line);
}

}  // namespace

int main(int argc, char** argv) {
  const std::u16string line = CommandLine(argc, argv);
  // The entry's result is the process's status, as the system takes it.
  return WinMain(nullptr, nullptr, line.c_str(), 0);
}
