#include "PDAUIEnginePreparedPictures.h"

#include <algorithm>
#include <cstring>

#include "IDC.h"

namespace {

uint32_t KeyOf(TColorIG colour) {
  return colour.GetRGB() & 0xFFFFFFu;
}

size_t RowBytes(const TDibIG& picture) {
  return size_t(picture.Width()) * size_t(picture.BitsPerPixel() / 8);
}

// Calls visit(bytes, count) for the pixel rows, in one run where they lie
// one after the other in memory (either way up), else row by row; then for
// each row of the alpha plane an 8- or 16-bit picture carries.
template <typename Visit>
bool EachRow(const TDibIG& picture, Visit visit) {
  const size_t bytes = RowBytes(picture);
  const int height = picture.AbsHeight();
  const uint8_t* block = nullptr;
  if (height > 1) {
    const uint8_t* first = picture.Row(0);
    const uint8_t* second = picture.Row(1);
    const auto step = static_cast<ptrdiff_t>(bytes);
    if (second - first == step) block = first;
    else if (first - second == step) block = picture.Row(height - 1);
  }
  if (block != nullptr) {
    if (!visit(block, bytes * static_cast<size_t>(height))) return false;
  } else {
    for (int y = 0; y < height; ++y)
      if (!visit(picture.Row(y), bytes)) return false;
  }
  if (picture.BitsPerPixel() == 32 || !picture.Tiene_Alphas()) return true;
  for (int y = 0; y < picture.AbsHeight(); ++y)
    if (!visit(picture.AlphaRow(y), size_t(picture.Width()))) return false;
  return true;
}

}  // namespace

void TPDAUIEnginePreparedPictures::Draw(IDC& dc, const TRectIG& place, const TDibIG& picture, TColorIG transparent) {
  const TRectIG whole(0, 0, picture.Width(), picture.AbsHeight());
  const int width = place.Width(), height = place.Height();
  // A recording lists the call as made; large sizes are not worth keeping.
  const bool keep = !dc.IsRecording() && !picture.IsEmpty() && width > 0 && height > 0 &&
                    width * height <= kMaxPreparedPixels;
  const TDibIG* prepared = keep ? Find(picture, width, height, KeyOf(transparent)) : nullptr;
  if (keep && prepared == nullptr) prepared = Prepare(picture, width, height, transparent);
  if (prepared == nullptr) {
    dc.StretchDIBits_Transparent(place, whole, &picture, transparent);
    return;
  }
  dc.StretchDIBits(place, TRectIG(0, 0, width, height), prepared);
}

const TDibIG* TPDAUIEnginePreparedPictures::Find(const TDibIG& picture, int width, int height, uint32_t key) {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    Entry& entry = *m_entries[i];
    if (entry.picture != &picture || entry.width != width || entry.height != height || entry.key != key) continue;
    if (!entry.source.Matches(picture)) {
      m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
      return nullptr;
    }
    std::rotate(m_entries.begin(), m_entries.begin() + static_cast<std::ptrdiff_t>(i),
                m_entries.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    return &m_entries.front()->prepared;
  }
  return nullptr;
}

const TDibIG* TPDAUIEnginePreparedPictures::Prepare(const TDibIG& picture, int width, int height,
                                                    TColorIG transparent) {
  auto entry = std::make_unique<Entry>();
  const TRectIG whole(0, 0, picture.Width(), picture.AbsHeight());
  if (!IDC::PrepareTransparent(picture, whole, transparent, width, height, entry->prepared)) return nullptr;
  entry->picture = &picture;
  entry->width = width;
  entry->height = height;
  entry->key = KeyOf(transparent);
  entry->source.Take(picture);
  if (m_entries.size() >= kMaxPrepared) m_entries.pop_back();
  m_entries.insert(m_entries.begin(), std::move(entry));
  return &m_entries.front()->prepared;
}

void TPDAUIEnginePictureSnapshot::Take(const TDibIG& picture) {
  m_picture = &picture;
  m_width = picture.Width();
  m_height = picture.Height();
  m_bits = picture.BitsPerPixel();
  m_alpha = picture.Tiene_Alphas();
  m_premultiplied = picture.IsPreMultiplied();
  m_pixels.clear();
  EachRow(picture, [this](const uint8_t* bytes, size_t count) {
    m_pixels.insert(m_pixels.end(), bytes, bytes + count);
    return true;
  });
}

bool TPDAUIEnginePictureSnapshot::Matches(const TDibIG& picture) const {
  if (&picture != m_picture || picture.Width() != m_width || picture.Height() != m_height ||
      picture.BitsPerPixel() != m_bits || picture.Tiene_Alphas() != m_alpha ||
      picture.IsPreMultiplied() != m_premultiplied)
    return false;
  size_t at = 0;
  return EachRow(picture, [this, &at](const uint8_t* bytes, size_t count) {
    if (at + count > m_pixels.size() || std::memcmp(m_pixels.data() + at, bytes, count) != 0) return false;
    at += count;
    return true;
  }) && at == m_pixels.size();
}

bool TPDAUIEnginePictureSnapshots::Keep(const std::vector<const TDibIG*>& now) {
  // Most faces draw no picture at all: nothing to take, nothing allocated,
  // and what was taken stays for the pictures' return.
  const auto none = [](const TDibIG* picture) { return picture == nullptr; };
  if (std::all_of(now.begin(), now.end(), none)) return true;
  bool kept = true;
  std::vector<TPDAUIEnginePictureSnapshot> taken;
  taken.reserve(now.size());
  const auto takes = [](const TDibIG* picture) {
    return [picture](const TPDAUIEnginePictureSnapshot& s) { return s.Picture() == picture; };
  };
  for (const TDibIG* picture : now) {
    if (picture == nullptr || std::any_of(taken.begin(), taken.end(), takes(picture))) continue;
    auto before = std::find_if(m_taken.begin(), m_taken.end(), takes(picture));
    if (before != m_taken.end() && before->Matches(*picture)) {
      taken.push_back(std::move(*before));
      continue;
    }
    if (before != m_taken.end()) kept = false;
    taken.emplace_back();
    taken.back().Take(*picture);
  }
  // A picture not drawn now stays taken: a face kept while it was drawn
  // must not come back after it changed out of sight. Past a few, it is
  // forgotten with the faces that may hold it.
  for (TPDAUIEnginePictureSnapshot& before : m_taken) {
    if (std::any_of(taken.begin(), taken.end(), takes(before.Picture()))) continue;
    if (taken.size() >= kMaxTaken) {
      kept = false;
      continue;
    }
    taken.push_back(std::move(before));
  }
  m_taken = std::move(taken);
  return kept;
}
