/*
 * Builds an affine transform that turns a source rectangle about its centre and fits it to a
 * destination rectangle, applies it to points and inverts it. The bottom row stays 0, 0, 1, so
 * only the upper two rows take part in the arithmetic.
 */
#include "Matriz3RodAdv.h"

#include <cmath>
#include <utility>

TMatriz3RodAdv::TMatriz3RodAdv() : m{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}} {}

TMatriz3RodAdv::TMatriz3RodAdv(const TRectIG& dst, const TRectIG& src, double angle)
    : TMatriz3RodAdv() {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  // Sizes in double: the rectangles may be far apart in int.
  double srcW = double(src.right) - src.left;
  double srcH = double(src.bottom) - src.top;
  const double dstW = double(dst.right) - dst.left;
  const double dstH = double(dst.bottom) - dst.top;
  // Nearer a quarter turn, the source's width runs along the destination's height. At 90 degrees,
  // 200 x 100 onto 100 x 200 gives scales of 1 and 1.
  if (std::fabs(s) > std::fabs(c)) std::swap(srcW, srcH);
  // An empty or inverted source leaves the identity and avoids dividing by zero.
  if (srcW <= 0 || srcH <= 0) return;
  const double kx = dstW / srcW;
  const double ky = dstH / srcH;
  const double scx = (double(src.left) + src.right) / 2;
  const double scy = (double(src.top) + src.bottom) / 2;
  const double dcx = (double(dst.left) + dst.right) / 2;
  const double dcy = (double(dst.top) + dst.bottom) / 2;
  // dst = centre_d + diag(kx, ky) * R(angle) * (p - centre_s)
  m[0][0] = kx * c;
  m[0][1] = -kx * s;
  m[1][0] = ky * s;
  m[1][1] = ky * c;
  m[0][2] = dcx - m[0][0] * scx - m[0][1] * scy;
  m[1][2] = dcy - m[1][0] * scx - m[1][1] * scy;
}

void TMatriz3RodAdv::Transforma(double x, double y, double& outX, double& outY) const {
  outX = m[0][0] * x + m[0][1] * y + m[0][2];
  outY = m[1][0] * x + m[1][1] * y + m[1][2];
}

// On failure out is left as it was. The result is built apart, so out may be this same matrix.
bool TMatriz3RodAdv::Inversa(TMatriz3RodAdv& out) const {
  const double det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
  TMatriz3RodAdv r;
  r.m[0][0] = m[1][1] / det;
  r.m[0][1] = -m[0][1] / det;
  r.m[1][0] = -m[1][0] / det;
  r.m[1][1] = m[0][0] / det;
  // The inverse translation is the old one put through the inverted 2 x 2 part, which must be
  // filled first.
  r.m[0][2] = -(r.m[0][0] * m[0][2] + r.m[0][1] * m[1][2]);
  r.m[1][2] = -(r.m[1][0] * m[0][2] + r.m[1][1] * m[1][2]);
  out = r;
  return true;
}
