// A square check mark beside a wrapped label. A tap or Enter/Space toggles
// the checked state (the base's checked) and raises the element's command
// afterwards.
#pragma once

#include "PDAUIEngineElementMarkedText.h"

class TPDAUIEngineElementCheckBox : public TPDAUIEngineElementMarkedText {
 public:
  TPDAUIEngineElementCheckBox();

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  int GetPreferredHeight(int availableWidth) const override;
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

  // The state the mark shows: checked, inverted while pressed, unless a
  // scroll-aware ancestor keeps presses from meaning a toggle.
  bool ShownChecked();
  // The side of the check square: the check image's height at MarkScale(),
  // or without one the font size, at least the minimum height.
  int CheckSize() const;

  DString imageFocus;
  TDibIG* imageFocusBitmap = nullptr;
  TDibIG* imageCheckBitmap = nullptr;
  bool wordEllipsis = false;
  bool onlyUncheckOnImageClick = false;

 protected:
  int MarkRoom() const override;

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
