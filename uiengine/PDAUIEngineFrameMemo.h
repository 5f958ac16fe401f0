// A box's finished frame kept between frames: an opaque background of one
// colour with a rounded border drawn over it. The same look at a rectangle
// of the same size, over the same pixels around the background, comes back
// as copies of the rows and sides that the border reached, and the
// background painted again across the middle rows between them. Everything
// inside the background is filled whatever lay there, so only the ring
// around it is compared. A frame is kept at its second paint alike in a row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "PDAUIEngineBackground.h"
#include "PDAUIEngineBorder.h"
#include "PDAUIEngineGroundNote.h"
#include "RectIG.h"

class IDC;

class TPDAUIEngineFrameMemo {
 public:
  // Whether a frame of this look is kept (other looks cost no more to draw
  // than to put back).
  static bool Keeps(const TPDAUIEngineBackground& background, const TPDAUIEngineBorder& border);

  // Paints background (inside the border) and border over rect, as a fresh
  // paint would, or puts the kept frame back; the context's pen and brush
  // end as the paint leaves them.
  void Paint(IDC& dc, const TRectIG& rect, const TPDAUIEngineBackground& background,
             const TPDAUIEngineBorder& border);

  bool Kept() const { return m_kept; }
  // While Kept after a paint: the frame's pixels are the kept ones, and each
  // row holds the background's pixel in its span (the stretch of it through
  // the middle column, from the frame's corner; empty where that is not it).
  const std::vector<TPDAUIEngineGroundNote::Span>& FillSpans() const { return m_spans; }
  uint32_t FillPixel() const { return m_filled.empty() ? 0 : m_filled.front(); }

 private:
  // What decides the frame besides the pixels around it.
  struct Look {
    int width = 0, height = 0;
    uint32_t background = 0;
    int32_t borderWidth = 0, borderKind = 0, borderAlpha = 0, borderRadius = 0;
    uint32_t borderColour = 0, borderColour2 = 0;
    bool operator==(const Look& other) const;
  };
  // The rectangle's place in the target, inside the background from its corner.
  struct Place {
    TRectIG rect;
    TRectIG inner;
  };

  static Look LookOf(const TRectIG& rect, const TPDAUIEngineBackground& background,
                     const TPDAUIEngineBorder& border);
  static bool Usable(const IDC& dc, const TRectIG& rect, const TRectIG& inner);
  // The ring's pixels, row by row (the rows above and below the background
  // whole, the others' ends beside it), read into ring, or compared with
  // those kept.
  static void ReadRing(const IDC& dc, const Place& place, std::vector<uint32_t>& ring);
  bool SameRing(const IDC& dc, const Place& place) const;
  // Keeps the painted frame when its middle rows are the background's pixel
  // between sides of the same width; false when they are not.
  bool Take(const IDC& dc, const Place& place, uint32_t fill);
  void PutBack(IDC& dc, const Place& place, const TPDAUIEngineBackground& background) const;
  void FindSpans(const IDC& dc, const TRectIG& rect, uint32_t fill);

  bool m_kept = false;
  // Whether m_ring and m_look hold the last paint's.
  bool m_ringRead = false;
  Look m_look;
  std::vector<uint32_t> m_ring;
  // The rows [0, m_top) and [m_bottom, height) whole; between them the m_side
  // pixels at each end of every row, the background's between.
  int m_top = 0, m_bottom = 0, m_side = 0;
  // Whether the border changed every ring pixel beside the middle rows:
  // what lies beneath them then makes no difference.
  bool m_middleDrawn = false;
  std::vector<uint32_t> m_bands;
  std::vector<uint32_t> m_sides;
  // The background's pixels across a middle row between its sides, as the
  // painted rows are compared with.
  std::vector<uint32_t> m_filled;
  std::vector<TPDAUIEngineGroundNote::Span> m_spans;
  TColorIG m_penColour;
  int m_penWidth = 1;
};

// The kept frames of the boxes painted last, one per box, the least
// recently painted giving way past a count. A box is only a name here (never
// followed): a new box at the place of a gone one finds a frame whose look
// and ring decide as for any other.
class TPDAUIEngineFrameMemos {
 public:
  static constexpr size_t kBoxes = 32;

  // The frame kept for owner, a fresh one when it has none.
  TPDAUIEngineFrameMemo& Of(const void* owner);
  // Null when owner has none.
  const TPDAUIEngineFrameMemo* Find(const void* owner) const;

 private:
  struct Entry {
    const void* owner = nullptr;
    uint32_t lastUse = 0;
    std::unique_ptr<TPDAUIEngineFrameMemo> memo;
  };
  std::vector<Entry> m_entries;
  uint32_t m_uses = 0;
};
