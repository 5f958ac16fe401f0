// What the progress bar and the slider share: an integer value between a
// minimum and a maximum, drawn over no border and no background unless the
// skin gives them, and, without an image of its own, measured as its label.
// Each kind keeps its own attribute table over these members.
#pragma once

#include "base/PDAUIEngineElement.h"

class TPDAUIEngineElementRangeBar : public TPDAUIEngineElement {
 public:
  int32_t value = 0;
  int32_t minimumValue = 0;
  int32_t maximumValue = 100;

 protected:
  // ink: the normal state's foreground, the colour of what shows the value.
  explicit TPDAUIEngineElementRangeBar(TColorIG ink);

  // v within minimumValue..maximumValue; the minimum wins an empty range.
  int Clamped(int v) const;
  // The label's extent inside the padding and the border, at least the
  // minimum: the size of a bar that has no image to measure.
  int LabelHeight(int availableWidth);
  int LabelWidth();
};
