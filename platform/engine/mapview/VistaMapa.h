// The map's projection: world points to screen pixels and back, for one
// paint or one pointer gesture. A local plane around the anchor is close
// enough at town scale.
#pragma once

#include "DemoWorld.h"

struct TVistaMapa {
  // The world point drawn at the anchor pixel.
  demo::TLonLat anchor;
  double anchorX = 0.0;
  double anchorY = 0.0;
  double metresPerPixel = 2.0;
  // Degrees clockwise: the direction of this course points up.
  double rotation = 0.0;

  void ToScreen(const demo::TLonLat& p, double& x, double& y) const;
  demo::TLonLat ToWorld(double x, double y) const;
};
