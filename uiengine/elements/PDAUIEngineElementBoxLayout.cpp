// The box layout engine: SetBounds places the box and then its visible
// children by the layout kind, top-down in one pass; the two measuring
// operations say how large the box would like to be. Integer divisions
// truncate toward zero; a few kinds work in float as noted. Running positions
// and sums over the children are 64-bit and every placed position and size is
// kept within the layout's bound, so that a box of many children of the
// largest size cannot overflow them.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "PDAUIEngineElementBox.h"
#include "PDAUIEngineElementVScrollBar.h"
#include "PDAUIEngineSkinSettings.h"

namespace {

using Element = TPDAUIEngineElement;

using zw_skin::RightToLeft;

// The box's metrics that every pass reads.
struct Frame {
  int width, height, border, padLeft, padTop, padRight, padBottom, spacing;
  int ContentLeft() const { return border + padLeft; }
  int ContentTop() const { return border + padTop; }
  int ContentWidth() const { return width - 2 * border - padLeft - padRight; }
  int ContentHeight() const { return height - 2 * border - padTop - padBottom; }
};

Frame FrameOf(TPDAUIEngineElementBox& box) {
  TPDAUIEnginePadding& p = box.style.padding;
  return Frame{box.width, box.height, box.BorderWidth(), p.GetLeft(), p.GetTop(), p.GetRight(), p.GetBottom(),
               p.GetInner()};
}

int MarginLeft(Element* c) { return c->style.margin.GetLeft(); }
int MarginTop(Element* c) { return c->style.margin.GetTop(); }
int MarginRight(Element* c) { return c->style.margin.GetRight(); }
int MarginBottom(Element* c) { return c->style.margin.GetBottom(); }

void Place(Element* c, int64_t x, int64_t y, int64_t w, int64_t h) {
  c->SetBounds(BoundLayoutLength(x), BoundLayoutLength(y), BoundLayoutLength(w), BoundLayoutLength(h));
}

// Pass 1 of a row or column: a child with a flex weight is placed again
// when the room left is shared out, so it takes its bounds alone here and
// what is inside it is laid out once, at its final size. Those it holds
// back are noted in ahead.
void PlaceAhead(Element* c, int64_t x, int64_t y, int64_t w, int64_t h, std::vector<Element*>& ahead) {
  if (c->flex <= 0) {
    Place(c, x, y, w, h);
    return;
  }
  if (c->SetBoundsAhead(BoundLayoutLength(x), BoundLayoutLength(y), BoundLayoutLength(w), BoundLayoutLength(h))) {
    ahead.push_back(c);
  }
}

// A child placed ahead that the sharing leaves as it is: laid out at the
// bounds it took.
void FinishAhead(Element* c, const std::vector<Element*>& ahead) {
  if (std::find(ahead.begin(), ahead.end(), c) != ahead.end()) Place(c, c->x, c->y, c->width, c->height);
}

void FinishAllAhead(const std::vector<Element*>& ahead) {
  for (Element* c : ahead) Place(c, c->x, c->y, c->width, c->height);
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

// Who takes the room left over: the children by their flex weights or,
// when none has any, the one child the box's rule names (if any).
struct FlexPlan {
  int64_t sum = 0;
  bool byRule = false;
  Element* target = nullptr;
};

FlexPlan PlanFlex(VectorP<Element>& list, int64_t flexSum, int remaining, int rule) {
  FlexPlan plan{flexSum, flexSum == 0, nullptr};
  if (plan.byRule && remaining != 0 && rule != TPDAUIEngineElementBox::kFlexNone) {
    plan.target = RuleTarget(list, rule);
    plan.sum = 1;
  }
  return plan;
}

// Vertical pass 1: every child at its preferred height, one under another,
// placed across by the alignment. Returns the running bottom (one spacing
// past the last child) and adds up the flex weights.
int64_t PlaceDownwards(VectorP<Element>& list, const Frame& f, int align, int64_t& flexSum,
                       std::vector<Element*>& ahead) {
  int64_t yy = f.ContentTop();
  for (int i = 0; i < list.Count(); ++i) {
    Element* c = list.At(i);
    const int h = c->GetPreferredHeight(f.ContentWidth() - MarginLeft(c) - MarginRight(c));
    if (align == Element::kStretch) {
      PlaceAhead(c, f.ContentLeft() + MarginLeft(c), yy + MarginTop(c), f.ContentWidth() - MarginLeft(c) - MarginRight(c), h,
                 ahead);
    } else if (align != Element::kAutoInvert) {
      // A child keeps to its box's width: a long text wraps or shrinks
      // inside rather than running past the box's edges.
      const int64_t room = f.ContentWidth() - MarginLeft(c) - MarginRight(c);
      const int w = static_cast<int>(room > 0 ? std::min<int64_t>(c->GetPreferredWidth(h), room) : c->GetPreferredWidth(h));
      int left = f.ContentLeft() + MarginLeft(c);
      if (align == Element::kCenter) left += (f.width - 2 * f.border - f.padRight - f.padLeft) / 2 - w / 2;
      if (align == Element::kEnd) left = f.width - f.border - f.padRight - w + MarginLeft(c);
      PlaceAhead(c, left, yy + MarginTop(c), w, h, ahead);
    }
    yy += int64_t{MarginTop(c)} + c->height + MarginBottom(c) + f.spacing;
    flexSum += std::max(c->flex, 0);
  }
  return yy;
}

// Vertical pass 3, second half: when the grown children run past the
// bottom, those that can shrink give the overrun back in equal shares.
void ShrinkUpwards(VectorP<Element>& list, const FlexPlan& plan, int64_t share) {
  int64_t back = 0;
  for (int i = 0; i < list.Count(); ++i) {
    Element* c = list.At(i);
    if (back != 0 && !c->IsPopup()) MoveBy(c, 0, -back);
    const int w = Weight(c, plan.target, plan.byRule);
    if (w == 0 || c->height == c->minimumHeight) continue;
    Place(c, c->x, c->y, c->width, c->height - share * w);
    back += share * w;
  }
}

// Vertical pass 3: the flexible children grow by their share of the room
// left (or shrink by it), and the children below them move along.
void GrowDownwards(VectorP<Element>& list, const Frame& f, const FlexPlan& plan, int remaining,
                   const std::vector<Element*>& ahead) {
  const int share = static_cast<int>(remaining / plan.sum);
  int64_t shift = 0, bottom = 0, used = 0;
  for (int i = 0; i < list.Count(); ++i) {
    Element* c = list.At(i);
    if (shift != 0 && !c->IsPopup()) {
      MoveBy(c, 0, shift);
      bottom = std::max(bottom, int64_t{c->y} + c->height + MarginBottom(c));
    }
    const int w = Weight(c, plan.target, plan.byRule);
    if (w == 0) continue;
    const int64_t grown = c->height + int64_t{share} * w;
    if (c->minimumHeight < 1 || c->minimumHeight <= grown) {
      Place(c, c->x, c->y, c->width, grown);
      used += w;
      shift += int64_t{share} * w;
    } else {
      FinishAhead(c, ahead);
    }
  }
  if (f.height > 0 && bottom > f.height - f.padBottom && used > 0) {
    ShrinkUpwards(list, plan, (bottom - f.height + f.padBottom) / used);
  }
}

// Vertical pass 5 of a spaced box: the room left goes between the children
// in equal gaps, and the last one ends at the bottom.
void SpreadDownwards(VectorP<Element>& list, const Frame& f, int remaining, int packShift) {
  const float gap = static_cast<float>(remaining) / static_cast<float>(list.Count() - 1);
  if (gap >= 0) {
    for (int i = 1; i < list.Count(); ++i) {
      Element* prev = list.At(i - 1);
      Element* c = list.At(i);
      const float prevBottom = static_cast<float>(int64_t{prev->y} + prev->height + MarginBottom(prev));
      c->y = BoundLayoutLength(static_cast<int64_t>(static_cast<float>(MarginTop(c)) + prevBottom + gap));
    }
    for (int i = 0; i < list.Count(); ++i) MoveBy(list.At(i), 0, -packShift);
  }
  Element* last = list.At(list.Count() - 1);
  last->y = f.height - last->height - f.padBottom;
}

// Horizontal pass 1: every child at its preferred width, one after another,
// placed down by the alignment. Returns the running right edge (one spacing
// past the last child) and adds up the flex weights.
int64_t PlaceAcross(VectorP<Element>& list, const Frame& f, int align, int64_t& flexSum,
                    std::vector<Element*>& ahead) {
  int64_t xx = f.ContentLeft();
  for (int i = 0; i < list.Count(); ++i) {
    Element* c = list.At(i);
    const int w = c->GetPreferredWidth(f.ContentHeight() - MarginTop(c) - MarginBottom(c));
    if (align == Element::kStretch) {
      PlaceAhead(c, xx + MarginLeft(c), f.ContentTop() + MarginTop(c), w, f.ContentHeight() - MarginTop(c) - MarginBottom(c),
                 ahead);
    } else if (align != Element::kAuto && align != Element::kAutoInvert) {
      const int h = c->GetPreferredHeight(w);
      int top = f.ContentTop() + MarginTop(c);
      if (align == Element::kCenter) top += (f.height - 2 * f.border - f.padBottom - f.padTop) / 2 - h / 2;
      if (align == Element::kEnd) top = f.height - f.border - f.padBottom - h + MarginTop(c);
      PlaceAhead(c, xx + MarginLeft(c), top, w, h, ahead);
    }
    xx += int64_t{MarginLeft(c)} + c->width + MarginRight(c) + f.spacing;
    flexSum += std::max(c->flex, 0);
  }
  return xx;
}

// Horizontal pass 3: the flexible children grow by their share of the room
// left (or shrink by it), and the children after them move along.
void GrowAcross(VectorP<Element>& list, const FlexPlan& plan, int remaining) {
  const int share = static_cast<int>(remaining / plan.sum);
  int64_t shift = 0;
  for (int i = 0; i < list.Count(); ++i) {
    Element* c = list.At(i);
    MoveBy(c, shift, 0);
    const int w = Weight(c, plan.target, plan.byRule);
    if (w == 0) continue;
    Place(c, c->x, c->y, c->width + int64_t{share} * w, c->height);
    shift += int64_t{share} * w;
  }
}

// Horizontal pass 5 of a spaced box: the room left goes between the
// children without flex in equal gaps or, when there is too little, each
// gets an equal slot; the last one ends at the right.
void SpreadAcross(VectorP<Element>& list, const Frame& f, int remaining, int packShift) {
  const int n = list.Count();
  const float gap = static_cast<float>(remaining) / static_cast<float>(n - 1);
  const float slot = gap < 0 ? static_cast<float>(f.ContentWidth()) / static_cast<float>(n) : 0.0f;
  float cursor = static_cast<float>(f.padLeft);
  float prevRight = 0.0f;
  bool first = true;
  for (int i = 0; i < n; ++i) {
    Element* c = list.At(i);
    if (c->flex == 0) {
      if (slot > 0) {
        c->width = static_cast<int>(slot - static_cast<float>(MarginRight(c) + MarginLeft(c)));
        c->x = static_cast<int>(cursor + static_cast<float>(MarginLeft(c)));
        cursor += slot;
      } else {
        if (!first) {
          c->x = BoundLayoutLength(static_cast<int64_t>(static_cast<float>(MarginLeft(c)) + prevRight + gap));
        }
        MoveBy(c, -int64_t{packShift}, 0);
      }
      first = false;
    }
    prevRight = static_cast<float>(int64_t{c->x} + c->width + MarginRight(c));
  }
  Element* last = list.At(n - 1);
  last->x = f.width - last->width - f.padRight;
}

// Horizontal pass 6 of an inverted box: the row mirrored within its own span.
void MirrorRow(VectorP<Element>& list) {
  const int64_t left = list.At(0)->x;
  const int64_t right = int64_t{list.At(list.Count() - 1)->x} + list.At(list.Count() - 1)->width;
  for (int i = 0; i < list.Count(); ++i) {
    Element* c = list.At(i);
    c->x = BoundLayoutLength(left + right - c->x - c->width);
  }
}

}  // namespace

bool TPDAUIEngineElementBox::SetBoundsAhead(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
  ScaleScope scale(*this);
  TPDAUIEngineElement::SetBounds(newX, newY, newWidth, newHeight);
  return true;
}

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
  int64_t flexSum = 0;
  std::vector<Element*> ahead;
  const int64_t bottom = PlaceDownwards(list, f, a, flexSum, ahead);
  // Pass 2: the room left, and who takes it.
  const int remaining = BoundLayoutLength(int64_t{f.height} - f.border - f.padBottom - (bottom - f.spacing));
  const int rule = remaining < 0 ? overflowY : (underflowY == kFlexSecondChild ? kFlexNone : underflowY);
  const FlexPlan plan = PlanFlex(list, flexSum, remaining, rule);
  if (remaining != 0 && plan.sum > 0) GrowDownwards(list, f, plan, remaining, ahead);
  else FinishAllAhead(ahead);
  if (plan.sum != 0) return;
  // Pass 4: without flex, the column moves by the packing.
  const int packShift = pack == kEnd ? remaining : pack == kCenter ? remaining / 2 : 0;
  for (int i = 0; i < list.Count(); ++i) MoveBy(list.At(i), 0, packShift);
  if (layoutKind == kVerticalSpaced && list.Count() >= 2) SpreadDownwards(list, f, remaining, packShift);
}

void TPDAUIEngineElementBox::LayoutHorizontal() {
  const Frame f = FrameOf(*this);
  VectorP<Element> list(10, 10, false);
  Visible(*this, list);
  const int p = pack == kAuto ? (RightToLeft() ? kEnd : kStart) : pack;
  int64_t flexSum = 0;
  std::vector<Element*> ahead;
  const int64_t right = PlaceAcross(list, f, align, flexSum, ahead);
  // Pass 2: the room left, and who takes it.
  const int remaining = BoundLayoutLength(int64_t{f.width} - f.border - f.padRight - (right - f.spacing));
  int rule = remaining < 0 ? overflowX : underflowX;
  if (rule == kFlexSecondChild) rule = kFlexNone;
  const FlexPlan plan = PlanFlex(list, flexSum, remaining, rule);
  if (remaining != 0 && plan.sum > 0) GrowAcross(list, plan, remaining);
  else FinishAllAhead(ahead);
  // Pass 4: without flex, the row moves by the packing; a row that reads by
  // the language's direction turns round.
  int packShift = 0;
  if (plan.sum == 0) {
    packShift = p == kEnd ? remaining : p == kCenter ? remaining / 2 : 0;
    for (int i = 0; i < list.Count(); ++i) MoveBy(list.At(i), packShift, 0);
  }
  if (layoutKind == kHorizontalAutoLeftToRight && RightToLeft()) {
    for (int i = 0; i < list.Count(); ++i) list.At(i)->x = f.width - list.At(i)->width - list.At(i)->x;
  }
  const bool spaced = layoutKind == kHorizontalSpaced || layoutKind == kHorizontalInvertedSpaced;
  if (spaced && list.Count() > 1 && plan.sum == 0) SpreadAcross(list, f, remaining, packShift);
  const bool inverted = layoutKind == kHorizontalInverted || layoutKind == kHorizontalInvertedSpaced;
  if (inverted && list.Count() > 1) MirrorRow(list);
}

void TPDAUIEngineElementBox::LayoutFlow() {
  const Frame f = FrameOf(*this);
  VectorP<Element> list(10, 10, false);
  Visible(*this, list);
  int64_t xx = f.padLeft, yy = f.padTop, rowHeight = 0;
  int rowStart = 0;
  auto finishRow = [&](int end) {
    const int64_t free = f.width - f.padRight - (xx - f.spacing);
    const int64_t dx = free > 0 ? (pack == kEnd ? free : pack == kCenter ? free / 2 : 0) : 0;
    for (int i = rowStart; i < end; ++i) {
      Element* c = list.At(i);
      const int64_t room = rowHeight - c->height;
      MoveBy(c, dx, align == kEnd ? room : align == kCenter ? room / 2 : 0);
    }
  };
  for (int i = 0; i < list.Count(); ++i) {
    Element* c = list.At(i);
    const int w = c->GetPreferredWidth(f.height - 2 * f.border - MarginBottom(c) - MarginTop(c) - f.padBottom - f.padTop);
    const int h = c->GetPreferredHeight(f.width - 2 * f.border - MarginRight(c) - MarginLeft(c) - f.padRight - f.padLeft);
    if (!(xx + MarginRight(c) + MarginLeft(c) + w < f.width - f.padRight || rowHeight == 0)) {
      finishRow(i);
      yy += rowHeight + f.spacing;
      xx = f.padLeft;
      rowStart = i;
      rowHeight = 0;
    }
    Place(c, xx + MarginLeft(c), yy + MarginTop(c), w, h);
    rowHeight = std::max(rowHeight, int64_t{MarginTop(c)} + c->height + MarginBottom(c));
    xx += int64_t{MarginLeft(c)} + c->width + MarginRight(c) + f.spacing;
  }
  finishRow(list.Count());
}

void TPDAUIEngineElementBox::LayoutStack() {
  const Frame f = FrameOf(*this);
  for (int i = 0; i < ChildCount(); ++i) {
    Element* c = ChildAt(i);
    if (!c->visible) continue;
    Place(c, f.ContentLeft() + MarginLeft(c), f.ContentTop() + MarginTop(c), f.ContentWidth() - MarginLeft(c) - MarginRight(c), f.ContentHeight() - MarginTop(c) - MarginBottom(c));
  }
}

int TPDAUIEngineElementBox::StackVertically(int contentWidth, const TPDAUIEngineElement* grown, int extra) {
  const Frame f = FrameOf(*this);
  int64_t yy = f.ContentTop();
  for (int i = 0; i < ChildCount(); ++i) {
    Element* c = ChildAt(i);
    if (!c->visible) continue;
    const int w = contentWidth - MarginLeft(c) - MarginRight(c);
    const int64_t h = int64_t{c->GetPreferredHeight(w)} + (c == grown ? extra : 0);
    Place(c, f.ContentLeft() + MarginLeft(c), yy + MarginTop(c), w, h);
    yy += int64_t{MarginTop(c)} + c->height + MarginBottom(c) + f.spacing;
  }
  if (scrollBar != nullptr) yy = std::max<int64_t>(yy, scrollBar->minimumContentExtent);
  return BoundLayoutLength(yy);
}

void TPDAUIEngineElementBox::LayoutVerticalScroll() {
  const Frame f = FrameOf(*this);
  int yy = StackVertically(f.ContentWidth(), nullptr, 0);
  TPDAUIEngineElementVScrollBar* bar = scrollBar;
  if (bar != nullptr && f.height < yy) {
    const TPDAUIEngineBorder& border = style.borders[kStateNormal];
    Place(bar, f.width - bar->minimumWidth - MarginRight(bar) - border.GetRightWidth(), border.GetTopWidth() + MarginTop(bar),
          bar->minimumWidth, f.height - MarginBottom(bar) - MarginTop(bar) - border.GetBottomWidth() - border.GetTopWidth());
    bar->viewExtent = f.height - 2 * f.border - f.padBottom - f.padTop;
    bar->step = 10;
    bar->SetVisible(true);
    bar->isFocusable = bar->dragState == 2 && ChildCount() < 2;
    if (!scrollBarOverlays) yy = StackVertically(f.ContentWidth() - bar->minimumWidth, nullptr, 0);
    bar->contentExtent = yy - f.spacing - f.padTop;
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
  if (Element* picked = RuleTarget(list, rule)) StackVertically(f.ContentWidth(), picked, f.height - f.border - yy - f.padBottom);
}

void TPDAUIEngineElementBox::LayoutTable() {
  const Frame f = FrameOf(*this);
  const int columns = ClampColumns(layoutColumns), rows = ClampColumns(layoutRows);
  const int cw = static_cast<int>(static_cast<float>(f.width - 2 * f.border - (columns - 1) * f.spacing - f.padRight - f.padLeft) /
                                  static_cast<float>(columns));
  const float available = static_cast<float>(f.height - 2 * f.border - (rows - 1) * f.spacing - f.padBottom - f.padTop);
  const float rh = available / static_cast<float>(rows);
  const float rh0 = rh + (available - static_cast<float>(rows) * rh);
  int64_t xx = f.ContentLeft();
  int64_t column = 0, row = 0;
  float yy = static_cast<float>(f.ContentTop()), tallest = 0.0f;
  const int skip = std::max(tableSkipCells, 0);
  if (skip > 0) {
    xx += int64_t{cw + f.spacing} * (skip % columns);
    yy += (static_cast<float>(f.spacing) + rh) * static_cast<float>(skip / columns);
    column = skip % columns;
    row = skip / columns;
  }
  VectorP<Element> list(10, 10, false);
  Visible(*this, list);
  for (int i = 0; i < list.Count(); ++i) {
    Element* c = list.At(i);
    float cell = row == 0 ? rh0 : rh;
    if (resizeCellOnOverflowY) {
      const int need = c->GetPreferredHeight(BoundLayoutLength(int64_t{c->colspan} * cw - MarginRight(c) - MarginLeft(c)));
      cell = static_cast<float>(std::max(static_cast<int>(cell), need));
      tallest = std::max(tallest, cell);
    }
    const float span = static_cast<float>(c->rowspan);
    Place(c, xx + MarginLeft(c), TruncToInt(yy + static_cast<float>(MarginTop(c))), int64_t{c->colspan} * cw - MarginRight(c) - MarginLeft(c),
          TruncToInt((span - 1.0f) * static_cast<float>(f.spacing) + span * cell - static_cast<float>(MarginTop(c) + MarginBottom(c))));
    xx += int64_t{c->colspan} * cw + f.spacing;
    column += c->colspan;
    if (column >= columns) {
      xx = f.ContentLeft();
      const float advance = resizeCellOnOverflowY ? tallest : cell;
      yy += static_cast<float>(c->rowspan) * (static_cast<float>(f.spacing) + advance);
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
      const int w = c->flex == 0 ? c->GetPreferredWidth(f.ContentHeight() - MarginTop(c) - MarginBottom(c)) : f.ContentWidth() - MarginLeft(c) - MarginRight(c);
      Place(c, f.ContentLeft() + MarginLeft(c), f.ContentTop() + MarginTop(c), w, f.ContentHeight() - MarginTop(c) - MarginBottom(c));
      const int free = f.ContentWidth() - c->width - MarginLeft(c) - MarginRight(c);
      MoveBy(c, pack == kEnd ? free : pack == kCenter ? free / 2 : 0, 0);
    }
    return;
  }
  Element* c = ChildAt(cardIndex);
  if (!c->visible) return;
  const int w = f.ContentWidth() - MarginLeft(c) - MarginRight(c);
  const int h = c->flex == 0 ? c->GetPreferredHeight(w) : f.ContentHeight() - MarginTop(c) - MarginBottom(c);
  if (align == kStretch) Place(c, f.ContentLeft() + MarginLeft(c), f.ContentTop() + MarginTop(c), w, f.ContentHeight() - MarginTop(c) - MarginBottom(c));
  else if (align == kEnd) Place(c, f.ContentLeft() + MarginLeft(c), f.height - MarginTop(c) - f.border - h - f.padBottom, w, h);
  else Place(c, f.ContentLeft() + MarginLeft(c), f.ContentTop() + MarginTop(c), w, h);
}

void TPDAUIEngineElementBox::LayoutAuto() {
  const Frame f = FrameOf(*this);
  static const int kGrid[7][2] = {{3, 3}, {1, 1}, {1, 2}, {2, 2}, {2, 2}, {2, 3}, {2, 3}};
  const int n = ChildCount();
  layoutColumns = n < 7 ? kGrid[n][0] : 3;
  layoutRows = n < 7 ? kGrid[n][1] : 3;
  const double cellW = static_cast<double>(f.width - 2 * f.border - (layoutColumns - 1) * f.spacing - f.padRight - f.padLeft) / layoutColumns;
  const double cellH = static_cast<double>(f.height - 2 * f.border - (layoutRows - 1) * f.spacing - f.padBottom - f.padTop) / layoutRows;
  double xx = f.ContentLeft(), yy = f.ContentTop();
  int placed = 0;
  for (int i = 0; i < n; ++i) {
    Element* c = ChildAt(i);
    if (!c->visible) continue;
    const int w = i == n - 1 ? static_cast<int>((f.width - 2 * f.border - f.padLeft - f.padRight) - xx + f.padRight)
                             : static_cast<int>(cellW - MarginLeft(c) - MarginRight(c));
    Place(c, static_cast<int>(xx + MarginLeft(c)), static_cast<int>(yy + MarginTop(c)), w, static_cast<int>(cellH - MarginTop(c) - MarginBottom(c)));
    xx += cellW + f.spacing;
    if (++placed % layoutColumns == 0) {
      xx = f.ContentLeft();
      yy += cellH + f.spacing;
    }
  }
}
