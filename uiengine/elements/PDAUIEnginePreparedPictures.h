// Pictures drawn again and again at one size over a transparency colour (a
// list's icons and check boxes): each kept keyed and scaled to the size it
// is drawn at, so a later draw blends the kept pixels unscaled. A kept copy
// serves a picture only while the picture's format and pixels are the ones
// it was made from, so a picture changed, freed or replaced at the same
// address is prepared again; the least recently drawn copy is forgotten
// past kMaxPrepared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ColorIG.h"
#include "DibIG.h"
#include "RectIG.h"

class IDC;

// A picture's format and pixels as they were when taken, to tell later
// whether the picture (at the same address) still holds them.
class TPDAUIEnginePictureSnapshot {
 public:
  void Take(const TDibIG& picture);
  bool Matches(const TDibIG& picture) const;
  // The picture taken; only an identity, never read through.
  const TDibIG* Picture() const { return m_picture; }

 private:
  const TDibIG* m_picture = nullptr;
  int m_width = 0;
  int m_height = 0;
  int m_bits = 0;
  bool m_alpha = false;
  bool m_premultiplied = false;
  std::vector<uint8_t> m_pixels;
};

// The pictures a paint drew, each with its snapshot: tells a later paint
// whether pixels kept from that one still show what those pictures hold.
class TPDAUIEnginePictureSnapshots {
 public:
  // Takes the pictures drawn now (null ones and repeats left out), keeping
  // those taken before and not drawn now; false when one of those taken
  // before holds other pixels now, or had to be forgotten.
  bool Keep(const std::vector<const TDibIG*>& now);

 private:
  // Pictures not drawn now are kept up to this count in all.
  static constexpr size_t kMaxTaken = 8;
  std::vector<TPDAUIEnginePictureSnapshot> m_taken;
};

class TPDAUIEnginePreparedPictures {
 public:
  static constexpr size_t kMaxPrepared = 32;
  // Larger drawn sizes are drawn directly, never kept.
  static constexpr int kMaxPreparedPixels = 96 * 96;

  // Draws the whole of picture into place as StretchDIBits_Transparent
  // does, to the same pixels.
  void Draw(IDC& dc, const TRectIG& place, const TDibIG& picture, TColorIG transparent);

  size_t Count() const { return m_entries.size(); }
  void Clear() { m_entries.clear(); }

 private:
  struct Entry {
    const TDibIG* picture = nullptr;
    int width = 0;
    int height = 0;
    uint32_t key = 0;
    // The picture as prepared.
    TPDAUIEnginePictureSnapshot source;
    TDibIG prepared;
  };

  const TDibIG* Find(const TDibIG& picture, int width, int height, uint32_t key);
  const TDibIG* Prepare(const TDibIG& picture, int width, int height, TColorIG transparent);

  // Most recently drawn first.
  std::vector<std::unique_ptr<Entry>> m_entries;
};
