// What the progress bar and the slider share: an integer value between a
// minimum and a maximum, drawn over no border and no background unless the
// skin gives them, and, without an image of its own, measured as its label.
// Each kind keeps its own attribute table over these members. The value is
// kept within the bounds by whatever changes it or them (load, attributes,
// keys, drags, the timer); painting only reads it.
#pragma once

#include "base/PDAUIEngineElement.h"

class TPDAUIEngineElementRangeBar : public TPDAUIEngineElement {
 public:
  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;

  int32_t value = 0;
  int32_t minimumValue = 0;
  int32_t maximumValue = 100;

 protected:
  // ink: the normal state's foreground, the colour of what shows the value.
  explicit TPDAUIEngineElementRangeBar(TColorIG ink);

  // v within minimumValue..maximumValue; the minimum wins an empty range.
  int Clamped(int v) const;
  // Brings the value within the bounds; not while a load sets attributes one
  // by one (a value may come before the bounds it keeps to): the kind's load
  // brings it in once all are read.
  void KeepValueInRange();
  // The label's extent inside the padding and the border, at least the
  // minimum: the size of a bar that has no image to measure.
  int LabelHeight(int availableWidth) const;
  int LabelWidth() const;

 private:
  bool m_loading = false;
};
