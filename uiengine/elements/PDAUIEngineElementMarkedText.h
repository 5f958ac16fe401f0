// What the check box and the radio button share: a mark beside a text that
// may wrap, focusable, the mark's own image scale, and the look of their
// states, in which a press never shows on the frame or the text. Each kind
// keeps its own attribute table over these members.
#pragma once

#include "base/PDAUIEngineElement.h"

class TPDAUIEngineElementMarkedText : public TPDAUIEngineElement {
 public:
  // The text's width, unwrapped, and the mark's room beside it.
  int GetPreferredWidth(int availableHeight) const override;

  // The scale of the mark's images: imageScale above 0.1, else the UI scale.
  float MarkScale() const;

  float imageScale = 0.0f;
  bool wordBreak;
  int32_t maxLines = -1;

 protected:
  explicit TPDAUIEngineElementMarkedText(bool breaksWords);

  // What the mark takes of the preferred width beside the text.
  virtual int MarkRoom() const = 0;
  // The state the frame and the text show: disabled, focus, hover or
  // normal, first match wins.
  int ShownState();
};
