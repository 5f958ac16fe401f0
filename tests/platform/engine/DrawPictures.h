// Small canvases for pixel-exact drawing tests: a bitmap is written from
// and read back as rows of characters, one character per pixel, through a
// legend that names the colours of the test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ColorIG.h"
#include "DibIG.h"
#include "IDC.h"

namespace draw_test {

using Picture = std::vector<std::string>;
using Legend = std::vector<std::pair<char, TColorIG>>;

// '.' black, '#' white, 'h' half grey (128), 'r' red, 'g' green, 'b' blue,
// 'm' magenta, 'y' yellow.
inline const Legend& DefaultLegend() {
  static const Legend legend = {
      {'.', TColorIG(0, 0, 0)},     {'#', TColorIG(255, 255, 255)}, {'h', TColorIG(128, 128, 128)},
      {'r', TColorIG(255, 0, 0)},   {'g', TColorIG(0, 255, 0)},     {'b', TColorIG(0, 0, 255)},
      {'m', TColorIG(255, 0, 255)}, {'y', TColorIG(255, 255, 0)},
  };
  return legend;
}

// Each pixel as its legend character (red, green and blue compared); '?'
// for a colour the legend does not hold.
inline Picture Read(const TDibIG& bitmap, const Legend& legend = DefaultLegend()) {
  Picture rows;
  for (int y = 0; y < bitmap.AbsHeight(); ++y) {
    std::string row;
    for (int x = 0; x < bitmap.Width(); ++x) {
      char c = '?';
      for (const auto& entry : legend) {
        if (entry.second.SameRGB(bitmap.GetPixel(x, y))) {
          c = entry.first;
          break;
        }
      }
      row += c;
    }
    rows.push_back(row);
  }
  return rows;
}

// The box of the bitmap's pixels that differ from the background (red,
// green and blue compared); empty when none does.
inline TRectIG InkBox(const TDibIG& bitmap, const TColorIG& background) {
  TRectIG box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
  for (int y = 0; y < bitmap.AbsHeight(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (bitmap.GetPixel(x, y).SameRGB(background)) continue;
      box = TRectIG(std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                    std::max(box.bottom, y + 1));
    }
  }
  return box.right > box.left ? box : TRectIG();
}

// How many of the bitmap's pixels are of the colour (red, green and blue).
inline int CountColour(const TDibIG& bitmap, const TColorIG& colour) {
  int n = 0;
  for (int y = 0; y < bitmap.AbsHeight(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) n += bitmap.GetPixel(x, y).SameRGB(colour) ? 1 : 0;
  }
  return n;
}

// A bitmap of the picture's size and depth (32 bits unless given), its
// pixels set from the legend (opaque); height < 0 rows top-down.
inline void Make(TDibIG& bitmap, const Picture& picture, int bitsPerPixel = 32, bool topDown = true,
                 const Legend& legend = DefaultLegend()) {
  const int w = static_cast<int>(picture[0].size());
  const int h = static_cast<int>(picture.size());
  bitmap.Crea(w, topDown ? -h : h, bitsPerPixel);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (const auto& entry : legend) {
        if (entry.first == picture[size_t(y)][size_t(x)]) bitmap.SetPixel(x, y, entry.second);
      }
    }
  }
}

// Clipping at an edge must cut a drawing, not change it: draw(dc, x, y),
// drawing at (x, y) onwards, is run with its origin beyond each edge and
// corner of an 8 x 6 canvas, and must give the pixels it gives inside a
// canvas 8 pixels larger on every side (a multiple of the hatch spacing).
inline void ExpectCutAtEveryEdge(const std::function<void(IDC&, int, int)>& draw) {
  constexpr int kMargin = 8;
  const int origins[][2] = {{-3, 1}, {1, -3}, {5, 1}, {1, 4}, {-4, -3}, {6, 4}};
  for (const auto& origin : origins) {
    SCOPED_TRACE(testing::Message() << "origin " << origin[0] << "," << origin[1]);
    TDibIG small, large;
    small.Crea(8, -6, 32);
    large.Crea(8 + 2 * kMargin, -(6 + 2 * kMargin), 32);
    IDC smallDc(&small), largeDc(&large);
    draw(smallDc, origin[0], origin[1]);
    draw(largeDc, origin[0] + kMargin, origin[1] + kMargin);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(small.GetPixel(x, y), large.GetPixel(x + kMargin, y + kMargin)) << x << "," << y;
  }
}

}  // namespace draw_test
