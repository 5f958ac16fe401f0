/*
 * Skips a costly drawing when its outcome is already known. Paint works out the visible part of
 * the rectangle, and Holds compares the bitmap, that area, the key and the pixels now lying there
 * with those of the last drawing. On a match Write copies the kept outcome back; otherwise the
 * caller's drawing runs between two calls of Read, which take the pixels before and after it. One
 * outcome is kept at a time, so alternating keys draw each time.
 */
#include "PaintMemo.h"

#include <cstring>

#include "DibIG.h"
#include "IDC.h"

uint64_t TPaintMemo::Part(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

uint64_t TPaintMemo::Part(const void* identity) {
  return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(identity));
}

uint64_t TPaintMemo::Part(int first, int second) {
  // The casts to 32 bits keep a negative second number from spreading its sign over the first: (1,
  // -1) gives 0x00000001FFFFFFFF.
  return (static_cast<uint64_t>(static_cast<uint32_t>(first)) << 32) | static_cast<uint32_t>(second);
}

void TPaintMemo::Add(Key& key, const TRectIG& rect) {
  key.push_back(Part(rect.left, rect.top));
  key.push_back(Part(rect.right, rect.bottom));
}

bool TPaintMemo::Place::operator==(const Place& other) const {
  return target == other.target && width == other.width && height == other.height &&
         bitsPerPixel == other.bitsPerPixel && area.left == other.area.left && area.top == other.area.top &&
         area.right == other.area.right && area.bottom == other.area.bottom;
}

bool TPaintMemo::Keepable(const TDibIG& target) {
  return !target.IsEmpty() && target.BitsPerPixel() % 8 == 0 && target.AlphaRow(0) == nullptr;
}

void TPaintMemo::Read(const TDibIG& target, const TRectIG& area, std::vector<uint8_t>& out) {
  const size_t pixelBytes = static_cast<size_t>(target.BitsPerPixel() / 8);
  const size_t rowBytes = static_cast<size_t>(area.Width()) * pixelBytes;
  out.resize(rowBytes * static_cast<size_t>(area.Height()));
  uint8_t* to = out.data();
  for (int y = area.top; y < area.bottom; ++y, to += rowBytes)
    std::memcpy(to, target.Row(y) + static_cast<size_t>(area.left) * pixelBytes, rowBytes);
}

bool TPaintMemo::Holds(const TDibIG& target, const Place& place, const Key& key) const {
  // The place is compared before the pixels: an equal depth and area mean that m_before has as
  // many bytes as the loop reads.
  if (!m_valid || !(place == m_place) || key != m_key) return false;
  const size_t pixelBytes = static_cast<size_t>(target.BitsPerPixel() / 8);
  const size_t rowBytes = static_cast<size_t>(place.area.Width()) * pixelBytes;
  const uint8_t* kept = m_before.data();
  for (int y = place.area.top; y < place.area.bottom; ++y, kept += rowBytes) {
    if (std::memcmp(kept, target.Row(y) + static_cast<size_t>(place.area.left) * pixelBytes, rowBytes) != 0)
      return false;
  }
  return true;
}

void TPaintMemo::Write(TDibIG& target) const {
  const TRectIG& area = m_place.area;
  const size_t pixelBytes = static_cast<size_t>(target.BitsPerPixel() / 8);
  const size_t rowBytes = static_cast<size_t>(area.Width()) * pixelBytes;
  const uint8_t* from = m_after.data();
  for (int y = area.top; y < area.bottom; ++y, from += rowBytes)
    std::memcpy(target.Row(y) + static_cast<size_t>(area.left) * pixelBytes, from, rowBytes);
}

void TPaintMemo::Paint(IDC& dc, const TRectIG& rect, const Key& key, const std::function<void()>& paint) {
  TDibIG* target = dc.GetTarget();
  if (target == nullptr || dc.IsRecording() || !Keepable(*target)) {
    paint();
    return;
  }
  Place place;
  place.target = target;
  place.width = target->Width();
  place.height = target->AbsHeight();
  place.bitsPerPixel = target->BitsPerPixel();
  // Only pixels inside the clip and the bitmap are kept. A changed clip can give another area, and
  // then a result cut off by the old clip is not copied back.
  place.area = rect.Intersect(dc.GetClipRect()).Intersect(TRectIG(0, 0, place.width, place.height));
  if (place.area.Width() <= 0 || place.area.Height() <= 0) {
    paint();
    return;
  }
  if (Holds(*target, place, key)) {
    Write(*target);
    return;
  }
  // Cleared before the kept pixels are overwritten, so that a paint that throws leaves no
  // half-replaced result marked as valid.
  m_valid = false;
  Read(*target, place.area, m_before);
  paint();
  Read(*target, place.area, m_after);
  m_place = place;
  m_key = key;
  m_valid = true;
}

void TPaintMemo::Forget() {
  m_valid = false;
  m_before.clear();
  m_after.clear();
}
