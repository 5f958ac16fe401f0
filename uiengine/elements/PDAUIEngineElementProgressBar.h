// A value between a minimum and a maximum shown as the filled part of the
// content area, in a direction, as a colour, a part of the image, or one
// card of an image strip. With its timer running it counts as a busy
// indicator.
#pragma once

#include "PDAUIEngineElementRangeBar.h"

class TPDAUIEngineElementProgressBar : public TPDAUIEngineElementRangeBar {
 public:
  enum Direction : int32_t { kLeftToRight, kRightToLeft, kTopToBottom, kBottomToTop, kImageCards };

  TPDAUIEngineElementProgressBar();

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
  static const TPDAUIEngineAttributeTable<TPDAUIEngineElementProgressBar>& Attributes();

  float ImageScale() const;
  // length x value / maximumValue, never negative.
  int Part(int length) const;
  // The card shown for the value in ImageCards.
  int CardIndex() const;

  int32_t direction = kLeftToRight;
  int32_t increment = 5;
  // Always within 1..100.
  int32_t imageCardsCount = 5;
  float imageScale = 0.0f;

 private:
  // Puts back a refused maximum (0: the maximum is never 0) or card count
  // (outside 1..100).
  void KeepValid(int32_t keptMaximum, int32_t keptCards);
  void PaintFill(IDC& dc, const TRectIG& content, TColorIG fill);
  void PaintPart(IDC& dc, const TRectIG& dst, const TRectIG& src, TColorIG fill);
};
