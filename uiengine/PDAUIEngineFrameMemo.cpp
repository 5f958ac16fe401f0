#include "PDAUIEngineFrameMemo.h"

#include <algorithm>
#include <cstring>

#include "DibIG.h"
#include "IDC.h"

namespace {

constexpr int kPixelBits = 32;

uint32_t Bits(const TColorIG& colour) {
  return colour.GetRGB() | (static_cast<uint32_t>(colour.alpha) << 24);
}

uint32_t* RowAt(const IDC& dc, int y) {
  return reinterpret_cast<uint32_t*>(dc.GetTarget()->Row(y));
}

// The target's rows under a rectangle: its first pixel and the step to the
// next row, in pixels.
struct Rows {
  Rows(const IDC& dc, const TRectIG& rect)
      : first(RowAt(dc, rect.top) + rect.left),
        step(rect.Height() > 1 ? RowAt(dc, rect.top + 1) - RowAt(dc, rect.top) : 0) {}
  uint32_t* At(int y) const { return first + y * step; }
  uint32_t* first;
  ptrdiff_t step;
};

// Spans of the ring and sides are a pixel or two wide: copied and compared
// in place rather than through calls.
void CopyPixels(uint32_t* to, const uint32_t* from, int n) {
  if (n > 8) {
    std::memcpy(to, from, static_cast<size_t>(n) * sizeof(uint32_t));
    return;
  }
  for (int i = 0; i < n; ++i) to[i] = from[i];
}

bool SamePixels(const uint32_t* a, const uint32_t* b, int n) {
  if (n > 8) return std::memcmp(a, b, static_cast<size_t>(n) * sizeof(uint32_t)) == 0;
  for (int i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// The sides of the middle rows from sides (both ends of a row in turn). The
// common widths of a border get copies of fixed length.
struct Sides {
  uint32_t* to;
  ptrdiff_t step;
  int rows;
  int width;
  const uint32_t* sides;
};

template <int kSide>
void PutSides(const Sides& m) {
  const int far = m.width - kSide;
  uint32_t* to = m.to;
  const uint32_t* sides = m.sides;
  for (int y = 0; y < m.rows; ++y, to += m.step, sides += 2 * kSide) {
    for (int i = 0; i < kSide; ++i) {
      to[i] = sides[i];
      to[far + i] = sides[kSide + i];
    }
  }
}

void PutSides(const Sides& m, int side) {
  switch (side) {
    case 1:
      PutSides<1>(m);
      return;
    case 2:
      PutSides<2>(m);
      return;
    case 3:
      PutSides<3>(m);
      return;
    case 4:
      PutSides<4>(m);
      return;
    default:
      break;
  }
  uint32_t* to = m.to;
  const uint32_t* sides = m.sides;
  for (int y = 0; y < m.rows; ++y, to += m.step, sides += 2 * side) {
    CopyPixels(to, sides, side);
    CopyPixels(to + m.width - side, sides + side, side);
  }
}

bool Contains(const TRectIG& outer, const TRectIG& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

bool TPDAUIEngineFrameMemo::Look::operator==(const Look& o) const {
  return width == o.width && height == o.height && background == o.background &&
         borderWidth == o.borderWidth && borderKind == o.borderKind && borderAlpha == o.borderAlpha &&
         borderRadius == o.borderRadius && borderColour == o.borderColour && borderColour2 == o.borderColour2;
}

bool TPDAUIEngineFrameMemo::Keeps(const TPDAUIEngineBackground& background,
                                  const TPDAUIEngineBorder& border) {
  return background.kind == TPDAUIEngineBackground::kColor && background.alpha == 255 &&
         border.kind == TPDAUIEngineBorder::kRound && border.width > 0;
}

TPDAUIEngineFrameMemo::Look TPDAUIEngineFrameMemo::LookOf(const TRectIG& rect,
                                                          const TPDAUIEngineBackground& background,
                                                          const TPDAUIEngineBorder& border) {
  Look look;
  look.width = rect.Width();
  look.height = rect.Height();
  look.background = Bits(background.color);
  look.borderWidth = border.width;
  look.borderKind = border.kind;
  look.borderAlpha = border.alpha;
  look.borderRadius = border.radius;
  look.borderColour = Bits(border.color);
  look.borderColour2 = Bits(border.color2);
  return look;
}

bool TPDAUIEngineFrameMemo::Usable(const IDC& dc, const TRectIG& rect, const TRectIG& inner) {
  const TDibIG* target = dc.GetTarget();
  if (target == nullptr || target->IsEmpty() || dc.IsRecording()) return false;
  if (target->BitsPerPixel() != kPixelBits || target->AlphaRow(0) != nullptr) return false;
  // The clip lies inside the target: the whole frame is drawn, nothing cut.
  return !inner.IsEmpty() && Contains(rect, inner) && Contains(dc.GetClipRect(), rect);
}

void TPDAUIEngineFrameMemo::Paint(IDC& dc, const TRectIG& rect, const TPDAUIEngineBackground& background,
                                  const TPDAUIEngineBorder& border) {
  Place place{rect, rect};
  border.Deflate(place.inner);
  if (!Keeps(background, border) || !Usable(dc, rect, place.inner)) {
    m_kept = m_ringRead = false;
    background.Paint(dc, place.inner);
    border.Paint(dc, rect);
    return;
  }
  const Look look = LookOf(rect, background, border);
  const bool still = m_ringRead && look == m_look && SameRing(dc, place);
  if (still && m_kept) {
    PutBack(dc, place, background);
    // As the background and the border leave them.
    dc.SetBrush(background.color, 0);
    dc.SetPen(m_penColour, m_penWidth, 0, nullptr, false);
    return;
  }
  // A frame is kept once its look and the ring held still from one paint to
  // the next: one over a moving ground (a map) costs a read of its ring.
  m_kept = m_middleDrawn = false;
  if (!still) ReadRing(dc, place, m_ring);
  m_ringRead = true;
  m_look = look;
  background.Paint(dc, place.inner);
  const uint32_t fill = RowAt(dc, place.inner.top)[place.inner.left];
  border.Paint(dc, rect);
  if (!still) return;
  m_penColour = dc.GetPenColor();
  m_penWidth = dc.GetPenWidth();
  m_kept = Take(dc, place, fill);
}

void TPDAUIEngineFrameMemo::ReadRing(const IDC& dc, const Place& place, std::vector<uint32_t>& ring) {
  const TRectIG& r = place.rect;
  const TRectIG& in = place.inner;
  const Rows rows(dc, r);
  const int w = r.Width(), left = in.left - r.left, right = in.right - r.left;
  ring.clear();
  for (int y = 0; y < r.Height(); ++y) {
    const uint32_t* row = rows.At(y);
    if (y < in.top - r.top || y >= in.bottom - r.top) {
      ring.insert(ring.end(), row, row + w);
    } else {
      ring.insert(ring.end(), row, row + left);
      ring.insert(ring.end(), row + right, row + w);
    }
  }
}

bool TPDAUIEngineFrameMemo::SameRing(const IDC& dc, const Place& place) const {
  const TRectIG& r = place.rect;
  const TRectIG& in = place.inner;
  const Rows rows(dc, r);
  const int w = r.Width(), left = in.left - r.left, right = in.right - r.left;
  const int innerTop = in.top - r.top, innerBottom = in.bottom - r.top;
  const uint32_t* kept = m_ring.data();
  for (int y = 0; y < r.Height(); ++y) {
    const uint32_t* row = rows.At(y);
    if (y < innerTop || y >= innerBottom) {
      if (!SamePixels(kept, row, w)) return false;
      kept += w;
      continue;
    }
    if (y == m_top && m_middleDrawn) {
      // The border went over all of the ring beside the middle rows.
      kept += static_cast<ptrdiff_t>(m_bottom - m_top) * (left + w - right);
      y = m_bottom - 1;
      continue;
    }
    if (!SamePixels(kept, row, left) || !SamePixels(kept + left, row + right, w - right)) return false;
    kept += left + w - right;
  }
  return true;
}

bool TPDAUIEngineFrameMemo::Take(const IDC& dc, const Place& place, uint32_t fill) {
  const TRectIG& r = place.rect;
  const TRectIG& in = place.inner;
  const Rows rows(dc, r);
  const int w = r.Width();
  // The sides: as wide as the border reaches into the middle row (and at
  // least the ring), the same at both ends.
  const int middle = (in.top + in.bottom) / 2 - r.top;
  const uint32_t* row = rows.At(middle);
  const int left = in.left - r.left, right = in.right - r.left;
  int side = left;
  while (side < w && row[side] != fill) ++side;
  int fromRight = w - right;
  while (fromRight < w && row[w - 1 - fromRight] != fill) ++fromRight;
  side = std::max(side, fromRight);
  if (2 * side >= w) return false;
  // The middle rows: inside the background, the fill between the sides.
  m_filled.assign(static_cast<size_t>(w - 2 * side), fill);
  const auto plain = [&](int y) { return SamePixels(m_filled.data(), rows.At(y) + side, w - 2 * side); };
  if (!plain(middle)) return false;
  int top = middle;
  while (top > in.top - r.top && plain(top - 1)) --top;
  int bottom = middle + 1;
  while (bottom < in.bottom - r.top && plain(bottom)) ++bottom;
  m_top = top;
  m_bottom = bottom;
  m_side = side;
  m_bands.clear();
  m_sides.clear();
  // The border draws opaque: a ring pixel that it changed no longer shows
  // what lay beneath.
  m_middleDrawn = true;
  const uint32_t* beneath = m_ring.data();
  for (int y = 0; y < r.Height(); ++y) {
    const uint32_t* from = rows.At(y);
    const bool ringRow = y < in.top - r.top || y >= in.bottom - r.top;
    const int ringPixels = ringRow ? w : left + w - right;
    if (y < top || y >= bottom) {
      m_bands.insert(m_bands.end(), from, from + w);
    } else {
      m_sides.insert(m_sides.end(), from, from + side);
      m_sides.insert(m_sides.end(), from + w - side, from + w);
      for (int x = 0; x < left; ++x) m_middleDrawn = m_middleDrawn && from[x] != beneath[x];
      for (int x = right; x < w; ++x) m_middleDrawn = m_middleDrawn && from[x] != beneath[left + x - right];
    }
    beneath += ringPixels;
  }
  FindSpans(dc, r, fill);
  return true;
}

// The middle rows are the fill between the sides already: only the sides
// and the bands are looked at.
void TPDAUIEngineFrameMemo::FindSpans(const IDC& dc, const TRectIG& rect, uint32_t fill) {
  const Rows rows(dc, rect);
  const int w = rect.Width();
  m_spans.assign(static_cast<size_t>(rect.Height()), TPDAUIEngineGroundNote::Span{});
  for (int y = 0; y < rect.Height(); ++y) {
    const uint32_t* row = rows.At(y);
    TPDAUIEngineGroundNote::Span& span = m_spans[static_cast<size_t>(y)];
    if (y >= m_top && y < m_bottom) {
      span = TPDAUIEngineGroundNote::Span{m_side, w - m_side};
    } else if (row[w / 2] == fill) {
      span = TPDAUIEngineGroundNote::Span{w / 2, w / 2 + 1};
    } else {
      continue;
    }
    while (span.left > 0 && row[span.left - 1] == fill) --span.left;
    while (span.right < w && row[span.right] == fill) ++span.right;
  }
}

void TPDAUIEngineFrameMemo::PutBack(IDC& dc, const Place& place, const TPDAUIEngineBackground& background) const {
  const TRectIG& r = place.rect;
  const Rows rows(dc, r);
  const int w = r.Width();
  const uint32_t* band = m_bands.data();
  for (int y = 0; y < m_top; ++y, band += w) CopyPixels(rows.At(y), band, w);
  PutSides(Sides{rows.At(m_top), rows.step, m_bottom - m_top, w, m_sides.data()}, m_side);
  // Between the sides the border drew nothing over the background: painted
  // again, it fills without reading a copy.
  background.Paint(dc, TRectIG(r.left + m_side, r.top + m_top, r.right - m_side, r.top + m_bottom));
  for (int y = m_bottom; y < r.Height(); ++y, band += w) CopyPixels(rows.At(y), band, w);
}

TPDAUIEngineFrameMemo& TPDAUIEngineFrameMemos::Of(const void* owner) {
  ++m_uses;
  for (Entry& entry : m_entries) {
    if (entry.owner != owner) continue;
    entry.lastUse = m_uses;
    return *entry.memo;
  }
  if (m_entries.size() < kBoxes) {
    m_entries.push_back(Entry{owner, m_uses, std::make_unique<TPDAUIEngineFrameMemo>()});
    return *m_entries.back().memo;
  }
  Entry* oldest = &m_entries.front();
  for (Entry& entry : m_entries) {
    if (entry.lastUse < oldest->lastUse) oldest = &entry;
  }
  *oldest = Entry{owner, m_uses, std::make_unique<TPDAUIEngineFrameMemo>()};
  return *oldest->memo;
}

const TPDAUIEngineFrameMemo* TPDAUIEngineFrameMemos::Find(const void* owner) const {
  for (const Entry& entry : m_entries) {
    if (entry.owner == owner) return entry.memo.get();
  }
  return nullptr;
}
