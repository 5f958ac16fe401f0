// Untrusted font files of a skin, loaded as the skin loads its embedded
// fonts: the first byte picks a bitmap font or a TrueType file, the rest is
// the file. A font that loads measures, wraps and draws a line at a size
// from the second byte, fits a rectangle and gives a glyph bitmap.
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzTempFolder.h"
#include "IDC.h"
#include "fonts/PDAUIEngineFontDescription.h"
#include "fonts/PDAUIEngineFontManager.h"
#include "fonts/PDAUIEngineTextFlags.h"
#include "winfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool bitmapFont = (data[0] & 1) == 0;
  const std::string path = FuzzTempFolder() + (bitmapFont ? "/Fuzz.cfont" : "/Fuzz.ttf");
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data + 2), size - 2);
  TPDAUIEngineFontManager fonts(nullptr);
  // The system-font renderer installs a copy of the file in the copy folder.
  static const DString copies(zw_path::FromNative(FuzzTempFolder()).c_str());
  if (!fonts.AddFont(DString(zw_path::FromNative(path).c_str()), copies, DString())) return 0;
  TPDAUIEngineFontDescription description;
  description.name = "Fuzz";
  description.size = 3 + data[1] % 40;
  description.bold = (data[0] & 2) != 0;
  const DString text("Ab c\xC3\xA9 \xD0\x96\xE2\x82\xAC wrapped-text...");
  TPointIG extent;
  fonts.GetTextExtent(extent, description, text, 40, kTextWordBreak);
  TDibIG canvas;
  canvas.Crea(64, -32, 32);
  IDC dc(&canvas);
  TRectIG rect(0, 0, 64, 32);
  fonts.DrawText(&dc, description, TColorIG(0, 0, 0), nullptr, text, &rect, kTextWordBreak | kTextWordEllipsis, 2);
  fonts.GetFittingFontSize(description, text, rect, 0, 1);
  TRectIG box;
  int advance = 0;
  int top = 0;
  fonts.GetGlyphBitmap(DString("Fuzz"), 'A', description.size, box, advance, top);
  return 0;
}
