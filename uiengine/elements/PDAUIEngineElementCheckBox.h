// A square check mark beside a wrapped label. A tap or Enter/Space toggles
// the checked state (the base's checked) and raises the element's command
// afterwards.
#pragma once

#include "base/PDAUIEngineElement.h"

class TPDAUIEngineElementCheckBox : public TPDAUIEngineElement {
 public:
  TPDAUIEngineElementCheckBox();

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  int GetPreferredHeight(int availableWidth) override;
  int GetPreferredWidth(int availableHeight) override;
  void Paint(IDC& dc, int x, int y) override;
  void SetAttribute(const char* name, const char* value) override;
  DString GetAttribute(const char* name) override;
  void OnMouseDown(int x, int y, int button, int a, int b) override;
  void OnMouseUp(int x, int y, int button, bool& handled) override;
  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnKeyUp(int key, bool& handled, uint32_t heldMs) override;
  void CopyFrom(const TPDAUIEngineElement& other) override;
  void WriteCache(TFicheroITV& stream) override;
  // The kind's own attributes.
  static const TPDAUIEngineAttributeTable<TPDAUIEngineElementCheckBox>& Attributes();

  // The scale of the check square: imageScale above 0.1, else the UI scale.
  float CheckScale() const;
  // The state the mark shows: checked, inverted while pressed, unless a
  // scroll-aware ancestor keeps presses from meaning a toggle.
  bool ShownChecked();
  // The side of the check square: the check image's height at CheckScale(),
  // or without one the font size, at least the minimum height.
  int CheckSize() const;

  DString imageFocus;
  TDibIG* imageFocusBitmap = nullptr;
  TDibIG* imageCheckBitmap = nullptr;
  bool wordBreak = true;
  bool wordEllipsis = false;
  bool onlyUncheckOnImageClick = false;
  float imageScale = 0.0f;
  int32_t maxLines = -1;

 private:
  // The square on the left (reading direction permitting).
  bool SquareAtLeft() const;
  TDibIG* LookUp(const DString& name);
  void LookUpImages();
  // Toggles, repaints, then raises the command (the call may free this).
  void Toggle();
  void PaintBox(IDC& dc, const TRectIG& square);

  DString imageHover;
  TDibIG* imageHoverBitmap = nullptr;
  DString imageCheck;
};
