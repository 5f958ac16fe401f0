// Glyphs of untrusted fonts, loaded only when their picture has a sane size.
// A crafted font can give one glyph a box of millions of pixels; clearing,
// rendering and drawing that costs seconds of CPU for each character. A
// glyph is refused when a side of its box is larger than kMaxGlyphEms times
// the face's pixel size (plus a margin); every renderer treats a refused
// glyph like one that does not load.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>

namespace zw_freetype {

constexpr double kMaxGlyphEms = 8.0;
constexpr double kGlyphMarginPixels = 64.0;
constexpr double kSubpixels = 64.0;  // 26.6 fixed point

// True when the glyph loaded into the face's slot has a box the face's size
// can account for.
inline bool LoadedGlyphFits(FT_Face face) {
  const FT_Size_Metrics& metrics = face->size->metrics;
  const double limit = kMaxGlyphEms * std::max(metrics.x_ppem, metrics.y_ppem) + kGlyphMarginPixels;
  const FT_GlyphSlot slot = face->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    const double width = (static_cast<double>(box.xMax) - static_cast<double>(box.xMin)) / kSubpixels;
    const double height = (static_cast<double>(box.yMax) - static_cast<double>(box.yMin)) / kSubpixels;
    return width <= limit && height <= limit;
  }
  return slot->bitmap.width <= limit && slot->bitmap.rows <= limit;
}

// FT_Load_Glyph with FT_LOAD_RENDER, refusing a glyph too large for its face
// before it is rendered. Returns a FreeType error code (0: loaded).
inline FT_Error LoadBoundedGlyph(FT_Face face, FT_UInt index, FT_Int32 flags) {
  const bool render = (flags & FT_LOAD_RENDER) != 0;
  FT_Error error = FT_Load_Glyph(face, index, flags & ~FT_LOAD_RENDER);
  if (error != 0) return error;
  if (!LoadedGlyphFits(face)) return FT_Err_Invalid_Glyph_Format;
  if (render && face->glyph->format != FT_GLYPH_FORMAT_BITMAP) {
    error = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
  }
  return error;
}

// The same for a character code.
inline FT_Error LoadBoundedChar(FT_Face face, FT_ULong code, FT_Int32 flags) {
  return LoadBoundedGlyph(face, FT_Get_Char_Index(face, code), flags);
}

}  // namespace zw_freetype
