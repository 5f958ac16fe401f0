// The box layout engine: SetBounds places the box and then its visible
// children by the layout kind, top-down in one pass; the two measuring
// operations say how large the box would like to be. Integer divisions
// truncate toward zero; a few kinds work in float as noted. Running positions
// and sums over the children are 64-bit and every placed position and size is
// kept within the layout's bound, so that a box of many children of the
// largest size cannot overflow them.
#include <algorithm>
#include <cstdint>

#include "PDAUIEngineElementBox.h"
#include "PDAUIEngineElementVScrollBar.h"
#include "PDAUIEngineSkinSettings.h"

namespace {

using Element = TPDAUIEngineElement;

bool RightToLeft() {
  return g_skinSettings != nullptr && g_skinSettings->rightToLeft != 0;
}

// The box's metrics that every pass reads.
struct Frame {
  int W, H, B, pL, pT, pR, pB, pI;
  int L0() const { return B + pL; }
  int T0() const { return B + pT; }
  int CW() const { return W - 2 * B - pL - pR; }
  int CH() const { return H - 2 * B - pT - pB; }
};

Frame FrameOf(TPDAUIEngineElementBox& box) {
  TPDAUIEnginePadding& p = box.style.padding;
  return Frame{box.width, box.height, box.BorderWidth(), p.GetLeft(), p.GetTop(), p.GetRight(), p.GetBottom(),
               p.GetInner()};
}

int ML(Element* c) { return c->style.margin.GetLeft(); }
int MT(Element* c) { return c->style.margin.GetTop(); }
int MR(Element* c) { return c->style.margin.GetRight(); }
int MB(Element* c) { return c->style.margin.GetBottom(); }

void Place(Element* c, int64_t x, int64_t y, int64_t w, int64_t h) {
  c->SetBounds(BoundLayoutLength(x), BoundLayoutLength(y), BoundLayoutLength(w), BoundLayoutLength(h));
}

void MoveBy(Element* c, int64_t dx, int64_t dy) {
  c->x = BoundLayoutLength(c->x + dx);
  c->y = BoundLayoutLength(c->y + dy);
}

// The visible children in order.
void Visible(const TPDAUIEngineElementBox& box, VectorP<Element>& out) {
  for (int i = 0; i < box.ChildCount(); ++i) {
    if (box.ChildAt(i)->visible) out.Insert(box.ChildAt(i));
  }
}

// The child that a flex rule names among the visible ones, or null.
Element* RuleTarget(VectorP<Element>& list, int rule) {
  const int n = list.Count();
  if (rule == TPDAUIEngineElementBox::kFlexFirstChild && n > 0) return list.At(0);
  if (rule == TPDAUIEngineElementBox::kFlexSecondChild && n > 1) return list.At(1);
  if (rule == TPDAUIEngineElementBox::kFlexLastChild && n > 0) return list.At(n - 1);
  return nullptr;
}

int Weight(Element* c, Element* target, bool byRule) {
  if (byRule) return c == target ? 1 : 0;
  return std::max(c->flex, 0);
}

int ClampColumns(int n) {
  return std::max(n, 1);
}

}  // namespace

void TPDAUIEngineElementBox::SetBounds(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
  ScaleScope scale(*this);
  TPDAUIEngineElement::SetBounds(newX, newY, newWidth, newHeight);
  switch (layoutKind) {
    case kVertical:
    case kVerticalInverted:
    case kVerticalSpaced: LayoutVertical(); break;
    case kHorizontal:
    case kHorizontalInverted:
    case kHorizontalAutoLeftToRight:
    case kHorizontalSpaced:
    case kHorizontalInvertedSpaced: LayoutHorizontal(); break;
    case kFlow: LayoutFlow(); break;
    case kAbsolute:
      for (int i = 0; i < ChildCount(); ++i) {
        Element* c = ChildAt(i);
        if (c->visible) Place(c, c->x, c->y, c->width, c->height);
      }
      break;
    case kStack:
    case kStackInverted: LayoutStack(); break;
    case kVerticalScroll: LayoutVerticalScroll(); break;
    case kTable: LayoutTable(); break;
    case kCardVertical:
    case kCardHorizontal: LayoutCards(); break;
    case kAutoLayout: LayoutAuto(); break;
    default: break;
  }
}

void TPDAUIEngineElementBox::LayoutVertical() {
  const Frame f = FrameOf(*this);
  VectorP<Element> list(10, 10, false);
  Visible(*this, list);
  const int a = align == kAuto ? (RightToLeft() ? kEnd : kStart) : align;
  int64_t yy = f.T0();
  int64_t flexSum = 0;
  for (int i = 0; i < list.Count(); ++i) {
    Element* c = list.At(i);
    const int h = c->GetPreferredHeight(f.CW() - ML(c) - MR(c));
    if (a == kStretch) {
      Place(c, f.L0() + ML(c), yy + MT(c), f.CW() - ML(c) - MR(c), h);
    } else if (a != kAutoInvert) {
      const int w = c->GetPreferredWidth(h);
      int left = f.L0() + ML(c);
      if (a == kCenter) left += (f.W - 2 * f.B - f.pR - f.pL) / 2 - w / 2;
      if (a == kEnd) left = f.W - f.B - f.pR - w + ML(c);
      Place(c, left, yy + MT(c), w, h);
    }
    yy += int64_t{MT(c)} + c->height + MB(c) + f.pI;
    flexSum += std::max(c->flex, 0);
  }
  const int remaining = BoundLayoutLength(int64_t{f.H} - f.B - f.pB - (yy - f.pI));
  Element* target = nullptr;
  const bool byRule = flexSum == 0;
  if (byRule && remaining != 0) {
    const int rule = remaining < 0 ? overflowY : (underflowY == kFlexSecondChild ? kFlexNone : underflowY);
    if (rule != kFlexNone) {
      target = RuleTarget(list, rule);
      flexSum = 1;
    }
  }
  if (remaining != 0 && flexSum > 0) {
    const int share = static_cast<int>(remaining / flexSum);
    int64_t shift = 0, bottom = 0, used = 0;
    for (int i = 0; i < list.Count(); ++i) {
      Element* c = list.At(i);
      if (shift != 0 && !c->IsPopup()) {
        MoveBy(c, 0, shift);
        bottom = std::max(bottom, int64_t{c->y} + c->height + MB(c));
      }
      const int w = Weight(c, target, byRule);
      if (w == 0) continue;
      const int64_t grown = c->height + int64_t{share} * w;
      if (c->minimumHeight < 1 || c->minimumHeight <= grown) {
        Place(c, c->x, c->y, c->width, grown);
        used += w;
        shift += int64_t{share} * w;
      }
    }
    if (f.H > 0 && bottom > f.H - f.pB && used > 0) {
      const int64_t share2 = (bottom - f.H + f.pB) / used;
      int64_t back = 0;
      for (int i = 0; i < list.Count(); ++i) {
        Element* c = list.At(i);
        if (back != 0 && !c->IsPopup()) MoveBy(c, 0, -back);
        const int w = Weight(c, target, byRule);
        if (w == 0 || c->height == c->minimumHeight) continue;
        Place(c, c->x, c->y, c->width, c->height - share2 * w);
        back += share2 * w;
      }
    }
  }
  if (flexSum != 0) return;
  const int packShift = pack == kEnd ? remaining : pack == kCenter ? remaining / 2 : 0;
  for (int i = 0; i < list.Count(); ++i) MoveBy(list.At(i), 0, packShift);
  if (layoutKind != kVerticalSpaced || list.Count() < 2) return;
  const float gap = static_cast<float>(remaining) / static_cast<float>(list.Count() - 1);
  if (gap >= 0) {
    for (int i = 1; i < list.Count(); ++i) {
      Element* prev = list.At(i - 1);
      Element* c = list.At(i);
      const float prevBottom = static_cast<float>(int64_t{prev->y} + prev->height + MB(prev));
      c->y = BoundLayoutLength(static_cast<int64_t>(static_cast<float>(MT(c)) + prevBottom + gap));
    }
    for (int i = 0; i < list.Count(); ++i) MoveBy(list.At(i), 0, -packShift);
  }
  Element* last = list.At(list.Count() - 1);
  last->y = f.H - last->height - f.pB;
}

void TPDAUIEngineElementBox::LayoutHorizontal() {
  const Frame f = FrameOf(*this);
  VectorP<Element> list(10, 10, false);
  Visible(*this, list);
  const int p = pack == kAuto ? (RightToLeft() ? kEnd : kStart) : pack;
  int64_t xx = f.L0();
  int64_t flexSum = 0;
  for (int i = 0; i < list.Count(); ++i) {
    Element* c = list.At(i);
    const int w = c->GetPreferredWidth(f.CH() - MT(c) - MB(c));
    if (align == kStretch) {
      Place(c, xx + ML(c), f.T0() + MT(c), w, f.CH() - MT(c) - MB(c));
    } else if (align != kAuto && align != kAutoInvert) {
      const int h = c->GetPreferredHeight(w);
      int top = f.T0() + MT(c);
      if (align == kCenter) top += (f.H - 2 * f.B - f.pB - f.pT) / 2 - h / 2;
      if (align == kEnd) top = f.H - f.B - f.pB - h + MT(c);
      Place(c, xx + ML(c), top, w, h);
    }
    xx += int64_t{ML(c)} + c->width + MR(c) + f.pI;
    flexSum += std::max(c->flex, 0);
  }
  const int remaining = BoundLayoutLength(int64_t{f.W} - f.B - f.pR - (xx - f.pI));
  Element* target = nullptr;
  const bool byRule = flexSum == 0;
  if (byRule && remaining != 0) {
    int rule = remaining < 0 ? overflowX : underflowX;
    if (rule == kFlexSecondChild) rule = kFlexNone;
    if (rule != kFlexNone) {
      target = RuleTarget(list, rule);
      flexSum = 1;
    }
  }
  if (remaining != 0 && flexSum > 0) {
    const int share = static_cast<int>(remaining / flexSum);
    int64_t shift = 0;
    for (int i = 0; i < list.Count(); ++i) {
      Element* c = list.At(i);
      MoveBy(c, shift, 0);
      const int w = Weight(c, target, byRule);
      if (w == 0) continue;
      Place(c, c->x, c->y, c->width + int64_t{share} * w, c->height);
      shift += int64_t{share} * w;
    }
  }
  int packShift = 0;
  if (flexSum == 0) {
    packShift = p == kEnd ? remaining : p == kCenter ? remaining / 2 : 0;
    for (int i = 0; i < list.Count(); ++i) MoveBy(list.At(i), packShift, 0);
  }
  if (layoutKind == kHorizontalAutoLeftToRight && RightToLeft()) {
    for (int i = 0; i < list.Count(); ++i) list.At(i)->x = f.W - list.At(i)->width - list.At(i)->x;
  }
  const bool spaced = layoutKind == kHorizontalSpaced || layoutKind == kHorizontalInvertedSpaced;
  if (spaced && list.Count() > 1 && flexSum == 0) {
    const int n = list.Count();
    const float gap = static_cast<float>(remaining) / static_cast<float>(n - 1);
    const float slot = gap < 0 ? static_cast<float>(f.CW()) / static_cast<float>(n) : 0.0f;
    float cursor = static_cast<float>(f.pL);
    float prevRight = 0.0f;
    bool first = true;
    for (int i = 0; i < n; ++i) {
      Element* c = list.At(i);
      if (c->flex == 0) {
        if (slot > 0) {
          c->width = static_cast<int>(slot - static_cast<float>(MR(c) + ML(c)));
          c->x = static_cast<int>(cursor + static_cast<float>(ML(c)));
          cursor += slot;
        } else {
          if (!first) c->x = BoundLayoutLength(static_cast<int64_t>(static_cast<float>(ML(c)) + prevRight + gap));
          MoveBy(c, -int64_t{packShift}, 0);
        }
        first = false;
      }
      prevRight = static_cast<float>(int64_t{c->x} + c->width + MR(c));
    }
    Element* last = list.At(n - 1);
    last->x = f.W - last->width - f.pR;
  }
  const bool inverted = layoutKind == kHorizontalInverted || layoutKind == kHorizontalInvertedSpaced;
  if (inverted && list.Count() > 1) {
    const int64_t left = list.At(0)->x;
    const int64_t right = int64_t{list.At(list.Count() - 1)->x} + list.At(list.Count() - 1)->width;
    for (int i = 0; i < list.Count(); ++i) {
      Element* c = list.At(i);
      c->x = BoundLayoutLength(left + right - c->x - c->width);
    }
  }
}

void TPDAUIEngineElementBox::LayoutFlow() {
  const Frame f = FrameOf(*this);
  VectorP<Element> list(10, 10, false);
  Visible(*this, list);
  int64_t xx = f.pL, yy = f.pT, rowHeight = 0;
  int rowStart = 0;
  auto finishRow = [&](int end) {
    const int64_t free = f.W - f.pR - (xx - f.pI);
    const int64_t dx = free > 0 ? (pack == kEnd ? free : pack == kCenter ? free / 2 : 0) : 0;
    for (int i = rowStart; i < end; ++i) {
      Element* c = list.At(i);
      const int64_t room = rowHeight - c->height;
      MoveBy(c, dx, align == kEnd ? room : align == kCenter ? room / 2 : 0);
    }
  };
  for (int i = 0; i < list.Count(); ++i) {
    Element* c = list.At(i);
    const int w = c->GetPreferredWidth(f.H - 2 * f.B - MB(c) - MT(c) - f.pB - f.pT);
    const int h = c->GetPreferredHeight(f.W - 2 * f.B - MR(c) - ML(c) - f.pR - f.pL);
    if (!(xx + MR(c) + ML(c) + w < f.W - f.pR || rowHeight == 0)) {
      finishRow(i);
      yy += rowHeight + f.pI;
      xx = f.pL;
      rowStart = i;
      rowHeight = 0;
    }
    Place(c, xx + ML(c), yy + MT(c), w, h);
    rowHeight = std::max(rowHeight, int64_t{MT(c)} + c->height + MB(c));
    xx += int64_t{ML(c)} + c->width + MR(c) + f.pI;
  }
  finishRow(list.Count());
}

void TPDAUIEngineElementBox::LayoutStack() {
  const Frame f = FrameOf(*this);
  for (int i = 0; i < ChildCount(); ++i) {
    Element* c = ChildAt(i);
    if (!c->visible) continue;
    Place(c, f.L0() + ML(c), f.T0() + MT(c), f.CW() - ML(c) - MR(c), f.CH() - MT(c) - MB(c));
  }
}

int TPDAUIEngineElementBox::StackVertically(int contentWidth, const TPDAUIEngineElement* grown, int extra) {
  const Frame f = FrameOf(*this);
  int64_t yy = f.T0();
  for (int i = 0; i < ChildCount(); ++i) {
    Element* c = ChildAt(i);
    if (!c->visible) continue;
    const int w = contentWidth - ML(c) - MR(c);
    const int64_t h = int64_t{c->GetPreferredHeight(w)} + (c == grown ? extra : 0);
    Place(c, f.L0() + ML(c), yy + MT(c), w, h);
    yy += int64_t{MT(c)} + c->height + MB(c) + f.pI;
  }
  if (scrollBar != nullptr) yy = std::max<int64_t>(yy, scrollBar->minimumContentExtent);
  return BoundLayoutLength(yy);
}

void TPDAUIEngineElementBox::LayoutVerticalScroll() {
  const Frame f = FrameOf(*this);
  int yy = StackVertically(f.CW(), nullptr, 0);
  TPDAUIEngineElementVScrollBar* bar = scrollBar;
  if (bar != nullptr && f.H < yy) {
    const TPDAUIEngineBorder& border = style.borders[kStateNormal];
    Place(bar, f.W - bar->minimumWidth - MR(bar) - border.GetRightWidth(), border.GetTopWidth() + MT(bar),
          bar->minimumWidth, f.H - MB(bar) - MT(bar) - border.GetBottomWidth() - border.GetTopWidth());
    bar->viewExtent = f.H - 2 * f.B - f.pB - f.pT;
    bar->step = 10;
    bar->SetVisible(true);
    bar->isFocusable = bar->dragState == 2 && ChildCount() < 2;
    if (!scrollBarOverlays) yy = StackVertically(f.CW() - bar->minimumWidth, nullptr, 0);
    bar->contentExtent = yy - f.pI - f.pT;
    bar->UpdateScroll();
    return;
  }
  if (bar != nullptr) {
    bar->SetVisible(false);
    bar->position = 0.0f;
    bar->StopMotion();
  }
  VectorP<Element> list(10, 10, false);
  Visible(*this, list);
  const int rule = underflowY == kFlexSecondChild ? kFlexNone : underflowY;
  if (Element* picked = RuleTarget(list, rule)) StackVertically(f.CW(), picked, f.H - f.B - yy - f.pB);
}

void TPDAUIEngineElementBox::LayoutTable() {
  const Frame f = FrameOf(*this);
  const int columns = ClampColumns(layoutColumns), rows = ClampColumns(layoutRows);
  const int cw = static_cast<int>(static_cast<float>(f.W - 2 * f.B - (columns - 1) * f.pI - f.pR - f.pL) /
                                  static_cast<float>(columns));
  const float available = static_cast<float>(f.H - 2 * f.B - (rows - 1) * f.pI - f.pB - f.pT);
  const float rh = available / static_cast<float>(rows);
  const float rh0 = rh + (available - static_cast<float>(rows) * rh);
  int64_t xx = f.L0();
  int64_t column = 0, row = 0;
  float yy = static_cast<float>(f.T0()), tallest = 0.0f;
  const int skip = std::max(tableSkipCells, 0);
  if (skip > 0) {
    xx += int64_t{cw + f.pI} * (skip % columns);
    yy += (static_cast<float>(f.pI) + rh) * static_cast<float>(skip / columns);
    column = skip % columns;
    row = skip / columns;
  }
  VectorP<Element> list(10, 10, false);
  Visible(*this, list);
  for (int i = 0; i < list.Count(); ++i) {
    Element* c = list.At(i);
    float cell = row == 0 ? rh0 : rh;
    if (resizeCellOnOverflowY) {
      const int need = c->GetPreferredHeight(BoundLayoutLength(int64_t{c->colspan} * cw - MR(c) - ML(c)));
      cell = static_cast<float>(std::max(static_cast<int>(cell), need));
      tallest = std::max(tallest, cell);
    }
    const float span = static_cast<float>(c->rowspan);
    Place(c, xx + ML(c), TruncToInt(yy + static_cast<float>(MT(c))), int64_t{c->colspan} * cw - MR(c) - ML(c),
          TruncToInt((span - 1.0f) * static_cast<float>(f.pI) + span * cell - static_cast<float>(MT(c) + MB(c))));
    xx += int64_t{c->colspan} * cw + f.pI;
    column += c->colspan;
    if (column >= columns) {
      xx = f.L0();
      const float advance = resizeCellOnOverflowY ? tallest : cell;
      yy += static_cast<float>(c->rowspan) * (static_cast<float>(f.pI) + advance);
      row += c->rowspan;
      column = 0;
      tallest = 0.0f;
    }
  }
  if (row == 0 && column < columns && (align == kCenter || align == kEnd)) {
    const int64_t free = (columns - column) * cw;
    for (int i = 0; i < list.Count(); ++i) MoveBy(list.At(i), align == kCenter ? free / 2 : free, 0);
  }
}

void TPDAUIEngineElementBox::LayoutCards() {
  const Frame f = FrameOf(*this);
  if (ChildCount() == 0) return;
  cardIndex = std::clamp(cardIndex, 0, ChildCount() - 1);
  if (layoutKind == kCardVertical) {
    for (int i = 0; i < ChildCount(); ++i) {
      Element* c = ChildAt(i);
      if (!c->visible) continue;
      const int w = c->flex == 0 ? c->GetPreferredWidth(f.CH() - MT(c) - MB(c)) : f.CW() - ML(c) - MR(c);
      Place(c, f.L0() + ML(c), f.T0() + MT(c), w, f.CH() - MT(c) - MB(c));
      const int free = f.CW() - c->width - ML(c) - MR(c);
      MoveBy(c, pack == kEnd ? free : pack == kCenter ? free / 2 : 0, 0);
    }
    return;
  }
  Element* c = ChildAt(cardIndex);
  if (!c->visible) return;
  const int w = f.CW() - ML(c) - MR(c);
  const int h = c->flex == 0 ? c->GetPreferredHeight(w) : f.CH() - MT(c) - MB(c);
  if (align == kStretch) Place(c, f.L0() + ML(c), f.T0() + MT(c), w, f.CH() - MT(c) - MB(c));
  else if (align == kEnd) Place(c, f.L0() + ML(c), f.H - MT(c) - f.B - h - f.pB, w, h);
  else Place(c, f.L0() + ML(c), f.T0() + MT(c), w, h);
}

void TPDAUIEngineElementBox::LayoutAuto() {
  const Frame f = FrameOf(*this);
  static const int kGrid[7][2] = {{3, 3}, {1, 1}, {1, 2}, {2, 2}, {2, 2}, {2, 3}, {2, 3}};
  const int n = ChildCount();
  layoutColumns = n < 7 ? kGrid[n][0] : 3;
  layoutRows = n < 7 ? kGrid[n][1] : 3;
  const double cellW = static_cast<double>(f.W - 2 * f.B - (layoutColumns - 1) * f.pI - f.pR - f.pL) / layoutColumns;
  const double cellH = static_cast<double>(f.H - 2 * f.B - (layoutRows - 1) * f.pI - f.pB - f.pT) / layoutRows;
  double xx = f.L0(), yy = f.T0();
  int placed = 0;
  for (int i = 0; i < n; ++i) {
    Element* c = ChildAt(i);
    if (!c->visible) continue;
    const int w = i == n - 1 ? static_cast<int>((f.W - 2 * f.B - f.pL - f.pR) - xx + f.pR)
                             : static_cast<int>(cellW - ML(c) - MR(c));
    Place(c, static_cast<int>(xx + ML(c)), static_cast<int>(yy + MT(c)), w, static_cast<int>(cellH - MT(c) - MB(c)));
    xx += cellW + f.pI;
    if (++placed % layoutColumns == 0) {
      xx = f.L0();
      yy += cellH + f.pI;
    }
  }
}
