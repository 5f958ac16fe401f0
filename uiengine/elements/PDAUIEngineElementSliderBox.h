// A box that shows one child at a time and animates the change from one
// child to another, sliding both across the box or hiding one and showing
// the other, on its own timer.
#pragma once

#include "PDAUIEngineElementBox.h"

class TPDAUIEngineElementSliderBox : public TPDAUIEngineElementBox {
 public:
  enum Kind : int32_t {
    kNone,
    kHorizontalSlide,
    kHorizontalInvertedSlide,
    kVerticalSlide,
    kVerticalInvertedSlide,
    kVerticalShowHide,
    kVerticalShowHideInverted,
    kFade,
    kKindCount
  };

  TPDAUIEngineElementSliderBox();

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void Paint(IDC& dc, int x, int y) override;
  // An opaque frame of one colour, or, while no change slides, no frame to
  // show and a card that covers the box.
  bool PaintsOpaqueRect() override;
  TPDAUIEngineElement* HitTest(int px, int py) override;
  void SetAttribute(const char* name, const char* value) override;
  DString GetAttribute(const char* name) override;
  void OnTimer(uint32_t interval, uint32_t now) override;
  void CopyFrom(const TPDAUIEngineElement& other) override;
  void WriteCache(TFicheroITV& stream) override;
  // The kind's own attributes.
  static const TPDAUIEngineAttributeTable<TPDAUIEngineElementSliderBox>& Attributes();

  virtual void StartSliding();
  virtual void StopSliding();
  void SetCurrent(int index);
  void SlideNext();
  void SlidePrevious();
  bool IsSliding() const { return previousChild >= 0; }

  int32_t sliderVelocity = 500;
  int32_t sliderKind = kHorizontalSlide;
  bool backwards = false;
  bool forceSlideSamePage = false;

 private:
  // Relayout, repaint and, when the change animates, the timer.
  void BeginChange();
  // Draws the running transition; true once it is finished.
  bool PaintTransition(IDC& dc, int ox, int oy);
  void PaintChildAt(IDC& dc, int index, int ox, int oy, int dx, int dy);
  // Whether the current card, drawn at its place from the origin (ox, oy), spans the area.
  bool CardCovers(const TRectIG& area, int ox, int oy);

  int32_t previousChild = -1;
  int32_t secondHalf = 0;
};
