// DrawTextW: lines from line feeds and word wrapping, placed by the format
// flags, glyphs rendered by FreeType and blended in the text colour.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "BoundedGlyph.h"
#include "Fonts.h"
#include "Raster.h"
#include "winfont.h"

namespace {

namespace raster = zw_ui::raster;

// One output line with its width in pixels, measured once and reused for alignment, DT_CALCRECT
// and the background.
struct Line {
  std::u16string text;
  int width = 0;
};

// Advances of one call, each character loaded once.
class Advances {
 public:
  explicit Advances(FT_Face face) : m_face(face) {}
  // Loading a character overwrites the face's glyph slot, so measuring must not be mixed with
  // reading a rendered glyph.
  int Of(char16_t c) {
    const auto known = m_known.find(c);
    if (known != m_known.end()) return known->second;
    const bool loaded = FT_Load_Char(m_face, c, FT_LOAD_DEFAULT) == 0;
    // Advances are in 1/64 pixel: 640 becomes 10. A character that fails to load counts as 0, and
    // that result is kept too.
    const int advance = loaded ? static_cast<int>(m_face->glyph->advance.x >> 6) : 0;
    m_known.emplace(c, advance);
    return advance;
  }
  int Of(const std::u16string& text) {
    int w = 0;
    for (char16_t c : text) w += Of(c);
    return w;
  }

 private:
  FT_Face m_face;
  std::unordered_map<char16_t, int> m_known;
};

// Word wrapping of one paragraph: words go on the line while it stays inside
// the width; a word wider than the width stands on a line of its own.
void WrapParagraph(Advances& advances, const std::u16string& part, int width, std::vector<Line>& lines) {
  Line line;
  bool empty = true;
  size_t start = 0;
  for (;;) {
    // Two blanks in a row give an empty word between them, so both blanks survive within a line.
    // The blank at which a line breaks is dropped.
    const size_t blank = part.find(u' ', start);
    const size_t length = blank == std::u16string::npos ? std::u16string::npos : blank - start;
    const std::u16string word = part.substr(start, length);
    const int wordWidth = advances.Of(word);
    // With width 50, a blank of 4 and words of 20, 25 and 10, the second word joins at 49, and the
    // third would reach 63 and starts a new line.
    const int joined = line.width + advances.Of(u' ') + wordWidth;
    if (empty) {
      line = {word, wordWidth};
      empty = false;
    } else if (joined <= width) {
      line.text += u' ';
      line.text += word;
      line.width = joined;
    } else {
      lines.push_back(line);
      line = {word, wordWidth};
    }
    if (blank == std::u16string::npos) break;
    start = blank + 1;
  }
  // The last line is still pending here. An empty paragraph had one empty word, so it yields one
  // empty line and keeps its height.
  lines.push_back(line);
}

// Splits at line feeds (unless single-line) and, with word breaks, wraps
// at blanks so that lines stay inside the width.
std::vector<Line> Lines(Advances& advances, const std::u16string& text, UINT format, int width) {
  std::vector<Line> lines;
  size_t start = 0;
  const bool single = (format & DT_SINGLELINE) != 0;
  for (;;) {
    const size_t end = single ? std::u16string::npos : text.find(u'\n', start);
    std::u16string part = text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    // Carriage returns are removed, so CR LF breaks once and no glyph is drawn for the CR.
    part.erase(std::remove(part.begin(), part.end(), u'\r'), part.end());
    // Single-line output ignores word breaks, and any line feeds stay in its text.
    if ((format & DT_WORDBREAK) && !single) {
      WrapParagraph(advances, part, width, lines);
    } else {
      lines.push_back({part, advances.Of(part)});
    }
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  return lines;
}

// A glyph's coverage (0-255) at a column of one bitmap row, in the bit
// depths of outlines and bitmap strikes; 0 for formats without plain coverage.
int Coverage(const FT_Bitmap& bitmap, const unsigned char* row, unsigned col) {
  switch (bitmap.pixel_mode) {
    // The leftmost pixel is in the highest bit: column 10 is bit 5 of byte 1. The factors 255, 85
    // and 17 stretch 1, 2 and 4 bits to the full 0-255.
    case FT_PIXEL_MODE_MONO: return ((row[col >> 3] >> (7 - (col & 7))) & 1) * 255;
    case FT_PIXEL_MODE_GRAY2: return ((row[col >> 2] >> (6 - 2 * (col & 3))) & 3) * 85;
    case FT_PIXEL_MODE_GRAY4: return ((row[col >> 1] >> (4 - 4 * (col & 1))) & 15) * 17;
    case FT_PIXEL_MODE_GRAY: return row[col];
    default: return 0;
  }
}

// Mixes the colour into one pixel in proportion to the coverage. There is no check against the
// target's own size, so the clip must lie inside the target.
void Blend(const raster::Target& target, const RECT& clip, int x, int y, uint32_t colour, int coverage) {
  if (coverage <= 0 || x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) return;
  uint32_t& p = target.pixels[static_cast<size_t>(y) * static_cast<size_t>(target.width) + static_cast<size_t>(x)];
  // The old pixel's top byte is not read; the result starts from kOpaque and receives the three
  // mixed channels.
  uint32_t out = raster::kOpaque;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t c = (colour >> shift) & 0xFF;
    const uint32_t b = (p >> shift) & 0xFF;
    // Adding 127 rounds to the nearest value: 255 over 0 at coverage 128 gives 32767 / 255 = 128.
    // Coverage 255 gives the colour itself.
    out |= ((c * static_cast<uint32_t>(coverage) + b * (255u - static_cast<uint32_t>(coverage)) + 127) / 255) << shift;
  }
  p = out;
}

void DrawLine(FT_Face face, const raster::Target& target, const RECT& clip, const Line& line, int x, int baseline,
              uint32_t colour) {
  for (char16_t c : line.text) {
    // A glyph that cannot be loaded is left out, and the pen stays where it is.
    if (zw_freetype::LoadBoundedChar(face, c, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = face->glyph;
    for (unsigned row = 0; row < g->bitmap.rows; ++row) {
      // pitch is signed and may be larger than the row's pixels need, so rows are found through it
      // and not through the width.
      const unsigned char* bits = g->bitmap.buffer + static_cast<ptrdiff_t>(row) * g->bitmap.pitch;
      for (unsigned col = 0; col < g->bitmap.width; ++col) {
        // bitmap_top counts upwards from the baseline while y grows downwards, hence the
        // subtraction.
        Blend(target, clip, x + g->bitmap_left + static_cast<int>(col), baseline - g->bitmap_top + static_cast<int>(row),
              colour, Coverage(g->bitmap, bits, col));
      }
    }
    x += static_cast<int>(g->advance.x >> 6);
  }
}

// Rectangles that do not overlap give right <= left or bottom <= top, and Blend then accepts no
// pixel.
RECT Intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

}  // namespace

// Measures all lines first, since the vertical placement needs the total height, then draws them
// from the top. Returns that height, or 0 when an argument, the device context or the font face is
// missing.
int DrawTextW(HDC dc, LPCWSTR text, int n, RECT* rect, UINT format) {
  if (text == nullptr || rect == nullptr) return 0;
  // A negative n means the text is terminated; otherwise exactly n units are taken, whether or not
  // a terminator is among them.
  const std::u16string content = n < 0 ? std::u16string(text) : std::u16string(text, static_cast<size_t>(n));
  zw_ui::State& state = zw_ui::TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto context = zw_ui::FindDcLocked(dc);
  if (!context) return 0;
  // An object that is not a LogicalFont gives null, for which FaceForLocked picks the default
  // font.
  const auto font = std::dynamic_pointer_cast<zw_font::LogicalFont>(zw_ui::FindObjectLocked(context->font));
  // Held until the return, because the face's size and glyph slot are shared with other calls.
  // Taken after the state's lock, the order that avoids a deadlock.
  std::lock_guard<std::mutex> fonts(zw_font::FontsMutex());
  FT_Face face = zw_font::FaceForLocked(font.get());
  if (face == nullptr) return 0;
  const int lineHeight = static_cast<int>(face->size->metrics.height >> 6);
  const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
  Advances advances(face);
  const std::vector<Line> lines = Lines(advances, content, format, rect->right - rect->left);
  const int height = lineHeight * static_cast<int>(lines.size());
  // Only measures: right and bottom are moved to fit the text, left and top stay, and nothing is
  // drawn. With word breaks, the old width has already set the wrapping.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }
  raster::Target target{};
  // Without a surface to draw on, the call still reports the height.
  if (!zw_ui::TargetLocked(state, *context, target)) return height;
  const RECT clip = (format & DT_NOCLIP) ? target.clip : Intersect(target.clip, *rect);
  int top = rect->top;
  // Places the block of all lines: a rectangle from 0 to 100 with 40 pixels of text starts at 30.
  // Text taller than the rectangle starts above it and is clipped unless DT_NOCLIP is set.
  if (format & DT_VCENTER) top += (rect->bottom - rect->top - height) / 2;
  else if (format & DT_BOTTOM) top = rect->bottom - height;
  const uint32_t colour = raster::FromColorRef(context->text);
  for (const Line& line : lines) {
    int x = rect->left;
    if (format & DT_RIGHT) x = rect->right - line.width;
    else if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - line.width) / 2;
    // The background covers the line's measured width, not the whole rectangle, and must be filled
    // before the glyphs are blended over it.
    if (context->backgroundMode == OPAQUE) {
      raster::Fill(target, Intersect(clip, RECT{x, top, x + line.width, top + lineHeight}),
                   raster::FromColorRef(context->background));
    }
    // The baseline lies one ascender below the top of the line.
    DrawLine(face, target, clip, line, x, top + ascender, colour);
    top += lineHeight;
  }
  return height;
}
