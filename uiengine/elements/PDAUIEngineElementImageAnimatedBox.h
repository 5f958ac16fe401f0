// A strip of square frames shown one after the other on the element timer.
#pragma once

#include "PDAUIEngineElementImageBox.h"

class TPDAUIEngineElementImageAnimatedBox : public TPDAUIEngineElementImageBox {
 public:
  TPDAUIEngineElementImageAnimatedBox();

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  int GetPreferredHeight(int availableWidth) const override;
  int GetPreferredWidth(int availableHeight) const override;
  void Paint(IDC& dc, int x, int y) override;
  void SetAttribute(const char* name, const char* value) override;
  DString GetAttribute(const char* name) override;
  void OnTimer(uint32_t interval, uint32_t now) override;
  void CopyFrom(const TPDAUIEngineElement& other) override;
  void WriteCache(TFicheroITV& stream) override;
  // The kind's own attributes.
  static const TPDAUIEngineAttributeTable<TPDAUIEngineElementImageAnimatedBox>& Attributes();
  float ImageScale() const override;

  // The frames the strip really holds: frames, within 1 .. strip width / frame width.
  int FrameCount(int frameWidth) const;

  bool repeat = false;
  int32_t frames = 2;
  int32_t currentFrame = 0;

 private:
  float animatedImageScale = 0.0f;
};
