// Untrusted bitmap-font files: loading checks every record, and a file that
// loads measures and draws a line of text without reading out of bounds.
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzTempFolder.h"
#include "IDC.h"
#include "fonts/PDAUIEngineFontDescription.h"
#include "fonts/PDAUIEngineFontRendererCFONT.h"
#include "winfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzTempFolder() + "/font.cfont";
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  TPDAUIEngineFontRendererCFONT font(DString(zw_path::FromNative(path).c_str()), DString());
  if (!font.valid) return 0;
  TPDAUIEngineFontDescription description;
  description.size = 14;
  TDibIG canvas;
  canvas.Crea(64, -32, 32);
  IDC dc(&canvas);
  TRectIG rect(0, 0, 64, 32);
  font.DrawText(&dc, description, TColorIG(0, 0, 0), nullptr, DString("Ab c\xC3\xA9..."), &rect, 0x40010, 2);
  return 0;
}
