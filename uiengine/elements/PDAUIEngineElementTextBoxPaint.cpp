// The text box's look: its state's frame, the visible text (masked when
// asked), the selection and the cursor.
#include <algorithm>

#include "IDC.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineElementTextBox.h"
#include "PDAUIEngineSkinSettings.h"

namespace {

constexpr int kFlagsLeft = 4;
constexpr int kFlagsRight = 6;

using zw_skin::RightToLeft;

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
  const int state = !enabled ? kStateDisabled : IsFocused() ? kStateFocus : hover ? kStateHover : kStateNormal;
  if (state == kStateNormal && showError && engine != nullptr) {
    TPDAUIEngineBackground error;
    error.Parse(DString("=commonTextBoxBackgroundError"), &engine->commonResources);
    TRectIG inside = outer;
    style.borders[kStateNormal].Deflate(inside);
    error.Paint(dc, inside);
    style.borders[kStateNormal].Paint(dc, outer);
  } else {
    PaintStateFrame(dc, outer, state);
  }
  KeepCursorVisible();
  if (engine == nullptr) return;
  const DString real(value);
  if (showAsteriscs) {
    DString masked;
    for (int i = 0; i < value.Length(); ++i) {
      const bool shown = clearCharIndex >= 0 && i >= clearCharIndex && i < NextStart(clearCharIndex);
      masked << (shown ? value[i] : '*');
    }
    value = masked;
  }
  int a = align;
  if (a == kAuto) a = RightToLeft() ? kEnd : kStart;
  else if (a == kAutoInvert) a = RightToLeft() ? kStart : kEnd;
  const bool right = a == kEnd;
  KeepAtEndWhenAppending();
  TColorIG colour = enabled && showError ? TColoresIG::F_White : style.foregrounds[state];
  const TRectIG clip = Intersect(inner, dc.GetClipRect());
  dc.PushClipRect(clip);
  TRectIG area = inner;
  const DString shown = value.SubString(std::min<int>(firstVisible, value.Length()));
  engine->DrawText(&dc, shown, &area, font, colour, nullptr, right ? kFlagsRight : kFlagsLeft, 0);
  const TColorIG ink = style.foregrounds[kStateNormal];
  const TColorIG paper = style.backgrounds[kStateNormal].color;
  const int hidden = TextWidth(0, firstVisible);
  const int textWidth = TextWidth(firstVisible, value.Length());
  auto xAt = [&](int index) {
    const int offset = std::min(TextWidth(0, index) - hidden, inner.Width());
    return right ? inner.right - textWidth + offset : inner.left + offset;
  };
  if (enabled && HasSelection()) {
    const int from = std::max<int>(std::min(selectionAnchor, cursor), firstVisible);
    const int to = std::min<int>(std::max(selectionAnchor, cursor), value.Length());
    if (to > from) {
      TRectIG band(xAt(from), inner.top, std::min(xAt(to), inner.right), inner.bottom);
      dc.SetBrush(ink);
      dc.Rectangle(band);
      engine->DrawText(&dc, value.SubString(from, to), &band, font, paper, nullptr, kFlagsLeft, 0);
    }
  }
  if (enabled && (IsFocused() || alwaysShowCursor)) {
    if (Overwriting()) {
      const int next = cursor < value.Length() ? NextStart(cursor) : cursor;
      const DString under = cursor < value.Length() ? value.SubString(cursor, next) : DString(" ");
      TPointIG size;
      engine->GetTextExtent(size, under, font, 10000, 0);
      TRectIG block(xAt(cursor), inner.top, xAt(cursor) + size.x, inner.bottom);
      dc.SetBrush(ink);
      if (overwriteSimple) {
        dc.Rectangle(TRectIG(block.left, inner.bottom - 5, block.right, inner.bottom - 3));
      } else {
        dc.Rectangle(block);
        engine->DrawText(&dc, under, &block, font, paper, nullptr, kFlagsLeft, 0);
      }
    } else if (blinkOn) {
      const int cx = xAt(cursor) + 1;
      dc.SetPen(ink, 2);
      dc.Line(cx, inner.top, cx, inner.bottom - 1);
    }
  }
  dc.PopClipRect();
  value = real;
}
