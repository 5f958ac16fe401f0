/*
 * Turns text into laid-out lines and blends their glyphs into the target bitmap. The text is
 * converted to UTF-8 where needed, split into lines, measured, placed inside the rectangle
 * according to the flags, and then drawn line by line and glyph by glyph. Measuring and drawing
 * share one global face cache whose selected face is state, so its lock is held and the face
 * selected before the first width is taken, and both last until the final glyph. The line drawer
 * relies on that, and on a clip already refreshed and cut to the target.
 */
#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "IDC.h"
#include "PixelOps.h"
#include "TextFaces.h"

namespace {

using zw_text::TFaceCache;

// Width of one line in the selected face.
int LineWidth(TFaceCache& faces, const std::string& line) {
  long long width = 0;
  const zw_text::TGlyph* previous = nullptr;
  const char* p = line.data();
  const char* end = p + line.size();
  while (p < end) {
    const zw_text::TGlyph& glyph = faces.Glyph(zw_text::NextCodePoint(p, end));
    if (previous != nullptr) width += faces.Kerning(*previous, glyph);
    width += glyph.advance;
    // Kept for the kerning of the next pair, so a glyph reference has to stay valid while the
    // cache fetches the following glyph.
    previous = &glyph;
  }
  return static_cast<int>(std::min<long long>(width, INT32_MAX));
}

// Splits a paragraph into lines no wider than maxWidth, breaking between
// words; a word wider than the whole width gets a line of its own. Each
// word is measured once.
void WrapParagraph(TFaceCache& faces, const std::string& paragraph, int maxWidth,
                   std::vector<std::string>& lines) {
  const int space = faces.Glyph(U' ').advance;
  std::string line;
  long long lineWidth = 0;
  size_t start = 0;
  // The <= lets an empty paragraph run once and yield one empty line, and lets a trailing space
  // produce a final empty word.
  while (start <= paragraph.size()) {
    size_t end = paragraph.find(' ', start);
    if (end == std::string::npos) end = paragraph.size();
    const std::string word = paragraph.substr(start, end - start);
    const int wordWidth = LineWidth(faces, word);
    // The space at a break is dropped. With a line of 30, a space of 4 and a word of 20, 54
    // exceeds a maxWidth of 50, so the word starts the next line.
    if (!line.empty() && lineWidth + space + wordWidth > maxWidth) {
      lines.push_back(line);
      line = word;
      lineWidth = wordWidth;
    } else if (start == 0) {
      // Tested by position and not by an empty line, so that leading spaces reach the branch below
      // and are kept as indentation.
      line = word;
      lineWidth = wordWidth;
    } else {
      line += ' ';
      line += word;
      lineWidth += space + wordWidth;
    }
    start = end + 1;
  }
  lines.push_back(line);
}

// Always returns at least one line, so empty text still has the height of one line. Single-line
// mode takes precedence over word break and turns "\r\n" into one space; word break is ignored
// when maxWidth is not positive.
std::vector<std::string> SplitLines(TFaceCache& faces, const std::string& text, uint32_t flags,
                                    int maxWidth) {
  std::vector<std::string> lines;
  if (flags & IDC::kDtSingleLine) {
    std::string line = text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    lines.push_back(line);
    return lines;
  }
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string paragraph = text.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    if ((flags & IDC::kDtWordBreak) && maxWidth > 0) {
      WrapParagraph(faces, paragraph, maxWidth, lines);
    } else {
      lines.push_back(paragraph);
    }
    start = end + 1;
  }
  return lines;
}

// right - left without overflow, limited to the int range.
int SafeSpan(int from, int to) {
  const long long span = static_cast<long long>(to) - from;
  return static_cast<int>(std::max<long long>(std::min<long long>(span, INT32_MAX), INT32_MIN));
}

// from + offset without overflow, limited to the int range.
int SafeAdd(int from, long long offset) {
  const long long sum = from + offset;
  return static_cast<int>(std::max<long long>(std::min<long long>(sum, INT32_MAX), INT32_MIN));
}

}  // namespace

int IDC::DrawTextA(const DString& text, TRectIG& rect, uint32_t flags) {
  // Converted in a copy, because the caller's string is const; 65001 is the UTF-8 code page.
  DString utf8(text);
  utf8.ConvertCodepage(65001);
  return DrawTextA(utf8.Get_str(), utf8.Length(), rect, flags);
}

// A negative length means the text is nul-terminated, and null text counts as empty. Returns the
// height of all lines, even when nothing is visible, or 0 when the face can't be selected.
int IDC::DrawTextA(const char* text, int length, TRectIG& rect, uint32_t flags) {
  const std::string content = text == nullptr ? std::string()
                              : length < 0    ? std::string(text)
                                              : std::string(text, static_cast<size_t>(length));
  Record("DrawTextA %d,%d,%d,%d %u #%06X %s", rect.left, rect.top, rect.right, rect.bottom, flags,
         zw_draw::PixelOf(m_textColour) & zw_draw::kRGBMask, content.c_str());
  TFaceCache& faces = TFaceCache::Global();
  std::lock_guard<std::mutex> hold(faces.Lock());
  if (!faces.Select(m_font)) return 0;
  const zw_text::TLineMetrics metrics = faces.Metrics();
  const std::vector<std::string> lines = SplitLines(faces, content, flags, SafeSpan(rect.left, rect.right));
  std::vector<int> widths;
  int widest = 0;
  for (const std::string& line : lines) {
    widths.push_back(LineWidth(faces, line));
    widest = std::max(widest, widths.back());
  }
  const int total = SafeAdd(0, static_cast<long long>(metrics.height) * static_cast<long long>(lines.size()));
  // Measuring only: left and top stay, and the incoming width has already served as the wrapping
  // limit.
  if (flags & kDtCalcRect) {
    rect.right = SafeAdd(rect.left, widest);
    rect.bottom = SafeAdd(rect.top, total);
    return total;
  }
  if (!RefreshClip()) return total;
  const TRectIG clip = (flags & kDtNoClip) ? m_clip : m_clip.Intersect(rect);
  long long y = rect.top;
  // For a rectangle from 10 to 50 and a total of 20, y is 10 + (40 - 20) / 2 = 20. Taller text
  // gets a negative offset and sticks out equally above and below.
  if (flags & kDtVCenter) y = rect.top + (static_cast<long long>(SafeSpan(rect.top, rect.bottom)) - total) / 2;
  else if (flags & kDtBottom) y = static_cast<long long>(rect.bottom) - total;
  for (size_t i = 0; i < lines.size(); ++i, y += metrics.height) {
    if (y >= clip.bottom) break;
    // Lines above the clip are skipped but still advance y; the first one below it ends the loop.
    if (y + metrics.height <= clip.top) continue;
    long long x = rect.left;
    if (flags & kDtCenter) x = rect.left + (static_cast<long long>(SafeSpan(rect.left, rect.right)) - widths[i]) / 2;
    else if (flags & kDtRight) x = static_cast<long long>(rect.right) - widths[i];
    const int lineX = SafeAdd(0, x);
    const int lineY = SafeAdd(0, y);
    if (m_bkMode == kBkOpaque) {
      const TRectIG band =
          TRectIG(lineX, lineY, SafeAdd(lineX, widths[i]), SafeAdd(lineY, metrics.height)).Intersect(clip);
      for (int row = band.top; row < band.bottom; ++row) {
        uint32_t* d = reinterpret_cast<uint32_t*>(m_target->Row(row));
        zw_draw::FillRow(d + band.left, band.right - band.left, zw_draw::PixelOf(m_bkColour));
      }
    }
    DrawTextLine(lines[i], lineX, SafeAdd(lineY, metrics.ascent), clip);
  }
  return total;
}

void IDC::DrawTextLine(const std::string& line, int left, int baseline, const TRectIG& clip) {
  long long x = left;
  TFaceCache& faces = TFaceCache::Global();
  const uint32_t colour = zw_draw::PixelOf(m_textColour);
  const zw_text::TGlyph* previous = nullptr;
  const char* p = line.data();
  const char* end = p + line.size();
  while (p < end && x < clip.right) {
    const zw_text::TGlyph& glyph = faces.Glyph(zw_text::NextCodePoint(p, end));
    if (previous != nullptr) x += faces.Kerning(*previous, glyph);
    previous = &glyph;
    // A glyph wholly left of the clip only moves the pen. It has already become the previous
    // glyph, so kerning is the same as when it is drawn.
    if (x + glyph.left + glyph.width <= clip.left) {
      x += glyph.advance;
      continue;
    }
    const int gx = static_cast<int>(x) + glyph.left;
    // glyph.top counts upwards from the baseline: with baseline 100, top 12 and height 15 the box
    // covers rows 88 to 102.
    const TRectIG box(gx, baseline - glyph.top, gx + glyph.width, baseline - glyph.top + glyph.height);
    const TRectIG visible = box.Intersect(clip);
    for (int row = visible.top; row < visible.bottom; ++row) {
      uint32_t* d = reinterpret_cast<uint32_t*>(m_target->Row(row));
      // Coverage holds one byte per pixel in rows of glyph.width, indexed from the unclipped box:
      // if the box starts at row 88 and the clip at 90, two rows are skipped.
      const uint8_t* coverage = glyph.coverage.data() + static_cast<size_t>(row - box.top) * glyph.width;
      for (int col = visible.left; col < visible.right; ++col) {
        const uint32_t k = coverage[col - box.left];
        if (k != 0) d[col] = zw_draw::Mix(d[col], colour, k);
      }
    }
    x += glyph.advance;
  }
}
