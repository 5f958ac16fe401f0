/*
 * Draws an arrow as a seven-point outline, computed from its direction and the direction across
 * it, then filled, outlined or both through Polygon and Line.
 */
#include <algorithm>
#include <cmath>

#include "IDC.h"

namespace {

TPointIG Round(double x, double y) {
  const auto clamp = [](double v) {
    // Clamped to a thousand million either way, so that the value fits an int.
    return static_cast<int>(std::lround(std::max(-1e9, std::min(1e9, v))));
  };
  return TPointIG(clamp(x), clamp(y));
}

}  // namespace

void IDC::Flecha(const TPointIG& from, const TPointIG& to, int minHeadLength, int minHeadWidth,
                 bool filled, int outlineWidth, int shaftWidth, double headFraction) {
  Record("Flecha %d,%d %d,%d", from.x, from.y, to.x, to.y);
  const double dx = static_cast<double>(to.x) - from.x;
  const double dy = static_cast<double>(to.y) - from.y;
  const double length = std::hypot(dx, dy);
  // Without a length there is no direction to divide by below.
  if (length < 1.0 || !std::isfinite(length)) return;
  const double fraction = std::isfinite(headFraction) && headFraction > 0 ? headFraction : 0;
  // The head grows with the arrow but never outruns it: length 100, fraction 0.2 and minimum 10
  // give 20; length 5 gives 5.
  const double headLength = std::min(length, std::max<double>(minHeadLength, fraction * length));
  const double headWidth = std::max<double>(std::max(minHeadWidth, 1), fraction * length);
  // A negative width asks for a third of the head's.
  const double shaft = shaftWidth >= 0 ? shaftWidth : headWidth / 3;
  // Along the arrow (ux, uy) and across it (nx, ny).
  const double ux = dx / length, uy = dy / length;
  const double nx = -uy, ny = ux;
  const double baseX = to.x - ux * headLength, baseY = to.y - uy * headLength;
  const double hw = headWidth / 2, sw = shaft / 2;
  const TPointIG points[7] = {
      Round(from.x + nx * sw, from.y + ny * sw), Round(baseX + nx * sw, baseY + ny * sw),
      Round(baseX + nx * hw, baseY + ny * hw),   Round(to.x, to.y),
      Round(baseX - nx * hw, baseY - ny * hw),   Round(baseX - nx * sw, baseY - ny * sw),
      Round(from.x - nx * sw, from.y - ny * sw),
  };
  if (filled) Polygon(points, 7);
  // An unfilled arrow is outlined even without a width of its own, using the current pen's.
  if (outlineWidth > 0 || !filled) {
    // The width is set directly because SetPen would also drop the hatch and add a line to the
    // record.
    const int savedWidth = m_penWidth;
    if (outlineWidth > 0) m_penWidth = outlineWidth;
    for (int i = 0; i < 7; ++i) {
      const TPointIG& a = points[i];
      const TPointIG& b = points[(i + 1) % 7];
      Line(a.x, a.y, b.x, b.y);
    }
    m_penWidth = savedWidth;
  }
}
