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

// Stretches of at most this many bytes (a pixel or two beside a covered
// part) are compared in place: a call costs more than the bytes.
constexpr size_t kShortStretchBytes = 16;

bool SameBytes(const uint8_t* a, const uint8_t* b, size_t bytes) {
  if (bytes > kShortStretchBytes) return std::memcmp(a, b, bytes) == 0;
  size_t at = 0;
  for (; at + sizeof(uint32_t) <= bytes; at += sizeof(uint32_t)) {
    uint32_t wordA = 0;
    uint32_t wordB = 0;
    std::memcpy(&wordA, a + at, sizeof wordA);
    std::memcpy(&wordB, b + at, sizeof wordB);
    if (wordA != wordB) return false;
  }
  for (; at < bytes; ++at) {
    if (a[at] != b[at]) return false;
  }
  return true;
}

// Whether same(row, offset, bytes) holds for every stretch of rows outside
// covered (from the rows' corner; empty for none): whole rows, and where a
// row crosses covered, what lies left and right of it.
template <typename SameStretch>
bool AllOutside(const Rows& rows, const TRectIG& covered, size_t pixelBytes, SameStretch&& same) {
  const size_t left = pixelBytes * static_cast<size_t>(covered.left);
  const size_t right = pixelBytes * static_cast<size_t>(covered.right);
  for (int y = 0; y < rows.count; ++y) {
    if (y < covered.top || y >= covered.bottom) {
      if (!same(y, 0, rows.bytes)) return false;
    } else if (!same(y, 0, left) || !same(y, right, rows.bytes - right)) {
      return false;
    }
  }
  return true;
}

bool Same(const Rows& rows, const TRectIG& covered, size_t pixelBytes, const std::vector<uint8_t>& pixels) {
  return AllOutside(rows, covered, pixelBytes, [&](int y, size_t offset, size_t bytes) {
    return SameBytes(pixels.data() + y * rows.bytes + offset, rows.At(y) + offset, bytes);
  });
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

uint32_t PixelAt(const uint8_t* row, int x) {
  uint32_t pixel = 0;
  std::memcpy(&pixel, row + static_cast<size_t>(x) * kEvenPixelBytes, sizeof pixel);
  return pixel;
}

// Whether the pixels of 32 bits left of covered and right of it (from
// covered.right to width) on the rows beside it are pixel; even is a row of
// pixel as long as a row. Narrow sides (a covered face leaves a pixel or
// two) are read in place, wider ones compared with even.
bool EvenBeside(const Rows& rows, const TRectIG& covered, int width, const uint8_t* even, uint32_t pixel) {
  const int first = std::min(covered.top, rows.count);
  const int end = std::min(covered.bottom, rows.count);
  const auto right = static_cast<size_t>(covered.right) * kEvenPixelBytes;
  const auto leftBytes = static_cast<size_t>(covered.left) * kEvenPixelBytes;
  if (leftBytes > kShortStretchBytes || rows.bytes - right > kShortStretchBytes) {
    for (int y = first; y < end; ++y) {
      const uint8_t* row = rows.At(y);
      if (std::memcmp(even, row, leftBytes) != 0 || std::memcmp(even + right, row + right, rows.bytes - right) != 0) {
        return false;
      }
    }
    return true;
  }
  if (covered.left == 1 && covered.right == width - 1) {
    // A face inset by a border of one pixel: the commonest, read directly.
    for (int y = first; y < end; ++y) {
      const uint8_t* row = rows.At(y);
      if (PixelAt(row, 0) != pixel || PixelAt(row, width - 1) != pixel) return false;
    }
    return true;
  }
  for (int y = first; y < end; ++y) {
    const uint8_t* row = rows.At(y);
    for (int x = 0; x < covered.left; ++x) {
      if (PixelAt(row, x) != pixel) return false;
    }
    for (int x = covered.right; x < width; ++x) {
      if (PixelAt(row, x) != pixel) return false;
    }
  }
  return true;
}

// Whether every pixel of 32 bits under rows outside covered is pixel: the
// rows above and below it whole, and those beside it left and right of it.
bool Even(const Rows& rows, const TRectIG& covered, uint32_t pixel) {
  const uint8_t* even = EvenRow(pixel, rows.bytes / kEvenPixelBytes);
  const int width = static_cast<int>(rows.bytes / kEvenPixelBytes);
  const int besideTop = std::min(covered.top, rows.count);
  const int besideBottom = std::max(besideTop, std::min(covered.bottom, rows.count));
  for (int y = 0; y < besideTop; ++y) {
    if (std::memcmp(even, rows.At(y), rows.bytes) != 0) return false;
  }
  if (!EvenBeside(rows, covered, width, even, pixel)) return false;
  for (int y = besideBottom; y < rows.count; ++y) {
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

// Whether the pixels under rows outside covered are those a picture was
// kept over: one pixel everywhere (evenBeneath), or beneath. A ground known
// to be one pixel needs no read, and a picture kept over every pixel (never
// one pixel, or it would be kept as that pixel) cannot match it.
bool BeneathIsKept(const Rows& rows, const TRectIG& covered, size_t pixelBytes, bool evenBeneath,
                   uint32_t evenPixel, const std::vector<uint8_t>& beneath, const uint32_t* ground) {
  if (!evenBeneath) return ground == nullptr && Same(rows, covered, pixelBytes, beneath);
  return ground != nullptr ? *ground == evenPixel : Even(rows, covered, evenPixel);
}

// Widens the changed bytes [first, end) of a row (first >= end for none) to
// hold the covered columns where the row crosses covered: put back over
// another ground, those pixels are written too.
void WidenToCovered(int row, size_t pixelBytes, const TRectIG& covered, size_t& first, size_t& end) {
  if (row < covered.top || row >= covered.bottom) return;
  first = std::min(first, pixelBytes * static_cast<size_t>(covered.left));
  end = std::max(end, pixelBytes * static_cast<size_t>(covered.right));
}

}  // namespace

// Appends the stretch of one row from its first to its last pixel that
// differs from before, when any does.
void TPDAUIEnginePaintMemo::AddRun(int row, const uint8_t* now, const uint8_t* before, size_t rowBytes,
                                   size_t pixelBytes, Picture& picture) {
  size_t first = FirstDifference(now, before, rowBytes);
  size_t end = first == rowBytes ? 0 : LastDifferenceEnd(now, before, rowBytes);
  WidenToCovered(row, pixelBytes, picture.covered, first, end);
  if (first >= end) return;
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
    if (!BeneathIsKept(rows, picture.covered, PixelBytes(dc), picture.evenBeneath, picture.evenPixel,
                       picture.beneath, ground)) {
      return false;
    }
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
                                   const uint32_t* ground, const TRectIG& covered) {
  const size_t slot = Slot(key);
  Picture& picture = m_pictures[slot];
  picture.key = key;
  picture.area = FromCorner(rect, area);
  const TRectIG coveredInArea = covered.Intersect(area);
  picture.covered = coveredInArea.IsEmpty() ? TRectIG() : FromCorner(area, coveredInArea);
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
    picture.evenBeneath = Even(rows, picture.covered, picture.evenPixel);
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
