// How a box draws itself and its children, finds the element under a
// point, and shows a band of its content through its scroll bar.
#include <algorithm>
#include <optional>
#include <typeinfo>
#include <vector>

#include "DibIG.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineCoverage.h"
#include "PDAUIEngineFrameMemo.h"
#include "PDAUIEngineElementBox.h"
#include "PDAUIEngineElementVScrollBar.h"
#include "PDAUIEngineClipTo.h"

namespace {

using Element = TPDAUIEngineElement;

// The ground note reads its pixel from targets of this depth only.
constexpr int kNotedPixelBits = 32;

// Whether the target's pixels are whole 32-bit words, with no alpha plane
// beside them that a fill would also write.
bool PlainTarget(const TDibIG* target) {
  return target != nullptr && !target->IsEmpty() && target->BitsPerPixel() == kNotedPixelBits &&
         target->AlphaRow(0) == nullptr;
}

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

// Writes: a scrolling box steps its bar's motion a frame (PaintChildren), keeps its frame memo, and notes
// its ground for its children (the engine's ground note).
void TPDAUIEngineElementBox::Paint(IDC& dc, int ox, int oy) {
  ScaleScope scale(*this);
  if (noOwnBackground) {
    PaintChildren(dc, ox, oy);
    GiveBackGroundNote(false);
    return;
  }
  const TRectIG outer(ox + x, oy + y, ox + x + width, oy + y + height);
  const int state = VisualState();
  // What the children draw opaque over the background is not filled first.
  TLentRects lent;
  std::vector<TRectIG>& covered = lent.Rects();
  if (layoutKind != kVerticalScroll && style.backgrounds[state].kind != TPDAUIEngineBackground::kNone) {
    CollectChildrenOpaqueAreas(ox + x, oy + y, covered);
  }
  const bool noted = PaintFrame(dc, outer, state, covered);
  PaintChildren(dc, ox, oy);
  if (!covered.empty()) RepaintWhenCoverMoved(covered, ox, oy);
  GiveBackGroundNote(noted);
}

bool TPDAUIEngineElementBox::KeepsGroundNote() const {
  return typeid(*this) == typeid(TPDAUIEngineElementBox);
}

bool TPDAUIEngineElementBox::PaintFrame(IDC& dc, const TRectIG& outer, int state,
                                        const std::vector<TRectIG>& covered) {
  const TPDAUIEngineBackground& background = style.backgrounds[state];
  const TPDAUIEngineBorder& border = style.borders[state];
  // A frame wholly its own (no child covers part of it) whose border costs
  // more to draw than to put back is kept between frames.
  if (engine == nullptr || !covered.empty() || !TPDAUIEngineFrameMemo::Keeps(background, border)) {
    PaintStateFrame(dc, outer, state, covered);
    return NotePlainFrame(dc, outer, state, covered);
  }
  TPDAUIEngineFrameMemo& memo = engine->frameMemos.Of(this);
  memo.Paint(dc, outer, background, border);
  if (memo.Kept() && KeepsGroundNote()) {
    engine->groundNote.Open(this, dc.GetTarget(), outer.left, outer.top, memo.FillPixel(), memo.FillSpans());
    return true;
  }
  if (engine->groundNote.HeldBy(this)) engine->groundNote.End();
  return false;
}

// After a frame that is not kept: one that drew nothing leaves a note held
// as it was; one opaque colour over the box (but where covered) opens a
// note on what the clip let it fill; any other ends it.
bool TPDAUIEngineElementBox::NotePlainFrame(IDC& dc, const TRectIG& outer, int state,
                                            const std::vector<TRectIG>& covered) {
  if (engine == nullptr) return false;
  TPDAUIEngineGroundNote& note = engine->groundNote;
  const TPDAUIEngineBorder& border = style.borders[state];
  if (style.backgrounds[state].kind == TPDAUIEngineBackground::kNone && border.kind == TPDAUIEngineBorder::kNone) {
    return false;
  }
  const TRectIG filled = outer.Intersect(dc.GetClipRect());
  const TDibIG* target = dc.GetTarget();
  // The pixel is read where the fill went: not under a covered part.
  TLentRects lent;
  std::vector<TRectIG>& parts = lent.Rects();
  if (KeepsGroundNote() && FrameIsOpaqueFill(state) && PlainTarget(target) && !filled.IsEmpty()) {
    UncoveredParts(filled, covered, parts);
  }
  if (parts.empty()) {
    if (note.HeldBy(this)) note.End();
    return false;
  }
  const uint32_t pixel = reinterpret_cast<const uint32_t*>(target->Row(parts.front().top))[parts.front().left];
  note.Open(this, target, filled, pixel, covered);
  return true;
}

// A box that noted its own ground ends the note with its paint; one handed
// the note gives it back, having drawn nothing but through its children.
void TPDAUIEngineElementBox::GiveBackGroundNote(bool noted) {
  if (engine == nullptr) return;
  if (noted) {
    engine->groundNote.End();
    return;
  }
  engine->groundNote.Drew(this, TRectIG());
}

// While this box holds the ground note, each child that keeps it is handed
// it; any other child may draw anywhere, and ends it.
void TPDAUIEngineElementBox::PaintChild(IDC& dc, Element& child, int ox, int oy) {
  if (engine == nullptr || !engine->groundNote.HeldBy(this)) {
    child.Paint(dc, ox, oy);
    return;
  }
  if (!child.KeepsGroundNote()) {
    engine->groundNote.End();
    child.Paint(dc, ox, oy);
    return;
  }
  engine->groundNote.HandTo(&child);
  child.Paint(dc, ox, oy);
  engine->groundNote.TakeBack(&child, this);
}

bool TPDAUIEngineElementBox::PaintsOpaqueRect() {
  return typeid(*this) == typeid(TPDAUIEngineElementBox) && !noOwnBackground && FrameIsOpaqueFill(VisualState());
}

void TPDAUIEngineElementBox::CollectOpaqueAreas(int ox, int oy, std::vector<TRectIG>& out) {
  // Boxes of other kinds draw in their own ways.
  if (typeid(*this) != typeid(TPDAUIEngineElementBox)) {
    TPDAUIEngineElement::CollectOpaqueAreas(ox, oy, out);
    return;
  }
  CollectBoxOpaqueAreas(ox, oy, out);
}

void TPDAUIEngineElementBox::CollectBoxOpaqueAreas(int ox, int oy, std::vector<TRectIG>& out) {
  // Filled, or hidden by children that cover it.
  if (!noOwnBackground && CollectOpaqueBackground(ox, oy, VisualState(), out)) return;
  if (layoutKind != kVerticalScroll) CollectChildrenOpaqueAreas(ox + x, oy + y, out);
}

void TPDAUIEngineElementBox::CollectChildrenOpaqueAreas(int ox, int oy, std::vector<TRectIG>& out) {
  for (int i = 0; i < ChildCount(); ++i) {
    Element* c = ChildAt(i);
    if (c->visible) c->CollectOpaqueAreas(ox, oy, out);
  }
}

// A child's paint that lays the page out again (a text that changed its
// width) moves what was to cover the background: the parts left unfilled
// may show the last frame, so another frame is asked for.
void TPDAUIEngineElementBox::RepaintWhenCoverMoved(const std::vector<TRectIG>& covered, int ox, int oy) {
  TLentRects lent;
  std::vector<TRectIG>& now = lent.Rects();
  CollectChildrenOpaqueAreas(ox + x, oy + y, now);
  if (now != covered && engine != nullptr) engine->Invalidate(0);
}

void TPDAUIEngineElementBox::PaintChildren(IDC& dc, int ox, int oy) {
  const int n = ChildCount();
  if (layoutKind != kVerticalScroll) {
    const bool lastFirst = layoutKind == kStackInverted || drawInInvertOrder;
    for (int i = 0; i < n; ++i) {
      Element* c = ChildAt(lastFirst ? n - 1 - i : i);
      if (c->visible) PaintChild(dc, *c, ox + x, oy + y);
    }
    return;
  }
  // Scrolled children are drawn shifted and clipped.
  if (engine != nullptr && engine->groundNote.HeldBy(this)) engine->groundNote.End();
  const TPDAUIEnginePadding& p = style.padding;
  const int b = BorderWidth();
  const TRectIG content(ox + x + b + p.GetLeft(), oy + y + b + p.GetTop(), ox + x + width - b - p.GetRight(),
                        oy + y + height - b - p.GetBottom());
  ClipKeeper outerClip(dc);
  std::optional<zw_paint::ClipTo> contentClip(std::in_place, dc, content);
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
  contentClip.reset();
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
