// What one paint of a part of a widget left in a rectangle of the drawing
// context's bitmap, kept with the pixels that lay there before and the key
// of what was drawn: the same key painted over the same pixels again copies
// the kept result back instead of drawing (a turned picture is sampled
// pixel by pixel; the copy is a few row copies). Whatever lies under the
// part (its frame, the page, day or night ground) is compared pixel by
// pixel, so it needs no key of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "RectIG.h"

class IDC;
class TDibIG;

class TPaintMemo {
 public:
  // What the paint depends on besides the pixels under it: numbers and the
  // identities of the pictures it draws.
  using Key = std::vector<uint64_t>;
  static uint64_t Part(double value);
  static uint64_t Part(const void* identity);
  static uint64_t Part(int first, int second);
  // The key parts of a rectangle.
  static void Add(Key& key, const TRectIG& rect);

  // Draws with paint, which draws nothing outside rect and leaves the
  // context's pens and brushes as they were, or copies back the result kept
  // for key over the same pixels. A recording context, or a bitmap of no
  // whole bytes per pixel or with an alpha plane, always draws.
  void Paint(IDC& dc, const TRectIG& rect, const Key& key, const std::function<void()>& paint);
  // Forgets the kept result: the pictures behind the key may be new ones.
  void Forget();

 private:
  struct Place {
    const TDibIG* target = nullptr;  // identity only
    int width = 0, height = 0, bitsPerPixel = 0;
    TRectIG area;
    bool operator==(const Place& other) const;
  };
  static bool Keepable(const TDibIG& target);
  static void Read(const TDibIG& target, const TRectIG& area, std::vector<uint8_t>& out);
  bool Holds(const TDibIG& target, const Place& place, const Key& key) const;
  void Write(TDibIG& target) const;

  bool m_valid = false;
  Place m_place;
  Key m_key;
  std::vector<uint8_t> m_before;
  std::vector<uint8_t> m_after;
};
