// The bitmap-font renderer's layout and drawing.
#include <algorithm>
#include <cstdint>

#include "DUString.h"
#include "IDC.h"
#include "fonts/PDAUIEngineArabicShaping.h"
#include "fonts/PDAUIEngineFontDescription.h"
#include "fonts/PDAUIEngineFontRendererCFONT.h"
#include "fonts/PDAUIEngineTextFlags.h"

namespace {

using TGlyph = TPDAUIEngineFontRendererCFONT::TGlyph;
using TRange = TPDAUIEngineFontRendererCFONT::TRange;

constexpr int kGiveBack = 6;
constexpr int kMissingWidthLimit = 1024;
constexpr int kInkThreshold = 50;
constexpr int kFullAlpha = 100;
constexpr int kShadowThreshold = 200;
constexpr int kTurnedInk = 205;
constexpr int kRoomBelowPen = 3;

struct TGiven {
  size_t index;
  int advance;
};

void ReverseLinesOrWhole(std::u16string& text, bool broke) {
  if (!broke) {
    if (!text.empty()) DUString::ReverseFrase(&text[0], static_cast<int>(text.size()));
    return;
  }
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != u'\n') continue;
    if (i > start) DUString::ReverseFrase(&text[start], static_cast<int>(i - start));
    start = i + 1;
  }
}

// The ellipsis: up to six characters are given back, the last added first,
// until the line and the dots (room wide) fit in w; none when even six do
// not. The dots go where the given-back characters began and the rest of
// the text becomes blanks (line feeds right-to-left). Returns the line's
// width before the dots.
int PutDots(std::u16string& text, const std::vector<TGiven>& recent, size_t at, int lineWidth, int room, int w,
            bool rtl) {
  size_t position = at;
  int x = lineWidth;
  const int n = static_cast<int>(recent.size());
  for (int k = 1; k <= std::min(n, kGiveBack) && x + room > w; ++k) {
    x -= recent[n - k].advance;
    position = recent[n - k].index;
  }
  if (x + room > w) {
    position = at;
    x = lineWidth;
  }
  if (text.size() < position + 3) text.resize(position + 3, u' ');
  for (size_t k = position; k < text.size(); ++k) text[k] = k < position + 3 ? u'.' : rtl ? u'\n' : u' ';
  return x;
}

// The rectangle the text is laid out in: for vertical text, the rectangle
// turned a quarter about its centre.
TRectIG LayoutFrame(const TRectIG& rect, int orientation) {
  if (orientation == 0) return rect;
  const int cx2 = rect.left + rect.right, cy2 = rect.top + rect.bottom;
  return TRectIG((cx2 - rect.Height()) / 2, (cy2 - rect.Width()) / 2, (cx2 + rect.Height()) / 2,
                 (cy2 + rect.Width()) / 2);
}

// The top of the first line by the vertical flags (lines: those drawn).
int FirstLineTop(const TRectIG& frame, int flags, int lines, int size) {
  if (flags & kTextVCenter) {
    if (flags & kTextWordBreak) {
      return frame.top + static_cast<int>(std::max<int64_t>(0, (frame.Height() - int64_t(lines) * size) / 2));
    }
    return static_cast<int>(frame.top + (frame.Height() - int64_t(size)) / 2);
  }
  return (flags & kTextBottom) ? static_cast<int>(frame.bottom - int64_t(size)) : frame.top;
}

// The pen after an advance. Once past the frame's right edge nothing more
// of the line is drawn, so the pen stops just beyond it instead of running
// on with huge advances.
int PastPen(int penX, int advance, const TRectIG& frame) {
  return static_cast<int>(std::min<int64_t>(int64_t(penX) + advance, int64_t(frame.right) + 1));
}

// The running state of a layout: the line being filled, its last break
// opportunity and the characters it took last (for the ellipsis).
struct TLineRun {
  int lineWidth = 0;
  int widest = 0;
  int lineIndex = 0;
  int breakWidth = 0;
  long breakAt = -1;
  bool broke = false;
  std::vector<TGiven> recent;

  void EndLine(std::vector<int>& widths, int width) {
    widths.push_back(width);
    widest = std::max(widest, width);
    ++lineIndex;
    lineWidth = 0;
    breakAt = -1;
    broke = true;
    recent.clear();
  }
  void Add(size_t index, char16_t c, int advance) {
    if (IsBreakCharacter(c)) {
      breakAt = static_cast<long>(index);
      breakWidth = lineWidth;
    }
    lineWidth += advance;
    recent.push_back({index, advance});
    if (recent.size() > kGiveBack) recent.erase(recent.begin());
  }
};

// The widest line (the last without a maximum width), widened by the
// missing glyphs up to the cap but never narrowed to it.
int LaidWidth(int w, int widest, int lastLine, int64_t missing, int64_t missingCap) {
  const int64_t base = w >= 1 ? widest : lastLine;
  return static_cast<int>(std::max(base, std::min(base + missing, missingCap)));
}

// Ends the line in dots where it runs past w; the line's new width.
int Ellipsize(TPDAUIEngineFontRendererCFONT& renderer, std::u16string& text, const std::vector<TGiven>& recent,
              size_t at, int lineWidth, const TPDAUIEngineFontDescription& font, int w, bool rtl) {
  TPointIG dots;
  renderer.GetTextExtent(dots, font, DString("..."), 999, 0);
  const int x = PutDots(text, recent, at, lineWidth, dots.x + font.paddingEllipsis, w, rtl);
  return rtl ? x + dots.x : w;
}

}  // namespace

TPDAUIEngineFontRendererCFONT::TLayoutResult TPDAUIEngineFontRendererCFONT::Layout(
    std::u16string& text, const TPDAUIEngineFontDescription& font, THeight* height, int flags, int w, int m) {
  TLayoutResult result;
  const bool rtl = RightToLeft(manager);
  if (rtl && !text.empty()) PrepareTextDirection(&text[0], static_cast<int>(text.size()), true);
  const bool wordBreak = (flags & kTextWordBreak) != 0;
  const int length = static_cast<int>(text.size());
  // What missing glyphs add never takes the measure past the cap, so it is
  // kept no larger than the cap.
  const int64_t missingCap = w >= 1 ? w : kMissingWidthLimit;
  int64_t missing = 0;
  bool ended = false;
  TLineRun run;
  for (size_t i = 0; i < text.size() && !ended; ++i) {
    const char16_t c = text[i];
    if (c == u'\r') continue;
    if (c == u'\n') {
      if (!wordBreak) continue;
      if (static_cast<int>(i) < length - 2) ++result.lines;
      run.EndLine(result.lineWidths, run.lineWidth);
      continue;
    }
    const TGlyph* glyph = FindGlyph(height, c, font.bold, nullptr);
    const int advance = glyph != nullptr ? glyph->Advance() : 0;
    if (glyph == nullptr) missing = std::min(missing + std::max(0, font.size / 2), missingCap);
    if (w >= 1 && run.lineWidth + advance > w) {
      if (wordBreak && run.breakAt >= 0 && (m == -1 || run.lineIndex + 1 != m)) {
        i = static_cast<size_t>(run.breakAt);
        text[i] = u'\n';
        ++result.lines;
        run.EndLine(result.lineWidths, run.breakWidth);
        continue;
      }
      const bool lastLine = run.lineIndex + 1 == m && wordBreak;
      const bool longWord = run.breakAt < 0 && wordBreak && run.lineWidth + 5 > length;
      if ((flags & kTextWordEllipsis) && (m == -1 || lastLine || longWord)) {
        run.lineWidth = Ellipsize(*this, text, run.recent, i, run.lineWidth, font, w, rtl);
        run.widest = std::max(run.widest, run.lineWidth);
        ended = true;
        break;
      }
    }
    run.Add(i, c, advance);
  }
  result.lineWidths.push_back(run.lineWidth);
  run.widest = std::max(run.widest, run.lineWidth);
  result.width = ended ? run.lineWidth : LaidWidth(w, run.widest, run.lineWidth, missing, missingCap);
  result.height = result.lines * height->pixelHeight;
  if (rtl) ReverseLinesOrWhole(text, run.broke);
  return result;
}

// Draws glyph pixels and missing-glyph boxes for one DrawText.
class TCFontPainter {
 public:
  TCFontPainter(IDC* dc, const TRectIG& rect, int orientation)
      : m_dc(dc), m_rect(rect), m_frame(LayoutFrame(rect, orientation)), m_orientation(orientation) {}

  // The glyph over its shadow and outline, when the font asks for them.
  void DecoratedGlyph(const TRange& range, const TGlyph& g, int penX, int penY,
                      const TPDAUIEngineFontDescription& font, TColorIG colour) const {
    if (font.shadowed) Glyph(range, g, penX + 1, penY + 1, colour.Negative(), kShadowThreshold);
    if (font.bordered) {
      const TColorIG edge = IsBrightText(colour) ? TColoresIG::F_Black : TColoresIG::F_White;
      for (const auto& o : kBorderOffsets) Glyph(range, g, penX + o[0], penY + o[1], edge, 255);
    }
    Glyph(range, g, penX, penY, colour, 255);
  }

  void Glyph(const TRange& range, const TGlyph& g, int penX, int penY, TColorIG colour, int threshold) const {
    for (int row = 0; row <= g.height; ++row) {
      for (int col = 0; col <= g.width + 1; ++col) {
        const int v = TPDAUIEngineFontRendererCFONT::AtlasAt(range, g.x + col, g.y + row);
        if (m_orientation != 0) {
          if (v < kTurnedInk) Pixel(penX + col, penY + row, colour, 255 - v);
          continue;
        }
        const int c = std::max(0, threshold - v);
        if (c > kInkThreshold) Pixel(penX + col, penY + row, colour, c >= kFullAlpha ? c : c - 25);
      }
    }
  }

  // Only the columns and rows inside the layout frame are walked: a box of
  // a huge size costs no more than the frame.
  void MissingBox(int x, int y, int size, TColorIG colour) const {
    const int64_t w = std::max(1, size / 2);
    const int64_t bottom = int64_t(y) + size - 1;
    const int64_t firstColumn = std::max<int64_t>(0, int64_t(m_frame.left) - x);
    const int64_t lastColumn = std::min<int64_t>(w, int64_t(m_frame.right) - x);
    for (int64_t i = firstColumn; i < lastColumn; ++i) {
      Pixel(static_cast<int>(x + i), y, colour, 255);
      if (bottom < m_frame.bottom) Pixel(static_cast<int>(x + i), static_cast<int>(bottom), colour, 255);
    }
    const int64_t firstRow = std::max<int64_t>(0, int64_t(m_frame.top) - y);
    const int64_t lastRow = std::min<int64_t>(size, int64_t(m_frame.bottom) - y);
    for (int64_t i = firstRow; i < lastRow; ++i) {
      const int row = static_cast<int>(y + i);
      const int64_t dx = i * (w - 1) / std::max<int64_t>(1, size - 1);
      for (const int64_t column : {int64_t(0), w - 1, dx, w - 1 - dx}) {
        if (x + column < m_frame.right) Pixel(static_cast<int>(x + column), row, colour, 255);
      }
    }
  }

 private:
  // A pixel of the layout frame, turned about the rectangle's centre for vertical text.
  void Pixel(int x, int y, TColorIG colour, int alpha) const {
    if (m_orientation != 0) {
      const int cx2 = m_rect.left + m_rect.right, cy2 = m_rect.top + m_rect.bottom;
      const int dx2 = 2 * x + 1 - cx2, dy2 = 2 * y + 1 - cy2;
      const int nx2 = m_orientation > 0 ? -dy2 : dy2;
      const int ny2 = m_orientation > 0 ? dx2 : -dx2;
      x = (cx2 + nx2 - 1) / 2;
      y = (cy2 + ny2 - 1) / 2;
    }
    if (x < m_rect.left || x >= m_rect.right || y < m_rect.top || y >= m_rect.bottom) return;
    m_dc->SetPixel(x, y, colour, alpha);
  }

  IDC* m_dc;
  TRectIG m_rect;
  TRectIG m_frame;
  int m_orientation;
};

// The pen's x at the start of a line, by the horizontal flags.
int LineStart(const std::vector<int>& lineWidths, const TRectIG& frame, int flags, int line) {
  const int width = line < static_cast<int>(lineWidths.size()) ? lineWidths[line] : 0;
  int x = frame.left + 1;
  if (flags & kTextRight) x += frame.Width() - width;
  else if (flags & kTextCenter) x += (frame.Width() - width) / 2;
  return x;
}

int TPDAUIEngineFontRendererCFONT::DrawText(IDC* dc, const TPDAUIEngineFontDescription& font, TColorIG textColour,
                                            const TColorIG* background, const CDString& text, TRectIG* rect,
                                            int flags, int maximumLines) {
  if (!valid || dc == nullptr || rect == nullptr || font.size <= MinimumFontSize(manager)) return 0;
  const bool rtl = RightToLeft(manager);
  const int64_t heightSize = rtl ? int64_t(font.size) + FontSizeIncrementRTL(manager) : font.size;
  THeight* height = FindHeight(static_cast<int>(std::clamp<int64_t>(heightSize, INT32_MIN, INT32_MAX)));
  if (height == nullptr) return 0;
  DString source(text);
  if (font.simplifyCharacters) source.SimplificaAcentosEnyesEtc();
  const DUString wide(source);
  std::u16string laid(wide.Get_str(), static_cast<size_t>(wide.Length()));
  const int orientation = font.orientation == 90 || font.orientation == -90 ? font.orientation : 0;
  const TRectIG frame = LayoutFrame(*rect, orientation);
  const TLayoutResult layout = Layout(laid, font, height, flags, frame.Width(), maximumLines);
  if (laid.empty()) return 0;
  if (flags & kTextCalcRect) return MeasureIntoRect(font, text, *rect, flags);
  const int lines = maximumLines > 0 ? std::min(layout.lines, maximumLines) : layout.lines;
  const int top = FirstLineTop(frame, flags, lines, font.size);
  if (background != nullptr) {
    dc->SetBrush(*background);
    dc->Rectangle(TRectIG(rect->left, rect->top, rect->right + 1, rect->bottom));
  }
  TCFontPainter painter(dc, *rect, orientation);
  auto lineStart = [&](int line) { return LineStart(layout.lineWidths, frame, flags, line); };
  int line = 0, penX = lineStart(0), penY = top, previousAdvance = 0;
  for (const char16_t c : laid) {
    if (c == u'\r') continue;
    if (c == u'\n') {
      if (!(flags & kTextWordBreak)) continue;
      if (maximumLines > 0 && line + 1 >= maximumLines) break;
      penX = lineStart(++line);
      penY += height->pixelHeight;
      continue;
    }
    if (penY + kRoomBelowPen > frame.bottom) break;
    const TRange* range = nullptr;
    const TGlyph* glyph = FindGlyph(height, c, font.bold, &range);
    if (glyph == nullptr) {
      if (penX <= frame.right) painter.MissingBox(penX, penY, font.size, textColour);
      penX = PastPen(penX, font.size / 2, frame);
      previousAdvance = font.size / 2;
      continue;
    }
    const int advance = glyph->Advance();
    if (penX > frame.right) {
      penX = PastPen(penX, advance, frame);
      continue;
    }
    const int x = advance == 0 ? penX - (previousAdvance / 2 + 1) : penX;
    painter.DecoratedGlyph(*range, *glyph, x, penY, font, textColour);
    penX += advance;
    if (advance != 0) previousAdvance = advance;
  }
  return 1;
}
