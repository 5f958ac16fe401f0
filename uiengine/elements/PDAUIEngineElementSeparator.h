// A thin divider between the elements of a box, drawn from the skin's
// common separator bitmap.
#pragma once

#include "base/PDAUIEngineElement.h"

class TPDAUIEngineElementSeparator : public TPDAUIEngineElement {
 public:
  TPDAUIEngineElementSeparator();

  // The normal background becomes the common separator bitmap, whatever
  // the skin set.
  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  // The normal background and border only; no state look.
  void Paint(IDC& dc, int x, int y) override;
};
