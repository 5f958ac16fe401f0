// The placement of a rotated bitmap: an affine map (kept as a 3 x 3 matrix)
// from source-bitmap coordinates to destination coordinates.
#pragma once

#include "RectIG.h"

class TMatriz3RodAdv {
 public:
  // The identity.
  TMatriz3RodAdv();
  // Puts the source rectangle, turned by angle radians about its centre,
  // on the centre of the destination rectangle. Positive angles turn
  // clockwise on the screen (y grows downward). The turned source is
  // scaled to the destination's size: its width to the destination width
  // when the angle is nearer to 0 or pi than to +-pi/2, else to the
  // destination height (so quarter turns fill the destination exactly).
  TMatriz3RodAdv(const TRectIG& dst, const TRectIG& src, double angle);

  // Source point -> destination point.
  void Transforma(double x, double y, double& outX, double& outY) const;
  // The inverse map; false (out unchanged) for a degenerate matrix.
  bool Inversa(TMatriz3RodAdv& out) const;

  // Row-major; the last row is (0, 0, 1).
  double m[3][3];
};
