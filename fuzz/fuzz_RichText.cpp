// Untrusted rich text (skin labels, engine texts): the TrueType layout and
// drawing take any mark-up, measured and drawn into a small bitmap.
#include <cstdint>
#include <string>

#include "IDC.h"
#include "fonts/PDAUIEngineFontDescription.h"
#include "fonts/PDAUIEngineFontRendererTTF.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TPDAUIEngineFontRendererTTF font(DString("\\windows\\fonts\\DejaVuSans.ttf"), DString(), DString());
  if (size < 1 || !font.valid) return 0;
  const std::string text = "\\zunterichtext;" + std::string(reinterpret_cast<const char*>(data) + 1, size - 1);
  TPDAUIEngineFontDescription description;
  description.size = 8 + data[0] % 24;
  TDibIG canvas;
  canvas.Crea(96, -48, 32);
  IDC dc(&canvas);
  TRectIG rect(0, 0, 96, 48);
  TPointIG extent;
  font.GetTextExtent(extent, description, DString(text.c_str()), 96, 0x10);
  font.DrawText(&dc, description, TColorIG(0, 0, 0), nullptr, DString(text.c_str()), &rect, data[0] << 4, 3);
  return 0;
}
