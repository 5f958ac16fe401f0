/*
 * Grows, moves and intersects integer rectangles kept as four edges, and copies them to a Windows
 * RECT.
 */
#include "RectIG.h"

#include <algorithm>

void TRectIG::Inflate(int dx, int dy) {
  left -= dx;
  right += dx;
  top -= dy;
  bottom += dy;
}

void TRectIG::Desplaza(int dx, int dy) {
  left += dx;
  right += dx;
  top += dy;
  bottom += dy;
}

TRectIG TRectIG::Intersect(const TRectIG& o) const {
  TRectIG r(std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom));
  // Without overlap the edges cross, so the default rectangle is returned.
  if (r.IsEmpty()) return TRectIG();
  return r;
}

RECT TRectIG::ToRECT() const {
  RECT r;
  r.left = left;
  r.top = top;
  r.right = right;
  r.bottom = bottom;
  return r;
}
