// The faces and glyphs the drawing context's text uses: the default
// TrueType family, rendered with FreeType, one face per style and a cache
// of rendered glyphs. Internal to the drawing code.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class TFontIG;

namespace zw_text {

// One rendered glyph: 8-bit coverage, placed relative to the pen position
// on the baseline.
struct TGlyph {
  int advance = 0;  // pixels to the next pen position
  int left = 0;     // first column, from the pen position
  int top = 0;      // first row above the baseline
  int width = 0;
  int height = 0;
  uint32_t index = 0;  // the face's glyph index (0: placeholder)
  std::vector<uint8_t> coverage;
};

struct TLineMetrics {
  int ascent = 0;
  int descent = 0;
  int height = 0;
};

// The size of text without a font selected.
constexpr int kDefaultPixelSize = 13;

// Callers hold Lock() around Select and the glyph calls that follow it;
// glyphs handed out stay valid until the next Select.
class TFaceCache {
 public:
  // The process's cache, over the system's fonts folder.
  static TFaceCache& Global();
  // A cache of its own over the font files of a folder (the same file names).
  explicit TFaceCache(std::string folder);
  ~TFaceCache();
  TFaceCache(const TFaceCache&) = delete;
  TFaceCache& operator=(const TFaceCache&) = delete;
  std::mutex& Lock() { return m_lock; }

  // Selects the face and size for a font (null: the default font). False
  // when no font file can be loaded; nothing can be drawn then.
  bool Select(const TFontIG* font);
  TLineMetrics Metrics() const { return m_metrics; }
  // The glyph of a character in the selected face; a character the face
  // lacks gives its placeholder glyph.
  const TGlyph& Glyph(char32_t code);
  // The kerning between two glyphs of the selected face.
  int Kerning(const TGlyph& left, const TGlyph& right);

 private:
  struct Face;
  Face* Load(int style);

  std::string m_folder;
  std::mutex m_lock;
  void* m_library = nullptr;  // FT_Library
  std::map<int, Face*> m_faces;  // by style; null: cannot be loaded
  Face* m_face = nullptr;
  int m_style = -1;
  int m_size = 0;
  TLineMetrics m_metrics;
  // By style, size and character.
  std::unordered_map<uint64_t, TGlyph> m_glyphs;
  bool m_kerning = false;
};

// The next character of UTF-8 text; a malformed sequence gives U+FFFD and
// consumes one byte.
char32_t NextCodePoint(const char*& p, const char* end);

}  // namespace zw_text
