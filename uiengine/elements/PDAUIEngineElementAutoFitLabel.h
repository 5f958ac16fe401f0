// A text drawn in the largest font size that fits its rectangle, between a
// minimum and a maximum size, on one line, two, or as many as fit.
#pragma once

#include "base/PDAUIEngineElement.h"

class TPDAUIEngineElementAutoFitLabel : public TPDAUIEngineElement {
 public:
  TPDAUIEngineElementAutoFitLabel();

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  // A new size fits the font again at the next paint.
  void SetBounds(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void Paint(IDC& dc, int x, int y) override;
  void SetAttribute(const char* name, const char* value) override;
  DString GetAttribute(const char* name) override;
  void CopyFrom(const TPDAUIEngineElement& other) override;
  // The sizes are written unscaled, so that another UI scale reads them right.
  void WriteCache(TFicheroITV& stream) override;
  // The kind's own attributes.
  static const TPDAUIEngineAttributeTable<TPDAUIEngineElementAutoFitLabel>& Attributes();

  // The text flags and the line count for the label as it stands.
  int TextFlags(int& lines);

  // Scaled pixel sizes.
  int32_t minimumFontSize = 10;
  int32_t maximumFontSize = 999;
  int32_t maxLines = -1;
  bool autoCalculateMaxLines = false;
  // Adds the font manager's flag 0x400000 to every measure and draw.
  bool extraTextFlag = false;
  DString lastFittedText;
};
