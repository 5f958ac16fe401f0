// What a paint left in a rectangle of the drawing context's bitmap, kept
// with the pixels that lay there before and a key of what decides the
// paint (numbers, identities of the pictures drawn, texts). The same key
// painted at a rectangle of the same size over the same pixels puts the kept
// result back instead of painting: a turned picture or a rounded key face
// with its text costs a few row copies. Of each row only the stretch that
// the paint changed is kept and written back, and a ground of one pixel is
// kept as that pixel. Whatever lies under the rectangle
// (a frame, the page, a day or night ground) is compared pixel by pixel, so
// it needs no part in the key; where the place matters, the key holds it.
// A paint that covers part of its rectangle with opaque pixels of its own
// says so: what lies under that part cannot show, so it is not compared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "IDC.h"
#include "PDAUIEngineClipTo.h"
#include "RectIG.h"

class TDibIG;

class TPDAUIEnginePaintMemo {
 public:
  // Everything a paint depends on besides the pixels under it. The first
  // parts live in the key itself (a button's look fits): building one costs
  // no allocation; longer keys go on in a vector.
  class Key {
   public:
    Key() = default;
    Key(const Key& other) { *this = other; }
    Key& operator=(const Key& other);
    ~Key() = default;

    Key& Add(int64_t value) { return Push(static_cast<uint64_t>(value)); }
    Key& Add(int value) { return Add(int64_t{value}); }
    // By its bits: 0.0 and -0.0 are different keys.
    Key& Add(double value);
    Key& Add(const void* identity) { return Push(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(identity))); }
    Key& Add(const TRectIG& rect);
    // The text's bytes up to its end, then its length.
    Key& AddText(const char* text);
    void Reserve(size_t parts);
    bool operator==(const Key& other) const;

   private:
    static constexpr size_t kFixedParts = 192;
    Key& Push(uint64_t part) {
      if (m_count < kFixedParts) m_fixed[m_count] = part;
      else m_more.push_back(part);
      ++m_count;
      return *this;
    }

    size_t m_count = 0;
    // Only the first m_count are set.
    uint64_t m_fixed[kFixedParts];
    // The parts past the fixed ones.
    std::vector<uint64_t> m_more;
  };

  static constexpr int64_t kAnySize = INT64_MAX;
  // A rectangle partly outside the clip: painted, or its visible part kept.
  enum class Clipped { kPaint, kKeepVisiblePart };

  // looks: how many results are kept, the least used one giving way to a
  // new key; a rectangle of more than maxPixels is painted, never kept.
  explicit TPDAUIEnginePaintMemo(int looks = 1, int64_t maxPixels = kAnySize,
                                 Clipped clipped = Clipped::kKeepVisiblePart);

  // Paints through paint, or puts back the result kept for key. paint must
  // draw inside rect only (it is clipped there while a result is taken) and
  // leave the context's pens and brushes as they were. Nothing is kept, and
  // paint always runs, for a recording context, a rectangle clipped away
  // (or partly, as the memo was made), or a bitmap of no whole bytes per
  // pixel or with an alpha plane (the copies would leave that plane behind).
  // ground, when not null, is the 32-bit pixel that the caller knows lies
  // everywhere under rect: beneath is then not read. covered is a part of
  // rect that paint fills with opaque pixels, the same for the same key,
  // drawing there after only over its fill: what it leaves there does not
  // depend on what lay beneath. True when what was drawn lies inside rect
  // (put back, or painted clipped to it).
  template <typename Paint>
  bool Draw(IDC& dc, const TRectIG& rect, const Key& key, Paint&& paint, const uint32_t* ground = nullptr,
            const TRectIG& covered = TRectIG()) {
    const TRectIG area = KeptArea(dc, rect);
    if (area.IsEmpty()) {
      paint();
      return false;
    }
    if (PixelBytes(dc) != sizeof(uint32_t)) ground = nullptr;
    if (PutBack(dc, rect, area, key, ground)) return true;
    const size_t slot = Take(dc, rect, area, key, ground, covered);
    {
      const zw_paint::ClipTo clip(dc, area);
      paint();
    }
    Keep(dc, area, slot);
    return true;
  }
  // Forgets every result: the pictures behind the keys may be new ones.
  void Clear() { m_pictures.clear(); }
  int Count() const { return static_cast<int>(m_pictures.size()); }

 private:
  // The stretch of a row from the first to the last pixel that the paint
  // changed: its pixels follow the previous run's in Picture::drawn.
  struct Run {
    int row = 0;
    // In bytes from the row's start in the kept area.
    size_t offset = 0;
    size_t bytes = 0;
  };
  struct Picture {
    Key key;
    // The kept area, from the painted rectangle's corner.
    TRectIG area;
    // The part of the area that the paint covers, from the area's corner
    // (empty when none): beneath is compared outside it only, and drawn
    // holds all of it.
    TRectIG covered;
    int pixelBytes = 0;
    // False from the read of beneath until paint returned and drawn is read.
    bool kept = false;
    // What lay beneath: one pixel everywhere (a label on a plain ground),
    // or every pixel.
    bool evenBeneath = false;
    uint32_t evenPixel = 0;
    std::vector<uint8_t> beneath;
    // What the paint changed over beneath, a run per row at most: put back
    // over the same beneath, only these are written.
    std::vector<Run> runs;
    std::vector<uint8_t> drawn;
    uint32_t lastUse = 0;
  };

  // The part of rect that is kept, empty when nothing can be.
  TRectIG KeptArea(const IDC& dc, const TRectIG& rect) const;
  static TRectIG FromCorner(const TRectIG& rect, const TRectIG& area);
  static size_t PixelBytes(const IDC& dc);
  bool PutBack(IDC& dc, const TRectIG& rect, const TRectIG& area, const Key& key, const uint32_t* ground);
  // The slot of a picture for key, beneath already read: the same key over
  // other pixels replaces its old picture, else a free slot, else the least
  // used one.
  size_t Take(const IDC& dc, const TRectIG& rect, const TRectIG& area, const Key& key, const uint32_t* ground,
              const TRectIG& covered);
  size_t Slot(const Key& key);
  // Reads what paint left in area as the runs where it differs from beneath.
  void Keep(const IDC& dc, const TRectIG& area, size_t slot);
  static void AddRun(int row, const uint8_t* now, const uint8_t* before, size_t rowBytes, size_t pixelBytes,
                     Picture& picture);

  int m_looks;
  int64_t m_maxPixels;
  Clipped m_clipped;
  std::vector<Picture> m_pictures;
  uint32_t m_uses = 0;
};
