/*
 * Checks that the uncovered rest of an area is split into rectangles that neither overlap nor
 * leave gaps. Each case gives an area and its covers, and the result is compared with a
 * pixel-by-pixel count as well as with an expected number of parts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PDAUIEngineCoverage.h"

namespace {

// Right and bottom are outside, so touching rectangles share no pixel and one of zero or negative
// size holds none.
bool Holds(const TRectIG& r, int px, int py) {
  return px >= r.left && px < r.right && py >= r.top && py < r.bottom;
}

int CountHolding(const std::vector<TRectIG>& rects, int px, int py) {
  int n = 0;
  for (const TRectIG& r : rects) n += Holds(r, px, py) ? 1 : 0;
  return n;
}

// Every pixel of a grid around the area: inside it and outside the covers
// exactly one part holds it, anywhere else none.
TEST(Coverage, ThePartsHoldEveryUncoveredPixelOfTheAreaOnce) {
  struct Case {
    const char* name;
    TRectIG area;
    std::vector<TRectIG> covers;
    size_t parts;  // how many rectangles the uncovered rest takes
  };
  // The nine parts of the grid of cells can be counted as three full-width strips (rows 0, 9 to 10
  // and 19) plus three gaps in each of the two cell rows: 3 + 2 * 3.
  const Case cases[] = {
      {"no covers", {2, 3, 18, 15}, {}, 1},
      {"covers outside", {2, 3, 18, 15}, {{0, 0, 2, 20}, {18, 0, 20, 20}, {2, 15, 18, 20}}, 1},
      {"one cover over all", {2, 3, 18, 15}, {{0, 0, 20, 20}}, 0},
      {"two halves meeting", {2, 3, 18, 15}, {{2, 3, 18, 9}, {0, 9, 20, 15}}, 0},
      {"a hole in the middle", {0, 0, 20, 20}, {{5, 5, 15, 15}}, 4},
      {"a column, top to bottom", {0, 0, 20, 20}, {{8, 0, 12, 20}}, 2},
      {"two columns and a gap", {0, 0, 20, 20}, {{2, 0, 6, 20}, {6, 0, 9, 20}, {12, 0, 18, 20}}, 3},
      {"overlapping covers", {0, 0, 20, 20}, {{2, 2, 12, 12}, {8, 8, 18, 18}}, 6},
      {"a grid of cells with margins", {0, 0, 20, 20},
       {{1, 1, 9, 9}, {11, 1, 19, 9}, {1, 11, 9, 19}, {11, 11, 19, 19}}, 9},
      {"covers of no size", {0, 0, 20, 20}, {{5, 5, 5, 15}, {5, 5, 15, 5}, {9, 9, 3, 3}}, 1},
      {"an empty area", {5, 5, 5, 20}, {{0, 0, 2, 2}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<TRectIG> parts = UncoveredParts(c.area, c.covers);
    EXPECT_EQ(parts.size(), c.parts);
    // The scan runs one pixel or more past every area, so a part that sticks out is caught too.
    for (int py = -1; py <= 21; ++py) {
      for (int px = -1; px <= 21; ++px) {
        const bool open = Holds(c.area, px, py) && CountHolding(c.covers, px, py) == 0;
        ASSERT_EQ(CountHolding(parts, px, py), open ? 1 : 0) << "pixel " << px << "," << py;
      }
    }
  }
}

}  // namespace
