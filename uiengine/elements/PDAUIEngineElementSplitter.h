// A thin bar between two siblings of a box: dragging it fixes the size of
// one of them and lays the box out again. Wider than high it separates a
// top and a bottom sibling; otherwise a left and a right one.
#pragma once

#include "base/PDAUIEngineElement.h"

class TPDAUIEngineElementSplitter : public TPDAUIEngineElement {
 public:
  TPDAUIEngineElementSplitter();

  // The bar's own thickness, in pixels at UI scale 1.
  static constexpr int32_t kThickness = 5;

  // From a skin page, the own thickness is scaled as the skin's lengths
  // are: a compiled record keeps lengths at UI scale 1 and scales them when
  // read, so the page and its compiled copy lay out alike at any scale.
  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  int GetPreferredHeight(int) const override { return minimumHeight; }
  int GetPreferredWidth(int) const override { return minimumWidth; }
  void Paint(IDC& dc, int x, int y) override;
  void OnMouseDown(int x, int y, int button, int a, int b) override;
  void OnMouseMove(int x, int y, int button, bool& handled, int a, int b) override;
  void OnMouseUp(int x, int y, int button, bool& handled) override;
  void OnTimer(uint32_t, uint32_t) override {}

  bool IsHorizontal() const { return height < width; }
  // The sibling whose size the drag fixes, and whether it is the next one.
  TPDAUIEngineElement* SizedSibling(bool& next);

  int32_t grabOffset = 0;

 private:
  bool m_thicknessScaled = false;
};
