// DrawText of the TrueType renderer: lays the text out in the rectangle
// (turned about its centre for vertical text), places the lines by the
// alignment flags and commands, and draws shadows, borders, glyphs,
// underlines, character backgrounds and images.
#include <algorithm>
#include <cmath>

#include "CursorTTF.h"
#include "DUString.h"
#include "IDC.h"
#include "Matriz3RodAdv.h"
#include "fonts/PDAUIEngineArabicShaping.h"
#include "fonts/PDAUIEngineFontRendererTTF.h"
#include "fonts/PDAUIEngineTextFlags.h"
#include "fonts/PDAUIEngineTextLayoutTTF.h"
#include "PDAUIEngineClipTo.h"

namespace {

using TCachedChar = TPDAUIEngineFontRendererTTF::TCachedChar;
using TCachedSize = TPDAUIEngineFontRendererTTF::TCachedSize;
using TItem = TPDAUIEngineTextLayoutTTF::TItem;
using TLine = TPDAUIEngineTextLayoutTTF::TLine;

// Half of pi, a turn of 90 degrees in radians.
constexpr double kQuarterTurn = 1.5707963267948966;
// Used under bright text; the lighter colour below goes under all other text.
constexpr uint32_t kShadowOnBright = 0x323232;
constexpr uint32_t kShadowOnDark = 0xE1E1E1;
// With more lines than this, LayOut keeps centred text centred even when it is too wide.
constexpr int kMaxCenteredLines = 3;
// Shadows, borders and tall glyphs may reach this far beyond their line.
constexpr int kGlyphOverhang = 8;

// Draws one glyph, its pen at (penX, penY) of the layout frame; a turned
// frame maps each glyph box about the rectangle's centre.
class TGlyphPainter {
 public:
  // Keeps the doubled centre left + right and top + bottom, so an odd width or height needs no
  // rounding here.
  TGlyphPainter(IDC* dc, const TRectIG& rect, int orientation) : m_dc(dc), m_orientation(orientation) {
    m_cx2 = rect.left + rect.right;
    m_cy2 = rect.top + rect.bottom;
  }

  void Glyph(const TCachedChar* glyph, const TCachedSize* size, int penX, int penY, TColorIG colour) const {
    // A glyph with no pixels, such as one whose bitmap has zero width or rows, draws nothing. A
    // missing bitmap is caught earlier, in TTextPaint::Character, which draws a box for it.
    if (glyph == nullptr || glyph->bitmap == nullptr || glyph->bitmapWidth == 0 || glyph->bitmapRows == 0) return;
    TAdvStetchDIBitsData data;
    data.modo = kAdvCobertura;
    data.colorTinta = colour.GetRGB();
    data.alpha = 255;
    // The glyph's pixels are read from (1, 1), so row 0 and column 0 of the bitmap are never part
    // of the copy.
    const TRectIG source(1, 1, glyph->bitmapWidth + 1, glyph->bitmapRows + 1);
    const int x = penX + glyph->left;
    // penY is the top of the line; adding the requested size and the descender gives the baseline,
    // and the glyph reaches top pixels above it. With penY 100, size 20, descender -4 and top 15
    // the baseline is 116 and the box starts at 101.
    const int y = penY + size->requestedSize + size->descender - glyph->top;
    const TRectIG box(x, y, x + glyph->bitmapWidth, y + glyph->bitmapRows);
    if (m_orientation == 0) {
      m_dc->StretchDIBits_Adv(box, source, glyph->bitmap.get(), data);
      return;
    }
    // The matrix lives on the stack and data only points to it, so it has to stay in scope until
    // the call below has returned.
    const TMatriz3RodAdv turn(Turned(box), source, m_orientation > 0 ? kQuarterTurn : -kQuarterTurn);
    data.rotacion = &turn;
    m_dc->StretchDIBits_Adv(Turned(box), source, glyph->bitmap.get(), data);
  }

  void Fill(const TRectIG& box, TColorIG colour) const {
    m_dc->SetBrush(colour);
    m_dc->Rectangle(m_orientation == 0 ? box : Turned(box));
  }

  void Image(TDibIG* image, const TRectIG& box, int rotation) const {
    const TRectIG source(0, 0, image->Width(), image->AbsHeight());
    const TRectIG place = m_orientation == 0 ? box : Turned(box);
    // The image's own rotation comes in degrees and is turned into radians, then the turn of the
    // frame is added. An image with rotation 90 in a frame turned by 90 is drawn at half a turn.
    const double angle = rotation * kQuarterTurn / 90.0 + (m_orientation == 0 ? 0.0
                                                          : m_orientation > 0 ? kQuarterTurn : -kQuarterTurn);
    if (angle == 0.0) {
      m_dc->StretchDIBits(place, source, image, IDC::kSrcCopy);
      return;
    }
    const TMatriz3RodAdv turn(place, source, angle);
    TAdvStetchDIBitsData data;
    data.rotacion = &turn;
    m_dc->StretchDIBits_Adv(place, source, image, data);
  }

  // Gives the place on the surface of a box in the layout frame; the caret report needs it, since
  // it works with real positions.
  TRectIG Screen(const TRectIG& box) const { return m_orientation == 0 ? box : Turned(box); }

 private:
  // The box turned a quarter about the rectangle's centre (doubled
  // coordinates keep the half pixels exact).
  TRectIG Turned(const TRectIG& box) const {
    // Offsets from the centre are turned and width and height swap. For a frame (30, -30, 70, 70),
    // the doubled centre is (100, 40); the box (30, -30, 40, -10) at its top left has offset (-30,
    // -80), which a positive orientation turns into (80, -30), giving (80, 0, 100, 10). So the
    // text starts at the top right and runs downwards; a negative orientation starts it at the
    // bottom left and runs upwards.
    const int bx2 = box.left + box.right - m_cx2;
    const int by2 = box.top + box.bottom - m_cy2;
    const int nx2 = m_orientation > 0 ? -by2 : by2;
    const int ny2 = m_orientation > 0 ? bx2 : -bx2;
    const int cx2 = m_cx2 + nx2;
    const int cy2 = m_cy2 + ny2;
    const int w = box.Height();
    const int h = box.Width();
    const int left = (cx2 - w) / 2;
    const int top = (cy2 - h) / 2;
    return TRectIG(left, top, left + w, top + h);
  }

  IDC* m_dc;
  int m_orientation;
  int m_cx2;
  int m_cy2;
};

// Vertical text is laid out as if it were horizontal, in a frame with the sides swapped about the
// same centre: (0, 0, 100, 40) becomes (30, -30, 70, 70). The painter turns the finished boxes
// back into the rectangle.
TRectIG FrameOf(const TRectIG& rect, int orientation) {
  if (orientation != 90 && orientation != -90) return rect;
  const int cx2 = rect.left + rect.right;
  const int cy2 = rect.top + rect.bottom;
  const int w = rect.Height();
  const int h = rect.Width();
  const int left = (cx2 - w) / 2;
  const int top = (cy2 - h) / 2;
  return TRectIG(left, top, left + w, top + h);
}

// Height of the lines that will be drawn; a maximum of zero or less counts them all.
int SumHeights(const std::vector<TLine>& lines, int maximumLines) {
  int n = static_cast<int>(lines.size());
  if (maximumLines > 0) n = std::min(n, maximumLines);
  int sum = 0;
  for (int i = 0; i < n; ++i) sum += lines[i].height;
  return sum;
}

int TopOf(const TRectIG& frame, const TPDAUIEngineTextLayoutTTF& layout, const TPDAUIEngineFontDescription& font,
          int flags, int maximumLines) {
  const bool wordBreak = (flags & kTextWordBreak) != 0;
  // Vertical centring wins when the bottom flag is set too.
  if (flags & kTextVCenter) {
    // A single line is centred by the font size, not by its measured height: height 40 and size 20
    // start 11 pixels down. The result may be negative when the font is taller than the frame.
    if (!wordBreak) return frame.top + (frame.Height() - std::min(font.size, font.kMaxSize)) / 2 + 1;
    // Clamped at zero, so a wrapped text taller than the frame starts at its top and loses its
    // last lines, not its first.
    return frame.top + std::max(0, (frame.Height() - SumHeights(layout.lines, maximumLines)) / 2);
  }
  if (flags & kTextBottom) {
    if (!wordBreak) return frame.bottom - (layout.lines.empty() ? 0 : layout.lines[0].height);
    // Not clamped: a text taller than the frame runs out over the top and keeps its last lines in
    // view.
    return frame.bottom - SumHeights(layout.lines, maximumLines);
  }
  return frame.top;
}

// Justified lines start at the left like plain ones; their extra space comes from StartLine. A
// centred line wider than the frame starts to the left of it.
int StartOf(const TRectIG& frame, const TLine& line) {
  switch (line.align) {
    case TPDAUIEngineTextLayoutTTF::kRight: return frame.right - line.width;
    case TPDAUIEngineTextLayoutTTF::kCenter: return frame.left + (frame.Width() - line.width) / 2;
    default: return frame.left;
  }
}

// Paints a laid-out text: one instance per DrawText.
class TTextPaint {
 public:
  // The painter may be given the frame instead of the caller's rectangle because both have the
  // same centre. The clip is read here once, so it has to be set before the object is made.
  TTextPaint(IDC* dc, const TPDAUIEngineTextLayoutTTF& layout,
             const TPDAUIEngineFontDescription& font, const TRectIG& frame, int orientation)
      : m_painter(dc, frame, orientation), m_layout(layout), m_font(font), m_frame(frame),
        m_visible(dc->GetClipRect()) {
    // Turned text and a surface without a known clip draw every line.
    m_cull = orientation == 0 && m_visible.Width() > 0 && m_visible.Height() > 0;
  }

  void Run(const std::u16string& text, int flags, int maximumLines) {
    const int top = TopOf(m_frame, m_layout, m_font, flags, maximumLines);
    m_caret = (flags & kTextReportCaret) != 0;
    if (m_caret) TCursorTTF::InitCalcCursor();
    int line = -1;
    for (const TItem& item : m_layout.items) {
      // Items lie in the order of the walk, so their line numbers never go down and the first one
      // past the limit ends the drawing.
      if (maximumLines > 0 && item.line >= maximumLines) break;
      // A floating image does not open a line; the first item that stands in the line does, and
      // sets the start and the justify shares.
      if (item.line != line && !item.floating) StartLine(line = item.line);
      const int lineTop = top + (item.floating ? item.y : m_layout.lines[item.line].top);
      // When the caret is reported, hidden lines are walked as well, because the caret needs the
      // places of characters outside the clip too.
      if (!item.floating && !m_caret && Hidden(lineTop, m_layout.lines[item.line].height)) continue;
      const int x = (item.floating ? m_frame.left : m_start) + item.x + m_extra;
      if (item.image != nullptr) {
        m_painter.Image(item.image, TRectIG(x, lineTop, x + item.imageWidth, lineTop + item.imageHeight),
                        item.rotation);
        continue;
      }
      Character(item, x, lineTop, text);
      // The extra space goes behind the blank, so it moves what follows on the line and not the
      // blank itself.
      if (item.space && m_share + m_firstShare > 0) {
        m_extra += m_firstSpace ? m_firstShare : m_share;
        m_firstSpace = false;
      }
    }
  }

 private:
  // A line wholly above or below the clip draws nothing: a long text only
  // draws the lines that show.
  bool Hidden(int lineTop, int lineHeight) const {
    // With the clip starting at 100, a line of height 20 at 70 is skipped (70 + 20 + 8 = 98),
    // while one at 75 is drawn because its overhang may reach 103.
    return m_cull &&
           (lineTop + lineHeight + kGlyphOverhang <= m_visible.top || lineTop - kGlyphOverhang >= m_visible.bottom);
  }

  void StartLine(int line) {
    const TLine& record = m_layout.lines[line];
    m_start = StartOf(m_frame, record);
    m_extra = m_share = m_firstShare = 0;
    m_firstSpace = true;
    // A line ended by a real line break keeps its natural width, and one without blanks has
    // nowhere to put the space.
    if (record.align != TPDAUIEngineTextLayoutTTF::kJustify || record.hardBreak || record.spaces == 0) return;
    const int free = m_frame.Width() - record.width;
    if (free <= 0) return;
    m_share = free / record.spaces;
    // The first blank takes the rest of the division so that the line ends exactly at the right
    // edge: 10 free pixels over 3 blanks give 4, 3 and 3.
    m_firstShare = free - (record.spaces - 1) * m_share;
  }

  void Character(const TItem& item, int x, int lineTop, const std::u16string& text) {
    const TCachedSize* size = item.size;
    const int lineHeight = m_layout.lines[item.line].height;
    // The background goes first, below all other parts. It covers the advance, not the extra space
    // that justifying adds.
    if (item.hasBackground) m_painter.Fill(TRectIG(x, lineTop, x + item.advance, lineTop + lineHeight), item.background);
    const TCachedChar* glyph = item.glyph;
    // A record without a bitmap stands for a character the font cannot show. A tab has no record
    // at all and gets only its background and underline.
    if (glyph != nullptr && glyph->bitmap == nullptr) {
      MissingGlyph(x, lineTop, size->requestedSize, item.colour);
    } else if (glyph != nullptr) {
      if (m_font.shadowed) {
        m_painter.Glyph(glyph, size, x + 1, lineTop + 1, IsBrightText(item.colour) ? kShadowOnBright : kShadowOnDark);
      }
      if (m_font.bordered) {
        const TColorIG edge = IsBrightText(item.colour) ? TColoresIG::F_Black : TColoresIG::F_White;
        // Four copies shifted by one pixel form the border; the glyph itself must come after them
        // to cover the middle.
        for (const auto& o : kBorderOffsets) m_painter.Glyph(glyph, size, x + o[0], lineTop + o[1], edge);
      }
      m_painter.Glyph(glyph, size, x, lineTop, item.colour);
    }
    if (item.underline) {
      // Measured from the baseline, so a negative underline position lies below it: ascender 16
      // and position -2 give 18 pixels under the line's top. The thickness is at least one pixel.
      const int y = lineTop + size->ascender - size->underlinePosition;
      m_painter.Fill(TRectIG(x, y, x + item.advance, y + std::max(1, size->underlineThickness)), item.colour);
    }
    if (m_caret && item.textIndex < static_cast<int>(text.size())) {
      // The item's index counts the soft breaks put in by the layout; the caret gets the index in
      // the text without them, but the character is read from the laid-out text.
      TCursorTTF::CalcCursor(m_layout.OriginalIndex(item.textIndex), text[item.textIndex],
                             m_painter.Screen(TRectIG(x, lineTop, x + item.advance, lineTop + lineHeight)));
    }
  }

  // An outlined box with both diagonals.
  void MissingGlyph(int x, int top, int size, TColorIG colour) {
    const int w = std::max(1, size / 2);
    m_painter.Fill(TRectIG(x, top, x + w, top + 1), colour);
    m_painter.Fill(TRectIG(x, top + size - 1, x + w, top + size), colour);
    m_painter.Fill(TRectIG(x, top, x + 1, top + size), colour);
    m_painter.Fill(TRectIG(x + w - 1, top, x + w, top + size), colour);
    for (int i = 0; i < size; ++i) {
      // Spreads the w - 1 columns over the rows: for size 20 and w 10 the last row, 19, gives 19 *
      // 9 / 19 = 9. The max keeps size 1 from dividing by zero.
      const int dx = i * (w - 1) / std::max(1, size - 1);
      m_painter.Fill(TRectIG(x + dx, top + i, x + dx + 1, top + i + 1), colour);
      m_painter.Fill(TRectIG(x + w - 1 - dx, top + i, x + w - dx, top + i + 1), colour);
    }
  }

  TGlyphPainter m_painter;
  // Layout and font are held by reference and must outlive the painting.
  const TPDAUIEngineTextLayoutTTF& m_layout;
  const TPDAUIEngineFontDescription& m_font;
  TRectIG m_frame;
  TRectIG m_visible;
  bool m_cull = false;
  bool m_caret = false;
  int m_start = 0;
  // Justify space added so far on the current line; StartLine sets it back to zero.
  int m_extra = 0;
  int m_share = 0;
  int m_firstShare = 0;
  bool m_firstSpace = true;
};

}  // namespace

// Returns 0 when there is nothing to draw with or the font is too small, 1 after drawing, and the
// result of MeasureIntoRect when only the size is asked for.
int TPDAUIEngineFontRendererTTF::DrawText(IDC* dc, const TPDAUIEngineFontDescription& font, TColorIG textColour,
                                          const TColorIG* background, const CDString& text, TRectIG* rect,
                                          int flags, int maximumLines) {
  if (!valid || dc == nullptr || rect == nullptr || font.size <= MinimumFontSize(manager)) return 0;
  if (background != nullptr) {
    dc->SetBrush(*background);
    dc->Rectangle(*rect);
  }
  if (flags & kTextCalcRect) return MeasureIntoRect(font, text, *rect, flags);
  TPDAUIEngineDrawnTexts::Key key;
  key.text.assign(text.Get_str(), static_cast<size_t>(text.Length()));
  key.codePage = text.GetCodepage();
  key.font = font;
  // The marker at the start of the text decides, whatever the caller's font says. The - 1 leaves
  // the terminating zero out of the comparison.
  key.font.richText = text.strncmp(kRichTextMarker, static_cast<int>(sizeof kRichTextMarker) - 1) == 0;
  key.colour = textColour;
  key.flags = flags;
  key.maximumLines = maximumLines;
  key.rtl = RightToLeft(manager);
  const int orientation = font.orientation == 90 || font.orientation == -90 ? font.orientation : 0;
  const TRectIG frame = FrameOf(*rect, orientation);
  // Only the width of the frame goes into the key, not its place or height, so a text that moves
  // can use its kept layout again. For vertical text this is the rectangle's height.
  key.width = frame.Width();
  const TPDAUIEngineDrawnTextTTF& drawn = DrawnLayout(key, text);
  // Has to be made before TTextPaint, whose constructor reads the clip rectangle.
  const zw_paint::ClipTo clip(*dc, *rect);
  // Takes font and flags from the drawn record, not from the arguments: the font there knows about
  // rich text, and LayOut may have changed the flags.
  TTextPaint(dc, drawn.layout, drawn.key.font, frame, orientation)
      .Run(drawn.laid, drawn.drawFlags, maximumLines);
  return 1;
}


bool TPDAUIEngineDrawnTextTTF::HasImages() const {
  return std::any_of(layout.items.begin(), layout.items.end(), [](const TItem& item) { return item.image != nullptr; });
}

const TPDAUIEngineDrawnTextTTF& TPDAUIEngineFontRendererTTF::DrawnLayout(
    const TPDAUIEngineDrawnTexts::Key& key, const CDString& text) {
  if (const TPDAUIEngineDrawnTextTTF* kept = m_drawnTexts.Find(key)) return *kept;
  const DUString wide(text);
  std::u16string original(wide.Get_str(), static_cast<size_t>(wide.Length()));
  // Runs before the layout, so that lines are measured with the characters that will be drawn. The
  // check for empty text guards the access to the first character.
  if (!original.empty()) PrepareTextDirection(&original[0], static_cast<int>(original.size()), key.rtl);
  auto drawn = std::make_unique<TPDAUIEngineDrawnTextTTF>(*this, key);
  LayOut(*drawn, original);
  // Items hold bare pointers to pictures that came from the image callback, so a layout with
  // images is not offered for reuse.
  const bool reusable = !drawn->HasImages();
  return m_drawnTexts.Take(std::move(drawn), reusable);
}

// Runs the layout up to three times: as asked, again with an ellipsis when centred text is too
// wide, and once more on the reversed lines for right-to-left text.
void TPDAUIEngineFontRendererTTF::LayOut(TPDAUIEngineDrawnTextTTF& drawn, const std::u16string& original) {
  ++m_drawLayoutsRun;
  TPDAUIEngineTextLayoutTTF& layout = drawn.layout;
  const TPDAUIEngineDrawnTexts::Key& key = drawn.key;
  int flags = key.flags;
  drawn.laid = original;
  layout.Run(drawn.laid, flags, key.width, key.maximumLines);
  // Centred text that is too wide would lose both its ends, so a short one is no longer centred
  // and is cut with dots instead.
  if ((flags & kTextCenter) && layout.width > key.width && layout.lines.size() <= kMaxCenteredLines) {
    flags &= ~kTextCenter;
    if (!(flags & kTextWordEllipsis)) {
      flags |= kTextWordEllipsis;
      // The first run may have written soft breaks into the text, so the second starts from a
      // fresh copy.
      drawn.laid = original;
      layout.Run(drawn.laid, flags, key.width, key.maximumLines);
    }
  }
  if (key.rtl) {
    TPDAUIEngineTextLayoutTTF::ReverseLines(drawn.laid);
    // Wrapping is off here: the soft breaks of the earlier run already fix the lines, and wrapping
    // the reversed text anew could split them elsewhere.
    layout.Run(drawn.laid, flags, key.width, key.maximumLines, false);
  }
  drawn.drawFlags = flags;
}
