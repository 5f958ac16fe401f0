// Kinetic scrolling of the scroll bar: a press beside the bar drags the
// content once the pointer has moved 15 pixels, a quick release flings it
// (settle, a page, or to the very end) and the owner's paint advances the
// fling frame by frame on the engine's clock.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "DibIG.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineElementListBox.h"
#include "PDAUIEngineElementVScrollBar.h"

namespace {

constexpr int kDragSlop = 15;
// Longest time from press to release that still counts as a fling.
constexpr uint32_t kFlingWindowMs = 500;
// A pointer that has not moved for this many milliseconds before the release has come to rest,
// whatever its average speed was.
constexpr uint32_t kRestMs = 251;
// The speeds are in ten-thousandths of a pixel per millisecond, so 500 means 50 pixels per second.
// FlingStep undoes the factor with 0.0001.
constexpr float kSlowSpeed = 500.0f;
constexpr float kPageSpeed = 4000.0f;
constexpr float kEndSpeed = 10000.0f;
constexpr float kSettleSpeed = 10.0f;
// Drags shorter than this, times the UI scale, turn a page; longer ones run to the end. A page
// keeps kPageOverlap pixels of the old view in sight.
constexpr int kPageDistance = 140;
constexpr int kPageOverlap = 60;

}  // namespace

bool TPDAUIEngineElementVScrollBar::IsKinetic() const {
  const int mode = EffectiveMode();
  return mode == kIScroll || mode == kIScroll3;
}

// Without an engine the clock stands at 0, so every time difference is 0 and FlingStep does
// nothing.
uint32_t TPDAUIEngineElementVScrollBar::Now() const {
  return engine != nullptr ? engine->GetMilliseconds() : 0;
}

// A parent that is missing or is no list box gives 0, which callers take as having no rows to snap
// to.
int TPDAUIEngineElementVScrollBar::OwnerRow() const {
  const auto* list = dynamic_cast<const TPDAUIEngineElementListBox*>(parent);
  return list != nullptr ? list->rowHeight : 0;
}

// Maps a pointer y to a content position by whole percent of the thumb's free travel. With
// startPosition and grabOffset 0, width 20 and a span of 200, py 120 gives 50 percent, or 300 of a
// maximum of 600.
float TPDAUIEngineElementVScrollBar::ThumbPosition(int py) const {
  if (contentExtent <= 0) return position;
  int track = height - 2 * BorderWidth() - style.padding.pixels[TPDAUIEnginePadding::kTop] -
              style.padding.pixels[TPDAUIEnginePadding::kBottom];
  if (bitmaps[kUp] != nullptr) track -= width;
  if (bitmaps[kDown] != nullptr) track -= width;
  const int thumb = std::max(static_cast<int>(20 * UiScale()), track * viewExtent / contentExtent);
  const int span = track - thumb;
  const int percent = span != 0 ? ((py - grabOffset - width) * 100) / span : 0;
  const float top = MaximumPosition();
  return std::clamp(static_cast<float>(startPosition) + top * static_cast<float>(percent) / 100.0f, 0.0f, top);
}

// The large arrows are drawn flush with the bar's right edge and can stick out to its left, so px
// may be negative here. With width 8 and an arrow 40 pixels wide, presses from px -32 on qualify.
// The up arrow's width sets the reach for both.
bool TPDAUIEngineElementVScrollBar::LargeArrowPress(int px, int py) {
  const TDibIG* up = bitmaps[kUpLarge];
  const TDibIG* down = bitmaps[kDownLarge];
  const float scale = UiScale();
  const int reach = up != nullptr ? static_cast<int>(static_cast<float>(up->Width()) * scale) : 0;
  if (px < width - reach) return false;
  if (up != nullptr && py < static_cast<int>(static_cast<float>(up->AbsHeight()) * scale)) {
    scrollingUp = true;
  } else if (down != nullptr && py > height - static_cast<int>(static_cast<float>(down->AbsHeight()) * scale)) {
    scrollingDown = true;
  } else {
    return false;
  }
  position = std::clamp(position, 0.0f, MaximumPosition());
  // SetPressed is not called on this path, and that is how KineticUp tells an arrow hold from a
  // drag on the content.
  SetAnimating(true);
  return true;
}

// Sorts the press into thumb grab, large-arrow hold or content drag, then resets the state that
// the move, hold and fling steps build on.
void TPDAUIEngineElementVScrollBar::KineticDown(int px, int py) {
  const uint32_t now = Now();
  if (px >= 0 && px <= width) {
    grabOffset = 0;
    position = ThumbPosition(py);
    thumbGrabbed = true;
    SetPressed(true);
  } else if (!LargeArrowPress(px, py)) {
    // A press on the content stops a running fling.
    if (animating) SetAnimating(false);
    SetPressed(true);
    // For a content drag grabOffset holds the press y itself, from which KineticMove takes the
    // slop and ChooseFling the travelled distance.
    grabOffset = py;
  }
  flingStart = static_cast<int32_t>(position);
  lastTick = pressTick = now;
  contentDragging = false;
  dragAnchor = 0.0f;
  velocity = 0.0f;
  holdTime = 0;
  dragged = false;
}

void TPDAUIEngineElementVScrollBar::KineticMove(int py) {
  if (thumbGrabbed) {
    position = ThumbPosition(py);
    if (parent != nullptr) parent->Invalidate();
    return;
  }
  if (!pressed) return;
  const uint32_t now = Now();
  const uint32_t dt = now - lastTick;
  // The tick advances even before the slop is passed, so at release ChooseFling can read from it
  // how long the pointer has rested.
  lastTick = now;
  if (std::abs(grabOffset - py) > kDragSlop && !contentDragging) {
    contentDragging = true;
    // Anchoring at the current point keeps the content from jumping by the slop. Pressed at 200
    // and moved to 184, the drag starts with a delta of 0, and a further move to 180 scrolls 4
    // pixels.
    dragAnchor = static_cast<float>(py);
  }
  if (!contentDragging) return;
  // Moving the pointer up gives a positive delta and so a larger position: the content follows the
  // finger.
  const float delta = dragAnchor - static_cast<float>(py);
  position = std::clamp(std::trunc(position + delta), 0.0f, MaximumPosition());
  dragAnchor = static_cast<float>(py);
  velocity = delta / static_cast<float>(std::max<uint32_t>(dt, 1));
  dragged = true;
  if (parent != nullptr) parent->Invalidate();
}

// Uses the average speed over the whole press, positive when the pointer went up. 60 pixels in 100
// ms make 6000, which is fast enough for a page but too short a way for the end.
void TPDAUIEngineElementVScrollBar::ChooseFling(int py, uint32_t now) {
  const float v = static_cast<float>(grabOffset - py) / static_cast<float>(std::max<uint32_t>(now - pressTick, 1)) *
                  10000.0f;
  const float a = std::fabs(std::trunc(v));
  const float sign = v < 0 ? -1.0f : 1.0f;
  const uint32_t rest = std::max<uint32_t>(now - lastTick, 1);
  const int row = OwnerRow();
  if (a <= kSlowSpeed || rest >= kRestMs) {
    flingKind = 1;
    if (row > 0) {
      // Targets a row edge in the direction of the drag: at position 75 with rows of 20, back
      // gives 60 and forward 80.
      flingTarget = static_cast<int32_t>(position) / row * row + (v < 0 ? 0 : row);
      velocity = v < 0 ? -kSettleSpeed : kSettleSpeed;
    } else {
      flingTarget = flingStart + (v > 0 ? viewExtent : -viewExtent);
    }
  } else if (static_cast<float>(std::abs(grabOffset - py)) < kPageDistance * UiScale()) {
    flingKind = 2;
    velocity = sign * std::max(a, kPageSpeed);
    if (row > 0) {
      const int rows = viewExtent / row;
      // A page is one row less than the view holds, counted from where the press began. With view
      // 100, row 20 and flingStart 45, the target is 40 + 80 = 120 going forward, while going back
      // gives -40, which is clamped to 0 below.
      flingTarget = flingStart / row * row + static_cast<int>(sign) * (rows - 1) * row;
    } else {
      flingTarget = flingStart + static_cast<int>(sign) * (viewExtent - kPageOverlap);
    }
  } else {
    flingKind = 3;
    velocity = sign * std::max(a, kEndSpeed);
    flingTarget = v < 0 ? 0 : static_cast<int32_t>(MaximumPosition());
  }
  // Starts the fling's clock at the release, so that the first FlingStep does not count the time
  // since the last move.
  lastTick = now;
  flingTarget = std::clamp(flingTarget, 0, static_cast<int32_t>(MaximumPosition()));
}

void TPDAUIEngineElementVScrollBar::KineticUp(int px, int py) {
  const uint32_t now = Now();
  if (thumbGrabbed) {
    thumbGrabbed = false;
    SetPressed(false);
    contentDragging = false;
    if (parent != nullptr) parent->Invalidate();
    return;
  }
  if (!pressed) {
    // The end of a large-arrow hold.
    contentDragging = false;
    const bool held = scrollingUp || scrollingDown;
    scrollingUp = scrollingDown = false;
    grabOffset = 0;
    if (held && parent != nullptr) parent->Invalidate();
    SetAnimating(false);
    return;
  }
  // Only a drag released left of the bar within the time window flings; any other release leaves
  // the content where it is.
  const bool fling = px < 0 && contentDragging && now - pressTick <= kFlingWindowMs;
  flingKind = 0;
  if (fling) ChooseFling(py, now);
  SetPressed(false);
  // Must come after ChooseFling, which still reads the press point from grabOffset.
  grabOffset = 0;
  contentDragging = false;
  if (flingKind != 0) SetAnimating(true);
}

void TPDAUIEngineElementVScrollBar::FlingStep() {
  const uint32_t now = Now();
  // A repaint within the same millisecond is no step (it would end the fling).
  if (now == lastTick) return;
  // Whole pixels for this frame: 16 ms at speed 10000 and scale 1 give 16, and at 4000 they give
  // 6.
  const float d = std::trunc(static_cast<float>(now - lastTick) * velocity * UiScale() * 0.0001f);
  const float next = std::trunc(d + position);
  // The animation ends when a frame yields no whole pixel or would cross the target. The crossing
  // step is still applied below.
  if (d == 0.0f || (d > 0 && next > flingTarget) || (d < 0 && next < flingTarget)) {
    SetAnimating(false);
    Invalidate();
  }
  position = next;
  lastTick = now;
  if (position < 0.0f || position > MaximumPosition()) {
    position = std::clamp(position, 0.0f, MaximumPosition());
    velocity = 0.0f;
    Invalidate();
  }
}
