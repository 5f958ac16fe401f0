// Small canvases for pixel-exact drawing tests: a bitmap is written from
// and read back as rows of characters, one character per pixel, through a
// legend that names the colours of the test.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ColorIG.h"
#include "DibIG.h"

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

}  // namespace draw_test
