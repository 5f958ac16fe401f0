// Untrusted bytes as a library's resource files (a bitmap, an icon, a dialog
// template): each is read or refused, never read past its end.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzTempFolder.h"
#include "zw_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = FuzzTempFolder() + "/resource";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  const HINSTANCE module = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x7000));
  zw_resource::AddBitmapFile(module, 1, file);
  zw_resource::AddIconFile(module, 2, file);
  zw_resource::DialogTemplate dialog;
  zw_resource::ReadDialogTemplate(bytes, dialog);
  return 0;
}
