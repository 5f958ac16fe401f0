/*
 * Replays a key's pixels from memory when its look, size and background match a kept picture. Draw
 * asks CanKeep first, since the row copies below check no bounds or pixel format themselves.
 * PutBack then tries a replay; if it fails, Take picks the slot that Draw fills with one Read
 * before painting and one after.
 */
#include "PDAUIEngineKeyPicture.h"

#include <cstring>

#include "DibIG.h"

bool TPDAUIEngineKeyPicture::CanKeep(const IDC& dc, const TRectIG& rect) {
  const TDibIG* target = dc.GetTarget();
  if (target == nullptr || target->BitsPerPixel() != 32 || dc.IsRecording() || rect.IsEmpty()) return false;
  // Widened before multiplying so a huge rectangle cannot overflow int; 256 x 256 is still kept,
  // 257 x 256 is not.
  const int64_t pixels = int64_t{rect.right - rect.left} * (rect.bottom - rect.top);
  if (pixels > kMaxPixels) return false;
  // Wholly inside the clip, which lies inside the target.
  const TRectIG clip = dc.GetClipRect();
  return rect.left >= clip.left && rect.top >= clip.top && rect.right <= clip.right && rect.bottom <= clip.bottom;
}

bool TPDAUIEngineKeyPicture::PutBack(IDC& dc, const TRectIG& rect, const std::string& look) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  for (Picture& picture : m_pictures) {
    if (picture.width != w || picture.height != h || picture.look != look) continue;
    // Take holds at most one picture per look, so no later entry could match; Take then overwrites
    // this one.
    if (!Same(dc, rect, picture.beneath)) return false;
    Write(dc, rect, picture.drawn);
    picture.lastUse = ++m_uses;
    return true;
  }
  return false;
}

// The returned slot may still hold old pixels until the caller reads both sets. The reference
// lasts only until m_pictures grows or is cleared.
TPDAUIEngineKeyPicture::Picture& TPDAUIEngineKeyPicture::Take(const TRectIG& rect, const std::string& look) {
  Picture* slot = nullptr;
  for (Picture& picture : m_pictures) {
    // The same look over other pixels replaces its old picture.
    if (picture.look == look) slot = &picture;
  }
  if (slot == nullptr && static_cast<int>(m_pictures.size()) < kMaxLooks) slot = &m_pictures.emplace_back();
  if (slot == nullptr) {
    slot = &m_pictures.front();
    for (Picture& picture : m_pictures) {
      // The smallest lastUse is the oldest: with 5, 3 and 4 the second slot is reused.
      if (picture.lastUse < slot->lastUse) slot = &picture;
    }
  }
  slot->look = look;
  slot->width = rect.right - rect.left;
  slot->height = rect.bottom - rect.top;
  slot->lastUse = ++m_uses;
  return *slot;
}

namespace {

// The target's rows under rect: the first one's pixels and the step to the next.
struct Rows {
  // Assumes four bytes a pixel: left 10, right 30 starts 40 bytes in and spans 80. A single row
  // never asks for the one after it, which may lie outside the target.
  Rows(TDibIG& target, const TRectIG& rect)
      : first(target.Row(rect.top) + 4 * rect.left),
        step(rect.bottom - rect.top > 1 ? target.Row(rect.top + 1) - target.Row(rect.top) : 0),
        bytes(4 * static_cast<size_t>(rect.right - rect.left)),
        count(rect.bottom - rect.top) {}
  uint8_t* At(int row) const { return first + row * step; }
  uint8_t* first;
  ptrdiff_t step;
  size_t bytes;
  int count;
};

}  // namespace

void TPDAUIEngineKeyPicture::Read(const IDC& dc, const TRectIG& rect, std::vector<uint32_t>& out) {
  const Rows rows(*dc.GetTarget(), rect);
  const size_t w = static_cast<size_t>(rect.right - rect.left);
  // Rows are packed without the target's padding, so row y starts at element y * w.
  out.resize(w * rows.count);
  for (int y = 0; y < rows.count; ++y) std::memcpy(out.data() + y * w, rows.At(y), rows.bytes);
}

bool TPDAUIEngineKeyPicture::Same(const IDC& dc, const TRectIG& rect, const std::vector<uint32_t>& pixels) {
  const Rows rows(*dc.GetTarget(), rect);
  const size_t w = static_cast<size_t>(rect.right - rect.left);
  for (int y = 0; y < rows.count; ++y) {
    if (std::memcmp(pixels.data() + y * w, rows.At(y), rows.bytes) != 0) return false;
  }
  return true;
}

void TPDAUIEngineKeyPicture::Write(IDC& dc, const TRectIG& rect, const std::vector<uint32_t>& pixels) {
  const Rows rows(*dc.GetTarget(), rect);
  const size_t w = static_cast<size_t>(rect.right - rect.left);
  // Copies straight into the target, bypassing the clip, hence CanKeep's demand that rect lie
  // wholly inside it.
  for (int y = 0; y < rows.count; ++y) std::memcpy(rows.At(y), pixels.data() + y * w, rows.bytes);
}
