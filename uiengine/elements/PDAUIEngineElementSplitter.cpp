/*
 * Lets a drag on a bar resize the element beside it. A press notes where the bar was grabbed, each
 * move while pressed turns the pointer into a size for the sibling that SizedSibling picks, and a
 * release ends the drag. Press and moves must agree on the side, because grabOffset is measured
 * from a different edge for each. A disabled splitter leaves its mouse events to the base class.
 */
#include "PDAUIEngineElementSplitter.h"

#include <algorithm>

#include "PDAUIEngine.h"
#include "PDAUIEngineLength.h"
#include "PDAUIEngineSkinSettings.h"

TPDAUIEngineElementSplitter::TPDAUIEngineElementSplitter() {
  static const DString kTag = DString::Interned("splitter");
  tagName = kTag;
  isFocusable = true;
  minimumHeight = minimumWidth = kThickness;
}

void TPDAUIEngineElementSplitter::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                         TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node,
                                         TFicheroITV* stream) {
  // Before the attributes, which may give the thickness themselves; once,
  // as the default font size is scaled once.
  if (node != nullptr && stream == nullptr && !m_thicknessScaled) {
    const float scale = zw_skin::UiScale();
    // Truncated: a thickness of 5 at a scale of 1.5 becomes 7.
    minimumHeight = TruncToInt(static_cast<double>(minimumHeight) * scale);
    minimumWidth = TruncToInt(static_cast<double>(minimumWidth) * scale);
    m_thicknessScaled = true;
  }
  TPDAUIEngineElement::OnLoad(engineIn, pageIn, parentIn, node, stream);
}

TPDAUIEngineElement* TPDAUIEngineElementSplitter::SizedSibling(bool& next) {
  TPDAUIEngineElement* after = GetNextSibling();
  // The next sibling counts only if its minimum along the drag is not 0; otherwise the previous
  // one is taken, which may be null.
  next = after != nullptr && (IsHorizontal() ? after->minimumHeight : after->minimumWidth) != 0;
  return next ? after : GetPreviousSibling();
}

void TPDAUIEngineElementSplitter::Paint(IDC& dc, int ox, int oy) {
  if (!visible) return;
  const int state = pressed ? kStatePressed : IsFocused() ? kStateFocus : hover ? kStateHover : kStateNormal;
  PaintStateFrame(dc, TRectIG(ox + x, oy + y, ox + x + width, oy + y + height), state);
}

void TPDAUIEngineElementSplitter::OnMouseDown(int px, int py, int button, int a, int b) {
  if (!enabled) return TPDAUIEngineElement::OnMouseDown(px, py, button, a, b);
  bool next = false;
  SizedSibling(next);
  SetPressed(true);
  // Measured from the bar's far edge for the next sibling, else from its near edge: grabbed 2 down
  // in a bar 6 high, it is -4 or 2.
  if (IsHorizontal()) grabOffset = next ? py - height : py;
  else grabOffset = next ? px - width : px;
  Invalidate();
}

void TPDAUIEngineElementSplitter::OnMouseMove(int px, int py, int button, bool& handled, int a, int b) {
  if (!enabled) return TPDAUIEngineElement::OnMouseMove(px, py, button, handled, a, b);
  if (!pressed || parent == nullptr) return;
  bool next = false;
  TPDAUIEngineElement* sibling = SizedSibling(next);
  if (sibling == nullptr) return;
  TRectIG own, outer;
  GetAbsoluteRect(own);
  parent->GetAbsoluteRect(outer);
  int size = 0;
  if (IsHorizontal()) {
    // The size runs from the bar's edge to the parent's edge. With the parent's bottom at 400,
    // grabOffset -4 and the pointer at 252, the next sibling gets 400 - 256 = 144.
    size = next ? outer.bottom - (own.top + py - grabOffset) : own.top + py - grabOffset - outer.top;
    // Leaves the bar its own room in the parent, and 1 wins when there is none. Staying above 0
    // also keeps SizedSibling choosing the same next sibling for the rest of the drag.
    size = std::max(1, std::min(size, outer.Height() - height));
    sibling->minimumHeight = sibling->maximumHeight = size;
  } else {
    size = next ? outer.right - (own.left + px - grabOffset) : own.left + px - grabOffset - outer.left;
    size = std::max(1, std::min(size, outer.Width() - width));
    sibling->minimumWidth = sibling->maximumWidth = size;
  }
  // The cached sizes are cleared before Relayout, which could otherwise work with those from
  // before the move. The command is raised last, after the new size has been applied.
  sibling->ClearSizeCache();
  parent->ClearSizeCache();
  parent->Relayout();
  parent->Invalidate();
  handled = true;
  if (!onCommand.IsEmpty()) RaiseCommand(onCommand, 0, 0, true);
}

void TPDAUIEngineElementSplitter::OnMouseUp(int px, int py, int button, bool& handled) {
  if (!enabled) return TPDAUIEngineElement::OnMouseUp(px, py, button, handled);
  SetPressed(false);
  Invalidate();
}
