// What a background still has to fill when opaque drawing goes over parts
// of it next: the parts of a rectangle that others leave uncovered.
#pragma once

#include <vector>

#include "RectIG.h"

// Disjoint rectangles that together hold every pixel of area outside all of
// covers (each taken as far as it lies in area); none when covers hide the
// whole area, area itself when they miss it.
std::vector<TRectIG> UncoveredParts(const TRectIG& area, const std::vector<TRectIG>& covers);
// The same parts into parts (emptied first), its memory reused.
void UncoveredParts(const TRectIG& area, const std::vector<TRectIG>& covers, std::vector<TRectIG>& parts);

// A list of rectangles lent for a paint's length: the lists of nested
// paints stay apart, and their memory serves the next frame instead of
// being taken anew. Lent and given back on one thread, last lent first back.
class TLentRects {
 public:
  TLentRects();
  ~TLentRects();
  TLentRects(const TLentRects&) = delete;
  TLentRects& operator=(const TLentRects&) = delete;

  std::vector<TRectIG>& Rects() { return *m_rects; }

 private:
  std::vector<TRectIG>* m_rects;
};
