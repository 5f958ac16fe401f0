/*
 * Tracks which pixels of a filled target still hold one known colour while a box and its children
 * paint in turn. Open records the fill's corner, row spans and pixel; the note then passes from
 * holder to holder through HandTo, Drew and TakeBack, gathering the rectangles drawn since.
 * EvenUnder answers from that record alone, so a child that skips Drew must cost the note its
 * holder.
 */
#include "PDAUIEngineGroundNote.h"

namespace {

bool Overlap(const TRectIG& a, const TRectIG& b) {
  // Right and bottom edges are exclusive, so rectangles that only touch do not overlap: one ending
  // at x = 10 leaves one starting at 10 untouched.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

void TPDAUIEngineGroundNote::Open(const void* holder, const TDibIG* target, int cornerX, int cornerY,
                                  uint32_t pixel, const std::vector<Span>& spans) {
  m_holder = holder;
  m_givenBack = false;
  m_target = target;
  m_cornerX = cornerX;
  m_cornerY = cornerY;
  m_pixel = pixel;
  m_spans = spans;
  m_drawn.clear();
}

void TPDAUIEngineGroundNote::Open(const void* holder, const TDibIG* target, const TRectIG& filled, uint32_t pixel,
                                  const std::vector<TRectIG>& leftOut) {
  m_holder = holder;
  m_givenBack = false;
  m_target = target;
  m_cornerX = filled.left;
  m_cornerY = filled.top;
  m_pixel = pixel;
  m_spans.assign(static_cast<size_t>(filled.Height()), Span{0, filled.Width()});
  m_drawn = leftOut;
}

void TPDAUIEngineGroundNote::HandTo(const void* child) {
  m_holder = child;
  m_givenBack = false;
}

void TPDAUIEngineGroundNote::Drew(const void* holder, const TRectIG& area) {
  // A report from anyone but the holder is dropped, which leaves m_givenBack false and makes the
  // next TakeBack end the note.
  if (!HeldBy(holder)) return;
  if (!area.IsEmpty()) m_drawn.push_back(area);
  m_givenBack = true;
}

void TPDAUIEngineGroundNote::TakeBack(const void* child, const void* parent) {
  if (HeldBy(child) && m_givenBack) {
    m_holder = parent;
    m_givenBack = false;
    return;
  }
  End();
}

const uint32_t* TPDAUIEngineGroundNote::EvenUnder(const void* holder, const TDibIG* target,
                                                  const TRectIG& area) const {
  if (!HeldBy(holder) || target != m_target || area.IsEmpty() || !InsideSpans(area)) return nullptr;
  for (const TRectIG& drawn : m_drawn) {
    if (Overlap(drawn, area)) return nullptr;
  }
  // Points into the note itself, so the pixel must be read before a later Open replaces it.
  return &m_pixel;
}

bool TPDAUIEngineGroundNote::InsideSpans(const TRectIG& area) const {
  const int first = area.top - m_cornerY;
  const int end = area.bottom - m_cornerY;
  if (first < 0 || end > static_cast<int>(m_spans.size())) return false;
  const int left = area.left - m_cornerX;
  const int right = area.right - m_cornerX;
  for (int row = first; row < end; ++row) {
    const Span& span = m_spans[static_cast<size_t>(row)];
    if (left < span.left || right > span.right) return false;
  }
  return true;
}
