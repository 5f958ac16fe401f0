// The text box's look: its state's frame, the visible text (masked when
// asked), the selection and the cursor.
#include <algorithm>

#include "IDC.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineElementTextBox.h"
#include "PDAUIEngineSkinSettings.h"
#include "PDAUIEngineClipTo.h"

namespace {

constexpr int kFlagsLeft = 4;
constexpr int kFlagsRight = 6;

using zw_skin::RightToLeft;

// Boxes that do not meet give an inverted rectangle, not a zero one: spans 0 to 10 and 20 to 30
// give left 20 and right 10.
TRectIG Intersect(const TRectIG& a, const TRectIG& b) {
  return TRectIG(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom));
}

}  // namespace

void TPDAUIEngineElementTextBox::Paint(IDC& dc, int ox, int oy) {
  if (!visible) return;
  const TRectIG outer(ox + x, oy + y, ox + x + width, oy + y + height);
  const int border = BorderWidth();
  const TRectIG inner(outer.left + border + style.padding.GetLeft(), outer.top + border + style.padding.GetTop(),
                      outer.right - border - style.padding.GetRight(),
                      outer.bottom - border - style.padding.GetBottom());
  // The first match wins: a disabled box never looks focused, and focus hides the hover look.
  const int state = !enabled ? kStateDisabled : IsFocused() ? kStateFocus : hover ? kStateHover : kStateNormal;
  PaintBoxFrame(dc, outer, state);
  if (engine == nullptr) return;
  // The view is the one the edits keep, worked out afresh from the state:
  // a value written straight into the member is shown in view all the same.
  TextView view = FittedView();
  // The masked text stands in for the value while the paint measures and
  // draws it.
  const DString masked = showAsteriscs ? MaskedValue() : DString();
  // A reference, not a copy, so the masked string has to stay alive until the paint is done.
  const DString& text = showAsteriscs ? masked : value;
  int a = align;
  if (a == kAuto) a = RightToLeft() ? kEnd : kStart;
  else if (a == kAutoInvert) a = RightToLeft() ? kStart : kEnd;
  // Whatever does not resolve to kEnd is drawn from the left.
  const bool right = a == kEnd;
  // An append-only box shows its cursor after the last character and no selection, but keeps the
  // scroll position.
  if (onlyAllowAppend) view = TextView{static_cast<int>(text.Length()), -1, view.first};
  TColorIG colour = enabled && showError ? TColoresIG::F_White : style.foregrounds[state];
  // Cut to the clip already in force as well, so the box never draws outside the area its caller
  // allowed. The selection and the cursor, painted below, fall under the same clip.
  const zw_paint::ClipTo clip(dc, Intersect(inner, dc.GetClipRect()));
  TRectIG area = inner;
  const DString shown = text.SubString(std::min<int>(view.first, text.Length()));
  engine->DrawText(&dc, shown, &area, font, colour, nullptr, right ? kFlagsRight : kFlagsLeft, 0);
  // The two widths split the text at the first visible index: what is scrolled out on the left,
  // and the rest to the end. XAt turns indexes into pixels with them.
  const TextPlace place{text, view, inner, right, TextWidthOf(text, 0, view.first),
                        TextWidthOf(text, view.first, text.Length())};
  // An anchor equal to the cursor is an empty selection. The cursor comes second so that the band
  // cannot cover it.
  if (enabled && view.anchor >= 0 && view.anchor != view.cursor) PaintSelection(dc, place);
  if (enabled && (IsFocused() || alwaysShowCursor)) PaintCursor(dc, place);
}

// The error background replaces only the normal state's. It is painted inside the border's
// deflated area, and the normal border then goes over it.
void TPDAUIEngineElementTextBox::PaintBoxFrame(IDC& dc, const TRectIG& outer, int state) const {
  if (state != kStateNormal || !showError || engine == nullptr) return PaintStateFrame(dc, outer, state);
  TPDAUIEngineBackground error;
  error.Parse(DString("=commonTextBoxBackgroundError"), &engine->commonResources);
  TRectIG inside = outer;
  style.borders[kStateNormal].Deflate(inside);
  error.Paint(dc, inside);
  style.borders[kStateNormal].Paint(dc, outer);
}

// Gives one mask character per index of the value, so the cursor, anchor and first positions fit
// both strings. With "abcd" and clearCharIndex 2 the result is "**c*"; a negative clearCharIndex
// masks everything.
DString TPDAUIEngineElementTextBox::MaskedValue() const {
  DString masked;
  for (int i = 0; i < value.Length(); ++i) {
    const bool shown = clearCharIndex >= 0 && i >= clearCharIndex && i < NextStart(clearCharIndex);
    masked << (shown ? value[i] : '*');
  }
  return masked;
}

// With 30 pixels hidden and 50 before the index, the offset is 20: x is 30 for an inner left of
// 10, or 140 for right-aligned text 80 wide ending at 200. The offset is capped at the inner
// width.
int TPDAUIEngineElementTextBox::XAt(const TextPlace& place, int index) const {
  const int offset = std::min(TextWidthOf(place.text, 0, index) - place.hidden, place.inner.Width());
  return place.right ? place.inner.right - place.textWidth + offset : place.inner.left + offset;
}

void TPDAUIEngineElementTextBox::PaintSelection(IDC& dc, const TextPlace& place) const {
  const DString& text = place.text;
  // The anchor may lie on either side of the cursor, so the ends are sorted, then cut to the
  // visible start and the text's end.
  const int from = std::max<int>(std::min(place.view.anchor, place.view.cursor), place.view.first);
  const int to = std::min<int>(std::max(place.view.anchor, place.view.cursor), text.Length());
  if (to <= from) return;
  const TRectIG& inner = place.inner;
  TRectIG band(XAt(place, from), inner.top, std::min(XAt(place, to), inner.right), inner.bottom);
  dc.SetBrush(style.foregrounds[kStateNormal]);
  dc.Rectangle(band);
  // The band has covered these characters, so they are drawn again in the background colour. XAt
  // already allowed for the alignment, hence the left flags.
  engine->DrawText(&dc, text.SubString(from, to), &band, font, style.backgrounds[kStateNormal].color, nullptr,
                   kFlagsLeft, 0);
}

void TPDAUIEngineElementTextBox::PaintCursor(IDC& dc, const TextPlace& place) const {
  const TColorIG ink = style.foregrounds[kStateNormal];
  const TRectIG& inner = place.inner;
  const DString& text = place.text;
  const int at = place.view.cursor;
  if (Overwriting()) {
    // A block over the character under the cursor, or a bar beneath it.
    const int next = at < text.Length() ? NextStart(at) : at;
    // Past the last character a space stands in, to give the block a width.
    const DString under = at < text.Length() ? text.SubString(at, next) : DString(" ");
    TPointIG size;
    engine->GetTextExtent(size, under, font, 10000, 0);
    const int left = XAt(place, at);
    TRectIG block(left, inner.top, left + size.x, inner.bottom);
    dc.SetBrush(ink);
    if (overwriteSimple) {
      dc.Rectangle(TRectIG(block.left, inner.bottom - 5, block.right, inner.bottom - 3));
    } else {
      dc.Rectangle(block);
      engine->DrawText(&dc, under, &block, font, style.backgrounds[kStateNormal].color, nullptr, kFlagsLeft, 0);
    }
  } else if (blinkOn) {
    // Only this insert cursor follows blinkOn; the overwrite one stays lit.
    const int cx = XAt(place, at) + 1;
    dc.SetPen(ink, 2);
    dc.Line(cx, inner.top, cx, inner.bottom - 1);
  }
}
