#include "PDAUIEnginePaintMemo.h"

#include <algorithm>
#include <cstring>

#include "DibIG.h"

namespace {

// The target's rows under rect: the first one's pixels and the step to the next.
struct Rows {
  Rows(TDibIG& target, const TRectIG& rect, size_t pixelBytes)
      : first(target.Row(rect.top) + pixelBytes * static_cast<size_t>(rect.left)),
        step(rect.bottom - rect.top > 1 ? target.Row(rect.top + 1) - target.Row(rect.top) : 0),
        bytes(pixelBytes * static_cast<size_t>(rect.right - rect.left)),
        count(rect.bottom - rect.top) {}
  uint8_t* At(int row) const { return first + row * step; }
  uint8_t* first;
  ptrdiff_t step;
  size_t bytes;
  int count;
};

bool SameRect(const TRectIG& a, const TRectIG& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

constexpr size_t kEvenPixelBytes = sizeof(uint32_t);
// The changed span of a row is found a block at a time.
constexpr size_t kBlockBytes = 64;

void Read(const Rows& rows, std::vector<uint8_t>& out) {
  out.resize(rows.bytes * static_cast<size_t>(rows.count));
  for (int y = 0; y < rows.count; ++y) std::memcpy(out.data() + y * rows.bytes, rows.At(y), rows.bytes);
}

bool Same(const Rows& rows, const std::vector<uint8_t>& pixels) {
  for (int y = 0; y < rows.count; ++y) {
    if (std::memcmp(pixels.data() + y * rows.bytes, rows.At(y), rows.bytes) != 0) return false;
  }
  return true;
}

// One row of pixel, at least width pixels long, in the cache for the
// thread's compares. Most compares of a frame are against the same ground:
// the row is written again only for another pixel or a longer row.
const uint8_t* EvenRow(uint32_t pixel, size_t width) {
  thread_local std::vector<uint32_t> evenRow;
  thread_local uint32_t evenPixel = 0;
  if (evenRow.empty() || evenPixel != pixel) {
    evenPixel = pixel;
    std::fill(evenRow.begin(), evenRow.end(), pixel);
  }
  if (evenRow.size() < width) evenRow.resize(width, pixel);
  return reinterpret_cast<const uint8_t*>(evenRow.data());
}

// Whether every pixel of 32 bits under rows is pixel.
bool Even(const Rows& rows, uint32_t pixel) {
  const uint8_t* even = EvenRow(pixel, rows.bytes / kEvenPixelBytes);
  for (int y = 0; y < rows.count; ++y) {
    if (std::memcmp(even, rows.At(y), rows.bytes) != 0) return false;
  }
  return true;
}

// The byte where two rows of bytes first differ, bytes when they do not.
size_t FirstDifference(const uint8_t* a, const uint8_t* b, size_t bytes) {
  size_t at = 0;
  while (at + kBlockBytes <= bytes && std::memcmp(a + at, b + at, kBlockBytes) == 0) at += kBlockBytes;
  while (at < bytes && a[at] == b[at]) ++at;
  return at;
}

// One past the byte where two rows of bytes last differ; 0 when they do not.
size_t LastDifferenceEnd(const uint8_t* a, const uint8_t* b, size_t bytes) {
  size_t end = bytes;
  while (end >= kBlockBytes && std::memcmp(a + end - kBlockBytes, b + end - kBlockBytes, kBlockBytes) == 0) {
    end -= kBlockBytes;
  }
  while (end > 0 && a[end - 1] == b[end - 1]) --end;
  return end;
}

// Whether the pixels under rows are those a picture was kept over: one
// pixel everywhere (evenBeneath), or beneath. A ground known to be one
// pixel needs no read, and a picture kept over every pixel (never one
// pixel, or it would be kept as that pixel) cannot match it.
bool BeneathIsKept(const Rows& rows, bool evenBeneath, uint32_t evenPixel, const std::vector<uint8_t>& beneath,
                   const uint32_t* ground) {
  if (!evenBeneath) return ground == nullptr && Same(rows, beneath);
  return ground != nullptr ? *ground == evenPixel : Even(rows, evenPixel);
}

}  // namespace

// Appends the stretch of one row from its first to its last pixel that
// differs from before, when any does.
void TPDAUIEnginePaintMemo::AddRun(int row, const uint8_t* now, const uint8_t* before, size_t rowBytes,
                                   size_t pixelBytes, Picture& picture) {
  const size_t first = FirstDifference(now, before, rowBytes);
  if (first == rowBytes) return;
  const size_t end = LastDifferenceEnd(now, before, rowBytes);
  // Whole pixels: the bytes that differ may lie inside them.
  const size_t offset = first / pixelBytes * pixelBytes;
  const size_t bytes = (end + pixelBytes - 1) / pixelBytes * pixelBytes - offset;
  picture.runs.push_back(Run{row, offset, bytes});
  picture.drawn.insert(picture.drawn.end(), now + offset, now + offset + bytes);
}

TPDAUIEnginePaintMemo::Key& TPDAUIEnginePaintMemo::Key::operator=(const Key& other) {
  if (this == &other) return *this;
  m_count = other.m_count;
  std::memcpy(m_fixed, other.m_fixed, std::min(m_count, kFixedParts) * sizeof(uint64_t));
  m_more = other.m_more;
  return *this;
}

bool TPDAUIEnginePaintMemo::Key::operator==(const Key& other) const {
  return m_count == other.m_count &&
         std::memcmp(m_fixed, other.m_fixed, std::min(m_count, kFixedParts) * sizeof(uint64_t)) == 0 &&
         m_more == other.m_more;
}

void TPDAUIEnginePaintMemo::Key::Reserve(size_t parts) {
  if (parts > kFixedParts) m_more.reserve(parts - kFixedParts);
}

TPDAUIEnginePaintMemo::Key& TPDAUIEnginePaintMemo::Key::Add(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return Push(bits);
}

TPDAUIEnginePaintMemo::Key& TPDAUIEnginePaintMemo::Key::Add(const TRectIG& rect) {
  return Add(rect.left).Add(rect.top).Add(rect.right).Add(rect.bottom);
}

TPDAUIEnginePaintMemo::Key& TPDAUIEnginePaintMemo::Key::AddText(const char* text) {
  const size_t length = text != nullptr ? std::strlen(text) : 0;
  for (size_t at = 0; at < length; at += sizeof(uint64_t)) {
    uint64_t part = 0;
    std::memcpy(&part, text + at, std::min(sizeof part, length - at));
    Push(part);
  }
  return Push(length);
}

TPDAUIEnginePaintMemo::TPDAUIEnginePaintMemo(int looks, int64_t maxPixels, Clipped clipped)
    : m_looks(looks < 1 ? 1 : looks), m_maxPixels(maxPixels), m_clipped(clipped) {}

TRectIG TPDAUIEnginePaintMemo::KeptArea(const IDC& dc, const TRectIG& rect) const {
  const TDibIG* target = dc.GetTarget();
  if (target == nullptr || target->IsEmpty() || dc.IsRecording() || rect.IsEmpty()) return TRectIG();
  if (target->BitsPerPixel() % 8 != 0 || target->AlphaRow(0) != nullptr) return TRectIG();
  if (int64_t{rect.right - rect.left} * (rect.bottom - rect.top) > m_maxPixels) return TRectIG();
  // The clip lies inside the target.
  const TRectIG area = rect.Intersect(dc.GetClipRect());
  return SameRect(area, rect) || m_clipped == Clipped::kKeepVisiblePart ? area : TRectIG();
}

size_t TPDAUIEnginePaintMemo::PixelBytes(const IDC& dc) {
  return static_cast<size_t>(dc.GetTarget()->BitsPerPixel() / 8);
}

TRectIG TPDAUIEnginePaintMemo::FromCorner(const TRectIG& rect, const TRectIG& area) {
  return TRectIG(area.left - rect.left, area.top - rect.top, area.right - rect.left, area.bottom - rect.top);
}

bool TPDAUIEnginePaintMemo::PutBack(IDC& dc, const TRectIG& rect, const TRectIG& area, const Key& key,
                                    const uint32_t* ground) {
  const TRectIG place = FromCorner(rect, area);
  const int pixelBytes = static_cast<int>(PixelBytes(dc));
  for (Picture& picture : m_pictures) {
    if (!picture.kept || !SameRect(picture.area, place) || picture.pixelBytes != pixelBytes || !(picture.key == key)) {
      continue;
    }
    const Rows rows(*dc.GetTarget(), area, PixelBytes(dc));
    if (!BeneathIsKept(rows, picture.evenBeneath, picture.evenPixel, picture.beneath, ground)) return false;
    const uint8_t* drawn = picture.drawn.data();
    for (const Run& run : picture.runs) {
      std::memcpy(rows.At(run.row) + run.offset, drawn, run.bytes);
      drawn += run.bytes;
    }
    picture.lastUse = ++m_uses;
    return true;
  }
  return false;
}

size_t TPDAUIEnginePaintMemo::Take(const IDC& dc, const TRectIG& rect, const TRectIG& area, const Key& key,
                                   const uint32_t* ground) {
  const size_t slot = Slot(key);
  Picture& picture = m_pictures[slot];
  picture.key = key;
  picture.area = FromCorner(rect, area);
  picture.pixelBytes = static_cast<int>(PixelBytes(dc));
  picture.kept = false;
  picture.lastUse = ++m_uses;
  const Rows rows(*dc.GetTarget(), area, PixelBytes(dc));
  picture.evenBeneath = false;
  if (ground != nullptr) {
    picture.evenPixel = *ground;
    picture.evenBeneath = true;
  } else if (rows.bytes >= kEvenPixelBytes && PixelBytes(dc) == kEvenPixelBytes) {
    std::memcpy(&picture.evenPixel, rows.At(0), sizeof picture.evenPixel);
    picture.evenBeneath = Even(rows, picture.evenPixel);
  }
  if (picture.evenBeneath) {
    picture.beneath.clear();
  } else {
    Read(rows, picture.beneath);
  }
  return slot;
}

size_t TPDAUIEnginePaintMemo::Slot(const Key& key) {
  for (size_t i = 0; i < m_pictures.size(); ++i) {
    if (m_pictures[i].key == key) return i;
  }
  if (static_cast<int>(m_pictures.size()) < m_looks) {
    m_pictures.emplace_back();
    return m_pictures.size() - 1;
  }
  size_t oldest = 0;
  for (size_t i = 1; i < m_pictures.size(); ++i) {
    if (m_pictures[i].lastUse < m_pictures[oldest].lastUse) oldest = i;
  }
  return oldest;
}

void TPDAUIEnginePaintMemo::Keep(const IDC& dc, const TRectIG& area, size_t slot) {
  Picture& picture = m_pictures[slot];
  const size_t pixelBytes = PixelBytes(dc);
  const Rows rows(*dc.GetTarget(), area, pixelBytes);
  picture.runs.clear();
  picture.drawn.clear();
  const uint8_t* even =
      picture.evenBeneath ? EvenRow(picture.evenPixel, rows.bytes / kEvenPixelBytes) : nullptr;
  for (int y = 0; y < rows.count; ++y) {
    const uint8_t* before = even != nullptr ? even : picture.beneath.data() + y * rows.bytes;
    AddRun(y, rows.At(y), before, rows.bytes, pixelBytes, picture);
  }
  picture.kept = true;
}
