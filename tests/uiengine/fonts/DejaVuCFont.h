// Writes a ".cfont" of DejaVu Sans for the tests: FreeType renders the
// printable ASCII characters at its pixel size renderSize into the atlas of
// one range of the given pixel height.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zw_fonttest {

// Returns an empty string when FreeType does not start or the font file does not open, so a caller
// can tell failure from a built font.
inline std::string DejaVuCFont(int pixelHeight, int renderSize) {
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0) return std::string();
  if (FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face) != 0) return std::string();
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(renderSize));
  // FreeType gives metrics in 1/64 pixel; the shift by 6 keeps whole pixels.
  const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
  const int cellHeight = pixelHeight + 2;
  // 255 means no ink, so coverage is stored inverted below.
  std::vector<uint8_t> atlas(static_cast<size_t>(256 * cellHeight * 8), 255);
  std::string glyphs;
  auto put16 = [&](int16_t v) { glyphs.append(reinterpret_cast<const char*>(&v), 2); };
  int x = 0, y = 0;
  for (int code = 0; code < 256; ++code) {
    // Codes outside 32 to 126 still get a record of eight zero bytes, because a glyph is found by
    // its position in the table.
    if (code < 32 || code > 126 || FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0) {
      put16(0), put16(0), glyphs.append(4, '\0');
      continue;
    }
    const FT_GlyphSlot g = face->glyph;
    const int w = static_cast<int>(g->bitmap.width);
    // Starts a new row of cells when glyph and gap would reach the edge: x 240 with width 14 gives
    // 256, so it wraps.
    if (x + w + 2 >= 256) x = 0, y += cellHeight;
    const int top = ascender - g->bitmap_top;
    for (unsigned r = 0; r < g->bitmap.rows; ++r) {
      for (unsigned c = 0; c < g->bitmap.width; ++c) {
        const int ay = y + top + static_cast<int>(r);
        // Drops ink above or below the cell, which would otherwise land in a neighbouring row.
        if (ay < y || ay >= y + cellHeight) continue;
        atlas[static_cast<size_t>(ay * 256 + x + static_cast<int>(c))] =
            static_cast<uint8_t>(255 - g->bitmap.buffer[r * static_cast<unsigned>(g->bitmap.pitch) + c]);
      }
    }
    const int advance = static_cast<int>(g->advance.x >> 6);
    const int before = g->bitmap_left > 0 ? g->bitmap_left : 0;
    // With advance 10, width 7 and before 1, after is 2; neither side goes below 0.
    const int after = advance - w - before > 0 ? advance - w - before : 0;
    put16(static_cast<int16_t>(x)), put16(static_cast<int16_t>(y));
    glyphs.push_back(static_cast<char>(w));
    glyphs.push_back(static_cast<char>(pixelHeight));
    glyphs.push_back(static_cast<char>(before));
    glyphs.push_back(static_cast<char>(after));
    x += w + 2;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  uLongf packedSize = compressBound(atlas.size());
  std::vector<uint8_t> packed(packedSize);
  // packedSize enters as the buffer's capacity and leaves as the compressed length, which is what
  // gets written.
  compress(packed.data(), &packedSize, atlas.data(), atlas.size());
  std::string out("DJVU5");
  out.push_back(0);
  auto put32 = [&](int32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  put32(1);
  put32(pixelHeight);
  put32(1);
  put32(0);
  out.push_back(0);
  out += glyphs;
  put32(static_cast<int32_t>(packedSize));
  put32(static_cast<int32_t>(atlas.size()));
  out.append(reinterpret_cast<const char*>(packed.data()), packedSize);
  out += "CFONTEND";
  return out;
}

}  // namespace zw_fonttest
