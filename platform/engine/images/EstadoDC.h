// Helpers of the engine's own pictures (signposts, chat bubbles, badges):
// keeping a drawing context's state across a drawing, and sane scales.
#pragma once

#include <algorithm>
#include <cmath>

#include "IDC.h"

namespace zw_pictures {

// The font, colours, background mode, pen and brush of a drawing context
// are put back when the object goes out of scope, so that the engine's
// drawing leaves the caller's context as it found it.
class TEstadoDC {
 public:
  explicit TEstadoDC(IDC& dc)
      : m_dc(dc),
        m_font(dc.GetFont()),
        m_text(dc.GetTextColor()),
        m_bk(dc.GetBkColor()),
        m_bkMode(dc.GetBkMode()),
        m_pen(dc.GetPenColor()),
        m_penWidth(dc.GetPenWidth()),
        m_brush(dc.GetBrushColor()) {}
  ~TEstadoDC() {
    m_dc.SetFont(m_font);
    m_dc.SetTextColor(m_text);
    m_dc.SetBkColor(m_bk);
    m_dc.SetBkMode(m_bkMode);
    m_dc.SetPen(m_pen, m_penWidth);
    m_dc.SetBrush(m_brush);
  }
  TEstadoDC(const TEstadoDC&) = delete;
  TEstadoDC& operator=(const TEstadoDC&) = delete;

 private:
  IDC& m_dc;
  TFontIG* m_font;
  TColorIG m_text, m_bk;
  int m_bkMode;
  TColorIG m_pen;
  int m_penWidth;
  TColorIG m_brush;
};

// A scale factor fit to draw with: 1 for a value that is not a number or
// not positive, otherwise kept within 0.25 .. 8.
inline double EscalaSegura(double scale) {
  if (!(scale > 0.0) || !std::isfinite(scale)) return 1.0;
  return std::clamp(scale, 0.25, 8.0);
}

// value x scale, rounded, at least minimum.
inline int Escala(int value, double scale, int minimum = 1) {
  return std::max(minimum, static_cast<int>(std::lround(value * scale)));
}

// a + b kept within the int range.
inline int Suma(long long a, long long b) {
  return static_cast<int>(std::clamp<long long>(a + b, -0x3FFFFFFF, 0x3FFFFFFF));
}

}  // namespace zw_pictures
