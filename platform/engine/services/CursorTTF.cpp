/*
 * Finds the caret index for a point among character boxes recorded earlier. InitCalcCursor empties
 * a per-thread list and CalcCursor appends to it, so recording and queries must share a thread.
 */
#include "CursorTTF.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

thread_local std::vector<TCursorChar> t_chars;

// Vertical distance from y to the character's line; 0 inside it.
int LineDistance(const TCursorChar& c, int y) {
  if (y < c.rect.top) return c.rect.top - y;
  // The bottom edge is outside: for a box from 10 to 20, y = 20 is at distance 1.
  if (y >= c.rect.bottom) return y - c.rect.bottom + 1;
  return 0;
}

}  // namespace

void TCursorTTF::InitCalcCursor() {
  t_chars.clear();
}

void TCursorTTF::CalcCursor(int index, WCHAR ch, const TRectIG& rect) {
  t_chars.push_back(TCursorChar{index, ch, rect});
}

int TCursorTTF::Count() {
  return static_cast<int>(t_chars.size());
}

bool TCursorTTF::GetChar(int i, TCursorChar& out) {
  if (i < 0 || i >= Count()) return false;
  out = t_chars[static_cast<size_t>(i)];
  return true;
}

int TCursorTTF::CaretIndexAt(int x, int y) {
  if (t_chars.empty()) return -1;
  int nearest = INT_MAX;
  for (const TCursorChar& c : t_chars) nearest = std::min(nearest, LineDistance(c, y));
  int lastOnLine = -1;
  for (const TCursorChar& c : t_chars) {
    if (LineDistance(c, y) != nearest) continue;
    // For a box from 10 to 20, x = 14 gives 28 < 30, the caret before it; x = 15 moves on.
    if (2 * x < c.rect.left + c.rect.right) return c.index;
    lastOnLine = c.index;
  }
  return lastOnLine + 1;
}
