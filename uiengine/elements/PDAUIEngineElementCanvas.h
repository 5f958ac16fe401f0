// An empty surface that paints only its style for the current state; the
// base of the application's drawing gadgets, which draw after it.
#pragma once

#include "base/PDAUIEngineElement.h"

class TPDAUIEngineElementCanvas : public TPDAUIEngineElement {
 public:
  TPDAUIEngineElementCanvas();

  void Paint(IDC& dc, int x, int y) override;
};
