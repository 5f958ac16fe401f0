// The box's preferred sizes, measured from its visible children by layout kind.
// Sums over the children are worked in 64 bits and kept within the layout's
// bound, so that many children of the largest size cannot overflow them.
#include <algorithm>
#include <cstdint>

#include "PDAUIEngine.h"
#include "PDAUIEngineElementBox.h"
#include "base/PDAUIEngineElementKindHelpers.h"

namespace {

using Element = TPDAUIEngineElement;

int MarginLeft(Element* c) { return c->style.margin.GetLeft(); }
int MarginTop(Element* c) { return c->style.margin.GetTop(); }
int MarginRight(Element* c) { return c->style.margin.GetRight(); }
int MarginBottom(Element* c) { return c->style.margin.GetBottom(); }

// kVerticalScroll is not counted here: ContentHeight leaves the content of such a box at 0, and
// ContentWidth has to name that kind beside this test.
bool IsVerticalKind(int kind) {
  return kind == TPDAUIEngineElementBox::kVertical || kind == TPDAUIEngineElementBox::kVerticalInverted ||
         kind == TPDAUIEngineElementBox::kVerticalSpaced;
}

bool IsHorizontalKind(int kind) {
  return kind == TPDAUIEngineElementBox::kHorizontal || kind == TPDAUIEngineElementBox::kHorizontalInverted ||
         kind == TPDAUIEngineElementBox::kHorizontalAutoLeftToRight ||
         kind == TPDAUIEngineElementBox::kHorizontalSpaced ||
         kind == TPDAUIEngineElementBox::kHorizontalInvertedSpaced;
}

using zw_element::Limit;

}  // namespace

// A size supplied by SizeInUnit is returned as it is, past the minimum and maximum. Otherwise the
// box's own edges are added to the content and the sum is limited: a border of 2, paddings of 5
// and 5 and a content of 100 give 114.
int TPDAUIEngineElementBox::GetPreferredHeight(int availableWidth) const {
  int given = 0;
  if (SizeInUnit(true, given)) return given;
  ScaleScope scale(*this);
  const int b = BorderWidth();
  const int own = 2 * b + style.padding.GetTop() + style.padding.GetBottom();
  return Limit(own + ContentHeight(availableWidth), minimumHeight, maximumHeight);
}

int TPDAUIEngineElementBox::GetPreferredWidth(int availableHeight) const {
  int given = 0;
  if (SizeInUnit(false, given)) return given;
  ScaleScope scale(*this);
  const int b = BorderWidth();
  const int own = 2 * b + style.padding.GetLeft() + style.padding.GetRight();
  return Limit(own + ContentWidth(availableHeight), minimumWidth, maximumWidth);
}

// Here aw is the width of the whole box, and each helper takes off the edges it reckons with. A
// kind with no branch, or a table without resizeCellOnOverflowY, measures 0, so its height comes
// from the edges and the limits.
int TPDAUIEngineElementBox::ContentHeight(int aw) const {
  const int n = ChildCount();
  int64_t c = 0;
  if (IsVerticalKind(layoutKind)) {
    c = StackedHeight(aw);
  } else if (IsHorizontalKind(layoutKind)) {
    c = RowHeight(aw);
  } else if (layoutKind == kFlow) {
    c = FlowHeight(aw);
  } else if (layoutKind == kTable && resizeCellOnOverflowY) {
    c = TableHeight(aw);
  } else if ((layoutKind == kCardVertical || layoutKind == kCardHorizontal) && n > 0) {
    // An index out of range falls to the nearest card: 7 among 3 children picks child 2. The test
    // for n > 0 must stay, since clamp needs its upper bound not to lie below the lower one.
    Element* e = ChildAt(std::clamp(cardIndex, 0, n - 1));
    if (layoutKind == kCardVertical) c = int64_t{MarginTop(e)} + e->GetPreferredHeight(width) + MarginBottom(e);
    else if (e->visible) c = int64_t{MarginTop(e)} + e->GetPreferredHeight(aw) + MarginBottom(e);
  }
  return BoundLayoutLength(c);
}

int64_t TPDAUIEngineElementBox::StackedHeight(int aw) const {
  const TPDAUIEnginePadding& p = style.padding;
  const int padLeft = p.GetLeft(), padRight = p.GetRight(), spacing = p.GetInner();
  int64_t c = 0;
  for (int i = 0; i < ChildCount(); ++i) {
    Element* e = ChildAt(i);
    if (!e->visible) continue;
    // Spacing follows each visible child, the last one too: three children of 20 with a spacing of
    // 4 measure 72.
    c += int64_t{MarginTop(e)} + e->GetPreferredHeight(aw - padLeft - padRight - MarginLeft(e) - MarginRight(e)) +
         MarginBottom(e) + spacing;
  }
  return c;
}

// Two passes are needed: how far a child may spread is known only once the widths of all the
// others have been taken off.
int64_t TPDAUIEngineElementBox::RowHeight(int aw) const {
  const TPDAUIEnginePadding& p = style.padding;
  const int n = ChildCount();
  // What the other children leave of the width is each one's to wrap in.
  int64_t free = int64_t{aw} - 2 * BorderWidth() - p.GetRight() - p.GetLeft();
  VectorS<int> widths(10, 10);
  for (int i = 0; i < n; ++i) {
    Element* e = ChildAt(i);
    // A hidden child still records a 0, so that the index in widths stays the index of the child
    // in the second pass.
    const int w = !e->visible ? 0 : e->minimumWidth > 0 ? e->minimumWidth : e->GetPreferredWidth(99999);
    widths.Insert(w);
    free -= w;
  }
  int64_t c = 0;
  for (int i = 0; i < n; ++i) {
    Element* e = ChildAt(i);
    if (!e->visible) continue;
    // The child gets its own width back on top of what is left: with 300 to share and widths of
    // 100, 80 and 60, free is 60 and the first child may wrap in 160.
    const int wrapWidth = BoundLayoutLength(free + *widths.At(i));
    c = std::max(c, int64_t{MarginTop(e)} + e->GetPreferredHeight(wrapWidth) + MarginBottom(e));
  }
  return c;
}

// Walks the children as a layout would: xx is where the next child starts, row the tallest child
// of the open row, and c the height of the closed rows with the spacing after each.
int64_t TPDAUIEngineElementBox::FlowHeight(int aw) const {
  const TPDAUIEnginePadding& p = style.padding;
  const int border = BorderWidth(), padLeft = p.GetLeft(), padRight = p.GetRight(), spacing = p.GetInner();
  int64_t c = 0, xx = padLeft, row = 0;
  bool rowEmpty = true;
  for (int i = 0; i < ChildCount(); ++i) {
    Element* e = ChildAt(i);
    if (!e->visible) continue;
    const int w =
        e->GetPreferredWidth(height - 2 * border - MarginTop(e) - MarginBottom(e) - p.GetTop() - p.GetBottom());
    const int h = e->GetPreferredHeight(aw - 2 * border - MarginLeft(e) - MarginRight(e) - padLeft - padRight);
    // With aw 200, side paddings of 10, a spacing of 5 and children 80 wide, the second ends at
    // 175 and stays, while the third would end at 260, past 190, and opens a new row. The first
    // child of a row never wraps, however wide, or an empty row would be counted above it.
    if (!rowEmpty && xx + MarginLeft(e) + MarginRight(e) + w >= int64_t{aw} - padRight) {
      c += row + spacing;
      row = 0;
      xx = padLeft;
    }
    rowEmpty = false;
    row = std::max(row, int64_t{MarginTop(e)} + h + MarginBottom(e));
    xx += int64_t{MarginLeft(e)} + w + MarginRight(e) + spacing;
  }
  return c + row;
}

int64_t TPDAUIEngineElementBox::TableHeight(int aw) const {
  const TPDAUIEnginePadding& p = style.padding;
  const int spacing = p.GetInner();
  const int columns = std::max(layoutColumns, 1);
  const int cw = (aw - 2 * BorderWidth() - (columns - 1) * spacing - p.GetRight() - p.GetLeft()) / columns;
  int64_t c = 0;
  // Skipped cells only shift the starting column: 7 skipped cells in 3 columns start at column 1,
  // and the two whole rows among them add no height.
  int64_t column = std::max(tableSkipCells, 0) % columns;
  int row = 0;
  bool finished = false;
  for (int i = 0; i < ChildCount(); ++i) {
    Element* e = ChildAt(i);
    if (!e->visible) continue;
    const int cellWidth = BoundLayoutLength(int64_t{cw} * e->colspan - MarginLeft(e) - MarginRight(e));
    row = std::max(row, e->GetPreferredHeight(cellWidth));
    column += e->colspan;
    finished = column >= columns;
    if (finished) {
      // The rowspan of the child that closes the row multiplies its height: 2 with a row of 30 and
      // a spacing of 4 adds 68.
      c += int64_t{e->rowspan} * (row + spacing);
      row = 0;
      column = 0;
    }
  }
  // When the last visible child closed its row, the spacing after that row is taken off again;
  // otherwise the open row is still to be added. With no visible child this gives 0.
  return finished ? c - spacing : c + row;
}

// Kinds that stack downwards take their widest child, and rows add up their children with a
// spacing after each. kCardHorizontal is summed as a row here, though its height comes from one
// card alone.
int TPDAUIEngineElementBox::ContentWidth(int ah) const {
  const int spacing = style.padding.GetInner();
  const int n = ChildCount();
  int64_t c = 0;
  if (IsVerticalKind(layoutKind) || layoutKind == kVerticalScroll) {
    for (int i = 0; i < n; ++i) {
      Element* e = ChildAt(i);
      if (e->visible) c = std::max(c, int64_t{MarginLeft(e)} + e->GetPreferredWidth(ah) + MarginRight(e));
    }
  } else if (IsHorizontalKind(layoutKind) || layoutKind == kCardHorizontal) {
    for (int i = 0; i < n; ++i) {
      Element* e = ChildAt(i);
      if (e->visible) c += int64_t{MarginLeft(e)} + e->GetPreferredWidth(ah) + MarginRight(e) + spacing;
    }
  } else if (layoutKind == kCardVertical && n > 0) {
    Element* e = ChildAt(std::clamp(cardIndex, 0, n - 1));
    c = int64_t{MarginLeft(e)} + e->GetPreferredWidth(ah) + MarginRight(e);
  }
  return BoundLayoutLength(c);
}
