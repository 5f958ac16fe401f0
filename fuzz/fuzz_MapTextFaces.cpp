// An untrusted TrueType file as the map's text faces read it: the file
// stands in for the regular face of a fonts folder (the other styles fall
// back to it), a size and style from the first byte are selected, and the
// glyphs and pair adjustments of a line of text are rendered.
#include <cstdint>
#include <fstream>
#include <string>

#include "FontIG.h"
#include "FuzzTempFolder.h"
#include "TextFaces.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string folder = FuzzTempFolder();
  std::ofstream(folder + "/DejaVuSans.ttf", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), size - 1);
  zw_text::TFaceCache faces(folder);
  const TFontIG font((data[0] & 0x80) != 0 ? "DejaVu Sans Mono" : "DejaVu Sans", 1 + data[0] % 90,
                     (data[0] & 0x40) != 0, (data[0] & 0x20) != 0);
  if (!faces.Select(&font)) return 0;
  const zw_text::TLineMetrics metrics = faces.Metrics();
  if (metrics.height < 0) __builtin_trap();
  const std::string text = "Av Ta\xC3\xA9 \xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80\xFF end";
  const char* p = text.data();
  const zw_text::TGlyph* previous = nullptr;
  while (p < text.data() + text.size()) {
    const zw_text::TGlyph& glyph = faces.Glyph(zw_text::NextCodePoint(p, text.data() + text.size()));
    if (glyph.coverage.size() != static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height)) __builtin_trap();
    if (previous != nullptr) faces.Kerning(*previous, glyph);
    previous = &glyph;
  }
  faces.Select(nullptr);
  return 0;
}
