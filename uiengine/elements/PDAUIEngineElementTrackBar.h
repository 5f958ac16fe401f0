// The slider: an integer value between a minimum and a maximum, shown as a
// thumb over the element's background, dragged sideways or stepped with the
// Left and Right keys; every change raises the element's command.
#pragma once

#include "PDAUIEngineElementRangeBar.h"

class TPDAUIEngineElementTrackBar : public TPDAUIEngineElementRangeBar {
 public:
  // Values of dragState.
  enum Drag : int32_t { kDragCancelled = -1, kDragging = -2, kDragPressed = 0 };

  TPDAUIEngineElementTrackBar();

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  int GetPreferredHeight(int availableWidth) const override;
  int GetPreferredWidth(int availableHeight) const override;
  void Paint(IDC& dc, int x, int y) override;
  void SetAttribute(const char* name, const char* value) override;
  DString GetAttribute(const char* name) override;
  void OnMouseDown(int x, int y, int button, int a, int b) override;
  void OnMouseMove(int x, int y, int button, bool& handled, int a, int b) override;
  void OnMouseUp(int x, int y, int button, bool& handled) override;
  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void CopyFrom(const TPDAUIEngineElement& other) override;
  void WriteCache(TFicheroITV& stream) override;
  // The kind's own attributes.
  static const TPDAUIEngineAttributeTable<TPDAUIEngineElementTrackBar>& Attributes();

  bool IsHorizontal() const { return height < width; }
  // maximumValue - minimumValue; 0 for an empty range.
  int Range() const { return maximumValue - minimumValue; }

  DString imagePressedName;
  TDibIG* imagePressed = nullptr;
  int32_t smallStep = 10;
  bool showValueAsText = false;
  int32_t downY = 0;
  int32_t downX = 0;
  int32_t dragState = kDragPressed;

 private:
  int InnerWidth() const;
  // The thumb's picture as painted: the pressed one while pressed (a
  // horizontal bar with one), else the image; null without an image.
  const TDibIG* Thumb() const;
  // The thumb's width as painted.
  int ThumbWidth() const;
  // The thumb's left edge (horizontal) for the value.
  int ThumbX(int innerLeft, int thumbWidth) const;
  void LookUpPressedImage();

  bool showBackgroundPressedAsProgress = false;
};
