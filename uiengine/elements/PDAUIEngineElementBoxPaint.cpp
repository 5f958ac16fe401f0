// How a box draws itself and its children, finds the element under a
// point, and shows a band of its content through its scroll bar.
#include <algorithm>
#include <typeinfo>
#include <vector>

#include "IDC.h"
#include "PDAUIEngineElementBox.h"
#include "PDAUIEngineElementVScrollBar.h"

namespace {

using Element = TPDAUIEngineElement;

bool HasOwnBackground(const Element* e) {
  return e->style.backgrounds[Element::kStateNormal].kind != TPDAUIEngineBackground::kNone ||
         e->catchMouseEventsAlways;
}

// A child may clear the drawing context's whole clip stack. The scrolling
// box keeps its clip by putting it back after each child: the stack gets
// its depth again, every level holding at most the clip that was in force.
class ClipKeeper {
 public:
  explicit ClipKeeper(IDC& dc) : m_dc(dc), m_depth(dc.GetClipDepth()), m_clip(dc.GetClipRect()) {}
  void Restore() {
    while (m_dc.GetClipDepth() > m_depth) m_dc.PopClipRect();
    if (m_dc.GetClipDepth() == m_depth) return;
    m_dc.ClearClipRect();
    for (int i = 0; i < m_depth; ++i) m_dc.PushClipRect(m_clip);
  }

 private:
  IDC& m_dc;
  int m_depth;
  TRectIG m_clip;
};

}  // namespace

void TPDAUIEngineElementBox::Paint(IDC& dc, int ox, int oy) {
  ScaleScope scale(*this);
  const TRectIG outer(ox + x, oy + y, ox + x + width, oy + y + height);
  if (!noOwnBackground) {
    const int state = VisualState();
    TRectIG inner = outer;
    style.borders[state].Deflate(inner);
    // The children drawn over the whole background would hide it: it is not filled.
    const bool hidden = layoutKind != kVerticalScroll && ChildrenCover(inner, ox + x, oy + y);
    PaintStateFrame(dc, outer, state, !hidden);
  }
  PaintChildren(dc, ox, oy);
}

bool TPDAUIEngineElementBox::PaintsOpaqueRect() {
  return typeid(*this) == typeid(TPDAUIEngineElementBox) && BoxPaintCovers();
}

bool TPDAUIEngineElementBox::BoxPaintCovers() {
  const int state = VisualState();
  if (!noOwnBackground && FrameIsOpaqueFill(state)) return true;
  const TPDAUIEngineBorder& border = style.borders[state];
  const bool frameless = noOwnBackground || (border.kind == TPDAUIEngineBorder::kNone && border.width == 0);
  return frameless && layoutKind != kVerticalScroll && ChildrenCover(TRectIG(0, 0, width, height), 0, 0);
}

bool TPDAUIEngineElementBox::ChildrenCover(const TRectIG& area, int ox, int oy) {
  if (area.IsEmpty()) return false;
  // Children as wide as the area, by their tops: covered when they leave no gap.
  std::vector<TRectIG> rows;
  for (int i = 0; i < ChildCount(); ++i) {
    Element* c = ChildAt(i);
    if (!c->visible || !c->PaintsOpaqueRect()) continue;
    const TRectIG placed = TRectIG(ox + c->x, oy + c->y, ox + c->x + c->width, oy + c->y + c->height).Intersect(area);
    if (!placed.IsEmpty() && placed.left == area.left && placed.right == area.right) rows.push_back(placed);
  }
  std::sort(rows.begin(), rows.end(), [](const TRectIG& a, const TRectIG& b) { return a.top < b.top; });
  int reached = area.top;
  for (const TRectIG& row : rows) {
    if (row.top > reached) return false;
    reached = std::max(reached, row.bottom);
  }
  return reached >= area.bottom;
}

void TPDAUIEngineElementBox::PaintChildren(IDC& dc, int ox, int oy) {
  const int n = ChildCount();
  if (layoutKind != kVerticalScroll) {
    const bool lastFirst = layoutKind == kStackInverted || drawInInvertOrder;
    for (int i = 0; i < n; ++i) {
      Element* c = ChildAt(lastFirst ? n - 1 - i : i);
      if (c->visible) c->Paint(dc, ox + x, oy + y);
    }
    return;
  }
  TPDAUIEnginePadding& p = style.padding;
  const int b = BorderWidth();
  const TRectIG content(ox + x + b + p.GetLeft(), oy + y + b + p.GetTop(), ox + x + width - b - p.GetRight(),
                        oy + y + height - b - p.GetBottom());
  ClipKeeper outerClip(dc);
  dc.PushClipRect(content);
  ClipKeeper scrollClip(dc);
  TPDAUIEngineElementVScrollBar* bar = scrollBar;
  if (bar != nullptr) {
    if (bar->visible) {
      bar->UpdateScroll();
    } else {
      bar->position = 0.0f;
      bar->StopMotion();
    }
  }
  const int shift = bar != nullptr ? static_cast<int>(bar->position) : 0;
  const int top = b + p.GetTop();
  for (int i = 0; i < n; ++i) {
    Element* c = ChildAt(i);
    if (!c->visible) continue;
    if (bar != nullptr && bar->visible) {
      const int view = bar->viewExtent;
      if (c->y + c->height - shift <= top || c->y - shift >= top + view) continue;
    }
    c->Paint(dc, ox + x, oy + y - shift);
    scrollClip.Restore();
  }
  outerClip.Restore();
  if (bar != nullptr && bar->visible) bar->Paint(dc, ox + x, oy + y);
}

TPDAUIEngineElement* TPDAUIEngineElementBox::HitTest(int px, int py) {
  const bool inside = px >= x && px < x + GetWidth() && py >= y && py < y + GetHeight();
  const int lx = px - x, ly = py - y;
  if (!inside) {
    if (layoutKind == kVerticalInverted || layoutKind == kAbsolute || layoutKind == kVerticalScroll) return nullptr;
    for (int i = 0; i < ChildCount(); ++i) {
      Element* c = ChildAt(i);
      if (!c->visible) continue;
      Element* hit = c->HitTest(lx, ly);
      if (hit != nullptr && HasOwnBackground(hit)) return hit;
    }
    return nullptr;
  }
  switch (layoutKind) {
    case kVerticalInverted:
    case kAbsolute:
    case kStack:
    case kStackInverted: {
      Element* hit = HitChildren(lx, ly, true, true);
      return hit;
    }
    case kVerticalScroll: {
      TPDAUIEngineElementVScrollBar* bar = scrollBar;
      if (bar != nullptr && bar->visible && bar->IsInBar(lx - bar->x, ly - bar->y)) return bar;
      const int shift = bar != nullptr ? static_cast<int>(bar->position) : 0;
      Element* hit = HitChildren(lx, ly + shift, false, false);
      return hit != nullptr ? hit : this;
    }
    default: {
      Element* hit = HitChildren(lx, ly, drawInInvertOrder, false);
      if (hit != nullptr) return hit;
      return HasOwnBackground(this) ? this : nullptr;
    }
  }
}

TPDAUIEngineElement* TPDAUIEngineElementBox::HitChildren(int px, int py, bool lastFirst, bool needVisibleFlag) {
  const int n = ChildCount();
  for (int i = 0; i < n; ++i) {
    Element* c = ChildAt(lastFirst ? n - 1 - i : i);
    if (!c->visible) continue;
    Element* hit = c->HitTest(px, py);
    if (hit != nullptr && (!needVisibleFlag || hit->visible)) return hit;
  }
  return nullptr;
}

void TPDAUIEngineElementBox::GetAbsoluteRect(TRectIG& rect) {
  TPDAUIEngineElement::GetAbsoluteRect(rect);
  if (layoutKind != kVerticalScroll || scrollBar == nullptr) return;
  const int shift = static_cast<int>(scrollBar->position);
  rect.top -= shift;
  rect.bottom -= shift;
}

void TPDAUIEngineElementBox::GetAbsoluteBounds(TBounds& bounds) {
  TPDAUIEngineElement::GetAbsoluteBounds(bounds);
  if (layoutKind != kVerticalScroll || scrollBar == nullptr) return;
  bounds.top = static_cast<int32_t>(static_cast<float>(bounds.top) - scrollBar->position);
  bounds.bottom = static_cast<int32_t>(static_cast<float>(bounds.bottom) - scrollBar->position);
}
