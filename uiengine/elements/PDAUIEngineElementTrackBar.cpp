/*
 * Lets the user pick a number in a range by dragging a thumb or pressing the left and right keys,
 * and raises onCommand as it changes. A press only arms the drag; moving far enough sideways
 * starts it, and from then on each move turns the mouse position into a value. ThumbX and
 * OnMouseMove convert in opposite directions over the same track, the inner width less the
 * thumb's, so a change to one needs the other. Setting attributes and loading bring the value into
 * range, and painting clamps it again.
 */
#include "PDAUIEngineElementTrackBar.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "DibIG.h"
#include "FicheroITV.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "base/PDAUIEngineAttributeTable.h"
#include "PDAUIEngineLength.h"
#include "PDAUIEngineElementPage.h"
#include "PDAUIEngineKeyCodes.h"
#include "PDAUIEngineSkinSettings.h"
#include "PDAUIEngineClipTo.h"

namespace {

constexpr int kDragThreshold = 30;
constexpr int kCancelMargin = 5;
// The thumb is this much taller than the inner height of a horizontal bar. ThumbWidth and Paint
// both use it, and have to agree for the thumb to end where the track does.
constexpr float kThumbHeightFactor = 1.33f;

// a * b / c in 64 bits; c is never 0 here. The result keeps well within 32
// bits, so that adding a bounded value to it cannot overflow.
int MulDiv(int a, int b, int c) {
  // The product of two ints fits in 64 bits. A quotient of 3000000000 is cut to 1073741824, which
  // leaves room below the int limit for the minimum or pixel offset that callers add.
  constexpr int64_t kLimit = int64_t{1} << 30;
  return static_cast<int>(std::clamp(static_cast<int64_t>(a) * b / c, -kLimit, kLimit));
}

using zw_skin::TransparencyColour;

}  // namespace

TPDAUIEngineElementTrackBar::TPDAUIEngineElementTrackBar()
    : TPDAUIEngineElementRangeBar(TColorIG(128, 128, 255)) {
  static const DString kTag = DString::Interned("trackbar");
  tagName = kTag;
}

void TPDAUIEngineElementTrackBar::LookUpPressedImage() {
  // Without a page or a name there is no pressed picture, and Thumb falls back to the normal one.
  // It has to run again whenever the name or the page changes.
  imagePressed = page != nullptr && !imagePressedName.IsEmpty() ? page->resources.GetBitmap(imagePressedName.Get_str())
                                                                 : nullptr;
}

void TPDAUIEngineElementTrackBar::SetAttribute(const char* name, const char* text) {
  if (name == nullptr || text == nullptr) return;
  const auto* entry = Attributes().Set(*this, name, text);
  // A null entry means the table does not know the name, so the range bar gets it. The pressed
  // picture's name is the table's one text attribute, so the type alone tells when to look the
  // bitmap up.
  if (entry == nullptr) TPDAUIEngineElementRangeBar::SetAttribute(name, text);
  else if (entry->type == TPDAUIEngineAttributeType::kText) LookUpPressedImage();
  // Runs after every attribute, since a new bound can leave the present value outside the range.
  KeepValueInRange();
}

DString TPDAUIEngineElementTrackBar::GetAttribute(const char* name) {
  return GetKindAttribute<TPDAUIEngineElementRangeBar>(*this, name);
}

void TPDAUIEngineElementTrackBar::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                         TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  // The values meet the thumb's pixel arithmetic: they keep within the
  // skin's length bound, as the attributes do.
  LoadKind<TPDAUIEngineElementRangeBar>(*this, engineIn, pageIn, parentIn, node, stream);
  // Follows the load because it needs both the page and the name.
  LookUpPressedImage();
  KeepValueInRange();
}

const TPDAUIEngineAttributeTable<TPDAUIEngineElementTrackBar>& TPDAUIEngineElementTrackBar::Attributes() {
  using K = TPDAUIEngineElementTrackBar;
  using A = TPDAUIEngineAttribute<K>;
  static const TPDAUIEngineAttributeTable<K> table{
      A::Length("value", &K::value, 0),
      A::Length("minimumValue", &K::minimumValue, 1),
      A::Length("maximumValue", &K::maximumValue, 2),
      A::Length("smallStep", &K::smallStep, 3),
      A::Flag("showValueAsText", &K::showValueAsText, 4),
      A::Flag("showBackgroundPressedAsProgress", &K::showBackgroundPressedAsProgress, 5),
      A::Text("imagePressedName", &K::imagePressedName, 6),
  };
  return table;
}

void TPDAUIEngineElementTrackBar::WriteCache(TFicheroITV& stream) {
  WriteKindCache<TPDAUIEngineElementRangeBar>(*this, stream);
}

void TPDAUIEngineElementTrackBar::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElementRangeBar::CopyFrom(other);
  const auto* source = dynamic_cast<const TPDAUIEngineElementTrackBar*>(&other);
  if (source == nullptr) return;
  Attributes().Copy(*this, *source);
  // The copy points at the same bitmap as its source; nothing is looked up again.
  imagePressed = source->imagePressed;
}

// Can turn out negative on a very narrow bar, so the drag code puts a floor of 1 under its span.
int TPDAUIEngineElementTrackBar::InnerWidth() const {
  return width - 2 * BorderWidth() - style.padding.pixels[TPDAUIEnginePadding::kLeft] -
         style.padding.pixels[TPDAUIEnginePadding::kRight];
}

const TDibIG* TPDAUIEngineElementTrackBar::Thumb() const {
  if (imageBitmap == nullptr) return nullptr;
  // The pressed picture is for horizontal bars only; a vertical one keeps its normal thumb.
  return pressed && imagePressed != nullptr && IsHorizontal() ? imagePressed : imageBitmap;
}

// The horizontal bar draws its thumb taller than the bar, in the bitmap's
// proportions: the track the thumb runs on is shorter by that drawn width,
// or the thumb would run past the bar's end at the maximum. The width is the
// picture's drawn now, the pressed one while pressed.
int TPDAUIEngineElementTrackBar::ThumbWidth() const {
  const TDibIG* thumb = Thumb();
  if (thumb == nullptr) return 0;
  // A picture without height also leaves here, which keeps the division below from dividing by
  // zero.
  if (!IsHorizontal() || thumb->AbsHeight() <= 0) return static_cast<int>(thumb->Width() * UiScale());
  int innerHeight = height - 2 * BorderWidth() - style.padding.GetTop() - style.padding.GetBottom();
  // The percentage line takes this much off the top, the same amount by which Paint moves the bar
  // down.
  if (showValueAsText && engine != nullptr) innerHeight -= font.size + style.padding.GetInner();
  const int drawnHeight = static_cast<int>(kThumbHeightFactor * innerHeight);
  // An inner height of 40 gives a drawn height of 53, so a 20 by 40 picture comes out 26 wide.
  return std::max(drawnHeight * thumb->Width() / thumb->AbsHeight(), 0);
}

int TPDAUIEngineElementTrackBar::ThumbX(int innerLeft, int thumbWidth) const {
  // An empty range keeps the thumb at the start.
  if (Range() <= 0) return innerLeft;
  // For a range of 0 to 100, a value of 25, an inner width of 220 and a thumb of 20, this gives 25
  // * 200 / 100, so 50 pixels in. At 100 it gives 200, and the thumb ends exactly at 220.
  return innerLeft + MulDiv(Clamped(value) - minimumValue, InnerWidth() - thumbWidth, Range());
}

int TPDAUIEngineElementTrackBar::GetPreferredHeight(int availableWidth) const {
  const TDibIG* background = style.backgrounds[kStateNormal].bitmap;
  int h = background != nullptr
              ? std::max(static_cast<int>(std::abs(background->AbsHeight()) * UiScale()) + 2 * BorderWidth(),
                         minimumHeight)
              : LabelHeight(availableWidth);
  if (showValueAsText) h += font.size + style.padding.GetInner();
  if (imageBitmap != nullptr && imageBitmap->AbsHeight() >= h) h = imageBitmap->AbsHeight();
  // The cap comes last, so maximumHeight wins over the minimum, the text line and the thumb
  // picture.
  return std::min(h, maximumHeight);
}

int TPDAUIEngineElementTrackBar::GetPreferredWidth(int) const {
  const TDibIG* background = style.backgrounds[kStateNormal].bitmap;
  const int w =
      background != nullptr
          ? std::max(static_cast<int>(background->Width() * UiScale()) + 2 * BorderWidth(), minimumWidth)
          : LabelWidth();
  return std::min(w, maximumWidth);
}

void TPDAUIEngineElementTrackBar::OnMouseDown(int px, int py, int button, int a, int b) {
  if (!enabled) {
    // The parent gets the press in its own coordinates, hence the added x and y.
    if (parent != nullptr) parent->OnMouseDown(px + x, py + y, button, a, b);
    return;
  }
  SetPressed(true);
  // Pressing does not move the value; it only records where the drag would start.
  dragState = kDragPressed;
  downX = px;
  downY = py;
  Invalidate();
}

void TPDAUIEngineElementTrackBar::OnMouseMove(int px, int py, int, bool& handled, int, int) {
  if (!enabled || !pressed || dragState == kDragCancelled) return;
  const int threshold = static_cast<int>(kDragThreshold * UiScale());
  if (dragState != kDragging) {
    // Leaving the bar by more than 5 pixels above or below before the drag starts cancels it until
    // the next press. Once dragging, the vertical position no longer matters.
    if (py < -kCancelMargin || py > height + kCancelMargin) {
      dragState = kDragCancelled;
      return;
    }
    // At a scale of 1, a press at 100 still counts as a click at 130 and becomes a drag at 131.
    if (std::abs(px - downX) <= threshold) {
      Invalidate();
      return;
    }
  }
  if (Range() <= 0) return;
  dragState = kDragging;
  const int span = std::max(InnerWidth() - ThumbWidth(), 1);
  // With a range of 0 to 100, a left padding of 10 and a span of 200, a mouse at 110 gives 50.
  // Positions beyond either end are clamped to the bounds.
  value = Clamped(minimumValue + MulDiv(Range(), px - style.padding.GetLeft(), span));
  handled = true;
  Invalidate();
  RaiseCommand(onCommand, 0, 0, true);
}

void TPDAUIEngineElementTrackBar::OnMouseUp(int, int py, int, bool& handled) {
  if (!enabled || !pressed) return;
  handled = true;
  SetPressed(false);
  Invalidate();
  // The value is not changed here. Whether the command goes out depends only on how far the mouse
  // moved vertically since the press, whatever state the drag reached.
  if (std::abs(downY - py) < static_cast<int>(kDragThreshold * UiScale())) RaiseCommand(onCommand, 0, 0, true);
}

void TPDAUIEngineElementTrackBar::OnKeyDown(int key, bool& handled, bool& noCharacters) {
  if (!enabled || (key != kKeyLeft && key != kKeyRight)) return;
  // A step past the end stops at the bound: 98 plus 5 becomes 100 when that is the maximum. The
  // command is raised even if the value did not move.
  value = Clamped(key == kKeyLeft ? value - smallStep : value + smallStep);
  handled = noCharacters = true;
  Invalidate();
  RaiseCommand(onCommand, 0, 0, true);
}

void TPDAUIEngineElementTrackBar::Paint(IDC& dc, int ox, int oy) {
  if (!visible) return;
  TRectIG outer(ox + x, oy + y, ox + x + width, oy + y + height);
  const int border = BorderWidth();
  TRectIG inner(outer.left + border + style.padding.GetLeft(), outer.top + border + style.padding.GetTop(),
                outer.right - border - style.padding.GetRight(), outer.bottom - border - style.padding.GetBottom());
  // A value written straight into the member is drawn within the bounds.
  const int shown = Clamped(value);
  const bool focused = IsFocused() && enabled;
  const TColorIG colour = style.foregrounds[focused ? kStateFocus : kStateNormal];
  const float scale = UiScale();
  // Worked out before the text line shifts the inner box; ThumbWidth takes that line off by
  // itself.
  const int thumbWidth = ThumbWidth();
  const int thumbX = ThumbX(inner.left, thumbWidth);
  if (IsHorizontal() && showValueAsText && imageBitmap != nullptr && engine != nullptr) {
    DString text;
    text << (Range() > 0 ? MulDiv(shown - minimumValue, 100, Range()) : 0) << " %";
    TPointIG size;
    engine->GetTextExtent(size, text, font, 100, 0);
    // Centres the text over the thumb, then keeps it inside the bar: a thumb 20 wide at 100 puts a
    // text 30 wide at 95. If the text is wider than the bar, the right edge wins.
    int left = std::max(thumbX - size.x / 2 + thumbWidth / 2, inner.left);
    left = std::min(left, inner.right - size.x);
    TRectIG box(left, inner.top, left + size.x, inner.top + size.y);
    engine->DrawText(&dc, text, &box, font, colour, nullptr, 0, 0);
    const int shift = font.size + style.padding.GetInner();
    // The frame moves down along with the inner box, so the text stands above the bar and not on
    // it.
    outer.top += shift;
    inner.top += shift;
  }
  // Disabled comes first, then pressed, focus and hover. The pressed look is skipped when its
  // background serves as the progress fill, or it would cover the whole bar.
  int state = kStateNormal;
  if (!enabled) state = kStateDisabled;
  else if (pressed && !showBackgroundPressedAsProgress) state = kStatePressed;
  else if (IsFocused()) state = kStateFocus;
  else if (hover) state = kStateHover;
  PaintStateFrame(dc, outer, state);
  const TPDAUIEngineBackground& progress = style.backgrounds[kStatePressed];
  if (IsHorizontal() && showBackgroundPressedAsProgress && progress.bitmap != nullptr) {
    // The fill is painted over the full inner box and cut at the thumb's middle, so its picture is
    // uncovered and not squeezed as the value grows. The clip ends with this block, before the
    // thumb is drawn.
    const zw_paint::ClipTo clip(dc, TRectIG(inner.left, inner.top, thumbX + thumbWidth / 2, inner.bottom));
    progress.Paint(dc, inner);
  }
  const TDibIG* thumb = Thumb();
  if (thumb == nullptr) return;
  const TRectIG source(0, 0, thumb->Width(), thumb->AbsHeight());
  if (IsHorizontal()) {
    const int h = static_cast<int>(kThumbHeightFactor * inner.Height());
    const int w = thumb->AbsHeight() > 0 ? h * thumb->Width() / thumb->AbsHeight() : 0;
    // The thumb is taller than the bar, so this goes negative and it sticks out above and below:
    // 40 against 53 starts it 6 pixels higher.
    const int top = inner.top + (inner.Height() - h) / 2;
    dc.StretchDIBits_Transparent(TRectIG(thumbX, top, thumbX + w, top + h), source, thumb, TransparencyColour());
  } else {
    const int h = static_cast<int>(thumb->AbsHeight() * scale), w = static_cast<int>(thumb->Width() * scale);
    // A vertical bar has its minimum at the top. Halfway through the range, a thumb 20 high in an
    // inner height of 200 starts 90 pixels down.
    const int top = Range() > 0 ? inner.top + MulDiv(shown - minimumValue, inner.Height() - h, Range()) : inner.top;
    dc.StretchDIBits_Transparent(TRectIG(inner.left, top, inner.left + w, top + h), source, thumb, TransparencyColour());
  }
}
