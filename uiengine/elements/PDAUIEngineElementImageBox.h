// One picture (the element's image), scaled, optionally keeping its aspect
// or filled into the box. A release anywhere raises its command.
#pragma once

#include "base/PDAUIEngineElement.h"

class TPDAUIEngineElementImageBox : public TPDAUIEngineElement {
 public:
  TPDAUIEngineElementImageBox();

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  int GetPreferredHeight(int availableWidth) const override;
  int GetPreferredWidth(int availableHeight) const override;
  void Paint(IDC& dc, int x, int y) override;
  void SetAttribute(const char* name, const char* value) override;
  DString GetAttribute(const char* name) override;
  void OnMouseDown(int x, int y, int button, int a, int b) override;
  void OnMouseUp(int x, int y, int button, bool& handled) override;
  void CopyFrom(const TPDAUIEngineElement& other) override;
  void WriteCache(TFicheroITV& stream) override;
  // The kind's own attributes.
  static const TPDAUIEngineAttributeTable<TPDAUIEngineElementImageBox>& Attributes();

  // imageScale above 0.1 (at most kMaxSkinScale), else the UI scale (each kind
  // has its own value).
  virtual float ImageScale() const;
  // Where the picture goes inside the content rectangle.
  TRectIG ImageRect(const TRectIG& content);

  bool maintainAspect = false;
  bool maximizeImageSize = false;
  bool avoidAutoCalculateMinimumSize = false;
  float imageScale = 0.0f;

 protected:
  TRectIG ContentRect(int ox, int oy);
  // Background and border of the state look (the image list: always normal).
  void PaintFrame(IDC& dc, int ox, int oy, bool stateLook);
  // The preferred size of a strip of square frames along one axis.
  int StripSize(int bitmapSide, bool vertical) const;
  // The same for frames as wide as the bitmap is tall (animation strips).
  int SquareStripSize(bool vertical) const;
  // Twice the border and the padding at both ends of one axis.
  int FrameAlong(bool vertical) const;
  // Preferred size along one axis; vertical for the height.
  int Measure(int available, bool vertical) const;
};
