// The container element: an ordered list of children that it owns, the
// searches over its subtree and the layout attributes.
#pragma once

#include <vector>

#include "base/PDAUIEngineElement.h"

class TPDAUIEngineElementVScrollBar;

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
    kLayoutKindCount,
  };
  // Who absorbs a shortage ("overflow") or spare room ("underflow").
  enum FlexRule : int32_t { kFlexNone, kFlexLastChild, kFlexFirstChild, kFlexSecondChild };

  TPDAUIEngineElementBox();
  // Deletes the children.
  ~TPDAUIEngineElementBox() override;

  // --- Element operations ---------------------------------------------------
  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  int GetPreferredHeight(int availableWidth) const override;
  int GetPreferredWidth(int availableHeight) const override;
  // Places the box, then its visible children by the layout kind.
  void SetBounds(int32_t x, int32_t y, int32_t width, int32_t height) override;
  // The box's own bounds alone: its children wait for the SetBounds that
  // follows. A kind that places itself in a SetBounds of its own takes that
  // one here too.
  bool SetBoundsAhead(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void Paint(IDC& dc, int x, int y) override;
  // A plain box: kinds built on it paint in ways of their own.
  bool KeepsGroundNote() const override;
  // A plain box with an opaque frame of one colour (boxes of other kinds
  // draw in their own ways and answer false).
  bool PaintsOpaqueRect() override;
  // A plain box: the inside of its border when its background is one opaque
  // colour, else what its children cover (none in a scrolling box).
  void CollectOpaqueAreas(int ox, int oy, std::vector<TRectIG>& out) override;
  TPDAUIEngineElement* HitTest(int px, int py) override;
  TPDAUIEngineElement* FindElementByNumericId(int32_t n) override;
  TPDAUIEngineElement* FindElementByClass(const DString& name) override;
  TPDAUIEngineElement* FindElementByTag(const DString& name) override;
  void CollectElements(VectorP<TPDAUIEngineElement>& out, bool onlyUsable) override;
  void SetAttribute(const char* name, const char* value) override;
  DString GetAttribute(const char* name) override;
  void GetAbsoluteRect(TRectIG& rect) override;
  void GetAbsoluteBounds(TBounds& bounds) override;
  // A scrolling box hands the wheel to its scroll bar.
  void OnMouseWheel(int x, int y, int delta) override;
  // Enter and Space activate a box that has a command.
  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnKeyUp(int key, bool& handled, uint32_t heldMs) override;
  // Removes and deletes the children, then leaves the page.
  void Detach() override;
  void CopyFrom(const TPDAUIEngineElement& other) override;
  void WriteCache(TFicheroITV& stream) override;
  void SnapFontSize() override;
  void TranslateTexts() override;
  void ClearSizeCache() override;
  int GetMemorySize() override;
  bool IsAnimating() override;

  // --- Box operations, in slot order --------------------------------------------
  // Appends the child (the box owns it from now on) and loads it.
  virtual void AddChild(TPDAUIEngineElement* child, TPDAUIEngineXml* node = nullptr,
                        TFicheroITV* stream = nullptr);
  virtual void InsertChild(TPDAUIEngineElement* child, int index, TPDAUIEngineXml* node = nullptr,
                           TFicheroITV* stream = nullptr);
  // Detaches and deletes the child; a child that is not here is ignored.
  virtual void RemoveChild(TPDAUIEngineElement* child);
  // The element of this id in the subtree, or null; with report set a
  // missing id is shown as a message and the engine told of a load error.
  virtual TPDAUIEngineElement* FindElementById(const DString& elementId, bool report = false);
  // The same walk over the ids that application code assigns (lookupId).
  virtual TPDAUIEngineElement* TryFindElementById(const DString& elementId);

  void RemoveAllChildren();
  int ChildCount() const { return children.Count(); }
  TPDAUIEngineElement* ChildAt(int index) const { return children.At(index); }
  int IndexOfChild(const TPDAUIEngineElement* child) const { return children.IndexOf(child); }
  int CountVisibleChildren() const;
  // The child's place among the visible children, -1 when it is not one.
  int VisibleIndexOfChild(const TPDAUIEngineElement* child) const;
  static void ScaleRect(const TRectIG& source, TRectIG& target, float factor);
  // Content origin and size inside border and padding.
  int ContentLeft();
  int ContentTop();

  int32_t layoutKind = kVertical;
  int32_t layoutColumns = 4;
  int32_t layoutRows = 4;
  int32_t cardIndex = 0;
  VectorP<TPDAUIEngineElement> children{10, 10, true};
  // Owned; exists only in a loaded VerticalScroll box and is not a child.
  TPDAUIEngineElementVScrollBar* scrollBar = nullptr;

  // Puts the box scale in place of the UI scale for its lifetime.
  class ScaleScope {
   public:
    explicit ScaleScope(const TPDAUIEngineElementBox& box);
    ~ScaleScope();
    ScaleScope(const ScaleScope&) = delete;
    ScaleScope& operator=(const ScaleScope&) = delete;

   private:
    float m_saved = 0.0f;
    bool m_active = false;
  };

 protected:
  void LoadChildrenFromStream(TFicheroITV& stream);
  void LoadChildrenFromNode(TPDAUIEngineXml& node);
  void CreateScrollBar(TPDAUIEngineXml* node, TFicheroITV* stream);
  // Layout passes by kind.
  void LayoutVertical();
  void LayoutHorizontal();
  void LayoutFlow();
  void LayoutStack();
  void LayoutVerticalScroll();
  void LayoutTable();
  void LayoutCards();
  void LayoutAuto();
  int StackVertically(int contentWidth, const TPDAUIEngineElement* grown, int extra);
  int ContentHeight(int availableWidth) const;
  int ContentWidth(int availableHeight) const;
  // The steps of ContentHeight by kind: a column, a row, a flow, a table.
  int64_t StackedHeight(int availableWidth) const;
  int64_t RowHeight(int availableWidth) const;
  int64_t FlowHeight(int availableWidth) const;
  int64_t TableHeight(int availableWidth) const;
  void PaintChildren(IDC& dc, int ox, int oy);
  void PaintChild(IDC& dc, TPDAUIEngineElement& child, int ox, int oy);
  // The background and border of state over outer, but where covered; true
  // when it opened the engine's ground note on the frame's fill.
  bool PaintFrame(IDC& dc, const TRectIG& outer, int state, const std::vector<TRectIG>& covered);
  bool NotePlainFrame(IDC& dc, const TRectIG& outer, int state, const std::vector<TRectIG>& covered);
  void GiveBackGroundNote(bool noted);
  // What the visible children, each drawn at its place from the origin
  // (ox, oy), cover with opaque pixels of their own.
  virtual void CollectChildrenOpaqueAreas(int ox, int oy, std::vector<TRectIG>& out);
  // What a box that paints as a plain box covers: the inside of its border
  // when its background is one opaque colour, else what its children cover
  // (none in a scrolling box). Kinds that paint so call it from
  // CollectOpaqueAreas.
  void CollectBoxOpaqueAreas(int ox, int oy, std::vector<TRectIG>& out);
  // Asks for another frame when the children no longer cover what they
  // covered before this box was painted from (ox, oy).
  void RepaintWhenCoverMoved(const std::vector<TRectIG>& covered, int ox, int oy);
  TPDAUIEngineElement* HitChildren(int px, int py, bool lastFirst, bool needVisibleFlag);

 private:
  friend class TTestPeer;
  // Deletes a child that has left the box, or leaves it to the page while
  // a delivery into the page runs (the child's own code may be on the stack).
  void DisposeOf(TPDAUIEngineElement* child);

  int32_t tableSkipCells = 0;
  bool resizeCellOnOverflowY = false;
  bool scrollBarOverlays = false;
  // Replaces the UI scale while the box loads, lays out and paints; 0 none.
  float boxScale = 0.0f;
  bool drawInInvertOrder = false;
  // Set by derived elements that draw their own frame.
  bool noOwnBackground = false;
  int32_t overflowY = kFlexNone;
  int32_t overflowX = kFlexNone;
  int32_t underflowY = kFlexNone;
  int32_t underflowX = kFlexNone;
};
