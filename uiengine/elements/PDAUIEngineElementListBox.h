// A list that pages fill from code: a vertical list, a grid (a minimum item
// width set) or a horizontal strip. It lays its items out itself, draws only
// those in view, keeps one selection and scrolls through the scroll bar it
// embeds. Pages hear of the user's actions through the commands its
// attributes name and may draw items themselves through three callbacks.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/PDAUIEngineElement.h"
#include "PDAUIEngineElementVScrollBar.h"
#include "PDAUIEnginePreparedPictures.h"
#include "fonts/PDAUIEngineShownText.h"

class TPDAUIEngineElementListBox : public TPDAUIEngineElement {
 public:
  // Bumped by every change the places of the rows depend on: an item added,
  // moved or taken out, or an item's visibility or own height changed. A
  // list keeps its rows' places until it moves on.
  class RowsGeneration {
   public:
    static uint32_t Current() { return counter.load(std::memory_order_relaxed); }
    static void Bump() { counter.fetch_add(1, std::memory_order_relaxed); }

   private:
    static inline std::atomic<uint32_t> counter{1};
  };
  // An item's field that the rows' places depend on: reads as the value,
  // and an assignment that changes it bumps the generation.
  template <typename T>
  class PlaceField {
   public:
    constexpr PlaceField(T initial) : value(initial) {}  // NOLINT: reads and writes as a T
    PlaceField(const PlaceField&) = default;
    PlaceField& operator=(const PlaceField& other) { return *this = other.value; }
    PlaceField& operator=(T next) {
      if (next != value) {
        value = next;
        RowsGeneration::Bump();
      }
      return *this;
    }
    operator T() const { return value; }  // NOLINT: reads as a T

   private:
    T value;
  };
  // One row of the list; pages derive from it to keep their own data.
  class ListBoxItem {
   public:
    ListBoxItem() = default;
    explicit ListBoxItem(int32_t value) { userValue = value; }
    // The image and the data stay their owners'.
    ListBoxItem(const DString& text, TDibIG* imageIn, void* dataIn) : image(imageIn), label(text), data(dataIn) {}
    virtual ~ListBoxItem() = default;
    // Called before the item is drawn (force: redo what it caches).
    virtual void PrepareToPaint(bool) {}
    // Every field back to a fresh item's.
    void Reset() { *this = ListBoxItem(); }

    int32_t userValue = 0;
    int32_t checked = 0;
    // Not owned.
    TDibIG* image = nullptr;
    // A second word for the page's own use.
    uint32_t userWord = 0;
    // Where the paint put the image and the item, in list coordinates less the scroll position.
    TRectIG imageRect;
    TRectIG itemRect;
    DString label;
    DString description;
    // The page's pointer for the row; not owned.
    void* data = nullptr;
    // Not read by the list.
    int32_t spare = -1;
    int32_t treeLevel = 0;
    // -1: the list's row height.
    PlaceField<int32_t> ownHeight = -1;
    bool enabled = true;
    PlaceField<bool> visible = true;
    bool expanded = false;
    bool treeNode = false;
    bool checkBoxShown = false;
    bool descriptionShown = false;
    bool arrowShown = false;
    bool contentShown = true;
    // 2: right-aligned texts.
    int32_t textAlign = 4;
    // What the list's rows show of label and description, kept by the list
    // until the text or the room of the row changes; the description's one
    // line and its wrapped lines are kept apart, as a paint asks for both.
    mutable TPDAUIEngineShownText shownLabel;
    mutable TPDAUIEngineShownText shownDescription;
    mutable TPDAUIEngineShownText shownDescriptionLines;
  };
  // The items, owned. The slot array doubles when it is full, so that a
  // page filling a long list one item at a time spends linear time. Every
  // change of the slots bumps the rows' generation.
  class ItemList : public VectorP<ListBoxItem> {
   public:
    ItemList() : VectorP<ListBoxItem>(kFirstSlots, kFirstSlots, true) {}
    int Insert(ListBoxItem* item, int index = -1) {
      growth = count > kFirstSlots ? count : kFirstSlots;
      RowsGeneration::Bump();
      return VectorP<ListBoxItem>::Insert(item, index);
    }
    int Swap(int a, int b) {
      RowsGeneration::Bump();
      return VectorP<ListBoxItem>::Swap(a, b);
    }
    void RemoveAt(int index) {
      RowsGeneration::Bump();
      VectorP<ListBoxItem>::RemoveAt(index);
    }
    void Clear(bool deleteElements) {
      RowsGeneration::Bump();
      VectorP<ListBoxItem>::Clear(deleteElements);
    }
    void SetBaseIndex(int index) {
      RowsGeneration::Bump();
      VectorP<ListBoxItem>::SetBaseIndex(index);
    }

   private:
    static constexpr int32_t kFirstSlots = 10;
  };
  // (user data, dc, rectangle, which, index, selected, showLabel[, any own height]).
  using PaintCallback = int (*)(void*, IDC&, const TRectIG&, int, int, int, int, int);

  TPDAUIEngineElementListBox();
  ~TPDAUIEngineElementListBox() override;

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  int GetPreferredHeight(int availableWidth) const override;
  void SetBounds(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void Paint(IDC& dc, int x, int y) override;
  TPDAUIEngineElement* FindElementByNumericId(int32_t n) override;
  void SetAttribute(const char* name, const char* value) override;
  DString GetAttribute(const char* name) override;
  void OnMouseDown(int x, int y, int button, int a, int b) override;
  void OnMouseMove(int x, int y, int button, bool& handled, int a, int b) override;
  void OnMouseWheel(int x, int y, int delta) override;
  void OnMouseUp(int x, int y, int button, bool& handled) override;
  void OnContextMenu(int x, int y, bool& handled) override;
  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnKeyUp(int key, bool& handled, uint32_t heldMs) override;
  void Detach() override;
  void CopyFrom(const TPDAUIEngineElement& other) override;
  void WriteCache(TFicheroITV& stream) override;
  bool IsAnimating() override;
  // True when the list's frame is one opaque colour: its background then
  // covers the whole rectangle before any row is drawn.
  bool PaintsOpaqueRect() override;

  int CountVisibleItems() const;
  // The item's place among the visible items; -1 for a bad index or a hidden item.
  int GetVisibleRank(int index) const;
  // The item's rectangle as the paint places it (element coordinates, scroll
  // applied), whether in view or not; empty for a bad index or a hidden item.
  TRectIG ItemCell(int index) const;
  // Scrolls so that the item is in view.
  void EnsureItemVisible(int index);
  // With no row selected, selects the first that shows and is enabled, as
  // the keys select: the selection is raised.
  void SelectFirstRowIfNone();
  void PaintItem(IDC& dc, const TPointIG& origin, ListBoxItem& item, int index);
  // Appends an item the list owns from now on.
  void AddItem(ListBoxItem* item) { items.Insert(item); }
  // Columns of the list or grid at the current size.
  int Columns() const;
  // Grid columns that fit an inner width: at least 1, whatever the paddings.
  int ColumnsIn(int innerWidth) const;
  // The item under the point (element coordinates), -1 none.
  int ItemAt(int px, int py, bool enabledOnly) const;
  bool IsGrid() const { return minimumItemWidth * listScale > 0; }
  bool IsKinetic() const;
  // Rows drawn by their owner: paint (null: the list's own rows again) is
  // called with user for every row, and the list repaints.
  void SetOwnerDraw(PaintCallback paint, void* user) {
    ownerDraw = paint != nullptr;
    itemPaintCallback = paint;
    callbackUserData = user;
    ForgetPaintedContent();
    Invalidate();
  }
  bool OwnerDraws() const { return ownerDraw; }
  // The page's own hooks over the list's rows: rowPaint is asked first for
  // each row's lower part (non-zero: it painted it), overlay after all rows.
  void SetPaintHooks(PaintCallback rowPaint, PaintCallback overlay, void* user) {
    descriptionPaintCallback = rowPaint;
    overlayPaintCallback = overlay;
    callbackUserData = user;
    ForgetPaintedContent();
    Invalidate();
  }

  ItemList items;
  TPDAUIEngineElementVScrollBar scrollBar;
  int32_t rowHeight = 22;
  int32_t selectedIndex = -1;
  // Normal, focus, hover, pressed, disabled; then four description colours.
  enum ItemState : int { kItemNormal, kItemFocus, kItemHover, kItemPressed, kItemDisabled, kItemStates };
  int32_t minimumItemWidth = 0;
  bool showImage = true;
  bool showLabel = true;
  bool moved = false;

 private:
  friend class TTestPeer;
  // The row icons and check boxes as drawn, kept between frames.
  mutable TPDAUIEnginePreparedPictures preparedPictures;
  // The content as last painted, kept so that a frame where the list only
  // scrolled paints just the rows it brings into view (see
  // PDAUIEngineElementListBoxCache.cpp); null until a paint keeps it.
  struct PaintCache;
  struct PaintCacheListLook;
  struct PaintCacheRowLook;
  std::unique_ptr<PaintCache> paintCache;
  // Set by a row's paint when the page's row hook painted part of it.
  bool rowHookPainted = false;
  // How far the pictures of the rows painted since it was last cleared
  // reached above or below their cells, the pictures placed whether drawn
  // anywhere or not.
  struct PictureOverhang {
    // The cell of the row being painted, in the coordinates of its pictures.
    TRectIG cell;
    int most = 0;
    void Note(const TRectIG& place);
  };
  mutable PictureOverhang pictureOverhang;
  // The steps of PaintItem. Those given the text rectangle take from it the
  // room they use.
  // The state the list's own frame is drawn in.
  int FrameState() { return !enabled ? kStateDisabled : IsFocused() ? kStateFocus : kStateNormal; }
  void PaintItemFrame(IDC& dc, const TRectIG& rect, int state) const;
  void PaintItemCheckBox(IDC& dc, const ListBoxItem& item, TRectIG& text, bool rtl) const;
  // A whole picture over the skin's transparency colour, from the kept
  // prepared copies.
  void DrawImage(IDC& dc, const TRectIG& place, const TDibIG* picture) const;
  // Where the item's image goes; empty when it has no side to go to.
  TRectIG PlaceItemImage(const ListBoxItem& item, TRectIG& text, bool rtl) const;
  void PaintItemImage(IDC& dc, const TPointIG& origin, ListBoxItem& item, TRectIG& text, bool rtl) const;
  void PaintItemArrow(IDC& dc, const ListBoxItem& item, TRectIG& text, bool rtl) const;
  // The parts of the item's label and description that a row can show, kept
  // in the item: a text of any length costs what the row shows.
  const DString& ShownLabel(const ListBoxItem& item) const;
  const DString& ShownDescription(const ListBoxItem& item, int lines = 1) const;
  void PaintItemTexts(IDC& dc, const ListBoxItem& item, TRectIG& text, const TRectIG& cell, int index, int state, int description,
                      bool rtl);
  // The label's and the description's rectangles of a two-line row: each as
  // tall as its font's line, descenders included, within the item's cell.
  void TwoLineRects(const TRectIG& text, const TRectIG& cell, TRectIG& upper, TRectIG& lower);
  // A description too long for its line wraps at words over the lines the
  // item's cell has below the label (lower becomes their rectangle); 1 when
  // it fits its line or no second line fits.
  int DescriptionLines(const ListBoxItem& item, const TRectIG& cell, const TRectIG& upper, TRectIG& lower);

  // The walk over the items that places them: content rectangle (element
  // coordinates), columns, column width and the running sums.
  struct CellWalk {
    TRectIG content;
    int columns = 1;
    int columnWidth = 0;
    int shown = 0;
    int runningTop = 0;
    bool anyOwnHeight = false;
  };
  CellWalk StartWalk() const;
  // The item's rectangle in element coordinates (scroll applied); false for a hidden item.
  bool NextCell(CellWalk& walk, int index, TRectIG& cell) const;
  // Moves the walk past a visible item; its top within the content, scroll not applied.
  int AdvanceWalk(CellWalk& walk, const ListBoxItem& item) const;
  // The walk's running state before each visible item, in order, with the
  // item's index and each item's rank: rebuilt in one pass when the rows'
  // generation, the number of items or the row geometry moved on.
  struct RowPlaces {
    struct Before {
      int32_t index;
      int32_t runningTop;
      bool anyOwnHeight;
    };
    uint32_t generation = 0;
    // No visible item has a height of its own: the rows lie a pitch apart.
    bool uniform = true;
    int count = -1;
    int columns = 0;
    int rowHeight = 0;
    int inner = 0;
    std::vector<Before> visible;
    std::vector<int32_t> rankOf;
  };
  const RowPlaces& Places() const;
  // The walk set just before the visible item of that rank.
  void ResumeWalk(CellWalk& walk, int rank) const;
  // The rank of the first visible item of a one-column list whose cell
  // reaches below top (element coordinates, scroll applied).
  int FirstRankInView(const CellWalk& walk, int top) const;
  // Drops the kept content: the next paint paints every row.
  void ForgetPaintedContent();
  // The theme's colour rules over the item colours, as over the box's own.
  void ApplyThemeToItems();
  // Paints the frame and the rows in view from the kept content, painting
  // afresh only what the kept pixels cannot give; false, having painted
  // nothing, when the list cannot keep its content (the caller paints).
  bool PaintThroughCache(IDC& dc, const TRectIG& outer, CellWalk& walk);
  // Whether the list's look lets the scroll move kept pixels (see PaintThroughCache).
  bool CanKeepContent(const CellWalk& walk);
  // Lets every row in view prepare itself, taking how each looks and the
  // pictures they draw.
  void PrepareRowsInView(const TRectIG& outer, CellWalk& walk, std::vector<PaintCacheRowLook>& rows,
                         std::vector<const TDibIG*>& pictures);
  PaintCacheListLook ListLookNow(const CellWalk& walk);
  // How far a row's drawing may reach out of its cell, its pictures reaching
  // pictureOverhang out of it.
  int RowReach(int pictureOverhang) const;
  // Whether the rows kept before may stay for the rows in view now.
  static bool KeptRowsServe(const std::vector<PaintCacheRowLook>& before, const std::vector<PaintCacheRowLook>& now);
  // How far into the content, from its top edge (atTop) or its bottom one,
  // the drawing of the nearest row wholly out of view there may reach, a
  // row's drawing reaching spread out of its cell; 0 when it reaches not in.
  int ReachFromOutOfView(const CellWalk& walk, bool atTop, int spread) const;
  // The cell of the visible item of that rank (element coordinates, scroll applied).
  TRectIG RankCell(const CellWalk& walk, int rank) const;
  // The top of the first row in view that lies wholly below line, the
  // content's bottom when none does.
  int FirstTopBelow(const CellWalk& walk, int line) const;
  // How far past the content's bottom the rows in view draw.
  int ReachBelowContent(const CellWalk& walk, int spread) const;
  void PaintKeptContent(IDC& dc, const TRectIG& outer, const TRectIG& content);
  // Paints the rows in view into the kept content, clipped to band (element
  // coordinates); reach: how far a row's drawing may reach out of its cell.
  void PaintIntoCache(const CellWalk& walk, const TRectIG& band, int reach);
  // Turns the kept content by the scroll's delta and paints afresh the bands
  // at both edges that the kept pixels cannot give.
  void PaintScrolledBands(const CellWalk& walk, int delta, int reach);
  // A vertical span of element coordinates (scroll applied).
  struct RowSpan {
    int top;
    int bottom;
  };
  // Calls visit for every row in view, in order, its itemRect set; walk
  // goes on as it passes them. span (null: the whole content) narrows the
  // rows to those whose cells reach into it.
  void ForRowsInView(CellWalk& walk, const TRectIG& outer, const std::function<void(ListBoxItem&, int)>& visit,
                     const RowSpan* span = nullptr);
  int PaddingPx(int side) const { return style.padding.pixels[side]; }
  int RowsPerPage() const;
  bool ClickInCheckZone(const ListBoxItem& item, int px, int py) const;
  // The release of a press that opened the context menu: it only ends the press.
  void EndPressThatOpenedMenu();
  // A kinetic list's tap on another row selects it; false when it hit the
  // selected row or none.
  bool SelectTappedRow(int px, int py);
  // A release on the selected row: checks it, or raises its image's event or
  // the list's command, as the handler's last act.
  void ReleaseOnSelectedRow(int px, int py);
  void RaiseSelection(int x);
  void MoveSelection(int index, bool& handled);
  // Whether Return raises a command of the list's own.
  bool RaisesOnReturn() const;
  int KeyUp(int columns);
  int KeyDown(int columns, bool& none);
  int PageBack(int n);
  int PageForward(int n);
  bool PopupOpen();

  int32_t itemWidth = 80;
  int32_t indentWidth = 22;
  int32_t checkBoxWidth = 22;
  TColorIG foregroundItem[kItemStates];
  TColorIG foregroundDescription[4];
  TPDAUIEngineBackground backgroundItem[kItemStates];
  TPDAUIEngineBackground backgroundItemH[kItemStates];
  TPDAUIEngineBorder borderItem[kItemStates];
  TPDAUIEnginePadding itemPadding;
  TPDAUIEnginePadding itemMargin;
  bool barHoldsPointer = false;
  bool showDescription = false;
  int32_t showLabelMultilines = -1;
  bool showCheckBox = false;
  bool showHorizontal = false;
  bool showCheckBoxAtRight = false;
  DString onSelectedIndexChangedCommand;
  DString onSelectedCheckedUncheckedCommand;
  TDibIG* checkBoxImage = nullptr;
  TDibIG* checkMarkImage = nullptr;
  TDibIG* moreItemsImage = nullptr;
  TDibIG* moreItemsInverseImage = nullptr;
  TDibIG* treeExpanderImage = nullptr;
  bool ownerDraw = false;
  bool raiseCommandOnMouseDown = true;
  bool focusSelectedItemAlways = true;
  bool raiseSelectedCheckedUncheckedCommandWhenUncheckedByKey = false;
  PaintCallback itemPaintCallback = nullptr;
  PaintCallback descriptionPaintCallback = nullptr;
  PaintCallback overlayPaintCallback = nullptr;
  void* callbackUserData = nullptr;
  float listScale = 1.0f;
  bool swapImageSide = false;
  int32_t pressX = 0;
  int32_t pressY = 0;
  bool pointerDown = false;
  // Set when the press under way opened a context menu: its release then
  // only ends the press and clicks nothing.
  bool pressOpenedMenu = false;
  int32_t effectiveAlign = 0;
  int32_t imagePosition = 4;

  int32_t minimumItemHeight = 0;
  TPDAUIEngineFontDescription fontItemDescription;
  mutable RowPlaces places;
};
