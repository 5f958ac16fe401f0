// What the font tests share: an engine whose font manager holds DejaVu Sans,
// descriptions of it, a white 32-bit canvas to draw on and ink counts.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "EngineTesting.h"
#include "DibIG.h"
#include "IDC.h"
#include "fonts/PDAUIEngineFontDescription.h"

namespace zw_fonttest {

constexpr const char kDejaVu[] = "\\windows\\fonts\\DejaVuSans.ttf";

inline TPDAUIEngineFontDescription Font(const char* name, int size, bool bold = false) {
  TPDAUIEngineFontDescription font;
  font.name = name;
  font.size = size;
  font.bold = bold;
  return font;
}

// A white canvas with a drawing context on it.
struct Canvas {
  Canvas(int w, int h) {
    bitmap.Crea(w, -h, 32);
    bitmap.SetAllPixels(TColorIG(255, 255, 255));
    dc.SetTarget(&bitmap);
  }
  // Pixels inside the rectangle that are not white.
  int Ink(const TRectIG& r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        const TColorIG c = bitmap.GetPixel(x, y);
        if (c.red != 255 || c.green != 255 || c.blue != 255) ++n;
      }
    }
    return n;
  }
  int Ink() const { return Ink(TRectIG(0, 0, bitmap.Width(), bitmap.AbsHeight())); }
  // The bounding box of the ink (empty when none).
  TRectIG InkBox() const {
    TRectIG box(bitmap.Width(), bitmap.AbsHeight(), 0, 0);
    for (int y = 0; y < bitmap.AbsHeight(); ++y) {
      for (int x = 0; x < bitmap.Width(); ++x) {
        const TColorIG c = bitmap.GetPixel(x, y);
        if (c.red == 255 && c.green == 255 && c.blue == 255) continue;
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
    }
    return box;
  }
  // Pixels whose colour is near c.
  int Count(TColorIG c, int tolerance = 40) const {
    int n = 0;
    for (int y = 0; y < bitmap.AbsHeight(); ++y) {
      for (int x = 0; x < bitmap.Width(); ++x) {
        const TColorIG p = bitmap.GetPixel(x, y);
        if (std::abs(p.red - c.red) <= tolerance && std::abs(p.green - c.green) <= tolerance &&
            std::abs(p.blue - c.blue) <= tolerance)
          ++n;
      }
    }
    return n;
  }
  TDibIG bitmap;
  IDC dc;
};

}  // namespace zw_fonttest
