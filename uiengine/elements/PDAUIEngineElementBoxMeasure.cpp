// The box's preferred sizes, measured from its visible children by layout kind.
// Sums over the children are worked in 64 bits and kept within the layout's
// bound, so that many children of the largest size cannot overflow them.
#include <algorithm>
#include <cstdint>

#include "PDAUIEngine.h"
#include "PDAUIEngineElementBox.h"
#include "PDAUIEngineElementKindHelpers.h"

namespace {

using Element = TPDAUIEngineElement;

int ML(Element* c) { return c->style.margin.GetLeft(); }
int MT(Element* c) { return c->style.margin.GetTop(); }
int MR(Element* c) { return c->style.margin.GetRight(); }
int MB(Element* c) { return c->style.margin.GetBottom(); }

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

int TPDAUIEngineElementBox::GetPreferredHeight(int availableWidth) {
  if (heightUnit != 0 && engine != nullptr) return engine->LengthToPixels(rawHeight, heightUnit, this);
  ScaleScope scale(*this);
  const int b = BorderWidth();
  const int own = 2 * b + style.padding.GetTop() + style.padding.GetBottom();
  return Limit(own + ContentHeight(availableWidth), minimumHeight, maximumHeight);
}

int TPDAUIEngineElementBox::GetPreferredWidth(int availableHeight) {
  if (widthUnit != 0 && engine != nullptr) return engine->LengthToPixels(rawWidth, widthUnit, this);
  ScaleScope scale(*this);
  const int b = BorderWidth();
  const int own = 2 * b + style.padding.GetLeft() + style.padding.GetRight();
  return Limit(own + ContentWidth(availableHeight), minimumWidth, maximumWidth);
}

int TPDAUIEngineElementBox::ContentHeight(int aw) {
  TPDAUIEnginePadding& p = style.padding;
  const int B = BorderWidth(), pL = p.GetLeft(), pR = p.GetRight(), pI = p.GetInner();
  const int n = ChildCount();
  int64_t c = 0;
  if (IsVerticalKind(layoutKind)) {
    for (int i = 0; i < n; ++i) {
      Element* e = ChildAt(i);
      if (e->visible) c += int64_t{MT(e)} + e->GetPreferredHeight(aw - pL - pR - ML(e) - MR(e)) + MB(e) + pI;
    }
  } else if (IsHorizontalKind(layoutKind)) {
    int64_t free = int64_t{aw} - 2 * B - pR - pL;
    VectorS<int> widths(10, 10);
    for (int i = 0; i < n; ++i) {
      Element* e = ChildAt(i);
      const int w = !e->visible ? 0 : e->minimumWidth > 0 ? e->minimumWidth : e->GetPreferredWidth(99999);
      widths.Insert(w);
      free -= w;
    }
    for (int i = 0; i < n; ++i) {
      Element* e = ChildAt(i);
      if (!e->visible) continue;
      c = std::max(c, int64_t{MT(e)} + e->GetPreferredHeight(BoundLayoutLength(free + *widths.At(i))) + MB(e));
    }
  } else if (layoutKind == kFlow) {
    int64_t xx = pL, row = 0;
    bool rowEmpty = true;
    for (int i = 0; i < n; ++i) {
      Element* e = ChildAt(i);
      if (!e->visible) continue;
      const int w = e->GetPreferredWidth(height - 2 * B - MT(e) - MB(e) - p.GetTop() - p.GetBottom());
      const int h = e->GetPreferredHeight(aw - 2 * B - ML(e) - MR(e) - pL - pR);
      if (!rowEmpty && xx + ML(e) + MR(e) + w >= int64_t{aw} - pR) {
        c += row + pI;
        row = 0;
        xx = pL;
      }
      rowEmpty = false;
      row = std::max(row, int64_t{MT(e)} + h + MB(e));
      xx += int64_t{ML(e)} + w + MR(e) + pI;
    }
    c += row;
  } else if (layoutKind == kTable && resizeCellOnOverflowY) {
    const int columns = std::max(layoutColumns, 1);
    const int cw = (aw - 2 * B - (columns - 1) * pI - pR - pL) / columns;
    int64_t column = std::max(tableSkipCells, 0) % columns;
    int row = 0;
    bool finished = false;
    for (int i = 0; i < n; ++i) {
      Element* e = ChildAt(i);
      if (!e->visible) continue;
      row = std::max(row, e->GetPreferredHeight(BoundLayoutLength(int64_t{cw} * e->colspan - ML(e) - MR(e))));
      column += e->colspan;
      finished = column >= columns;
      if (finished) {
        c += int64_t{e->rowspan} * (row + pI);
        row = 0;
        column = 0;
      }
    }
    c = finished ? c - pI : c + row;
  } else if ((layoutKind == kCardVertical || layoutKind == kCardHorizontal) && n > 0) {
    Element* e = ChildAt(std::clamp(cardIndex, 0, n - 1));
    if (layoutKind == kCardVertical) c = int64_t{MT(e)} + e->GetPreferredHeight(width) + MB(e);
    else if (e->visible) c = int64_t{MT(e)} + e->GetPreferredHeight(aw) + MB(e);
  }
  return BoundLayoutLength(c);
}

int TPDAUIEngineElementBox::ContentWidth(int ah) {
  const int pI = style.padding.GetInner();
  const int n = ChildCount();
  int64_t c = 0;
  if (IsVerticalKind(layoutKind) || layoutKind == kVerticalScroll) {
    for (int i = 0; i < n; ++i) {
      Element* e = ChildAt(i);
      if (e->visible) c = std::max(c, int64_t{ML(e)} + e->GetPreferredWidth(ah) + MR(e));
    }
  } else if (IsHorizontalKind(layoutKind) || layoutKind == kCardHorizontal) {
    for (int i = 0; i < n; ++i) {
      Element* e = ChildAt(i);
      if (e->visible) c += int64_t{ML(e)} + e->GetPreferredWidth(ah) + MR(e) + pI;
    }
  } else if (layoutKind == kCardVertical && n > 0) {
    Element* e = ChildAt(std::clamp(cardIndex, 0, n - 1));
    c = int64_t{ML(e)} + e->GetPreferredWidth(ah) + MR(e);
  }
  return BoundLayoutLength(c);
}
