// Lines, pixels, rectangles, gradients, ellipses and polygons of IDC. Every
// shape is cut into horizontal spans; FillSpan clips them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "IDC.h"
#include "PixelOps.h"

using zw_draw::PixelOf;

namespace {

bool OnHatch(int x, int y, int style) {
  switch (style) {
    case 0: return (y & 3) == 0;
    case 1: return (x & 3) == 0;
    case 2: return ((x + y) & 3) == 0;
    case 3: return ((x - y) & 3) == 0;
    case 4: return (y & 3) == 0 || (x & 3) == 0;
    default: return ((x + y) & 3) == 0 || ((x - y) & 3) == 0;
  }
}

int ClampAlpha(int a) {
  return a < 0 ? 0 : a > 255 ? 255 : a;
}

// The pixels x of a row whose centres lie in [lo, hi] (inclusive bounds in
// continuous coordinates): [first, end).
void CentreSpan(double lo, double hi, int& first, int& end) {
  const double kLimit = 2147483647.0;
  first = static_cast<int>(std::max(-kLimit, std::min(kLimit, std::ceil(lo - 0.5))));
  end = static_cast<int>(std::max(-kLimit, std::min(kLimit, std::floor(hi - 0.5) + 1)));
}

// Horizontal inset of a rounded rectangle's row y from its straight sides.
double RoundedInset(const TRectIG& r, int radius, int y) {
  const double yc = y + 0.5;
  double dy = 0;
  if (yc < double(r.top) + radius) dy = double(r.top) + radius - yc;
  if (yc > double(r.bottom) - radius) dy = yc - (double(r.bottom) - radius);
  if (dy <= 0) return 0;
  return radius - std::sqrt(std::max(0.0, double(radius) * radius - dy * dy));
}

int LimitRadius(const TRectIG& r, int radius) {
  const long long half = std::min((long long)r.right - r.left, (long long)r.bottom - r.top) / 2;
  return static_cast<int>(std::max(0LL, std::min((long long)radius, half)));
}

// The span [first, end) of row y in the rounded rectangle; false when the
// row is outside it.
bool RoundedSpan(const TRectIG& r, int radius, int y, int& first, int& end) {
  if (y < r.top || y >= r.bottom) return false;
  const double inset = RoundedInset(r, radius, y);
  CentreSpan(double(r.left) + inset, double(r.right) - inset, first, end);
  return first < end;
}

// Rows [top, bottom) of a rectangle's visible part.
struct TRowBand {
  int top;
  int bottom;
};

// The visible rows of a rounded rectangle (and of its hole, when there is
// one) that lie between the corners, where every row's span is the straight
// sides; empty (top at the visible bottom, a row never reached) when none.
TRowBand StraightBand(const TRectIG& r, int radius, const TRectIG* hole, int holeRadius, const TRectIG& vis) {
  long long top = std::max<long long>(vis.top, (long long)r.top + radius);
  long long bottom = std::min<long long>(vis.bottom, (long long)r.bottom - radius);
  if (hole != nullptr) {
    top = std::max<long long>(top, (long long)hole->top + holeRadius);
    bottom = std::min<long long>(bottom, (long long)hole->bottom - holeRadius);
  }
  if (top >= bottom) return {vis.bottom, vis.bottom};
  return {static_cast<int>(top), static_cast<int>(bottom)};
}

bool EllipseSpan(const TRectIG& r, int y, int& first, int& end) {
  if (y < r.top || y >= r.bottom || r.IsEmpty()) return false;
  const double rx = (double(r.right) - r.left) / 2, ry = (double(r.bottom) - r.top) / 2;
  const double cx = r.left + rx, cy = r.top + ry;
  const double t = (y + 0.5 - cy) / ry;
  if (t * t > 1) return false;
  const double hw = rx * std::sqrt(1 - t * t);
  CentreSpan(cx - hw, cx + hw, first, end);
  return first < end;
}

// Step k of steps from c1 to c2 (pixel values, alpha included), each
// channel rounded.
uint32_t GradientAt(uint32_t c1, uint32_t c2, long long steps, long long k) {
  if (steps <= 0) return c1;
  uint32_t px = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const long long a = (c1 >> shift) & 255, b = (c2 >> shift) & 255;
    px |= uint32_t((a * (steps - k) + b * k + steps / 2) / steps) << shift;
  }
  return px;
}

// A rectangle given by coordinates that may overflow int when computed.
bool SafeRect(long long l, long long t, long long r, long long b, TRectIG& out) {
  if (r <= l || b <= t) return false;
  auto clampInt = [](long long v) {
    return static_cast<int>(
        std::max<long long>(-2147483647LL, std::min<long long>(v, 2147483647LL)));
  };
  out = TRectIG(clampInt(l), clampInt(t), clampInt(r), clampInt(b));
  return true;
}

// rect with every side moved inward by w; may come out empty.
TRectIG Shrunk(const TRectIG& rect, int w) {
  TRectIG out;
  if (!SafeRect((long long)rect.left + w, (long long)rect.top + w, (long long)rect.right - w,
                (long long)rect.bottom - w, out))
    return TRectIG();
  return out;
}

// Whether span, one pixel along the line's longer axis, lies just past run
// and covers the same pixels across it: the two fill as one rectangle.
bool Continues(const TRectIG& run, const TRectIG& span, bool xMajor) {
  return xMajor ? span.left == run.right && span.top == run.top && span.bottom == run.bottom
                : span.top == run.bottom && span.left == run.left && span.right == run.right;
}

// A line as n steps along its longer axis: step i (0 <= i < n) puts a pen
// square of width w on the point whose other coordinate is rounded from the
// exact line; the end point itself is not drawn.
struct LineSteps {
  LineSteps(int x1, int y1, int x2, int y2, int penWidth)
      : dx((long long)x2 - x1),
        dy((long long)y2 - y1),
        xMajor(std::llabs(dx) >= std::llabs(dy)),
        n(xMajor ? std::llabs(dx) : std::llabs(dy)),
        major0(xMajor ? x1 : y1),
        minor0(xMajor ? y1 : x1),
        minorDelta(xMajor ? dy : dx),
        step((xMajor ? dx : dy) < 0 ? -1 : 1),
        w(penWidth),
        o(penWidth / 2) {}

  // round(i * minorDelta / n), halves away from the start.
  long long MinorAt(long long i) const {
    const long long offset =
        static_cast<long long>((__int128(2) * i * std::llabs(minorDelta) + n) / (2 * n));
    return minorDelta < 0 ? minor0 - offset : minor0 + offset;
  }

  // [majorFrom, majorTo) along the longer axis, [minorFrom, minorTo) across.
  bool Span(long long majorFrom, long long majorTo, long long minorFrom, long long minorTo,
            TRectIG& out) const {
    return xMajor ? SafeRect(majorFrom, minorFrom, majorTo, minorTo, out)
                  : SafeRect(minorFrom, majorFrom, minorTo, majorTo, out);
  }

  // Horizontal or vertical: every step's square has the same other
  // coordinate, so the spans join into one rectangle, the columns (or rows)
  // of [lo, hi) whose squares meet a step from the first to the last.
  bool StraightSpan(long long lo, long long hi, TRectIG& out) const {
    const long long firstMajor = step > 0 ? major0 : major0 - n + 1;
    const long long lastMajor = step > 0 ? major0 + n - 1 : major0;
    const long long from = std::max<long long>(lo, firstMajor - o);
    const long long to = std::min<long long>(hi, lastMajor - o + w);
    return Span(from, to, minor0 - o, minor0 - o + w, out);
  }

  // The span the squares over column (or row) `at` cover; false when none
  // reaches it. The squares over one coordinate of the longer axis belong
  // to a run of steps whose other coordinates move by at most 1 per step,
  // so together they cover one span, however wide the pen.
  bool SpanAt(long long at, TRectIG& out) const {
    // A square covers [major - o, major - o + w) of the longer axis.
    const long long nearest = at + o - w + 1, farthest = at + o;
    const long long first = std::max(0LL, step > 0 ? nearest - major0 : major0 - farthest);
    const long long last = std::min(n - 1, step > 0 ? farthest - major0 : major0 - nearest);
    if (first > last) return false;
    const long long a = MinorAt(first), b = MinorAt(last);
    return Span(at, at + 1, std::min(a, b) - o, std::max(a, b) - o + w, out);
  }

  const long long dx, dy;
  const bool xMajor;
  const long long n, major0, minor0, minorDelta;
  const int step;
  const long long w, o;
};

}  // namespace

void IDC::Line(int x1, int y1, int x2, int y2) {
  Record("Line %d %d %d %d", x1, y1, x2, y2);
  if (!RefreshClip()) return;
  // The line is drawn as one span per column (or row) of the clip.
  const LineSteps line(x1, y1, x2, y2, m_penWidth);
  if (line.n == 0) return;
  const uint32_t px = PixelOf(m_penColour);
  const bool xMajor = line.xMajor;
  const int lo = xMajor ? m_clip.left : m_clip.top, hi = xMajor ? m_clip.right : m_clip.bottom;
  if (line.minorDelta == 0) {
    TRectIG span;
    if (line.StraightSpan(lo, hi, span)) FillRectClipped(span, px, 255, -1);
    return;
  }
  // Only the columns (or rows) that the line's squares reach. Successive
  // spans over the same pixels across (a steep line's rows) join into one
  // rectangle, filled when the next span differs.
  const long long endMajor = line.major0 + (long long)line.step * (line.n - 1);
  const long long reachLo = std::max<long long>(lo, std::min(line.major0, endMajor) - line.o);
  const long long reachHi = std::min<long long>(hi, std::max(line.major0, endMajor) - line.o + line.w);
  TRectIG run;
  bool pending = false;
  const auto fillRun = [&] {
    if (pending) FillRectClipped(run, px, 255, -1);
    pending = false;
  };
  for (long long at = reachLo; at < reachHi; ++at) {
    TRectIG span;
    if (!line.SpanAt(at, span)) {
      fillRun();
    } else if (pending && Continues(run, span, xMajor)) {
      if (xMajor) run.right = span.right;
      else run.bottom = span.bottom;
    } else {
      fillRun();
      run = span;
      pending = true;
    }
  }
  fillRun();
}

void IDC::SetPixel(int x, int y, TColorIG colour, int alpha) {
  Record("SetPixel %d %d #%06X %d", x, y, PixelOf(colour) & zw_draw::kRGBMask, alpha);
  if (!RefreshClip() || x < m_clip.left || x >= m_clip.right) return;
  FillSpan(y, x, x + 1, PixelOf(colour), ClampAlpha(alpha), -1);
}

void IDC::Rectangle(const TRectIG& rect) {
  Record("Rectangle %d,%d,%d,%d", rect.left, rect.top, rect.right, rect.bottom);
  if (RefreshClip()) FillRectClipped(rect, PixelOf(m_brushColour), 255, m_hatch);
}

void IDC::RectangleA(const TRectIG& rect, int alpha) {
  Record("RectangleA %d,%d,%d,%d %d", rect.left, rect.top, rect.right, rect.bottom, alpha);
  if (RefreshClip()) FillRectClipped(rect, PixelOf(m_brushColour), ClampAlpha(alpha), m_hatch);
}

void IDC::Rectangle_Vacio(const TRectIG& rect) {
  Record("Rectangle_Vacio %d,%d,%d,%d", rect.left, rect.top, rect.right, rect.bottom);
  const long long l = rect.left, t = rect.top, r = (long long)rect.right + 1,
                  b = (long long)rect.bottom + 1, w = m_penWidth;
  if (r <= l || b <= t || !RefreshClip()) return;
  const uint32_t px = PixelOf(m_penColour);
  const long long topEnd = std::min(t + w, b), bottomStart = std::max(b - w, topEnd);
  const long long leftEnd = std::min(l + w, r), rightStart = std::max(r - w, leftEnd);
  TRectIG band;
  if (SafeRect(l, t, r, topEnd, band)) FillRectClipped(band, px, 255, m_hatch);
  if (SafeRect(l, bottomStart, r, b, band)) FillRectClipped(band, px, 255, m_hatch);
  if (SafeRect(l, topEnd, leftEnd, bottomStart, band)) FillRectClipped(band, px, 255, m_hatch);
  if (SafeRect(rightStart, topEnd, r, bottomStart, band)) FillRectClipped(band, px, 255, m_hatch);
}

void IDC::Rectangle_Arrodonit(const TRectIG& rect, int radius) {
  Record("Rectangle_Arrodonit %d,%d,%d,%d %d", rect.left, rect.top, rect.right, rect.bottom,
         radius);
  if (RefreshClip()) FillRoundedRows(rect, radius, nullptr, 0, PixelOf(m_brushColour), m_hatch);
}

void IDC::Rectangle_Arrodonit_Vacio(const TRectIG& rect, int radius) {
  Record("Rectangle_Arrodonit_Vacio %d,%d,%d,%d %d", rect.left, rect.top, rect.right, rect.bottom,
         radius);
  if (!RefreshClip()) return;
  const TRectIG hole = Shrunk(rect, m_penWidth);
  const int holeRadius = static_cast<int>(std::max(0LL, (long long)radius - m_penWidth));
  FillRoundedRows(rect, radius, &hole, holeRadius, PixelOf(m_penColour), -1);
}

void IDC::RectangleGradient(const TRectIG& rect, bool horizontal, TColorIG colour1,
                            TColorIG colour2) {
  Record("RectangleGradient %d,%d,%d,%d %d #%06X/%d #%06X/%d", rect.left, rect.top, rect.right,
         rect.bottom, horizontal ? 1 : 0, PixelOf(colour1) & zw_draw::kRGBMask, colour1.alpha,
         PixelOf(colour2) & zw_draw::kRGBMask, colour2.alpha);
  if (!RefreshClip()) return;
  const TRectIG vis = rect.Intersect(m_clip);
  if (vis.IsEmpty()) return;
  const long long steps =
      (horizontal ? (long long)rect.right - rect.left : (long long)rect.bottom - rect.top) - 1;
  const uint32_t c1 = zw_draw::StraightPixelOf(colour1), c2 = zw_draw::StraightPixelOf(colour2);
  if (!horizontal) {
    for (int y = vis.top; y < vis.bottom; ++y) {
      const uint32_t px = GradientAt(c1, c2, steps, (long long)y - rect.top);
      FillSpan(y, vis.left, vis.right, px, int(px >> 24), -1);
    }
    return;
  }
  std::vector<uint32_t> line(size_t(vis.Width()));
  for (int x = vis.left; x < vis.right; ++x) {
    const uint32_t px = GradientAt(c1, c2, steps, (long long)x - rect.left);
    line[size_t(x - vis.left)] =
        (zw_draw::Scale(px, px >> 24) & zw_draw::kRGBMask) | (px & zw_draw::kAlphaMask);
  }
  for (int y = vis.top; y < vis.bottom; ++y) {
    uint32_t* d = reinterpret_cast<uint32_t*>(m_target->Row(y)) + vis.left;
    zw_draw::OverRow(d, line.data(), vis.Width());
  }
}

void IDC::Ellipse(const TRectIG& rect) {
  Record("Ellipse %d,%d,%d,%d", rect.left, rect.top, rect.right, rect.bottom);
  if (!RefreshClip()) return;
  const TRectIG hole = Shrunk(rect, m_penWidth);
  FillEllipseRows(hole, nullptr, PixelOf(m_brushColour), m_hatch);
  FillEllipseRows(rect, &hole, PixelOf(m_penColour), -1);
}

void IDC::Polygon(const TPointIG* points, int n) {
  if (m_recording) {
    std::string line = "Polygon " + std::to_string(n);
    for (int i = 0; points != nullptr && i < n; ++i)
      line += " " + std::to_string(points[i].x) + "," + std::to_string(points[i].y);
    m_recordText += line + "\n";
  }
  if (points == nullptr || n < 3 || !RefreshClip()) return;
  int top = points[0].y, bottom = points[0].y;
  for (int i = 1; i < n; ++i) {
    top = std::min(top, points[i].y);
    bottom = std::max(bottom, points[i].y);
  }
  const uint32_t px = PixelOf(m_brushColour);
  std::vector<double> xs;
  for (int y = std::max(top, m_clip.top); y < std::min(bottom, m_clip.bottom); ++y) {
    const double yc = y + 0.5;
    xs.clear();
    for (int i = 0; i < n; ++i) {
      const TPointIG& a = points[i];
      const TPointIG& b = points[(i + 1) % n];
      if ((a.y <= yc) == (b.y <= yc)) continue;
      xs.push_back(a.x + (yc - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      int first = 0, end = 0;
      CentreSpan(xs[k], xs[k + 1], first, end);
      FillSpan(y, first, end, px, 255, m_hatch);
    }
  }
}

void IDC::FillSpan(int y, int x0, int x1, uint32_t colour, int alpha, int hatch) {
  if (y < m_clip.top || y >= m_clip.bottom) return;
  x0 = std::max(x0, m_clip.left);
  x1 = std::min(x1, m_clip.right);
  if (x1 <= x0 || alpha <= 0) return;
  uint32_t* d = reinterpret_cast<uint32_t*>(m_target->Row(y));
  if (hatch >= 0) {
    const uint32_t premultiplied = zw_draw::Scale(colour | zw_draw::kAlphaMask, uint32_t(alpha));
    for (int x = x0; x < x1; ++x) {
      if (OnHatch(x, y, hatch)) d[x] = zw_draw::Over(d[x], premultiplied);
    }
  } else if (alpha >= 255) {
    zw_draw::FillRow(d + x0, x1 - x0, colour);
  } else {
    zw_draw::OverConstRow(d + x0, x1 - x0,
                          zw_draw::Scale(colour | zw_draw::kAlphaMask, uint32_t(alpha)));
  }
}

void IDC::FillRectClipped(const TRectIG& rect, uint32_t colour, int alpha, int hatch) {
  const TRectIG vis = rect.Intersect(m_clip);
  if (hatch < 0 && alpha >= 255 && !vis.IsEmpty()) {
    zw_draw::FillRect(reinterpret_cast<uint32_t*>(m_target->Row(vis.top)) + vis.left,
                      zw_draw::RowStep(*m_target), vis.Width(), vis.Height(), colour);
    return;
  }
  for (int y = vis.top; y < vis.bottom; ++y) FillSpan(y, vis.left, vis.right, colour, alpha, hatch);
}

void IDC::FillRoundedRows(const TRectIG& rect, int radius, const TRectIG* hole, int holeRadius,
                          uint32_t colour, int hatch) {
  const TRectIG vis = rect.Intersect(m_clip);
  if (vis.IsEmpty()) return;
  const int r = LimitRadius(rect, radius);
  const bool holed = hole != nullptr && !hole->IsEmpty();
  const int hr = holed ? LimitRadius(*hole, holeRadius) : 0;
  const TRowBand band = StraightBand(rect, r, holed ? hole : nullptr, hr, vis);
  for (int y = vis.top; y < vis.bottom; ++y) {
    if (y == band.top && hatch < 0) {
      // The rows between the corners are the same straight spans: filled as
      // rectangles instead of one computed span at a time.
      const int x0 = rect.left, x1 = rect.right;
      if (!holed) {
        FillRectClipped(TRectIG(x0, band.top, x1, band.bottom), colour, 255, -1);
      } else {
        if (hole->left > x0) FillRectClipped(TRectIG(x0, band.top, hole->left, band.bottom), colour, 255, -1);
        if (x1 > hole->right) FillRectClipped(TRectIG(hole->right, band.top, x1, band.bottom), colour, 255, -1);
      }
      y = band.bottom - 1;
      continue;
    }
    int first = 0, end = 0, holeFirst = 0, holeEnd = 0;
    if (!RoundedSpan(rect, r, y, first, end)) continue;
    if (hole != nullptr && !hole->IsEmpty() && RoundedSpan(*hole, hr, y, holeFirst, holeEnd)) {
      FillSpan(y, first, holeFirst, colour, 255, hatch);
      FillSpan(y, holeEnd, end, colour, 255, hatch);
    } else {
      FillSpan(y, first, end, colour, 255, hatch);
    }
  }
}

void IDC::FillEllipseRows(const TRectIG& rect, const TRectIG* hole, uint32_t colour, int hatch) {
  const TRectIG vis = rect.Intersect(m_clip);
  for (int y = vis.top; y < vis.bottom; ++y) {
    int first = 0, end = 0, holeFirst = 0, holeEnd = 0;
    if (!EllipseSpan(rect, y, first, end)) continue;
    if (hole != nullptr && EllipseSpan(*hole, y, holeFirst, holeEnd)) {
      FillSpan(y, first, holeFirst, colour, 255, hatch);
      FillSpan(y, holeEnd, end, colour, 255, hatch);
    } else {
      FillSpan(y, first, end, colour, 255, hatch);
    }
  }
}
