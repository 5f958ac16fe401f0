// What the element base does with pointer and key input, how a click
// becomes a command, and how a focused element is scrolled into view.
#include "PDAUIEngine.h"
#include "PDAUIEngineCommand.h"
#include "PDAUIEngineElement.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementPage.h"
#include "elements/PDAUIEngineElementVScrollBar.h"

namespace {

// True also guarantees a parent, so callers use it without a null check.
bool ParentPropagates(const TPDAUIEngineElement* element) {
  return element->parent != nullptr && element->parent->PropagatesState();
}

}  // namespace

// An enabled, focusable element takes the hover itself and tells its parent only if that one
// propagates state. Any other element hands the event up, so the nearest suitable ancestor lights
// up.
void TPDAUIEngineElement::OnMouseEnter(int px, int py, int button) {
  if (enabled && isFocusable) {
    hover = true;
    if (ParentPropagates(this)) parent->OnMouseEnter(px, py, button);
    Invalidate();
  } else if (parent != nullptr) {
    parent->OnMouseEnter(px, py, button);
  }
}

void TPDAUIEngineElement::OnMouseDown(int px, int py, int button, int a, int b) {
  TPDAUIEngineElementPage* owner = GetPage();
  // Focus moves for any button, and before the command is looked at. It stays where it is when a
  // parent that propagates state already holds it.
  if (owner != nullptr && isFocusable && owner->focusedElement != this &&
      !(ParentPropagates(this) && parent->IsFocused())) {
    owner->SetFocus(this);
  }
  if (onCommand.IsEmpty() || button != TPDAUIEngine::kButtonLeft) {
    // Positions are relative to the element that receives them: 3 inside an element at x 10 is 13
    // for its parent.
    if (parent != nullptr) parent->OnMouseDown(px + x, py + y, button, a, b);
    return;
  }
  SetPressed(true);
  if (ParentPropagates(this)) parent->OnMouseDown(px, py, 0, a, b);
  Invalidate();
}

void TPDAUIEngineElement::OnMouseMove(int px, int py, int button, bool& handled, int a, int b) {
  if (parent != nullptr) parent->OnMouseMove(px + x, py + y, button, handled, a, b);
}

void TPDAUIEngineElement::OnMouseWheel(int px, int py, int delta) {
  if (parent != nullptr) parent->OnMouseWheel(px + x, py + y, delta);
}

void TPDAUIEngineElement::OnMouseUp(int px, int py, int button, bool& handled) {
  TPDAUIEngineElementPage* owner = GetPage();
  // While a popup is open, or without a page, a release is not a click here and goes to the
  // parent.
  if (onCommand.IsEmpty() || button != TPDAUIEngine::kButtonLeft || owner == nullptr ||
      owner->popups.Count() > 0) {
    if (parent != nullptr) parent->OnMouseUp(px + x, py + y, button, handled);
    return;
  }
  SetPressed(false);
  if (ParentPropagates(this)) parent->OnMouseUp(px, py, 0, handled);
  Invalidate();
  // A release outside clears the pressed state but raises nothing, so dragging off cancels the
  // click. A width of 50 accepts 0 to 49. A disabled element gets this far too, and is stopped
  // only here.
  if (px >= 0 && px < width && py >= 0 && py < height && enabled) {
    RaiseCommand(onCommand, px + x, py + y, true);
  }
}

void TPDAUIEngineElement::OnMouseLeave(int px, int py, int button) {
  // The test of hover lets an element that was disabled under the pointer still drop its
  // highlight.
  if ((enabled && isFocusable) || hover) {
    hover = false;
    if (ParentPropagates(this)) parent->OnMouseLeave(px, py, button);
    Invalidate();
  } else if (parent != nullptr) {
    parent->OnMouseLeave(px, py, button);
  }
}

void TPDAUIEngineElement::OnMouseDoubleClick(int px, int py, int button, uint32_t flags) {
  if (parent != nullptr) parent->OnMouseDoubleClick(px + x, py + y, button, flags);
}

// The nearest element upwards with a context menu command takes the event. Its position is made
// absolute, unlike a click's, which is relative to the parent: 3 inside an element whose absolute
// left is 110 gives 113.
void TPDAUIEngineElement::OnContextMenu(int px, int py, bool& handled) {
  if (!onContextMenuCommand.IsEmpty()) {
    TRectIG rect;
    GetAbsoluteRect(rect);
    handled = true;
    RaiseCommand(onContextMenuCommand, px + rect.left, py + rect.top, true);
  } else if (parent != nullptr) {
    parent->OnContextMenu(px + x, py + y, handled);
  }
}

void TPDAUIEngineElement::OnKeyDown(int key, bool& handled, bool& noCharacters) {
  if (parent != nullptr) parent->OnKeyDown(key, handled, noCharacters);
}

void TPDAUIEngineElement::OnChar(int character, bool& handled, bool& noMore) {
  if (parent != nullptr) parent->OnChar(character, handled, noMore);
}

void TPDAUIEngineElement::OnKeyUp(int key, bool& handled, uint32_t heldMs) {
  if (parent != nullptr) parent->OnKeyUp(key, handled, heldMs);
}

// Raises the command at 0, 0 and without its sound. The element stays pressed until Release is
// called.
void TPDAUIEngineElement::Press() {
  SetPressed(true);
  RaiseCommand(onCommand, 0, 0, false);
}

void TPDAUIEngineElement::Release() {
  SetPressed(false);
}

bool TPDAUIEngineElement::OnDrop(int px, int py, const VectorS<DString>& names, const DString& text,
                                 bool queryOnly) {
  return parent != nullptr && parent->OnDrop(px, py, names, text, queryOnly);
}

// The command goes to the parent, and its result is read as soon as OnCommand returns. Without a
// parent nothing is raised and the answer is true.
bool TPDAUIEngineElement::RaiseCommand(const DString& command, int px, int py, bool sound) {
  if (parent == nullptr) return true;
  TPDAUIEngineCommand event(this, command, px, py);
  // While the timer runs, each command carries the time since lastEventTime and restarts that
  // count, a click included.
  if (timerRunning && engine != nullptr) {
    const uint32_t now = engine->GetMilliseconds();
    event.elapsed = now - lastEventTime;
    lastEventTime = now;
  }
  if (sound && engine != nullptr && !onCommandSound.IsEmpty()) engine->PlaySound(onCommandSound, 1, 1);
  parent->OnCommand(event);
  return event.result != 0;
}

// Climbs to the nearest vertical scroll box that has to move, and moves only that one. Below is
// the box's child on the way to this element, so its y is in the box's coordinates.
void TPDAUIEngineElement::ScrollIntoView() {
  TPDAUIEngineElement* below = this;
  for (TPDAUIEngineElement* up = parent; up != nullptr; below = up, up = up->parent) {
    auto* box = dynamic_cast<TPDAUIEngineElementBox*>(up);
    if (box == nullptr || box->layoutKind != TPDAUIEngineElementBox::kVerticalScroll) continue;
    TPDAUIEngineElementVScrollBar* bar = box->scrollBar;
    // An element within the scroll bar itself must not scroll the bar's own box; the search goes
    // on further out.
    if (bar == nullptr || bar == below) continue;
    const float position = bar->position;
    const int view = bar->viewExtent;
    const int topPadding = box->style.padding.GetTop();
    if (below->y > position) {
      if (view == 0) continue;
      const int bottom = below->y + below->height;
      if (bottom <= topPadding + view + position) continue;
      // Scrolls just far enough to show the bottom: y 300, height 40, top padding 10 and a view of
      // 200 give 130.
      bar->position = static_cast<float>(bottom - topPadding - view);
    } else {
      // The element's top comes to the window's top; a taller element shows
      // its lower part.
      const int offset = below->y - topPadding;
      // With y 50 and top padding 10 the position becomes 40; at height 300 in a view of 200 it
      // becomes 140.
      bar->position = static_cast<float>(below->height > view ? below->y + below->height - view - topPadding
                                                              : offset);
      // A first child at y 4 under a padding of 10 would give -6.
      if (bar->position < 0) bar->position = 0;
    }
    // A hidden bar keeps its content at the top, whatever was worked out above.
    if (!bar->visible) bar->position = 0;
    box->Invalidate();
    return;
  }
}
