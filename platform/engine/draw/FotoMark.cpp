/*
 * Marks a photo's subject with a red ring and cross, drawn where the photo, turned and scaled into
 * a destination rectangle, shows it. MarkPosition finds the place; Pinta_Marca_Foto draws there,
 * or answers false and draws nothing.
 */
#include "FotoMark.h"

#include "DibIG.h"
#include "IDC.h"

namespace {

constexpr int kRadius = 8;

}  // namespace

bool TFotoMark::MarkPosition(const TRectIG& destination, TPointIG& point) const {
  TPointIG mark;
  if (m_photo == nullptr || !m_photo->GetMarkPoint_Exif(mark)) return false;
  const long long w = m_photo->Width(), h = m_photo->AbsHeight();
  if (w <= 0 || h <= 0 || destination.IsEmpty()) return false;
  // A mark off the photo has no place on it (and would overflow below).
  if (mark.x < 0 || mark.y < 0 || mark.x >= w || mark.y >= h) return false;
  // The mark in the turned photo, as fractions of its width and height.
  long long x = mark.x, y = mark.y, tw = w, th = h;
  // The double remainder brings negative turns into 0 to 3: -1 becomes 3. With one turn, point
  // (10, 20) of a 100 x 50 photo lands at x = 50 - 1 - 20 = 29, y = 10 of a 50 x 100 one.
  switch (((m_photo->GetRotacion() % 4) + 4) % 4) {
    case 1: x = h - 1 - mark.y; y = mark.x; tw = h; th = w; break;
    case 2: x = w - 1 - mark.x; y = h - 1 - mark.y; break;
    case 3: x = mark.y; y = w - 1 - mark.x; tw = h; th = w; break;
    default: break;
  }
  const long long dw = static_cast<long long>(destination.right) - destination.left;
  const long long dh = static_cast<long long>(destination.bottom) - destination.top;
  // Aims at the pixel's centre in whole numbers: column 29 of 50 across 200 pixels gives 59 * 200
  // / 100 = 118.
  point.x = static_cast<int>(destination.left + (2 * x + 1) * dw / (2 * tw));
  point.y = static_cast<int>(destination.top + (2 * y + 1) * dh / (2 * th));
  return true;
}

bool TFotoMark::Pinta_Marca_Foto(IDC& dc, const TRectIG& destination) const {
  TPointIG at;
  if (!MarkPosition(destination, at)) return false;
  const TColorIG savedPen = dc.GetPenColor();
  const int savedWidth = dc.GetPenWidth();
  const TRectIG ring(at.x - kRadius, at.y - kRadius, at.x + kRadius + 1, at.y + kRadius + 1);
  dc.SetPen(TColorIG(255, 0, 0), 2);
  dc.Rectangle_Arrodonit_Vacio(ring, kRadius);
  dc.Line(at.x - kRadius / 2, at.y, at.x + kRadius / 2 + 1, at.y);
  dc.Line(at.x, at.y - kRadius / 2, at.x, at.y + kRadius / 2 + 1);
  dc.SetPen(savedPen, savedWidth);
  return true;
}
