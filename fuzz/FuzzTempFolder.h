// A scratch folder of one fuzzing process under /tmp, made on first use and
// removed with everything in it when the process exits.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::string& FuzzTempFolder() {
  // A plain array, so the exit handler never sees a destroyed string.
  static char name[] = "/tmp/zw-fuzz-XXXXXX";
  static const std::string folder = [] {
    if (!mkdtemp(name)) __builtin_trap();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(name, ignored);
    });
    return std::string(name);
  }();
  return folder;
}
