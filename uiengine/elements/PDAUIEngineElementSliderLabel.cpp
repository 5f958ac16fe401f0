/*
 * Draws a one-line label and scrolls its text to and fro when it is wider than its room. Paint
 * measures the text, starts or stops the timer to suit and asks Shift for the offset at the
 * engine's paint time. Shift keeps the cycle in phase and phaseStart and moves it on itself, so
 * calling it changes state. The timer merely requests the frames that drive this.
 */
#include "PDAUIEngineElementSliderLabel.h"

#include <cstring>

#include "DibIG.h"
#include "FicheroITV.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "base/PDAUIEngineAttributeTable.h"
#include "PDAUIEngineClipTo.h"

namespace {

constexpr uint32_t kTickMs = 50;
constexpr int kFlagsOneLine = 36;
constexpr int kFlagsEllipsis = 262180;

}  // namespace

TPDAUIEngineElementSliderLabel::TPDAUIEngineElementSliderLabel() {
  static const DString kTag = DString::Interned("sliderlabel");
  tagName = kTag;
  timerInterval = kTickMs;
  wordBreak = false;
  wordEllipsis = false;
}

void TPDAUIEngineElementSliderLabel::SetAttribute(const char* name, const char* value) {
  SetKindAttribute<TPDAUIEngineElementLabel>(*this, name, value);
}

DString TPDAUIEngineElementSliderLabel::GetAttribute(const char* name) {
  return GetKindAttribute<TPDAUIEngineElementLabel>(*this, name);
}

void TPDAUIEngineElementSliderLabel::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                            TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node,
                                            TFicheroITV* stream) {
  LoadKind<TPDAUIEngineElementLabel>(*this, engineIn, pageIn, parentIn, node, stream);
}

const TPDAUIEngineAttributeTable<TPDAUIEngineElementSliderLabel>& TPDAUIEngineElementSliderLabel::Attributes() {
  using K = TPDAUIEngineElementSliderLabel;
  using A = TPDAUIEngineAttribute<K>;
  static const TPDAUIEngineAttributeTable<K> table{
      A::Int("sliderVelocity", &K::sliderVelocity, 0),
  };
  return table;
}

void TPDAUIEngineElementSliderLabel::WriteCache(TFicheroITV& stream) {
  WriteKindCache<TPDAUIEngineElementLabel>(*this, stream);
}

void TPDAUIEngineElementSliderLabel::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElementLabel::CopyFrom(other);
  if (const auto* source = dynamic_cast<const TPDAUIEngineElementSliderLabel*>(&other)) Attributes().Copy(*this, *source);
}

void TPDAUIEngineElementSliderLabel::OnMouseDown(int px, int py, int button, int a, int b) {
  TPDAUIEngineElement::OnMouseDown(px, py, button, a, b);
  SetPressed(true);
}

void TPDAUIEngineElementSliderLabel::OnTimer(uint32_t, uint32_t) {
  // A hidden label drops its timer; Paint starts it again once the label is visible and its text
  // overflows.
  if (visible) Invalidate();
  else StopTimer();
}

// The cycle runs kForward, kPauseEnd, kBack, kPauseStart. A move takes sliderVelocity and a pause
// half of it, so 2000 gives about 6000 in all. Each phase is timed from the call that enters it,
// so a late frame lengthens the cycle instead of skipping a phase.
int TPDAUIEngineElementSliderLabel::Shift(int overflow, uint32_t now) {
  // The unsigned difference stays right when the clock wraps round to 0.
  const uint32_t t = now - phaseStart;
  // A velocity of 0 or less would divide by zero: the text then stays still.
  const int v = sliderVelocity > 0 ? sliderVelocity : 0;
  if (v == 0) return 0;
  const uint32_t half = static_cast<uint32_t>(v / 2), whole = static_cast<uint32_t>(v);
  switch (phase) {
    case kForward:
      if (t > whole) {
        phase = kPauseEnd;
        phaseStart = now;
        return overflow;
      }
      // With overflow 100 and velocity 2000, t 500 gives 25, and kBack gives 75 at the same t. The
      // product is taken in 64 bits because it may not fit in 32.
      return static_cast<int>(static_cast<int64_t>(t) * overflow / v);
    case kPauseEnd:
      if (t > half) phase = kBack, phaseStart = now;
      return overflow;
    case kBack:
      if (t > whole) {
        phase = kPauseStart;
        phaseStart = now;
        return 0;
      }
      return overflow - static_cast<int>(static_cast<int64_t>(t) * overflow / v);
    // Covers kPauseStart and would also take a value outside the enum, which thus joins the cycle
    // at its start.
    default:
      if (t > half) phase = kForward, phaseStart = now;
      return 0;
  }
}

// Writes: starts or stops its scrolling timer as the shown text overflows or fits.
void TPDAUIEngineElementSliderLabel::Paint(IDC& dc, int ox, int oy) {
  if (!visible) return;
  const TRectIG outer(ox + x, oy + y, ox + x + width, oy + y + height);
  const bool focused = IsFocused();
  PaintStateFrame(dc, outer, focused ? kStateFocus : kStateNormal);
  TRectIG text = ContentRect(ox, oy);
  if (imageBitmap != nullptr) {
    const int side = text.Height();
    // The image is fitted into a square inset by one pixel: a content height of 20 gives 18 by 18.
    // The text then starts after the full 20 plus the inner padding.
    const TRectIG square(text.left + 1, text.top + 1, text.left + side - 1, text.top + side - 1);
    const TColorIG key = g_skinSettings != nullptr ? g_skinSettings->transparencyColor : TColoresIG::F_Magenta;
    dc.StretchDIBits_Transparent(square, TRectIG(0, 0, imageBitmap->Width(), imageBitmap->AbsHeight()), imageBitmap,
                                 key);
    text.left += side + style.padding.GetInner();
  }
  if (engine == nullptr) return;
  const DString shown = ShownText();
  TPointIG size;
  engine->GetTextExtent(size, shown, font, 1024, 0);
  // Taken after the image has narrowed the rectangle: a text 180 wide in a room of 120 overflows
  // by 60.
  const int overflow = size.x - text.Width();
  int shift = 0;
  if (overflow > 0) {
    if (timerInterval != 0 && !timerRunning) StartTimer();
    // 0 marks a cycle that has not begun; it then counts from lastEventTime.
    if (phaseStart == 0) phaseStart = lastEventTime;
    shift = Shift(overflow, engine->paintTime);
  } else if (timerRunning) {
    StopTimer();
  }
  // Comes after the timer has been dealt with, so that a label whose text was emptied can still
  // stop it.
  if (shown.IsEmpty()) return;
  const zw_paint::ClipTo clip(dc, text);
  // Only the left edge moves, so the rectangle widens by the shift and at full overflow is as wide
  // as the whole text. The clip keeps the part pushed out on the left from covering the image.
  TRectIG moved(text.left - shift, text.top, text.right, text.bottom);
  const TColorIG colour = style.foregrounds[focused ? kStateFocus : kStateNormal];
  engine->DrawText(&dc, shown, &moved, font, colour, nullptr, wordEllipsis ? kFlagsEllipsis : kFlagsOneLine, 0);
}
