/*
 * Draws a divider whose normal background is a fixed bitmap. The constructor sets a thickness
 * scaled by UiScale, OnLoad puts the bitmap in after the base class has loaded, as the load could
 * otherwise replace it, and Paint lays the border over it.
 */
#include "PDAUIEngineElementSeparator.h"

#include "PDAUIEngineElementPage.h"

TPDAUIEngineElementSeparator::TPDAUIEngineElementSeparator() {
  static const DString kTag = DString::Interned("separator");
  tagName = kTag;
  align = kStart;
  pack = kCenter;
  // Truncated to a whole number: a scale of 1.5 gives 3, and 1.25 gives 2.
  minimumHeight = minimumWidth = static_cast<int32_t>(2 * UiScale());
  style.foregrounds[kStateNormal] = TColorIG(12698049u);
  style.margin.right = static_cast<int32_t>(UiScale());
}

void TPDAUIEngineElementSeparator::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                          TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node,
                                          TFicheroITV* stream) {
  TPDAUIEngineElement::OnLoad(engineIn, pageIn, parentIn, node, stream);
  TPDAUIEngineBackground& background = style.backgrounds[kStateNormal];
  background = TPDAUIEngineBackground();
  background.kind = TPDAUIEngineBackground::kStretch;
  background.imageName = "commonSeparatorBackground";
  // Without a page the bitmap is null, though the image name is still set.
  background.bitmap = page != nullptr ? page->resources.GetBitmap("commonSeparatorBackground") : nullptr;
}

void TPDAUIEngineElementSeparator::Paint(IDC& dc, int ox, int oy) {
  const TRectIG rect(ox + x, oy + y, ox + x + width, oy + y + height);
  style.backgrounds[kStateNormal].Paint(dc, rect);
  style.borders[kStateNormal].Paint(dc, rect);
}
