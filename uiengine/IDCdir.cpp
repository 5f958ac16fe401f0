/*
 * Starts the drawing context with both scales at 100 and reports no stereo.
 */
#include "IDCdir.h"

IDCdir::IDCdir() {
  scale = 100.0;
  fontScale = 100.0;
}

IDCdir::~IDCdir() = default;

void IDCdir::GetClientRect(TRectIG& rect) const {
  IDC::GetClientRect(rect);
}

int IDCdir::IsStereo3D() const {
  return 0;
}
