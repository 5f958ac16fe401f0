// A tabbed container: a row of tab buttons over a stack of tab pages;
// pressing a button shows the page at the same position and hides the
// others. The row, its buttons, the stack and its pages are the kinds
// below; the selected tab is the first visible pressed button.
#pragma once

#include "PDAUIEngineElementBox.h"
#include "PDAUIEngineElementButton.h"

class TPDAUIEngineElementTabBoxButtons : public TPDAUIEngineElementBox {
 public:
  TPDAUIEngineElementTabBoxButtons();
};

class TPDAUIEngineElementTabBoxPages : public TPDAUIEngineElementBox {
 public:
  TPDAUIEngineElementTabBoxPages();
};

class TPDAUIEngineElementTabBoxPage : public TPDAUIEngineElementBox {
 public:
  TPDAUIEngineElementTabBoxPage();
};

class TPDAUIEngineElementTabBoxButton : public TPDAUIEngineElementButton {
 public:
  TPDAUIEngineElementTabBoxButton();
  // Presses like a button, then selects its own tab.
  void OnMouseDown(int x, int y, int button, int a, int b) override;
};

class TPDAUIEngineElementTabBox : public TPDAUIEngineElementBox {
 public:
  TPDAUIEngineElementTabBox();

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void SetAttribute(const char* name, const char* value) override;
  DString GetAttribute(const char* name) override;
  void WriteCache(TFicheroITV& stream) override;

  // Shows the n-th visible tab (counted among the visible buttons).
  void SelectTab(int n);
  int GetSelectedIndex();

  // The row and the stack, looked up among the children at every use
  // (a reload rebuilds them); null when the box is not shaped as expected.
  TPDAUIEngineElementTabBoxButtons* TabButtons() const;
  TPDAUIEngineElementTabBoxPages* TabPages() const;
};
