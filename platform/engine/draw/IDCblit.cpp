// The blits of IDC: a scaled copy row by row (source rows fetched in the
// form the row loops take, then one tight loop per row), and a rotated copy
// sampled pixel by pixel and drawn a run of neighbouring pixels at a time.
#include <algorithm>
#include <cmath>
#include <vector>

#include "BlitMap.h"
#include "IDC.h"
#include "Matriz3RodAdv.h"
#include "PixelOps.h"

using zw_draw::AxisMap;

namespace {

constexpr double kQuarterTurn = 1.5707963267948966;

uint32_t Clamp255(uint32_t v) {
  return v > 255 ? 255 : v;
}

uint32_t KeyOf(uint32_t colourRef) {
  return zw_draw::PixelOf(TColorIG(colourRef)) & zw_draw::kRGBMask;
}

// The extra opacity a parameter block asks for.
uint32_t OpacityOf(const TAdvStetchDIBitsData& data) {
  return (data.modo & kAdvOpacidad) ? Clamp255(data.alpha) : 255;
}

// Source rows as the row loops take them: opaque pixels, or premultiplied
// ones when the bitmap has alpha or a transparency colour is skipped; or
// grey levels for coverage.
class RowFetcher {
 public:
  RowFetcher(const TDibIG& bitmap, const TAdvStetchDIBitsData& data)
      : m_bitmap(bitmap),
        m_key((data.modo & kAdvTransparente) != 0),
        m_keyRGB(KeyOf(data.colorTransparente)),
        m_straight(bitmap.Tiene_Alphas() && !bitmap.IsPreMultiplied()),
        m_clamp(bitmap.Tiene_Alphas() && bitmap.IsPreMultiplied() && bitmap.BitsPerPixel() == 16),
        m_opaque(!bitmap.Tiene_Alphas() && !m_key),
        m_direct(bitmap.BitsPerPixel() == 32 && !m_key && !m_straight) {}

  bool Opaque() const { return m_opaque; }
  // Whether Pixels answers the bitmap's own rows.
  bool Direct() const { return m_direct; }

  // Source row sy under cols, which stay the same for every call on a
  // fetcher: a row stretched over several target rows is fetched once.
  const uint32_t* Pixels(int sy, const AxisMap& cols) {
    if (m_direct && cols.Contiguous()) return reinterpret_cast<const uint32_t*>(m_bitmap.Row(sy)) + cols.SrcMin();
    if (sy != m_fetchedRow) {
      m_fetched = Fetch(sy, cols);
      m_fetchedRow = sy;
    }
    return m_fetched;
  }

  // Grey levels (coverage is 255 minus each): an 8-bit bitmap's own row
  // where no scaling picks its columns.
  const uint8_t* Grey(int sy, const AxisMap& cols) {
    m_fetchedRow = -1;
    const int n = cols.Count();
    if (m_bitmap.BitsPerPixel() == 8) {
      const uint8_t* row = m_bitmap.Row(sy);
      if (cols.Contiguous()) return row + cols.SrcMin();
      m_grey.resize(size_t(n));
      for (int i = 0; i < n; ++i) m_grey[size_t(i)] = row[cols.Indices()[i]];
      return m_grey.data();
    }
    const int lo = cols.SrcMin();
    m_span.resize(size_t(cols.SrcMax() - lo + 1));
    zw_draw::DecodeRow(m_bitmap, sy, lo, static_cast<int>(m_span.size()), m_span.data());
    m_grey.resize(size_t(n));
    for (int i = 0; i < n; ++i) m_grey[size_t(i)] = GreyOf(m_span[size_t(cols.At(i) - lo)]);
    return m_grey.data();
  }

  // One pixel, premultiplied (opaque sources have alpha 255).
  uint32_t Pixel(int sx, int sy) {
    uint32_t v = 0;
    zw_draw::DecodeRow(m_bitmap, sy, sx, 1, &v);
    Finish(&v, 1);
    return v;
  }

  // n pixels of source row sy from x0 on, premultiplied.
  void Span(int sy, int x0, int n, uint32_t* out) {
    zw_draw::DecodeRow(m_bitmap, sy, x0, n, out);
    Finish(out, n);
  }

  // n coverage values of source row sy from x0 on.
  void CoverageSpan(int sy, int x0, int n, uint8_t* out) {
    m_fetchedRow = -1;
    m_span.resize(size_t(n));
    zw_draw::DecodeRow(m_bitmap, sy, x0, n, m_span.data());
    for (int i = 0; i < n; ++i) out[i] = uint8_t(255 - GreyOf(m_span[size_t(i)]));
  }

  uint8_t CoverageAt(int sx, int sy) {
    if (m_bitmap.BitsPerPixel() == 8) return uint8_t(255 - m_bitmap.Row(sy)[sx]);
    uint32_t v = 0;
    zw_draw::DecodeRow(m_bitmap, sy, sx, 1, &v);
    return uint8_t(255 - GreyOf(v));
  }

 private:
  const uint32_t* Fetch(int sy, const AxisMap& cols) {
    const int n = cols.Count();
    if (m_direct) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(m_bitmap.Row(sy));
      m_out.resize(size_t(n));
      for (int i = 0; i < n; ++i) m_out[size_t(i)] = row[cols.At(i)];
      return m_out.data();
    }
    const int lo = cols.SrcMin();
    m_span.resize(size_t(cols.SrcMax() - lo + 1));
    zw_draw::DecodeRow(m_bitmap, sy, lo, static_cast<int>(m_span.size()), m_span.data());
    uint32_t* out = m_span.data();
    if (!cols.Contiguous()) {
      m_out.resize(size_t(n));
      for (int i = 0; i < n; ++i) m_out[size_t(i)] = m_span[size_t(cols.At(i) - lo)];
      out = m_out.data();
    }
    Finish(out, n);
    return out;
  }

  static uint8_t GreyOf(uint32_t px) {
    return uint8_t((77 * ((px >> 16) & 255) + 150 * ((px >> 8) & 255) + 29 * (px & 255) + 128) >>
                   8);
  }

  void Finish(uint32_t* p, int n) {
    if (m_key) zw_draw::KeyRow(p, n, m_keyRGB);
    if (m_straight) zw_draw::PremultiplyRow(p, n);
    if (m_clamp) zw_draw::ClampToAlphaRow(p, n);
  }

  const TDibIG& m_bitmap;
  const bool m_key;
  const uint32_t m_keyRGB;
  const bool m_straight;
  const bool m_clamp;
  const bool m_opaque;
  const bool m_direct;
  std::vector<uint32_t> m_span;
  std::vector<uint32_t> m_out;
  std::vector<uint8_t> m_grey;
  // The row Pixels fetched last, and its pixels (in m_span or m_out).
  int m_fetchedRow = -1;
  const uint32_t* m_fetched = nullptr;
};

// The source of a rotated blit, sampled pixel by pixel in no order: one no
// larger than a few times the area drawn is fetched whole at the start; a
// larger one (a picture shrunk while turned) and the rows of an 8-bit
// coverage bitmap are read at each sample.
class RotatedSource {
 public:
  RotatedSource(const TDibIG& bitmap, const TAdvStetchDIBitsData& data, const TRectIG& from, const TRectIG& vis)
      : m_fetch(bitmap, data), m_from(from), m_coverage((data.modo & kAdvCobertura) != 0) {
    const long long fetched = (long long)from.Width() * from.Height();
    const long long drawn = (long long)vis.Width() * vis.Height();
    m_whole = !(m_coverage && bitmap.BitsPerPixel() == 8) && fetched <= kWholeFactor * drawn + kWholeExtra;
    if (!m_whole) return;
    const size_t width = size_t(from.Width());
    for (int sy = from.top; sy < from.bottom; ++sy) {
      const size_t at = size_t(sy - from.top) * width;
      if (m_coverage) {
        m_grey.resize(at + width);
        m_fetch.CoverageSpan(sy, from.left, from.Width(), m_grey.data() + at);
      } else {
        m_pixels.resize(at + width);
        m_fetch.Span(sy, from.left, from.Width(), m_pixels.data() + at);
      }
    }
  }

  uint8_t CoverageAt(int sx, int sy) {
    return m_whole ? m_grey[Index(sx, sy)] : m_fetch.CoverageAt(sx, sy);
  }
  uint32_t Pixel(int sx, int sy) { return m_whole ? m_pixels[Index(sx, sy)] : m_fetch.Pixel(sx, sy); }

 private:
  static constexpr long long kWholeFactor = 4;
  static constexpr long long kWholeExtra = 1024;

  size_t Index(int sx, int sy) const {
    return size_t(sy - m_from.top) * size_t(m_from.Width()) + size_t(sx - m_from.left);
  }

  RowFetcher m_fetch;
  const TRectIG m_from;
  const bool m_coverage;
  bool m_whole = false;
  std::vector<uint8_t> m_grey;
  std::vector<uint32_t> m_pixels;
};

// One destination row of a rotated blit: the samples of each run of
// neighbouring pixels gathered, then drawn in one call.
class RotatedRow {
 public:
  // alpha: the coverage's alpha, or the opacity of pixels.
  RotatedRow(int width, bool coverage, uint32_t ink, uint32_t alpha)
      : m_coverage(coverage), m_ink(ink), m_alpha(alpha) {
    if (coverage) m_grey.resize(size_t(width));
    else m_pixels.resize(size_t(width));
  }

  // Sample i of the row (i grows along a row).
  void Cover(int i, uint8_t c) {
    Open(i);
    m_grey[size_t(i)] = c;
  }
  void Put(int i, uint32_t px) {
    Open(i);
    m_pixels[size_t(i)] = px;
  }
  // Whether a run is gathered and not yet drawn.
  bool Gathered() const { return m_first >= 0; }
  // Draws the run gathered so far into d, the row's first pixel.
  void Flush(uint32_t* d) {
    if (m_first < 0) return;
    const int n = m_end - m_first;
    if (m_coverage) {
      zw_draw::CoverageRow(d + m_first, m_grey.data() + m_first, n, m_ink, m_alpha);
    } else {
      zw_draw::OverRowOpacity(d + m_first, m_pixels.data() + m_first, n, m_alpha);
    }
    m_first = -1;
  }

 private:
  void Open(int i) {
    if (m_first < 0) m_first = i;
    m_end = i + 1;
  }

  const bool m_coverage;
  const uint32_t m_ink;
  const uint32_t m_alpha;
  std::vector<uint8_t> m_grey;
  std::vector<uint32_t> m_pixels;
  int m_first = -1;
  int m_end = 0;
};

// One destination row of a scaled blit: the drawn pixels from d on, taken
// from source row sy.
void BlitRow(uint32_t* d, int sy, const AxisMap& cols, RowFetcher& fetch,
             const TAdvStetchDIBitsData& data) {
  const int n = cols.Count();
  if (data.modo & kAdvCobertura) {
    zw_draw::MaskCoverageRow(d, fetch.Grey(sy, cols), n,
                             zw_draw::PixelOf(TColorIG(data.colorTinta)), Clamp255(data.alpha));
    return;
  }
  const uint32_t opacity = OpacityOf(data);
  const uint32_t* s = fetch.Pixels(sy, cols);
  if (fetch.Opaque() && opacity == 255) {
    zw_draw::CopyRow(d, s, n);
  } else if (fetch.Opaque()) {
    zw_draw::BlendRowOpacity(d, s, n, opacity);
  } else if (opacity == 255) {
    zw_draw::OverRow(d, s, n);
  } else {
    zw_draw::OverRowOpacity(d, s, n, opacity);
  }
}

// An unscaled copy or OVER of rows read in place, or an unscaled grey
// mask's coverage (a glyph's), the whole rectangle in one call; false for
// every other blit.
bool BlitInPlace(TDibIG& target, const AxisMap& rows, const AxisMap& cols, const TDibIG& bitmap,
                 const RowFetcher& fetch, const TAdvStetchDIBitsData& data) {
  if (!rows.Contiguous() || !cols.Contiguous()) return false;
  uint32_t* d = reinterpret_cast<uint32_t*>(target.Row(rows.First())) + cols.First();
  if ((data.modo & kAdvCobertura) != 0) {
    if (bitmap.BitsPerPixel() != 8) return false;
    const uint8_t* grey = bitmap.Row(rows.SrcMin()) + cols.SrcMin();
    zw_draw::MaskCoverageRect(d, zw_draw::RowStep(target), grey, zw_draw::RowStep(bitmap), cols.Count(),
                              rows.Count(), zw_draw::PixelOf(TColorIG(data.colorTinta)), Clamp255(data.alpha));
    return true;
  }
  if (!fetch.Direct() || OpacityOf(data) != 255) return false;
  const uint32_t* s = reinterpret_cast<const uint32_t*>(bitmap.Row(rows.SrcMin())) + cols.SrcMin();
  const auto draw = fetch.Opaque() ? zw_draw::CopyRect : zw_draw::OverRect;
  draw(d, zw_draw::RowStep(target), s, zw_draw::RowStep(bitmap), cols.Count(), rows.Count());
  return true;
}

// Walks vis row by row, sampling the source at each pixel's centre through
// the inverse placement: sample(x, y, sx, sy) for each pixel whose sample
// lies in from, end(y) after a pixel whose sample does not (a run of
// samples may have stopped there) and at the end of each row.
template <typename Sample, typename End>
void SampleRotated(const TRectIG& vis, const TRectIG& from, const TMatriz3RodAdv& inverse, Sample sample,
                   End end) {
  const double(&m)[3][3] = inverse.m;
  // The source column and row are the floors of u and v; with whole-number
  // bounds, u lies in [left, right) exactly when its floor does, and the
  // floor of a u that is not negative is its integer part.
  const double left = from.left, right = from.right, top = from.top, bottom = from.bottom;
  for (int y = vis.top; y < vis.bottom; ++y) {
    const double yc = y + 0.5;
    const double uy = m[0][1] * yc, vy = m[1][1] * yc;
    for (int x = vis.left; x < vis.right; ++x) {
      const double xc = x + 0.5;
      const double u = m[0][0] * xc + uy + m[0][2];
      const double v = m[1][0] * xc + vy + m[1][2];
      // Written so that NaN and far-away samples fail too.
      if (!(u >= left && u < right && v >= top && v < bottom)) {
        end(y);
        continue;
      }
      sample(x, y, static_cast<int>(u), static_cast<int>(v));
    }
    end(y);
  }
}

}  // namespace

void IDC::StretchDIBits(const TRectIG& dst, const TRectIG& src, const TDibIG* bitmap,
                        uint32_t /*rop*/) {
  Record("StretchDIBits %d,%d,%d,%d %d,%d,%d,%d", dst.left, dst.top, dst.right, dst.bottom,
         src.left, src.top, src.right, src.bottom);
  if (bitmap != nullptr) Blit(dst, src, *bitmap, TAdvStetchDIBitsData());
}

void IDC::StretchDIBits_Transparent(const TRectIG& dst, const TRectIG& src, const TDibIG* bitmap,
                                    TColorIG transparent) {
  Record("StretchDIBits_Transparent %d,%d,%d,%d %d,%d,%d,%d #%06X", dst.left, dst.top, dst.right,
         dst.bottom, src.left, src.top, src.right, src.bottom,
         zw_draw::PixelOf(transparent) & zw_draw::kRGBMask);
  if (bitmap == nullptr) return;
  TAdvStetchDIBitsData data;
  data.modo = kAdvTransparente;
  data.colorTransparente = transparent.GetRGB();
  Blit(dst, src, *bitmap, data);
}

void IDC::StretchDIBits_Adv(const TRectIG& dst, const TRectIG& src, const TDibIG* bitmap,
                            const TAdvStetchDIBitsData& data) {
  Record("StretchDIBits_Adv %d,%d,%d,%d %d,%d,%d,%d %u #%06X #%06X %u %d", dst.left, dst.top,
         dst.right, dst.bottom, src.left, src.top, src.right, src.bottom, data.modo,
         KeyOf(data.colorTransparente), KeyOf(data.colorTinta), data.alpha,
         data.rotacion != nullptr ? 1 : 0);
  if (bitmap != nullptr) Blit(dst, src, *bitmap, data);
}

bool IDC::PrepareTransparent(const TDibIG& bitmap, const TRectIG& src, TColorIG transparent, int width,
                             int height, TDibIG& out) {
  AxisMap cols;
  AxisMap rows;
  if (bitmap.IsEmpty() || src.IsEmpty() || width <= 0 || height <= 0 ||
      !cols.Build(0, width, src.left, src.right, 0, width, bitmap.Width()) ||
      !rows.Build(0, height, src.top, src.bottom, 0, height, bitmap.AbsHeight()) || cols.First() != 0 ||
      cols.Count() != width || rows.First() != 0 || rows.Count() != height)
    return false;
  TDibIG prepared;
  if (!prepared.Crea(width, -height, 32)) return false;
  TAdvStetchDIBitsData data;
  data.modo = kAdvTransparente;
  data.colorTransparente = transparent.GetRGB();
  RowFetcher fetch(bitmap, data);
  for (int j = 0; j < height; ++j) {
    const uint32_t* s = fetch.Pixels(rows.At(j), cols);
    std::copy(s, s + width, reinterpret_cast<uint32_t*>(prepared.Row(j)));
  }
  prepared.Set_PreMultiplied();
  prepared.SetTieneAlphas(true);
  return out.Asigna(prepared);
}

void IDC::Blit(const TRectIG& dst, const TRectIG& src, const TDibIG& bitmap,
               const TAdvStetchDIBitsData& data) {
  if (bitmap.IsEmpty() || dst.IsEmpty() || src.IsEmpty() || !RefreshClip()) return;
  if (&bitmap == m_target) {
    // Rows already written would be read again: draw from a copy.
    TDibIG copy;
    if (copy.Asigna(bitmap)) Blit(dst, src, copy, data);
    return;
  }
  if (data.rotacion != nullptr) {
    BlitRotated(dst, src, bitmap, data, *data.rotacion);
    return;
  }
  if ((data.modo & kAdvRotacionPropia) != 0 && bitmap.GetRotacion() != 0) {
    BlitRotated(dst, src, bitmap, data,
                TMatriz3RodAdv(dst, src, bitmap.GetRotacion() * kQuarterTurn));
    return;
  }
  const TRectIG vis = dst.Intersect(m_clip);
  AxisMap cols;
  AxisMap rows;
  if (vis.IsEmpty() || OpacityOf(data) == 0 ||
      !cols.Build(dst.left, dst.right, src.left, src.right, vis.left, vis.right, bitmap.Width()) ||
      !rows.Build(dst.top, dst.bottom, src.top, src.bottom, vis.top, vis.bottom,
                  bitmap.AbsHeight()))
    return;
  RowFetcher fetch(bitmap, data);
  if (BlitInPlace(*m_target, rows, cols, bitmap, fetch, data)) return;
  uint32_t* d = reinterpret_cast<uint32_t*>(m_target->Row(rows.First())) + cols.First();
  const ptrdiff_t step = zw_draw::RowStep(*m_target) / static_cast<ptrdiff_t>(sizeof(uint32_t));
  for (int j = 0; j < rows.Count(); ++j, d += step) BlitRow(d, rows.At(j), cols, fetch, data);
}

void IDC::BlitRotated(const TRectIG& dst, const TRectIG& src, const TDibIG& bitmap,
                      const TAdvStetchDIBitsData& data, const TMatriz3RodAdv& placement) {
  TMatriz3RodAdv inverse;
  const TRectIG vis = dst.Intersect(m_clip);
  const TRectIG from = src.Intersect(TRectIG(0, 0, bitmap.Width(), bitmap.AbsHeight()));
  if (vis.IsEmpty() || from.IsEmpty() || !placement.Inversa(inverse)) return;
  const bool coverage = (data.modo & kAdvCobertura) != 0;
  RotatedSource source(bitmap, data, from, vis);
  RotatedRow row(vis.Width(), coverage, zw_draw::PixelOf(TColorIG(data.colorTinta)),
                 coverage ? Clamp255(data.alpha) : OpacityOf(data));
  SampleRotated(
      vis, from, inverse,
      [&](int x, int, int sx, int sy) {
        if (coverage) {
          row.Cover(x - vis.left, source.CoverageAt(sx, sy));
        } else {
          row.Put(x - vis.left, source.Pixel(sx, sy));
        }
      },
      [&](int y) {
        if (row.Gathered()) row.Flush(reinterpret_cast<uint32_t*>(m_target->Row(y)) + vis.left);
      });
}

bool IDC::MascaraGirada(const TRectIG& dst, const TRectIG& src, const TDibIG& bitmap,
                        const TMatriz3RodAdv& placement, TDibIG& mask) {
  mask.Libera();
  const long long width = (long long)dst.right - dst.left, height = (long long)dst.bottom - dst.top;
  if (width <= 0 || height <= 0 || width > TDibIG::kMaxSide || height > TDibIG::kMaxSide ||
      width * height > TDibIG::kMaxPixels || !mask.Crea(int(width), -int(height), 8))
    return false;
  // Paper (no coverage) wherever no sample lands.
  for (int y = 0; y < mask.AbsHeight(); ++y) std::fill_n(mask.Row(y), mask.Width(), uint8_t(255));
  TMatriz3RodAdv inverse;
  const TRectIG from = src.Intersect(TRectIG(0, 0, bitmap.Width(), bitmap.AbsHeight()));
  if (bitmap.IsEmpty() || from.IsEmpty() || !placement.Inversa(inverse)) return true;
  TAdvStetchDIBitsData data;
  data.modo = kAdvCobertura;
  RotatedSource source(bitmap, data, from, dst);
  int rowY = dst.top;
  uint8_t* row = mask.Row(0);
  SampleRotated(
      dst, from, inverse,
      [&](int x, int y, int sx, int sy) {
        if (y != rowY) row = mask.Row((rowY = y) - dst.top);
        row[x - dst.left] = uint8_t(255 - source.CoverageAt(sx, sy));
      },
      [](int) {});
  return true;
}
