#include "PDAUIEngineElementCanvas.h"

TPDAUIEngineElementCanvas::TPDAUIEngineElementCanvas() {
  tagName = "canvas";
}

void TPDAUIEngineElementCanvas::Paint(IDC& dc, int ox, int oy) {
  PaintStateFrame(dc, TRectIG(ox + x, oy + y, ox + x + width, oy + y + height), VisualState());
}
