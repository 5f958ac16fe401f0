// Points and rectangles of the engine, in pixels.
//
// A rectangle covers the pixels left <= x < right and top <= y < bottom
// (right and bottom are outside), unless an operation says otherwise.
#pragma once

#include "wintypes.h"

struct TPointIG {
  constexpr TPointIG() = default;
  constexpr TPointIG(int px, int py) : x(px), y(py) {}
  constexpr bool operator==(const TPointIG& o) const { return x == o.x && y == o.y; }

  int x = 0;
  int y = 0;
};

struct TRectIG {
  constexpr TRectIG() = default;
  constexpr TRectIG(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
  constexpr TRectIG(const RECT& r) : left(r.left), top(r.top), right(r.right), bottom(r.bottom) {}

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  // True when it covers no pixel (also when inverted).
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  constexpr bool operator==(const TRectIG& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }

  // Grows every side outward by dx (left and right) and dy (top and
  // bottom); negative values shrink.
  void Inflate(int dx, int dy);
  // Moves the rectangle by (dx, dy).
  void Desplaza(int dx, int dy);
  // The common part of both; an empty rectangle when they do not meet.
  TRectIG Intersect(const TRectIG& o) const;
  RECT ToRECT() const;

  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};
