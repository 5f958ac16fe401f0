// A strip of command buttons side by side. When they do not all fit, the
// buttons at its front move into a "more" menu behind an overflow button
// that the bar creates itself as its first child.
#pragma once

#include "PDAUIEngineElementMenu.h"

class TPDAUIEngineElementMenuItem;

class TPDAUIEngineElementToolBar : public TPDAUIEngineElementMenu {
 public:
  TPDAUIEngineElementToolBar();

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  int GetPreferredWidth(int availableHeight) const override;
  // Lays the buttons out, moving those that do not fit into the "more" menu.
  void SetBounds(int32_t x, int32_t y, int32_t width, int32_t height) override;
  // It places itself in its own SetBounds: a layout's placing ahead takes that one.
  bool SetBoundsAhead(int32_t left, int32_t top, int32_t w, int32_t h) override {
    return TPDAUIEngineElement::SetBoundsAhead(left, top, w, h);
  }
  void Paint(IDC& dc, int x, int y) override;
  TPDAUIEngineElement* HitTest(int px, int py) override;
  void SetAttribute(const char* name, const char* value) override;
  DString GetAttribute(const char* name) override;
  void CopyFrom(const TPDAUIEngineElement& other) override;
  void WriteCache(TFicheroITV& stream) override;
  // The bar's own attributes: its sub-menu's settings, scaled from the
  // skin and kept in pixels in the compiled record.
  static const TPDAUIEngineAttributeTable<TPDAUIEngineElementToolBar>& Attributes();

  // Removes and deletes every child, the overflow button included.
  virtual void Clear();
  bool IsMoreMenuShown();
  // The "more" menu, null before the first layout with children.
  TPDAUIEngineElementMenu* MoreMenu() const;

  int32_t paddingSubMenu = 0;
  int32_t marginTopSubMenu = 0;
  int32_t marginLeftSubMenu = 0;
  TPDAUIEngineElementMenuItem* moreButton = nullptr;

 private:
  void CreateMoreButton();
  // Every item of the "more" menu back into the bar, in the skin's order.
  void ReturnItems();
  // Moves the first button after the overflow button into the "more" menu.
  bool MoveFirstButton();
  bool Overflows() const;
  // The leftmost left edge of the visible children, 99999 without any.
  int LeftmostChild() const;
  bool PackedAtEnd() const { return layoutKind == kHorizontal && pack == kEnd; }

  TPDAUIEngineBackground backgroundSubMenu;
  bool reopenMoreMenu = false;
};
