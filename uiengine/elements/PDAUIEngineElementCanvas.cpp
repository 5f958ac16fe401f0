/*
 * Paints nothing but the frame of its current visual state, leaving the surface inside to derived
 * gadgets.
 */
#include "PDAUIEngineElementCanvas.h"

TPDAUIEngineElementCanvas::TPDAUIEngineElementCanvas() {
  static const DString kTag = DString::Interned("canvas");
  tagName = kTag;
}

void TPDAUIEngineElementCanvas::Paint(IDC& dc, int ox, int oy) {
  PaintStateFrame(dc, TRectIG(ox + x, oy + y, ox + x + width, oy + y + height), VisualState());
}
