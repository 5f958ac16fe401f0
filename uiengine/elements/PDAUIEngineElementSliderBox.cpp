/*
 * Shows one child card at a time and animates the change to another over sliderVelocity.
 * SetCurrent, SlideNext and SlidePrevious note the old card in previousChild, store the new one in
 * cardIndex and go through BeginChange, which starts the timer. The timer only asks for repaints;
 * Paint works out from the clock how far the change has come, draws the cards at their offsets and
 * calls StopSliding at the end. A previousChild of -1 means that the card is at rest, and the
 * reported opaque areas depend on that too.
 */
#include "PDAUIEngineElementSliderBox.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <typeinfo>

#include "FicheroITV.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineCoverage.h"
#include "base/PDAUIEngineAttributeTable.h"
#include "PDAUIEngineClipTo.h"

namespace {

// The share of extent that remaining of duration stands for, within
// 0..extent whatever the clock says.
int Travelled(int64_t remaining, int extent, int duration) {
  // With 125 of 500 remaining and an extent of 200 the result is 50. The duration must not be 0
  // when time remains; Paint leaves before the transition if the velocity is 0 or less.
  if (remaining < 1 || extent <= 0) return 0;
  return static_cast<int>(std::min<int64_t>(remaining * extent / duration, extent));
}

constexpr uint32_t kTickMs = 50;
// Listed in the order of Kind, kKindCount names in all: a new kind needs its name at the same
// position.
const char* const kKindNames[] = {"None",           "Horizontal",      "HorizontalInverted",
                                  "Vertical",       "VerticalInverted", "VerticalShowHide",
                                  "VerticalShowHideInverted", "Fade"};

}  // namespace

TPDAUIEngineElementSliderBox::TPDAUIEngineElementSliderBox() {
  static const DString kTag = DString::Interned("sliderbox");
  tagName = kTag;
  timerInterval = kTickMs;
  layoutKind = kCardHorizontal;
}

void TPDAUIEngineElementSliderBox::SetAttribute(const char* name, const char* value) {
  SetKindAttribute<TPDAUIEngineElementBox>(*this, name, value);
}

DString TPDAUIEngineElementSliderBox::GetAttribute(const char* name) {
  return GetKindAttribute<TPDAUIEngineElementBox>(*this, name);
}

void TPDAUIEngineElementSliderBox::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                          TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  TPDAUIEngineElementBox::OnLoad(engineIn, pageIn, parentIn, node, stream);
  if (stream != nullptr) {
    Attributes().Read(*this, *stream);
  }
  const bool horizontal = sliderKind == kHorizontalSlide || sliderKind == kHorizontalInvertedSlide;
  // Derived after sliderKind has been read; every kind that is not horizontal, kNone included,
  // lays its cards out vertically.
  layoutKind = horizontal ? kCardHorizontal : kCardVertical;
  // A velocity of 0 switches the animation off: BeginChange starts no timer and Paint puts the new
  // card straight in its place.
  if (g_skinSettings != nullptr && !g_skinSettings->elementAnimationAllowed) sliderVelocity = 0;
}

const TPDAUIEngineAttributeTable<TPDAUIEngineElementSliderBox>& TPDAUIEngineElementSliderBox::Attributes() {
  using K = TPDAUIEngineElementSliderBox;
  using A = TPDAUIEngineAttribute<K>;
  static const TPDAUIEngineAttributeTable<K> table{
      A::Choice("sliderKind", &K::sliderKind, kKindNames, kKindCount, kNone, 0),
      A::Int("sliderVelocity", &K::sliderVelocity, 1),
      A::Flag("forceSlideSamePage", &K::forceSlideSamePage, 2),
  };
  return table;
}

void TPDAUIEngineElementSliderBox::WriteCache(TFicheroITV& stream) {
  WriteKindCache<TPDAUIEngineElementBox>(*this, stream);
}

void TPDAUIEngineElementSliderBox::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElementBox::CopyFrom(other);
  if (const auto* source = dynamic_cast<const TPDAUIEngineElementSliderBox*>(&other)) Attributes().Copy(*this, *source);
}

void TPDAUIEngineElementSliderBox::StartSliding() {
  SetAnimating(true);
  StartTimer();
}

void TPDAUIEngineElementSliderBox::StopSliding() {
  SetAnimating(false);
  StopTimer();
  // This puts the box at rest: IsSliding turns false and Paint goes back to drawing a single card.
  previousChild = -1;
}

void TPDAUIEngineElementSliderBox::BeginChange() {
  Relayout();
  Invalidate();
  // A timer that already runs is left alone, so a change made in mid-slide goes on with the clock
  // of the slide before it.
  if (sliderKind != kNone && !timerRunning && sliderVelocity > 0) StartSliding();
}

void TPDAUIEngineElementSliderBox::SetCurrent(int index) {
  previousChild = cardIndex;
  const bool changed = index != cardIndex;
  // Stored unchecked: PaintTransition refuses an index outside the children, and Paint then ends
  // the slide. With forceSlideSamePage even the current card slides out and in again.
  cardIndex = index;
  if (!forceSlideSamePage && !changed) return;
  backwards = false;
  BeginChange();
}

void TPDAUIEngineElementSliderBox::SlideNext() {
  const int n = ChildCount();
  previousChild = cardIndex;
  int index = cardIndex;
  for (int visited = 0; visited < n; ++visited) {
    // Wraps after the last child and passes over hidden or unselectable ones: of 4 children, from
    // 2 with 3 hidden, the scan tries 3 and settles on 0.
    index = index + 1 >= n ? 0 : index + 1;
    if (ChildAt(index)->visible && ChildAt(index)->IsSelectable()) break;
    // A full round without a match falls back to the current card, and the test below then leaves
    // without starting a slide.
    if (visited == n - 1) index = cardIndex;
  }
  if (n == 0 || index == previousChild) return;
  cardIndex = index;
  // With two visible cards, going from 1 to 0 slides backwards and from 0 to 1 forwards, as if the
  // two lay side by side.
  backwards = CountVisibleChildren() == 2 && index == 0;
  BeginChange();
}

void TPDAUIEngineElementSliderBox::SlidePrevious() {
  const int n = ChildCount();
  previousChild = cardIndex;
  int index = cardIndex;
  for (int visited = 0; visited < n; ++visited) {
    // From child 0 of 3 this goes to 2, and the slide still runs backwards.
    index = index - 1 < 0 ? n - 1 : index - 1;
    if (ChildAt(index)->visible && ChildAt(index)->IsSelectable()) break;
  }
  cardIndex = index;
  backwards = true;
  BeginChange();
}

void TPDAUIEngineElementSliderBox::OnTimer(uint32_t, uint32_t) {
  // A hidden box has to end its slide here, because Paint returns at once when it is not visible
  // and would never stop the timer.
  if (!visible) StopSliding();
  Invalidate();
}

TPDAUIEngineElement* TPDAUIEngineElementSliderBox::HitTest(int px, int py) {
  if (px < x || py < y || px >= x + width || py >= y + height) return nullptr;
  if (cardIndex < 0 || cardIndex >= ChildCount() || !ChildAt(cardIndex)->visible) return nullptr;
  // The current card is tested at its resting place even while it slides; the card that is leaving
  // is not tested.
  return ChildAt(cardIndex)->HitTest(px - x, py - y);
}

void TPDAUIEngineElementSliderBox::PaintChildAt(IDC& dc, int index, int ox, int oy, int dx, int dy) {
  TPDAUIEngineElement* child = ChildAt(index);
  // Every child lies at the box's own card place: the offsets slide it.
  child->Paint(dc, ox + x + dx, oy + y + dy);
}

bool TPDAUIEngineElementSliderBox::ShowsCardAtRest() const {
  // With kNone nothing slides, so the card counts as at rest even before Paint has cleared
  // previousChild.
  return (previousChild < 0 || sliderKind == kNone) && cardIndex >= 0 && cardIndex < ChildCount() &&
         ChildAt(cardIndex)->visible;
}

void TPDAUIEngineElementSliderBox::CollectOpaqueAreas(int ox, int oy, std::vector<TRectIG>& out) {
  // A derived class may paint differently, so only an object of exactly this class reports areas.
  if (typeid(*this) != typeid(TPDAUIEngineElementSliderBox)) return;
  // Every way of painting fills the background first.
  if (!CollectOpaqueBackground(ox, oy, VisualState(), out)) CollectChildrenOpaqueAreas(ox + x, oy + y, out);
}

void TPDAUIEngineElementSliderBox::CollectChildrenOpaqueAreas(int ox, int oy, std::vector<TRectIG>& out) {
  // Nothing is reported during a slide, when the moving cards leave parts of the box uncovered.
  if (ShowsCardAtRest()) ChildAt(cardIndex)->CollectOpaqueAreas(ox, oy, out);
}

bool TPDAUIEngineElementSliderBox::PaintTransition(IDC& dc, int ox, int oy) {
  const int n = ChildCount();
  // False here means that no transition can be drawn; Paint repeats the test to tell this from a
  // slide still under way.
  if (cardIndex < 0 || cardIndex >= n || previousChild >= n) return false;
  const uint32_t started = timerRunning ? lastEventTime : 0;
  // Without an engine there is no clock: elapsed equals the velocity and the slide ends with this
  // frame.
  const int elapsed = engine != nullptr ? static_cast<int>(engine->paintTime - started) : sliderVelocity;
  // Any duration and any clock reading: the differences are taken in 64 bits.
  const int64_t remaining = int64_t{sliderVelocity} - elapsed;
  const int border = BorderWidth();
  const int w = width - 2 * border - style.padding.GetLeft() - style.padding.GetRight();
  const int h = height - 2 * border - style.padding.GetTop() - style.padding.GetBottom();
  const bool sideways = sliderKind == kHorizontalSlide || sliderKind == kHorizontalInvertedSlide;
  const int extent = sideways ? w : h;
  const int a = Travelled(remaining, extent, sliderVelocity);
  const zw_paint::ClipTo clip(dc, TRectIG(ox + x, oy + y, ox + x + width, oy + y + height));
  const int oldChild = previousChild;
  if (sliderKind == kVerticalShowHide || sliderKind == kVerticalShowHideInverted) {
    const int f = Travelled(remaining, h, sliderVelocity);
    const bool inverted = sliderKind == kVerticalShowHideInverted;
    // The old card moves away in the first half and the new one comes in during the second. With h
    // 100 and velocity 500, at 125 elapsed f is 75 and the old card lies 25 down; at 250 the new
    // card takes over 50 down and reaches 0 at the end. The inverted kind does the same upwards.
    secondHalf = int64_t{sliderVelocity / 2} - elapsed >= 1 ? 0 : 1;
    if (secondHalf == 0 && oldChild >= 0) PaintChildAt(dc, oldChild, ox, oy, 0, inverted ? -h + f : h - f);
    if (secondHalf == 1) PaintChildAt(dc, cardIndex, ox, oy, 0, inverted ? -f : f);
  } else {
    // Forwards the old child leaves towards the start and the new enters from the end.
    bool towardsStart = sliderKind == kHorizontalSlide || sliderKind == kVerticalSlide;
    if (backwards) towardsStart = !towardsStart;
    // The two offsets differ by extent, so the cards move edge to edge. With extent 200, velocity
    // 500 and 125 elapsed, a is 150: in a forward kHorizontalSlide the old card lies at -50 and
    // the new one at 150. At the end a is 0 and the new card is in place.
    const int oldOffset = towardsStart ? -extent + a : extent - a;
    const int newOffset = towardsStart ? a : -a;
    if (oldChild >= 0) PaintChildAt(dc, oldChild, ox, oy, sideways ? oldOffset : 0, sideways ? 0 : oldOffset);
    PaintChildAt(dc, cardIndex, ox, oy, sideways ? newOffset : 0, sideways ? 0 : newOffset);
  }
  return remaining < 1;
}

// Writes: a slide is paced by the frames that paint it (its half and its end).
void TPDAUIEngineElementSliderBox::Paint(IDC& dc, int ox, int oy) {
  if (!visible) return;
  const TRectIG outer(ox + x, oy + y, ox + x + width, oy + y + height);
  const int n = ChildCount();
  const int state = VisualState();
  if (n == 0) {
    PaintStateFrame(dc, outer, state);
    return;
  }
  if (previousChild < 0 || sliderKind == kNone) {
    // What the card covers with opaque pixels is not filled first.
    TLentRects lent;
    std::vector<TRectIG>& covered = lent.Rects();
    CollectChildrenOpaqueAreas(ox + x, oy + y, covered);
    PaintStateFrame(dc, outer, state, covered);
    if (ShowsCardAtRest()) PaintChildAt(dc, cardIndex, ox, oy, 0, 0);
    if (!covered.empty()) RepaintWhenCoverMoved(covered, ox, oy);
    // Reached with kNone, where a change sets previousChild although nothing is animated.
    if (previousChild >= 0) StopSliding();
    return;
  }
  // The whole frame is filled here, since the moving cards leave parts of the background showing.
  PaintStateFrame(dc, outer, state);
  if (sliderVelocity <= 0) {
    // A negative index falls back to the last child.
    if (cardIndex < 0) cardIndex = n - 1;
    if (cardIndex < n && ChildAt(cardIndex)->visible) PaintChildAt(dc, cardIndex, ox, oy, 0, 0);
    StopSliding();
    return;
  }
  if (!PaintTransition(dc, ox, oy)) {
    if (cardIndex < 0 || cardIndex >= n || previousChild >= n) StopSliding();
    return;
  }
  StopSliding();
  // Asks for one more frame, which the branch for a card at rest then paints without offsets.
  if (engine != nullptr) engine->Invalidate(0);
}
