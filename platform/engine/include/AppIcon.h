// The engine's application-icon painter: the badges it draws over icons.
// One object per process.
#pragma once

#include "ColorIG.h"
#include "RectIG.h"

class IDC;

class TAppIcon {
 public:
  // The process's painter; never null.
  static TAppIcon* GetThis();

  // A round badge (a pill for longer texts) of colour holding text,
  // centred, in the top-right corner of rect: as high as the smaller side
  // of rect, no wider than rect. The text is white, or black on a light
  // colour; with ring, a white ring edges the badge. False, drawing
  // nothing, for a null or empty text or an empty rectangle. The
  // context's state is as before afterwards.
  bool Pinta_IconoBadgeNumber(IDC& dc, const TRectIG& rect, const char* text, TColorIG colour,
                              bool ring);

 private:
  TAppIcon() = default;
};
