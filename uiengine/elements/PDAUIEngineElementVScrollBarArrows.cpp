// The scroll bar's arrows and thumb: a tap on an arrow (or on its half of the
// bar) moves one step, one row or to the next child; with autoScroll a held
// arrow glides on the engine's clock; the thumb drags the position along
// its track; a held large arrow of the iscroll looks speeds up the longer
// it is held.
#include <algorithm>
#include <cmath>

#include "DibIG.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineElementBox.h"
#include "PDAUIEngineElementListBox.h"
#include "PDAUIEngineElementVScrollBar.h"

namespace {

// Hold times in milliseconds at which HoldStep raises its factor: 1 below 2000, 2 from 2000 to
// 4999, and 3 from 5000 on.
constexpr uint32_t kFirstGear = 2000;
constexpr uint32_t kSecondGear = 5000;

// The content offset of a box's child: its top less the box's top padding.
int ChildOffset(TPDAUIEngineElementBox& box, int i) {
  // Taking the padding off puts children on the same scale as position: a child that sits right
  // under the top padding has offset 0.
  return box.ChildAt(i)->y - box.style.padding.GetTop();
}

// The first child of the box at or below the offset, or -1.
int FirstChildFrom(TPDAUIEngineElementBox& box, float offset) {
  // The scan goes by child index and stops at the first match, so it relies on the children being
  // ordered from top to bottom. With offsets 0, 40 and 90, an offset of 50 gives index 2.
  for (int i = 0; i < box.ChildCount(); ++i) {
    if (static_cast<float>(ChildOffset(box, i)) >= offset) return i;
  }
  return -1;
}

}  // namespace

bool TPDAUIEngineElementVScrollBar::HasContentToScroll() const {
  return contentExtent >= 1 && contentExtent - viewExtent >= 1;
}

// Common end of a step or glide. The parent is repainted because its content shifts with the bar,
// and a linked list box gets the new position.
void TPDAUIEngineElementVScrollBar::Moved() {
  dragged = true;
  if (parent != nullptr) parent->Invalidate();
  CopyToTarget();
}

// An arrow hit sets its flag, plays the sound and makes one step. The flag stays set until
// ArrowUp, which is what lets AutoScrollStep go on moving. A press that misses both arrows may
// start a thumb drag instead.
void TPDAUIEngineElementVScrollBar::ArrowDown(int py) {
  const int mode = EffectiveMode();
  if (mode == kSimple || !HasContentToScroll()) return;
  const TDibIG* up = bitmaps[kUp];
  const TDibIG* down = bitmaps[kDown];
  bool upZone = false, downZone = false;
  if (mode == kDefault) {
    // The arrows are squares here, so width also serves as their height: with width 20 and height
    // 200, py below 20 is up and py above 180 is down.
    upZone = up != nullptr && py < width;
    downZone = down != nullptr && py > height - width;
  } else if (mode == kSimpleTrackBar) {
    upZone = up != nullptr && py < up->AbsHeight();
    downZone = down != nullptr && py > height - down->AbsHeight();
  } else {
    // A press exactly on the middle row belongs to neither half and does nothing.
    upZone = py < height / 2;
    downZone = py > height / 2;
  }
  if (upZone || downZone) {
    if (engine != nullptr) engine->PlaySound(onCommandSound, 1, 1);
    (upZone ? scrollingUp : scrollingDown) = true;
    return ArrowStep(upZone);
  }
  if (scrollTrackVisible && (mode == kDefault || mode == kSimpleTrackBar)) {
    // The length passed here must follow the same rule as arrow in ThumbMove, or the thumb would
    // jump on the first move.
    StartThumbDrag(py, mode == kSimpleTrackBar && up != nullptr ? up->AbsHeight() : width);
  }
}

void TPDAUIEngineElementVScrollBar::ArrowStep(bool up) {
  const float before = position;
  const float top = MaximumPosition();
  if (smothScroll) {
    // AutoScrollStep measures its glide from this base, so with autoScroll on the position is left
    // alone here and only the base is taken.
    startPosition = static_cast<int32_t>(position);
    if (!autoScroll) position = std::clamp(position + static_cast<float>(up ? -step : step), 0.0f, top);
  } else if (dynamic_cast<TPDAUIEngineElementListBox*>(parent) != nullptr) {
    const int mode = EffectiveMode();
    if (mode == kSimpleUpDown || mode == kImages) return;
    position = std::clamp(position + static_cast<float>(up ? -OwnerRow() : OwnerRow()), 0.0f, top);
  } else if (auto* box = dynamic_cast<TPDAUIEngineElementBox*>(parent)) {
    // With children at 0, 40 and 90 and position 40, first is 1, so up goes to 0 and down to 90.
    // At the first child next becomes -1 and at the last it equals the count, and both leave the
    // position as it is.
    const int first = FirstChildFrom(*box, position);
    const int next = up ? first - 1 : first + 1;
    if (first >= 0 && next >= 0 && next < box->ChildCount()) {
      position = std::clamp(static_cast<float>(ChildOffset(*box, next)), 0.0f, top);
    }
  }
  if (position != before) Moved();
}

// Returns the track length left after borders, padding and the arrows present, and hands the thumb
// length back through the reference. ThumbMove needs both to know how far the thumb can travel.
int TPDAUIEngineElementVScrollBar::ThumbTrackLength(int& thumb) const {
  const bool trackBar = EffectiveMode() == kSimpleTrackBar;
  const TDibIG* up = bitmaps[kUp];
  const TDibIG* down = bitmaps[kDown];
  int track = height - 2 * BorderWidth() - style.padding.pixels[TPDAUIEnginePadding::kTop] -
              style.padding.pixels[TPDAUIEnginePadding::kBottom];
  if (up != nullptr) track -= trackBar ? up->AbsHeight() : width;
  if (down != nullptr) track -= trackBar ? down->AbsHeight() : width;
  const int least = static_cast<int>(20 * UiScale());
  const TDibIG* back = bitmaps[kTrackBack];
  // The track bar look has a thumb of fixed size. The others size it by the visible share: a track
  // of 200 with view 100 and content 400 gives 50, while content 4000 would give 5 and is raised
  // to 20 at scale 1.
  if (trackBar) thumb = back != nullptr ? static_cast<int>(static_cast<float>(back->AbsHeight()) * UiScale()) : least;
  else thumb = contentExtent > 0 ? std::max(least, track * viewExtent / contentExtent) : least;
  return track;
}

void TPDAUIEngineElementVScrollBar::StartThumbDrag(int py, int arrowLength) {
  // ThumbMove subtracts this value and the arrow length again, which leaves the plain distance
  // from the press point to the pointer.
  grabOffset = py - arrowLength;
  draggingThumb = true;
  startPosition = static_cast<int32_t>(position);
}

void TPDAUIEngineElementVScrollBar::ThumbMove(int py) {
  if (contentExtent <= 0) return;
  int thumb = 0;
  const int span = ThumbTrackLength(thumb) - thumb;
  const TDibIG* up = bitmaps[kUp];
  const int arrow = EffectiveMode() == kSimpleTrackBar && up != nullptr ? up->AbsHeight() : width;
  // The distance becomes a whole percentage of the free travel, so the position moves in
  // hundredths of the maximum. With a track of 200 and a thumb of 50, moving 30 pixels gives 20
  // percent, which for a maximum of 300 adds 60 to startPosition. A span of 0 counts as no
  // movement.
  const int64_t percent = span != 0 ? (static_cast<int64_t>(py - grabOffset - arrow) * 100) / span : 0;
  const float top = MaximumPosition();
  const float mapped = std::clamp(static_cast<float>(startPosition) + top * static_cast<float>(percent) / 100.0f,
                                  0.0f, top);
  const float before = position;
  if (smothScroll) {
    position = mapped;
  } else if (dynamic_cast<TPDAUIEngineElementListBox*>(parent) != nullptr) {
    const int row = OwnerRow();
    // Rounds down to a row boundary, so the list shows a whole row at its top: row 20 and mapped
    // 75 give 60.
    position = row > 0 ? std::clamp(std::floor(mapped / static_cast<float>(row)) * static_cast<float>(row), 0.0f, top)
                       : mapped;
  } else if (auto* box = dynamic_cast<TPDAUIEngineElementBox*>(parent)) {
    const int next = FirstChildFrom(*box, mapped);
    if (next >= 0) position = std::clamp(static_cast<float>(ChildOffset(*box, next)), 0.0f, top);
  }
  if (position != before) dragged = true;
  if (parent != nullptr) parent->Invalidate();
  CopyToTarget();
}

void TPDAUIEngineElementVScrollBar::ArrowUp() {
  // The flags are cleared even when the content shrank under a held arrow,
  // so that no later frame keeps gliding.
  const bool held = scrollingUp || scrollingDown || draggingThumb;
  scrollingUp = scrollingDown = draggingThumb = false;
  grabOffset = 0;
  if (!held || !HasContentToScroll()) return;
  if (parent != nullptr) parent->Invalidate();
  CopyToTarget();
}

// Paint calls this in the track bar mode. Each frame is computed afresh from startPosition and
// lastTick, neither of which changes here, so the distance depends on elapsed time and not on the
// number of frames. At 200 pixels per second and scale 1, 500 ms give 100 pixels.
void TPDAUIEngineElementVScrollBar::AutoScrollStep() {
  if (!autoScroll || (!scrollingUp && !scrollingDown)) return;
  const float moved = static_cast<float>(Now() - lastTick) * static_cast<float>(autoScrollPixelsPerSecond) *
                      UiScale() * 0.001f;
  const float start = static_cast<float>(startPosition);
  if (scrollingUp) position = std::max(start - moved, 0.0f);
  else position = std::min(moved + start, MaximumPosition());
  Moved();
}

// Adds the distance for the time since the previous frame, with holdTime as the elapsed time
// already used up. With repeatPeriod 100 and step 20, a frame of 50 ms moves 10 pixels at first
// and 20 in the second gear.
void TPDAUIEngineElementVScrollBar::HoldStep() {
  const uint32_t elapsed = Now() - pressTick;
  const float factor = elapsed < kFirstGear ? 1.0f : elapsed < kSecondGear ? 2.0f : 3.0f;
  // A period of 0 is raised to 1 to keep the division below valid.
  const float period = static_cast<float>(std::max<uint32_t>(repeatPeriod, 1));
  const float moved = static_cast<float>(elapsed - holdTime) / period * static_cast<float>(step) * factor;
  position += scrollingUp ? -moved : moved;
  holdTime = elapsed;
  if (position < 0.0f || position > MaximumPosition()) {
    position = std::clamp(position, 0.0f, MaximumPosition());
    velocity = 0.0f;
    Invalidate();
  }
  if (parent != nullptr) parent->Invalidate();
  CopyToTarget();
}
