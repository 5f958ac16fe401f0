// A one-line label whose text, when wider than the label, scrolls slowly to
// its end and back, pausing at both ends.
#pragma once

#include "PDAUIEngineElementLabel.h"

class TPDAUIEngineElementSliderLabel : public TPDAUIEngineElementLabel {
 public:
  // Values of phase.
  enum Phase : int32_t { kBack = 4, kForward = 6, kPauseStart = 44, kPauseEnd = 66 };

  TPDAUIEngineElementSliderLabel();

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void Paint(IDC& dc, int x, int y) override;
  void SetAttribute(const char* name, const char* value) override;
  DString GetAttribute(const char* name) override;
  void OnMouseDown(int x, int y, int button, int a, int b) override;
  void OnTimer(uint32_t interval, uint32_t now) override;
  void CopyFrom(const TPDAUIEngineElement& other) override;
  void WriteCache(TFicheroITV& stream) override;
  // The kind's own attributes.
  static const TPDAUIEngineAttributeTable<TPDAUIEngineElementSliderLabel>& Attributes();

  // How far the text is moved left at time now for that overflow.
  int Shift(int overflow, uint32_t now);

  int32_t sliderVelocity = 2000;
  int32_t phase = kPauseStart;

 private:
  friend class TTestPeer;
  uint32_t phaseStart = 0;
};
