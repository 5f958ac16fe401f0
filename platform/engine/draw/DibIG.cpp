/*
 * Keeps a bitmap of 8, 16, 24 or 32 bits per pixel, with an optional separate alpha plane for the
 * lower depths, and copies, scales and converts it. The sign of the height gives the row order in
 * memory; Row and AlphaRow hide it, so the other methods count rows from the top. Conversions and
 * reductions fill a second bitmap and swap it in at the end, so a failed allocation leaves the old
 * one as it was. The pixels are either owned or, after Vista32, borrowed from the caller.
 */
#include "DibIG.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "BlitMap.h"
#include "PixelOps.h"

using zw_draw::AxisMap;

namespace {

// Bytes of a cache line: where the pixel buffer starts.
constexpr size_t kLineAlignment = 64;

// Only whole bytes per pixel: AlphaPitch and CopySameDepth divide the depth by 8.
bool ValidDepth(int bpp) {
  return bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

// Copies the scaled rows of a same-depth source byte by byte, with its
// alpha plane; where the source has none, its pixels are opaque.
void CopySameDepth(TDibIG& dst, const TDibIG& src, const AxisMap& cols, const AxisMap& rows) {
  const size_t bytes = size_t(src.BitsPerPixel() / 8);
  const size_t n = size_t(cols.Count());
  for (int j = 0; j < rows.Count(); ++j) {
    const int y = rows.First() + j;
    const int sy = rows.At(j);
    uint8_t* d = dst.Row(y) + size_t(cols.First()) * bytes;
    const uint8_t* s = src.Row(sy);
    uint8_t* da = dst.AlphaRow(y) != nullptr ? dst.AlphaRow(y) + cols.First() : nullptr;
    const uint8_t* sa = da != nullptr ? src.AlphaRow(sy) : nullptr;
    // Zero stands for opaque in the plane, which is also what a newly allocated plane holds.
    if (da != nullptr && sa == nullptr) std::memset(da, 0, n);
    // Without scaling across, the columns are one unbroken run and a single copy moves the row.
    if (cols.Contiguous()) {
      std::memcpy(d, s + size_t(cols.SrcMin()) * bytes, n * bytes);
      if (sa != nullptr) std::memcpy(da, sa + cols.SrcMin(), n);
      continue;
    }
    for (size_t i = 0; i < n; ++i) {
      const int sx = cols.At(int(i));
      std::memcpy(d + i * bytes, s + size_t(sx) * bytes, bytes);
      if (sa != nullptr) da[i] = sa[sx];
    }
  }
}

// Any source into a 32-bit target: decoded rows, colours as stored.
void CopyInto32(TDibIG& dst, const TDibIG& src, const AxisMap& cols, const AxisMap& rows) {
  // Only the source columns in use are decoded, so indices into the line are shifted by the
  // smallest one: for columns 10 to 19 it has 10 entries, and column 12 is entry 2.
  const int lo = cols.SrcMin();
  std::vector<uint32_t> line(size_t(cols.SrcMax() - lo + 1));
  for (int j = 0; j < rows.Count(); ++j) {
    const int y = rows.First() + j;
    zw_draw::DecodeRow(src, rows.At(j), lo, static_cast<int>(line.size()), line.data());
    uint32_t* d = reinterpret_cast<uint32_t*>(dst.Row(y)) + cols.First();
    for (int i = 0; i < cols.Count(); ++i) d[i] = line[size_t(cols.At(i) - lo)];
  }
}

// One row of a box-filtered reduction: the average of each destination
// pixel's block of source pixels, rows [y0, y1) of src.
void AverageRow(const TDibIG& src, int y0, int y1, int outWidth, std::vector<uint32_t>& line,
                uint32_t* out) {
  const int w = src.Width();
  std::vector<uint64_t> sums(size_t(outWidth) * 4, 0);
  std::vector<uint32_t> counts(size_t(outWidth), 0);
  for (int y = y0; y < y1; ++y) {
    zw_draw::DecodeRow(src, y, 0, w, line.data());
    for (int x = 0; x < w; ++x) {
      // Spreads the columns evenly: for w = 5 and outWidth = 2, columns 0 to 2 go to pixel 0 and
      // columns 3 and 4 to pixel 1.
      const size_t k = size_t(int64_t(x) * outWidth / w);
      for (int c = 0; c < 4; ++c) sums[k * 4 + c] += (line[size_t(x)] >> (8 * c)) & 255;
      ++counts[k];
    }
  }
  for (int k = 0; k < outWidth; ++k) {
    const uint64_t n = counts[size_t(k)];
    uint32_t px = 0;
    // Adding half the count rounds to the nearest value: a sum of 5 over 2 pixels gives (5 + 1) /
    // 2 = 3.
    for (int c = 0; c < 4; ++c) px |= uint32_t((sums[size_t(k) * 4 + c] + n / 2) / n) << (8 * c);
    out[k] = px;
  }
}

}  // namespace

TDibIG::TDibIG() = default;

TDibIG::~TDibIG() {
  Libera();
}

// The old contents are gone even when this fails. Rotation and mark are reset here because Libera
// leaves them alone.
bool TDibIG::Crea(int width, int height, int bitsPerPixel) {
  m_rotation = 0;
  m_hasMark = false;
  return Allocate(width, height, bitsPerPixel, false);
}

void TDibIG::Libera() {
  // Borrowed pixels are let go before the reset, which would otherwise free the caller's memory.
  if (m_view) m_bits.release();
  m_view = false;
  m_bits.reset();
  m_alpha.reset();
  m_width = m_height = m_bpp = m_lineBytes = 0;
  m_alpha32 = m_preMultiplied = false;
}

// At 32 bits the alpha sits inside the pixel and a flag tells whether it counts; at other depths
// the plane's presence decides.
bool TDibIG::Tiene_Alphas() const {
  return m_bpp == 32 ? m_alpha32 : m_alpha != nullptr;
}

// Does nothing at other depths, where the plane alone decides.
void TDibIG::SetTieneAlphas(bool on) {
  if (m_bpp == 32) m_alpha32 = on;
}

// Borrowed pixels are not counted, since they belong to someone else.
int TDibIG::GetMemorySize() const {
  const int plane = m_alpha ? AlphaPitch() * AbsHeight() : 0;
  const int pixels = m_view ? 0 : BufferBytes();
  return static_cast<int>(sizeof(*this)) + pixels + plane;
}

void TDibIG::SetPixel(int x, int y, const TColorIG& colour) {
  // Row is null for an empty bitmap and for a y out of range, so this covers both; such a write is
  // ignored.
  if (x < 0 || x >= m_width || Row(y) == nullptr) return;
  const uint32_t v = zw_draw::StraightPixelOf(colour);
  zw_draw::EncodeRow(*this, y, x, 1, &v);
}

TColorIG TDibIG::GetPixel(int x, int y) const {
  if (x < 0 || x >= m_width || Row(y) == nullptr) return TColorIG(0, 0, 0, 0);
  uint32_t v = 0;
  zw_draw::DecodeRow(*this, y, x, 1, &v);
  return zw_draw::ColorOf(v);
}

void TDibIG::SetAllPixels(const TColorIG& colour) {
  if (IsEmpty()) return;
  const uint32_t v = zw_draw::StraightPixelOf(colour);
  const std::vector<uint32_t> line(size_t(m_width), v);
  for (int y = 0; y < AbsHeight(); ++y) zw_draw::EncodeRow(*this, y, 0, m_width, line.data());
}

uint8_t* TDibIG::Row(int y) {
  return const_cast<uint8_t*>(static_cast<const TDibIG*>(this)->Row(y));
}

// Row 0 is the top row whatever the order in memory; outside the bitmap the result is null.
const uint8_t* TDibIG::Row(int y) const {
  if (!m_bits || y < 0 || y >= AbsHeight()) return nullptr;
  return m_bits.get() + size_t(StoredRow(y)) * size_t(m_lineBytes);
}

uint8_t* TDibIG::AlphaRow(int y) {
  return const_cast<uint8_t*>(static_cast<const TDibIG*>(this)->AlphaRow(y));
}

const uint8_t* TDibIG::AlphaRow(int y) const {
  if (!m_alpha || y < 0 || y >= AbsHeight()) return nullptr;
  return m_alpha.get() + size_t(StoredRow(y)) * size_t(AlphaPitch());
}

void TDibIG::Swap(TDibIG& other) {
  std::swap(m_width, other.m_width);
  std::swap(m_height, other.m_height);
  std::swap(m_bpp, other.m_bpp);
  std::swap(m_lineBytes, other.m_lineBytes);
  std::swap(m_bits, other.m_bits);
  std::swap(m_alpha, other.m_alpha);
  std::swap(m_alpha32, other.m_alpha32);
  std::swap(m_preMultiplied, other.m_preMultiplied);
  // The view flag must travel with the buffer, or the wrong bitmap would free borrowed pixels.
  std::swap(m_view, other.m_view);
  std::swap(m_rotation, other.m_rotation);
  std::swap(m_hasMark, other.m_hasMark);
  std::swap(m_mark, other.m_mark);
}

// The copy owns its pixels even when other is a view. An empty other leaves this bitmap unchanged,
// but a failed allocation leaves it empty.
bool TDibIG::Asigna(const TDibIG& other) {
  // Must come first: Allocate frees this bitmap's buffer, which here would be the source too.
  if (&other == this) return true;
  if (other.IsEmpty() ||
      !Allocate(other.m_width, other.m_height, other.m_bpp, other.m_alpha != nullptr))
    return false;
  // One block copy is enough, as both sides have the same line size and, by the sign of the
  // height, the same row order.
  std::memcpy(m_bits.get(), other.m_bits.get(), size_t(BufferBytes()));
  if (m_alpha) std::memcpy(m_alpha.get(), other.m_alpha.get(), size_t(AlphaPitch()) * AbsHeight());
  m_alpha32 = other.m_alpha32;
  m_preMultiplied = other.m_preMultiplied;
  m_rotation = other.m_rotation;
  m_hasMark = other.m_hasMark;
  m_mark = other.m_mark;
  return true;
}

// Copies nearest pixels between equal depths, or from any depth into 32 bits. Stretching 2 columns
// over 4 takes source columns 0, 0, 1, 1. True also when clipping leaves nothing to draw.
bool TDibIG::StretchDIBits(const TRectIG& dst, const TRectIG& src, const TDibIG& source) {
  if (IsEmpty() || source.IsEmpty() || &source == this) return false;
  const bool sameDepth = source.m_bpp == m_bpp;
  if (!sameDepth && m_bpp != 32) return false;
  if (sameDepth && source.m_alpha && !m_alpha) {
    m_alpha.reset(new (std::nothrow) uint8_t[size_t(AlphaPitch()) * AbsHeight()]());
    if (!m_alpha) return false;
  }
  // The alpha and premultiplied state of the whole bitmap follows the source, even if only part of
  // it, or nothing, is drawn.
  m_alpha32 = m_bpp == 32 && source.Tiene_Alphas();
  m_preMultiplied = source.m_preMultiplied;
  if (dst.IsEmpty() || src.IsEmpty()) return true;
  AxisMap cols;
  AxisMap rows;
  const int visL = std::max(dst.left, 0), visR = std::min(dst.right, m_width);
  const int visT = std::max(dst.top, 0), visB = std::min(dst.bottom, AbsHeight());
  if (visR <= visL || visB <= visT) return true;
  // Build fails when no visible pixel has a source pixel, which is nothing to draw and not an
  // error.
  if (!cols.Build(dst.left, dst.right, src.left, src.right, visL, visR, source.m_width) ||
      !rows.Build(dst.top, dst.bottom, src.top, src.bottom, visT, visB, source.AbsHeight()))
    return true;
  if (sameDepth) {
    CopySameDepth(*this, source, cols, rows);
  } else {
    CopyInto32(*this, source, cols, rows);
  }
  return true;
}

// The result has neither a plane nor alpha in its pixels, so transparency is lost.
bool TDibIG::ConvertDIB_32_24() {
  return ConvertTo(24, false);
}

bool TDibIG::ConvertDIB_Grises() {
  return ConvertTo(8, Tiene_Alphas());
}

// A 16-bit bitmap without a plane is rebuilt as well, to gain one.
bool TDibIG::ConvertDIB_16xAlpha() {
  return ConvertTo(16, true);
}

bool TDibIG::ConvertDIB_32() {
  return ConvertTo(32, false);
}

// The flag is set even without alpha, where there is nothing to multiply; testing it first keeps
// colours from being multiplied twice.
void TDibIG::Set_PreMultiplied() {
  if (m_preMultiplied) return;
  if (Tiene_Alphas()) MultiplyAlpha(true);
  m_preMultiplied = true;
}

void TDibIG::Cancel_PreMultiplied() {
  if (!m_preMultiplied) return;
  if (Tiene_Alphas()) MultiplyAlpha(false);
  m_preMultiplied = false;
}

void TDibIG::SetRotacion(int quarterTurns) {
  // Brings any count into 0 to 3, negative ones too: -1 gives (-1 + 4) % 4 = 3, and 5 gives 1. The
  // pixels themselves are not turned.
  m_rotation = ((quarterTurns % 4) + 4) % 4;
}

// After an odd number of quarter turns, width and height change places.
TRectIG TDibIG::RectRot() const {
  if (m_rotation % 2 == 1) return TRectIG(0, 0, AbsHeight(), m_width);
  return TRectIG(0, 0, m_width, AbsHeight());
}

// Shrinks the bitmap until its longer side is maxSide, and never enlarges it: 4000 x 3000 with
// maxSide 1000 becomes 1000 x 750.
bool TDibIG::ReduceImageSizeMax(int maxSide, bool smooth) {
  if (IsEmpty() || maxSide < 1) return false;
  const int64_t w = m_width, h = AbsHeight();
  const int64_t longer = std::max(w, h);
  if (longer <= maxSide) return true;
  // Rounded to the nearest pixel, but at least 1: a 5000 x 1 strip reduced to 100 would otherwise
  // get height 0.
  const int nw = static_cast<int>(std::max<int64_t>(1, (w * maxSide + longer / 2) / longer));
  const int nh = static_cast<int>(std::max<int64_t>(1, (h * maxSide + longer / 2) / longer));
  TDibIG out;
  if (!out.Allocate(nw, m_height < 0 ? -nh : nh, m_bpp, m_alpha != nullptr)) return false;
  // Lower depths take nearest pixels instead, which also carries their alpha plane over.
  if (smooth && m_bpp >= 24) {
    std::vector<uint32_t> line(static_cast<size_t>(m_width));
    std::vector<uint32_t> row(static_cast<size_t>(nw));
    for (int y = 0; y < nh; ++y) {
      // Source rows are split without gaps or overlap: 5 rows into 2 gives rows 0 and 1, then 2 to
      // 4.
      const int y0 = static_cast<int>(int64_t(y) * h / nh);
      const int y1 = std::max(y0 + 1, static_cast<int>(int64_t(y + 1) * h / nh));
      AverageRow(*this, y0, y1, nw, line, row.data());
      zw_draw::EncodeRow(out, y, 0, nw, row.data());
    }
  } else {
    out.StretchDIBits(TRectIG(0, 0, nw, nh), TRectIG(0, 0, m_width, AbsHeight()), *this);
  }
  out.m_alpha32 = m_alpha32;
  out.m_preMultiplied = m_preMultiplied;
  out.m_rotation = m_rotation;
  out.m_hasMark = m_hasMark;
  // The mark moves with the image; the products are formed in 64 bits so that large coordinates do
  // not overflow.
  out.m_mark = TPointIG(static_cast<int>(int64_t(m_mark.x) * nw / w),
                        static_cast<int>(int64_t(m_mark.y) * nh / h));
  Swap(out);
  return true;
}

void TDibIG::SetMarkPoint_Exif(int x, int y) {
  m_mark = TPointIG(x, y);
  m_hasMark = true;
}

void TDibIG::RemoveMarkPoint_Exif() {
  m_hasMark = false;
}

// Without a mark the point is left untouched.
bool TDibIG::GetMarkPoint_Exif(TPointIG& point) const {
  if (m_hasMark) point = m_mark;
  return m_hasMark;
}

// Memory from the aligned new must be freed with the same alignment; a plain delete[] would be
// undefined behaviour.
void TDibIG::TLineAlignedDelete::operator()(uint8_t* p) const {
  ::operator delete[](p, std::align_val_t(kLineAlignment));
}

bool TDibIG::SizeAllowed(int width, int height) {
  // The sides are checked before the height is negated and multiplied, so neither step can
  // overflow.
  if (width < 1 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide) return false;
  return int64_t(width) * (height < 0 ? -height : height) <= kMaxPixels;
}

// Wraps the caller's pixels without copying; they must outlive the view. The height is stored
// negated, so a positive one means the top row comes first in memory.
bool TDibIG::Vista32(uint32_t* pixels, int width, int height) {
  Libera();
  if (pixels == nullptr || !SizeAllowed(width, -height)) return false;
  m_bits.reset(reinterpret_cast<uint8_t*>(pixels));
  m_view = true;
  m_lineBytes = width * 4;
  m_width = width;
  m_height = -height;
  m_bpp = 32;
  return true;
}

// Frees the old contents first, so a failure leaves the bitmap empty. New pixels start at zero.
bool TDibIG::Allocate(int width, int height, int bitsPerPixel, bool alphaPlane) {
  Libera();
  if (!ValidDepth(bitsPerPixel) || !SizeAllowed(width, height)) return false;
  const int rows = height < 0 ? -height : height;
  // Lines are padded to a multiple of 4 bytes: 5 pixels of 24 bits need 15 bytes and take (120 +
  // 31) / 32 * 4 = 16.
  const int lineBytes = ((width * bitsPerPixel + 31) / 32) * 4;
  // Sizes come from files: a bitmap that does not fit in memory is a
  // failure, not an exception.
  m_bits.reset(new (std::align_val_t(kLineAlignment), std::nothrow) uint8_t[size_t(lineBytes) * rows]());
  if (!m_bits) return false;
  m_lineBytes = lineBytes;
  m_width = width;
  m_height = height;
  m_bpp = bitsPerPixel;
  // A plane asked for at 24 or 32 bits is left out without an error.
  if (alphaPlane && bitsPerPixel <= 16) {
    m_alpha.reset(new (std::nothrow) uint8_t[size_t(AlphaPitch()) * rows]());
    if (!m_alpha) {
      Libera();
      return false;
    }
  }
  return true;
}

bool TDibIG::ConvertTo(int bitsPerPixel, bool alphaPlane) {
  if (IsEmpty()) return false;
  // Already in the wanted form; a missing plane still forces the rebuild.
  if (m_bpp == bitsPerPixel && (!alphaPlane || m_alpha)) return true;
  TDibIG out;
  if (!out.Allocate(m_width, m_height, bitsPerPixel, alphaPlane)) return false;
  std::vector<uint32_t> line(static_cast<size_t>(m_width));
  for (int y = 0; y < AbsHeight(); ++y) {
    zw_draw::DecodeRow(*this, y, 0, m_width, line.data());
    zw_draw::EncodeRow(out, y, 0, m_width, line.data());
  }
  // Must be read before the swap, while this bitmap still has its old depth and alpha.
  out.m_alpha32 = bitsPerPixel == 32 && Tiene_Alphas();
  out.m_preMultiplied = m_preMultiplied;
  out.m_rotation = m_rotation;
  out.m_hasMark = m_hasMark;
  out.m_mark = m_mark;
  Swap(out);
  return true;
}

// Changes the pixels in place but not m_preMultiplied; the callers test and set that flag.
void TDibIG::MultiplyAlpha(bool multiply) {
  std::vector<uint32_t> line(static_cast<size_t>(m_width));
  for (int y = 0; y < AbsHeight(); ++y) {
    zw_draw::DecodeRow(*this, y, 0, m_width, line.data());
    if (multiply) {
      zw_draw::PremultiplyRow(line.data(), m_width);
    } else {
      zw_draw::UnpremultiplyRow(line.data(), m_width);
    }
    zw_draw::EncodeRow(*this, y, 0, m_width, line.data());
  }
}

int TDibIG::AlphaPitch() const {
  // One alpha byte for each pixel that fits in a padded line: 5 pixels of 16 bits have 12-byte
  // lines and so 6 alpha bytes. An empty bitmap gives 0.
  return m_bpp > 0 ? m_lineBytes / (m_bpp / 8) : 0;
}

int TDibIG::StoredRow(int y) const {
  // A positive height stores the bottom row first: with 3 rows, row 0 from the top is stored row
  // 2.
  return m_height > 0 ? AbsHeight() - 1 - y : y;
}

// Points to the first row in memory, which is the bottom one when the height is positive; null for
// an empty bitmap.
void* TGetTDibBits::GetBits() const {
  return m_bitmap.m_bits.get();
}

// Null when there is no separate plane, even if a 32-bit bitmap has alpha in its pixels.
uint8_t* TGetTDibBits::GetBitsAlpha() const {
  return m_bitmap.m_alpha.get();
}
