// DrawTextW: lines from line feeds and word wrapping, placed by the format
// flags, glyphs rendered by FreeType and blended in the text colour.
#include <algorithm>
#include <string>
#include <vector>

#include "Fonts.h"
#include "Raster.h"
#include "winfont.h"

namespace {

namespace raster = zw_ui::raster;

struct Line {
  std::u16string text;
  int width = 0;
};

int Advance(FT_Face face, char16_t c) {
  if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) != 0) return 0;
  return static_cast<int>(face->glyph->advance.x >> 6);
}

int Width(FT_Face face, const std::u16string& text) {
  int w = 0;
  for (char16_t c : text) w += Advance(face, c);
  return w;
}

// Splits at line feeds (unless single-line) and, with word breaks, wraps
// at the last blank that keeps a line inside the width.
std::vector<Line> Lines(FT_Face face, const std::u16string& text, UINT format, int width) {
  std::vector<Line> lines;
  size_t start = 0;
  const bool single = (format & DT_SINGLELINE) != 0;
  for (;;) {
    size_t end = single ? std::u16string::npos : text.find(u'\n', start);
    std::u16string part = text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    part.erase(std::remove(part.begin(), part.end(), u'\r'), part.end());
    while ((format & DT_WORDBREAK) && !single && Width(face, part) > width) {
      size_t cut = part.rfind(u' ');
      while (cut != std::u16string::npos && cut > 0 && Width(face, part.substr(0, cut)) > width) {
        cut = part.rfind(u' ', cut - 1);
      }
      if (cut == std::u16string::npos || cut == 0) break;
      lines.push_back({part.substr(0, cut), 0});
      part = part.substr(cut + 1);
    }
    lines.push_back({part, 0});
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  for (Line& line : lines) line.width = Width(face, line.text);
  return lines;
}

void Blend(const raster::Target& target, const RECT& clip, int x, int y, uint32_t colour, int coverage) {
  if (coverage <= 0 || x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) return;
  uint32_t& p = target.pixels[static_cast<size_t>(y) * static_cast<size_t>(target.width) + static_cast<size_t>(x)];
  uint32_t out = raster::kOpaque;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t c = (colour >> shift) & 0xFF;
    const uint32_t b = (p >> shift) & 0xFF;
    out |= ((c * static_cast<uint32_t>(coverage) + b * (255u - static_cast<uint32_t>(coverage)) + 127) / 255) << shift;
  }
  p = out;
}

void DrawLine(FT_Face face, const raster::Target& target, const RECT& clip, const Line& line, int x, int baseline,
              uint32_t colour) {
  for (char16_t c : line.text) {
    if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = face->glyph;
    for (unsigned row = 0; row < g->bitmap.rows; ++row) {
      const unsigned char* bits = g->bitmap.buffer + static_cast<ptrdiff_t>(row) * g->bitmap.pitch;
      for (unsigned col = 0; col < g->bitmap.width; ++col) {
        Blend(target, clip, x + g->bitmap_left + static_cast<int>(col), baseline - g->bitmap_top + static_cast<int>(row),
              colour, bits[col]);
      }
    }
    x += static_cast<int>(g->advance.x >> 6);
  }
}

RECT Intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

}  // namespace

int DrawTextW(HDC dc, LPCWSTR text, int n, RECT* rect, UINT format) {
  if (text == nullptr || rect == nullptr) return 0;
  const std::u16string content = n < 0 ? std::u16string(text) : std::u16string(text, static_cast<size_t>(n));
  zw_ui::State& state = zw_ui::TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto context = zw_ui::FindDcLocked(dc);
  if (!context) return 0;
  const auto font = std::dynamic_pointer_cast<zw_font::LogicalFont>(zw_ui::FindObjectLocked(context->font));
  std::lock_guard<std::mutex> fonts(zw_font::FontsMutex());
  FT_Face face = zw_font::FaceForLocked(font.get());
  if (face == nullptr) return 0;
  const int lineHeight = static_cast<int>(face->size->metrics.height >> 6);
  const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
  const std::vector<Line> lines = Lines(face, content, format, rect->right - rect->left);
  const int height = lineHeight * static_cast<int>(lines.size());
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }
  raster::Target target{};
  if (!zw_ui::TargetLocked(state, *context, target)) return height;
  const RECT clip = (format & DT_NOCLIP) ? target.clip : Intersect(target.clip, *rect);
  int top = rect->top;
  if (format & DT_VCENTER) top += (rect->bottom - rect->top - height) / 2;
  else if (format & DT_BOTTOM) top = rect->bottom - height;
  const uint32_t colour = raster::FromColorRef(context->text);
  for (const Line& line : lines) {
    int x = rect->left;
    if (format & DT_RIGHT) x = rect->right - line.width;
    else if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - line.width) / 2;
    if (context->backgroundMode == OPAQUE) {
      raster::Fill(target, Intersect(clip, RECT{x, top, x + line.width, top + lineHeight}),
                   raster::FromColorRef(context->background));
    }
    DrawLine(face, target, clip, line, x, top + ascender, colour);
    top += lineHeight;
  }
  return height;
}
