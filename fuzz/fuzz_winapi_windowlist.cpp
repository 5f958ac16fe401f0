// Untrusted bytes as the shared list of top-level windows (another process
// or a broken disk may leave anything there): searching it never fails
// badly, and a window made afterwards is listed and findable by the next
// process.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzTempFolder.h"
#include "windows.h"
#include "zw_display.h"

namespace {

const std::string& ListFile() {
  static const std::string file = [] {
    const std::string& folder = FuzzTempFolder();
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    zw_platform::AppDataFolder();  // made on first use
    zw_display::UseBackend("headless");
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"FuzzWindow";
    RegisterClassW(&wc);
    return std::string(folder) + "/ZunteWayfen/windows.txt";
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(ListFile(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  FindWindowW(u"FuzzWindow", nullptr);
  SetForegroundWindow(reinterpret_cast<HWND>(static_cast<uintptr_t>(size) << 2));
  HWND window = CreateWindowExW(0, u"FuzzWindow", u"fuzz", WS_POPUP, 0, 0, 4, 4, nullptr, nullptr,
                                nullptr, nullptr);
  if (!window) __builtin_trap();
  const std::string written = [] {
    std::ifstream in(ListFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  if (written.find("\tFuzzWindow\tfuzz\n") == std::string::npos) __builtin_trap();
  DestroyWindow(window);
  return 0;
}
