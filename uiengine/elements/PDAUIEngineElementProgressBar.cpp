/*
 * Turns a bounded value into a share of the content area and paints it. Values arrive through
 * SetAttribute or a compiled record, and both routes pass through KeepValid, which restores a
 * refused maximum or card count before the value is clamped. PaintFill asks Part or CardIndex for
 * the share and hands matching target and source rectangles to PaintPart, which draws the image or
 * a plain colour. OnTimer moves the value by the increment and asks for a repaint. One attribute
 * table serves setting, loading and copying, so a new attribute belongs there.
 */
#include "PDAUIEngineElementProgressBar.h"

#include <algorithm>

#include "DibIG.h"
#include "FicheroITV.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "base/PDAUIEngineAttributeTable.h"
#include "base/PDAUIEngineElementKindHelpers.h"

using namespace zw_element;

namespace {

// Keep the order of the Direction enum: a word's place is its number, so TopToBottom, the third,
// is 2.
const char* const kDirectionWords[] = {"LeftToRight", "RightToLeft", "TopToBottom", "BottomToTop", "ImageCards"};
// At 100 cards CardIndex moves one card per unit of value; cards beyond that could not be reached
// by values up to 100.
constexpr int32_t kMaxImageCards = 100;

}  // namespace

TPDAUIEngineElementProgressBar::TPDAUIEngineElementProgressBar()
    : TPDAUIEngineElementRangeBar(TColoresIG::F_LtBlue) {
  static const DString kTag = DString::Interned("progressbar");
  tagName = kTag;
}

void TPDAUIEngineElementProgressBar::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                            TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node,
                                            TFicheroITV* stream) {
  TPDAUIEngineElementRangeBar::OnLoad(engineIn, pageIn, parentIn, node, stream);
  if (stream != nullptr) {
    // The values meet the bar's pixel arithmetic and the timer's steps: they
    // keep within the skin's length bound, as the attributes do.
    const int32_t keptMaximum = maximumValue, keptCards = imageCardsCount;
    // The base has already read its part of the record; this table follows it, so WriteCache has
    // to keep the same order.
    Attributes().Read(*this, *stream);
    KeepValid(keptMaximum, keptCards);
  }
  // Needed after an XML load too: the base holds clamping back while attributes come in, so here
  // the value first meets its final bounds.
  KeepValueInRange();
}

void TPDAUIEngineElementProgressBar::KeepValid(int32_t keptMaximum, int32_t keptCards) {
  // Part divides by the maximum, so 0 gives way to the former one. A negative maximum is let
  // through, and Part caps its result.
  if (maximumValue == 0) maximumValue = keptMaximum;
  if (imageCardsCount < 1 || imageCardsCount > kMaxImageCards) imageCardsCount = keptCards;
  KeepValueInRange();
}

const TPDAUIEngineAttributeTable<TPDAUIEngineElementProgressBar>& TPDAUIEngineElementProgressBar::Attributes() {
  using K = TPDAUIEngineElementProgressBar;
  using A = TPDAUIEngineAttribute<K>;
  static const TPDAUIEngineAttributeTable<K> table{
      A::Length("value", &K::value, 0),
      A::Length("minimumValue", &K::minimumValue, 1),
      A::Length("maximumValue", &K::maximumValue, 2),
      A::Choice("direction", &K::direction, kDirectionWords, kImageCards + 1, kLeftToRight, 3),
      A::Length("increment", &K::increment, 4),
      A::Int("imageCardsCount", &K::imageCardsCount, 5),
      A::Float("imageScale", &K::imageScale, 6),
  };
  return table;
}

void TPDAUIEngineElementProgressBar::WriteCache(TFicheroITV& stream) {
  WriteKindCache<TPDAUIEngineElementRangeBar>(*this, stream);
}

float TPDAUIEngineElementProgressBar::ImageScale() const {
  return zw_element::OwnImageScale(imageScale, UiScale());
}

// The minimum bounds the value but is not subtracted: length 200 with value 30 of 120 gives 200 *
// 30 / 120 = 50, and with bounds 50 and 100 the value 50 fills half. The product is taken in 64
// bits because two large ints would overflow 32.
int TPDAUIEngineElementProgressBar::Part(int length) const {
  // A value beyond a negative maximum would give more than the whole length.
  // A value written straight into the member is drawn within the bounds.
  const int64_t part = static_cast<int64_t>(length) * Clamped(value) / maximumValue;
  return part > 0 ? static_cast<int>(std::min<int64_t>(part, std::max(length, 0))) : 0;
}

int TPDAUIEngineElementProgressBar::CardIndex() const {
  // The step counts in hundredths, not in parts of the maximum. Five cards give a step of 20, so
  // value 45 shows card 2; value 100 would give card 5 and is limited to 4, the last one.
  const int step = std::max(1, 100 / static_cast<int>(imageCardsCount));
  return Limit(Clamped(value) / step, 0, imageCardsCount - 1);
}

int TPDAUIEngineElementProgressBar::GetPreferredHeight(int availableWidth) const {
  // Returned ahead of Limit, so a minimum height does not raise this 0.
  if (direction == kImageCards) return 0;
  const int h = imageBitmap != nullptr
                    ? static_cast<int>(imageBitmap->AbsHeight() * ImageScale() + 2 * BorderWidth())
                    : LabelHeight(availableWidth);
  return Limit(h, minimumHeight, maximumHeight);
}

int TPDAUIEngineElementProgressBar::GetPreferredWidth(int) const {
  const int w = imageBitmap != nullptr
                    ? static_cast<int>(imageBitmap->Width() * ImageScale() + 2 * BorderWidth())
                    : LabelWidth();
  return Limit(w, minimumWidth, maximumWidth);
}

void TPDAUIEngineElementProgressBar::Paint(IDC& dc, int ox, int oy) {
  const TRectIG outer(ox + x, oy + y, ox + x + width, oy + y + height);
  const bool focused = IsFocused();
  // Frame and ink rank the states differently: a bar both focused and hovered gets the focus frame
  // but the hover colour.
  int frame = focused ? kStateFocus : pressed ? kStatePressed : hover ? kStateHover
                                                                : enabled ? kStateNormal : kStateDisabled;
  PaintStateFrame(dc, outer, frame);
  const int ink = pressed ? kStatePressed : hover ? kStateHover : focused ? kStateFocus
                                                                : enabled ? kStateNormal : kStateDisabled;
  const TRectIG content = ContentRectOf(outer);
  PaintFill(dc, content, style.foregrounds[ink]);
}

void TPDAUIEngineElementProgressBar::PaintPart(IDC& dc, const TRectIG& dst, const TRectIG& src, TColorIG fill) {
  if (dst.Width() <= 0 || dst.Height() <= 0) return;
  if (imageBitmap != nullptr) {
    // A small share can round to no source pixels while the target still has some; then nothing is
    // drawn, and the colour does not step in for the image.
    if (src.Width() > 0 && src.Height() > 0) dc.StretchDIBits_Transparent(dst, src, imageBitmap, TransparencyColour());
    return;
  }
  dc.SetBrush(fill);
  dc.Rectangle(dst);
}

void TPDAUIEngineElementProgressBar::PaintFill(IDC& dc, const TRectIG& c, TColorIG fill) {
  const int bw = imageBitmap != nullptr ? imageBitmap->Width() : 0;
  const int bh = imageBitmap != nullptr ? imageBitmap->AbsHeight() : 0;
  switch (direction) {
    case kLeftToRight: {
      const TRectIG dst(c.left, c.top, c.left + Part(c.Width()), c.bottom);
      // The image gives up the same share as the area, so it is uncovered rather than squeezed: at
      // half, a 100 pixel image fills 100 of 200 pixels from its first 50.
      PaintPart(dc, dst, TRectIG(0, 0, Part(bw), bh), fill);
      break;
    }
    case kRightToLeft: {
      const TRectIG dst(c.right - Part(c.Width()), c.top, c.right, c.bottom);
      PaintPart(dc, dst, TRectIG(bw - Part(bw), 0, bw, bh), fill);
      break;
    }
    case kBottomToTop:
    case kTopToBottom: {
      int part = Part(c.Height());
      // Here the increment counts pixels: a part of 47 with increment 5 is drawn as 45, so the
      // fill grows in whole steps. The source share is not rounded.
      if (increment > 0) part -= part % increment;
      const bool up = direction == kBottomToTop;
      const TRectIG dst(c.left - 1, up ? c.bottom - part : c.top, c.right - 1, up ? c.bottom : c.top + part);
      const TRectIG src(0, up ? bh - Part(bh) : 0, bw, up ? bh : Part(bh));
      PaintPart(dc, dst, src, fill);
      break;
    }
    default: {
      const float s = ImageScale();
      const int card = CardIndex();
      // A card is as wide as the content area, taken back to bitmap pixels: at width 40 and scale
      // 2, card 2 spans 40 to 60. Without an image the whole area gets the colour.
      const TRectIG src(static_cast<int>(card * c.Width() / s), 0, static_cast<int>((card + 1) * c.Width() / s),
                        static_cast<int>(c.Height() / s));
      PaintPart(dc, c, src, fill);
      break;
    }
  }
}

void TPDAUIEngineElementProgressBar::OnTimer(uint32_t, uint32_t) {
  value += increment;
  // With increment 5 the value 100 becomes 105 and starts again at 0; the clamp below then lifts
  // it to the minimum if that is higher.
  if (value > 100) value = 0;
  KeepValueInRange();
  Invalidate();
}

void TPDAUIEngineElementProgressBar::SetAttribute(const char* name, const char* text) {
  if (name == nullptr || text == nullptr) return;
  // Taken before the change, so that a refused maximum or card count falls back to the last
  // accepted one.
  const int32_t keptMaximum = maximumValue, keptCards = imageCardsCount;
  if (Attributes().Set(*this, name, text) == nullptr) TPDAUIEngineElementRangeBar::SetAttribute(name, text);
  KeepValid(keptMaximum, keptCards);
}

DString TPDAUIEngineElementProgressBar::GetAttribute(const char* name) {
  return GetKindAttribute<TPDAUIEngineElementRangeBar>(*this, name);
}

void TPDAUIEngineElementProgressBar::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElementRangeBar::CopyFrom(other);
  // An element of another kind passes on only what the base copies.
  if (const auto* source = dynamic_cast<const TPDAUIEngineElementProgressBar*>(&other)) Attributes().Copy(*this, *source);
}
