// The container element: an ordered list of children that it owns, the
// searches over its subtree and the layout attributes.
#pragma once

#include "PDAUIEngineElement.h"

class TPDAUIEngineElementBox : public TPDAUIEngineElement {
 public:
  enum LayoutKind : int32_t {
    kVertical,
    kVerticalInverted,
    kHorizontal,
    kHorizontalInverted,
    kHorizontalAutoLeftToRight,
    kFlow,
    kAbsolute,
    kStack,
    kStackInverted,
    kVerticalScroll,
    kTable,
    kCardVertical,
    kCardHorizontal,
    kAutoLayout,
    kHorizontalSpaced,
    kVerticalSpaced,
    kHorizontalInvertedSpaced,
  };

  TPDAUIEngineElementBox();
  // Deletes the children.
  ~TPDAUIEngineElementBox() override;

  // --- Element operations ---------------------------------------------------
  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  // Paints the visible children at their positions.
  void Paint(IDC& dc, int x, int y) override;
  TPDAUIEngineElement* FindElementByNumericId(int32_t n) override;
  TPDAUIEngineElement* FindElementByClass(const DString& name) override;
  TPDAUIEngineElement* FindElementByTag(const DString& name) override;
  void CollectElements(VectorP<TPDAUIEngineElement>& out, bool onlyUsable) override;
  // Removes and deletes the children, then leaves the page.
  void Detach() override;
  bool IsAnimating() override;

  // --- Box operations, in slot order --------------------------------------------
  // Appends the child (the box owns it from now on) and loads it.
  virtual void AddChild(TPDAUIEngineElement* child, TPDAUIEngineXml* node = nullptr,
                        TFicheroITV* stream = nullptr);
  // FIXME: InsertChild comes here with the box work.
  // Detaches and deletes the child; a child that is not here is ignored.
  virtual void RemoveChild(TPDAUIEngineElement* child);
  // FIXME: FindElementById and TryFindElementById follow with the box work.

  void RemoveAllChildren();
  int ChildCount() const { return children.Count(); }
  TPDAUIEngineElement* ChildAt(int index) const { return children.At(index); }
  int IndexOfChild(const TPDAUIEngineElement* child) const { return children.IndexOf(child); }

  int32_t layoutKind = kVertical;
  int32_t layoutColumns = 4;
  int32_t layoutRows = 4;
  int32_t cardIndex = 0;
  int32_t tableSkipCells = 0;
  bool resizeCellOnOverflowY = false;
  VectorP<TPDAUIEngineElement> children{10, 10, true};
  // FIXME: the scroll bar, the box scale and the overflow rules follow with the box work.

 private:
  // Deletes a child that has left the box, or leaves it to the page while
  // a delivery into the page runs (the child's own code may be on the stack).
  void DisposeOf(TPDAUIEngineElement* child);
};
