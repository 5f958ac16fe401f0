// The list box's input: presses select, releases click or check, drags go
// to the embedded bar, keys move the selection. Every command is raised as
// the handler's last act: its receiver may free the list.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "PDAUIEngine.h"
#include "PDAUIEngineElementListBox.h"
#include "PDAUIEngineElementPage.h"
#include "PDAUIEngineKeyCodes.h"

namespace {

using Padding = TPDAUIEnginePadding;

// More than this many pixels on either axis turns a press into a move: 15 away still counts as
// unmoved, 16 does not.
constexpr int kMoveSlop = 15;
// Vertical distance only, and strict: in a kinetic list a release 9 pixels from the press can
// still click, one at 10 cannot.
constexpr int kTapSlop = 10;
}  // namespace

void TPDAUIEngineElementListBox::RaiseSelection(int px) {
  if (!onSelectedIndexChangedCommand.IsEmpty()) RaiseCommand(onSelectedIndexChangedCommand, px, 0, false);
}

void TPDAUIEngineElementListBox::OnMouseDown(int px, int py, int button, int a, int b) {
  if (button != 0) return;
  TPDAUIEngineElementVScrollBar& bar = scrollBar;
  pressX = px;
  pressY = py;
  pointerDown = true;
  moved = false;
  pressOpenedMenu = false;
  // A kinetic list hands the bar every press, wherever it lands, so that dragging the rows can
  // scroll; a press outside the bar goes on to select a row as well.
  if ((bar.visible && bar.IsInBar(px - bar.x, py - bar.y)) || IsKinetic()) {
    barHoldsPointer = true;
    bar.OnMouseDown(px - bar.x, py - bar.y, button, a, b);
    if (bar.IsInBar(px - bar.x, py - bar.y)) return;
  }
  const int hit = ItemAt(px, py, true);
  if (hit < 0) return;
  // Set before the command goes out, so its receiver finds the new selection. Pressing the row
  // already selected raises the command again.
  selectedIndex = hit;
  SetPressed(true);
  Invalidate();
  RaiseSelection(-1);
}

void TPDAUIEngineElementListBox::OnMouseMove(int px, int py, int button, bool& handled, int a, int b) {
  TPDAUIEngineElementVScrollBar& bar = scrollBar;
  // Stays set once the slop is passed: coming back to the starting point does not make the press a
  // tap again.
  if (pointerDown && (std::abs(px - pressX) > kMoveSlop || std::abs(py - pressY) > kMoveSlop)) moved = true;
  if (showHorizontal) return;
  if ((bar.visible && bar.IsInBar(px - bar.x, py - bar.y)) || barHoldsPointer || IsKinetic()) {
    bar.OnMouseMove(px - bar.x, py - bar.y, button, handled, a, b);
  }
}

// Tests one axis only, since the caller has already found the row. The zone runs from the
// element's edge through the check box and grows with the tree level: paddings of 4 (list), 3
// (row) and 2 (inner), a box of 16 and level 2 with an indent of 10 give 4 + 3 + 18 + 20 = 45, so
// px 0 to 44 hits.
bool TPDAUIEngineElementListBox::ClickInCheckZone(const ListBoxItem& item, int px, int py) const {
  const int padding = itemPadding.pixels[Padding::kInner] + checkBoxWidth;
  const int indent = item.treeLevel * indentWidth;
  if (showHorizontal) {
    const int zone = PaddingPx(Padding::kTop) + itemPadding.pixels[Padding::kTop] + padding + indent;
    return py >= 0 && py < zone;
  }
  if (effectiveAlign == 2) {
    const int left = width - (item.treeLevel + 1) * indentWidth - itemPadding.pixels[Padding::kInner] -
                     itemPadding.pixels[Padding::kRight] - checkBoxWidth - PaddingPx(Padding::kRight);
    return px >= left && px < width;
  }
  return px >= 0 && px < PaddingPx(Padding::kLeft) + itemPadding.pixels[Padding::kLeft] + padding + indent;
}

void TPDAUIEngineElementListBox::OnMouseUp(int px, int py, int button, bool& handled) {
  if (button != 0) return;
  SetPressed(false);
  if (pressOpenedMenu) {
    EndPressThatOpenedMenu();
    return;
  }
  TPDAUIEngineElementVScrollBar& bar = scrollBar;
  const bool kinetic = bar.scrollMode == TPDAUIEngineElementVScrollBar::kIScroll ||
                       bar.scrollMode == TPDAUIEngineElementVScrollBar::kIScroll3;
  const bool onBar = bar.visible && bar.IsInBar(px - bar.x, py - bar.y);
  if (onBar && !kinetic) {
    barHoldsPointer = false;
    pointerDown = false;
    bar.OnMouseUp(px - bar.x, py - bar.y, button, handled);
    return;
  }
  // Read before the bar handles the release, so that the tap is judged by the drag as it stood
  // when the button came up.
  const bool dragging = kinetic && bar.contentDragging;
  if (kinetic && bar.visible) {
    // The bar decides first whether the release flings; a tap that did not move still clicks.
    barHoldsPointer = false;
    bar.OnMouseUp(px - bar.x, py - bar.y, button, handled);
  }
  pointerDown = false;
  const bool tap = !moved && !dragging && std::abs(pressY - py) < kTapSlop;
  if (kinetic && !tap) {
    if (engine != nullptr) engine->Invalidate(1);
    return;
  }
  // True means the selection command went out and the list may be gone, so nothing here may touch
  // a member afterwards.
  if (kinetic && tap && SelectTappedRow(px, py)) return;
  ReleaseOnSelectedRow(px, py);
}

void TPDAUIEngineElementListBox::EndPressThatOpenedMenu() {
  pressOpenedMenu = false;
  pointerDown = false;
  barHoldsPointer = false;
  Invalidate();
}

bool TPDAUIEngineElementListBox::SelectTappedRow(int px, int py) {
  const int hit = ItemAt(px, py, true);
  if (hit < 0 || hit == selectedIndex) return false;
  selectedIndex = hit;
  Invalidate();
  RaiseSelection(0);
  return true;
}

void TPDAUIEngineElementListBox::ReleaseOnSelectedRow(int px, int py) {
  const int hit = ItemAt(px, py, false);
  // A click needs the release on the selected row: pressing one row and letting go over another
  // only repaints. A disabled row can be selected but never clicks.
  if (hit < 0 || hit != selectedIndex || !items.At(hit)->enabled) {
    if (engine != nullptr) engine->Invalidate(1);
    return;
  }
  ListBoxItem& item = *items.At(hit);
  // Without a check command, a click in the zone falls through and counts as an ordinary click on
  // the row.
  if ((showCheckBox || item.checkBoxShown || item.checked) && ClickInCheckZone(item, px, py) &&
      !onSelectedCheckedUncheckedCommand.IsEmpty()) {
    if (engine != nullptr) engine->Invalidate(2);
    RaiseCommand(onSelectedCheckedUncheckedCommand, 0, 0, false);
    return;
  }
  if (!raiseCommandOnMouseDown) return;
  TRectIG rect;
  GetAbsoluteRect(rect);
  // The rectangle is compared in the element's own coordinates, while the event and the command
  // get absolute ones.
  const TRectIG& shown = item.imageRect;
  const bool onImage = !showHorizontal && px >= shown.left && px < shown.right && py >= shown.top && py < shown.bottom;
  if (!showHorizontal && engine != nullptr) engine->Invalidate(2);
  if (onImage) {
    RaiseEvent("listBoxElementImageSelected", rect.left + px, rect.top + py, nullptr);
    return;
  }
  RaiseCommand(onCommand, rect.left + px, rect.top + py, true);
}

void TPDAUIEngineElementListBox::OnContextMenu(int px, int py, bool& handled) {
  TPDAUIEngineElementVScrollBar& bar = scrollBar;
  if (bar.visible && bar.IsInBar(px - bar.x, py - bar.y)) return bar.OnContextMenu(px - bar.x, py - bar.y, handled);
  if (px != 0 && py != 0) {
    const int hit = ItemAt(px, py, true);
    if (hit >= 0) selectedIndex = hit;
  }
  // The bar's drag is ended here because OnMouseUp returns before reaching the bar when the press
  // opened a menu.
  if (IsKinetic() && (bar.pressed || bar.contentDragging)) {
    bool ignored = false;
    bar.OnMouseUp(-1, -1, 0, ignored);
  }
  // The command may remove the list; the link tells whether it is still there.
  TPDAUIEngineElementLink self(this);
  TPDAUIEngineElement::OnContextMenu(px, py, handled);
  if (!handled || self.Get() == nullptr) return;
  SetPressed(false);
  // True only while the button is still held, so that the release to come is swallowed; a menu
  // opened without a press leaves the next click alone.
  pressOpenedMenu = pointerDown;
}
