/*
 * Turns a font description into a FreeType face and pixel size, then renders single characters as
 * 8-bit coverage bitmaps and keeps them. Select comes first: it picks style and size, gets the
 * face through Load and sets the line metrics. Glyph and Kerning then work on that selection, so
 * both depend on the state left by the last Select. The selection is shared by the users of a
 * cache, which is why the lock has to span the whole sequence.
 */
#include "TextFaces.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cctype>
#include <set>
#include <string>
#include <utility>

#include "FontIG.h"
#include "Utf8Codec.h"
#include "BoundedGlyph.h"
#include "winfile.h"

namespace zw_text {

namespace {

// Style bits: 1 bold, 2 italic, 4 monospaced.
const char* const kFiles[8] = {
    "DejaVuSans.ttf",     "DejaVuSans-Bold.ttf",     "DejaVuSans-Oblique.ttf",
    "DejaVuSans-BoldOblique.ttf", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf",
    "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf",
};

// Glyph caches stop growing here and start again.
constexpr size_t kMaxCachedGlyphs = 8192;
// Sizes are kept within what a screen can show.
constexpr int kMaxPixelSize = 512;

// The result indexes kFiles: a bold Courier font gives 1 + 4 = 5, the bold monospaced file.
int StyleOf(const TFontIG* font) {
  if (font == nullptr) return 0;
  std::string name = font->Name().Get_str();
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const bool mono = name.find("mono") != std::string::npos || name.find("courier") != std::string::npos;
  return (font->Bold() ? 1 : 0) | (font->Italic() ? 2 : 0) | (mono ? 4 : 0);
}

int SizeOf(const TFontIG* font) {
  if (font == nullptr || font->Size() <= 0) return kDefaultPixelSize;
  return font->Size() < kMaxPixelSize ? font->Size() : kMaxPixelSize;
}

}  // namespace

struct TFaceCache::Face {
  FT_Face face = nullptr;
};

TFaceCache& TFaceCache::Global() {
  static TFaceCache* cache = new TFaceCache(zw_path::FontsFolder());  // lives for the whole process
  return *cache;
}

TFaceCache::TFaceCache(std::string folder) : m_folder(std::move(folder)) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) == 0) m_library = library;
}

TFaceCache::~TFaceCache() {
  // A missing style shares the regular face: each face goes once.
  std::set<Face*> faces;
  for (const auto& entry : m_faces) {
    if (entry.second != nullptr) faces.insert(entry.second);
  }
  // Faces go before the library, because FT_Done_FreeType also destroys the faces still open in
  // it.
  for (Face* face : faces) {
    FT_Done_Face(face->face);
    delete face;
  }
  if (m_library != nullptr) FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

TFaceCache::Face* TFaceCache::Load(int style) {
  const auto known = m_faces.find(style);
  if (known != m_faces.end()) return known->second;
  Face* loaded = nullptr;
  if (m_library != nullptr) {
    const std::string path = m_folder + "/" + kFiles[style];
    FT_Face face = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(m_library), path.c_str(), 0, &face) == 0) {
      loaded = new Face{face};
    } else if (style != 0) {
      loaded = Load(0);  // the regular face stands in for a missing style
    }
  }
  // Failures are stored as null too, so a missing file is not tried again. A style that fell back
  // holds the same pointer as style 0.
  m_faces[style] = loaded;
  return loaded;
}

bool TFaceCache::Select(const TFontIG* font) {
  // Only here, between drawings, so that no glyph in use is dropped.
  if (m_glyphs.size() >= kMaxCachedGlyphs) m_glyphs.clear();
  const int style = StyleOf(font);
  const int size = SizeOf(font);
  // Repeating a selection costs nothing, and a failed one keeps failing without another attempt
  // until style or size changes.
  if (style == m_style && size == m_size) return m_face != nullptr;
  m_style = style;
  m_size = size;
  m_face = Load(style);
  // The size belongs to the face object, which several styles may share, so it is set again at
  // each change.
  if (m_face == nullptr || FT_Set_Pixel_Sizes(m_face->face, 0, static_cast<FT_UInt>(size)) != 0) {
    m_face = nullptr;
    return false;
  }
  m_kerning = FT_HAS_KERNING(m_face->face);
  const FT_Size_Metrics& metrics = m_face->face->size->metrics;
  // FreeType gives 1/64 pixels; rounding up leaves room for a part pixel: 770 gives (770 + 63) >>
  // 6 = 13.
  m_metrics.ascent = static_cast<int>((metrics.ascender + 63) >> 6);
  m_metrics.descent = static_cast<int>((-metrics.descender + 63) >> 6);
  m_metrics.height = static_cast<int>((metrics.height + 63) >> 6);
  return true;
}

const TGlyph& TFaceCache::Glyph(char32_t code) {
  static const TGlyph kNone;
  if (m_face == nullptr) return kNone;
  // Style takes the top byte, size the bits from 32 up and the character the low 32; size is at
  // most 512, so the parts cannot overlap.
  const uint64_t key = (static_cast<uint64_t>(m_style) << 56) | (static_cast<uint64_t>(m_size) << 32) | code;
  const auto cached = m_glyphs.find(key);
  if (cached != m_glyphs.end()) return cached->second;
  // Entered before rendering, so a glyph that fails to load is kept empty with no advance and is
  // not tried again. References into an unordered_map survive later insertions.
  TGlyph& glyph = m_glyphs[key];
  FT_Face face = m_face->face;
  const FT_UInt index = FT_Get_Char_Index(face, code);  // 0: the placeholder glyph
  glyph.index = index;
  if (zw_freetype::LoadBoundedGlyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_RENDER) != 0) {
    return glyph;
  }
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  glyph.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
  glyph.left = face->glyph->bitmap_left;
  glyph.top = face->glyph->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
  for (int y = 0; y < glyph.height; ++y) {
    // Rows of the bitmap are pitch bytes apart, which may exceed the width; the copy is packed
    // without padding.
    const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    std::copy(row, row + glyph.width, glyph.coverage.begin() + static_cast<ptrdiff_t>(y) * glyph.width);
  }
  return glyph;
}

int TFaceCache::Kerning(const TGlyph& left, const TGlyph& right) {
  if (!m_kerning || left.index == 0 || right.index == 0) return 0;
  FT_Vector delta;
  if (FT_Get_Kerning(m_face->face, left.index, right.index, FT_KERNING_DEFAULT, &delta) != 0) return 0;
  return static_cast<int>(delta.x >> 6);
}

char32_t NextCodePoint(const char*& p, const char* end) {
  auto* at = reinterpret_cast<const unsigned char*>(p);
  const char32_t code = zw_utf::NextFromUtf8(at, reinterpret_cast<const unsigned char*>(end), zw_utf::Invalid::Replace);
  p = reinterpret_cast<const char*>(at);
  return code;
}

}  // namespace zw_text
