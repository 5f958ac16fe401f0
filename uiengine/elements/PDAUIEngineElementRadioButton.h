// A round mark with a text beside it. Checking one radio button unchecks
// the other radio buttons among the children of the same box (the box is
// the group); the checked state is the base's checked.
#pragma once

#include "PDAUIEngineElementMarkedText.h"

class TPDAUIEngineElementRadioButton : public TPDAUIEngineElementMarkedText {
 public:
  TPDAUIEngineElementRadioButton();

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  int GetPreferredHeight(int availableWidth) const override;
  void Paint(IDC& dc, int x, int y) override;
  void SetAttribute(const char* name, const char* value) override;
  DString GetAttribute(const char* name) override;
  void OnMouseUp(int x, int y, int button, bool& handled) override;
  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void CopyFrom(const TPDAUIEngineElement& other) override;
  void WriteCache(TFicheroITV& stream) override;
  // The kind's own attributes.
  static const TPDAUIEngineAttributeTable<TPDAUIEngineElementRadioButton>& Attributes();

  // Unchecks the group's other buttons, checks this one, repaints and
  // raises the command (the call may free this).
  void Check();

 protected:
  int MarkRoom() const override;

 private:
  void DrawMark(IDC& dc, TDibIG* bitmap, int cx, int cy);

  // The page's resource cache owns the marks.
  TDibIG* uncheckedMarkBitmap = nullptr;
  TDibIG* checkedMarkBitmap = nullptr;
  TDibIG* focusMarkBitmap = nullptr;
};
