// The list box's keys: Enter and Space click or check, the arrows and the
// page keys move the selection over the visible, enabled items.
#include <algorithm>
#include <cstring>

#include "PDAUIEngine.h"
#include "PDAUIEngineElementListBox.h"
#include "PDAUIEngineElementPage.h"
#include "PDAUIEngineKeyCodes.h"
#include "skin/PDAUIEngineSkinNames.h"

// Turns key presses into selection moves, clicks and check commands. OnKeyDown first clamps
// selectedIndex, then asks KeyUp, KeyDown, PageBack or PageForward for a target index and hands it
// to MoveSelection, which stores it, scrolls to it and raises the selection. Enter works in two
// halves that share the pressed flag: key down sets it, key up clears it and raises a command,
// while Space raises its command on key up. An open popup on the page stops the selection from
// wrapping round the ends and keeps the focus from leaving the list.
bool TPDAUIEngineElementListBox::PopupOpen() {
  TPDAUIEngineElementPage* owner = GetPage();
  return owner != nullptr && owner->popups.Count() > 0;
}

// The index is stored without a check, so callers must pass one that lies in the list.
// RaiseSelection comes last, so whoever it reaches finds the new selection, scroll position and
// handled flag already in place.
void TPDAUIEngineElementListBox::MoveSelection(int index, bool& handled) {
  selectedIndex = index;
  EnsureItemVisible(index);
  Invalidate();
  handled = true;
  RaiseSelection(0);
}

bool TPDAUIEngineElementListBox::RaisesOnReturn() const {
  return !onCommand.IsEmpty() || !onSelectedCheckedUncheckedCommand.IsEmpty();
}

// A selection that lies in range is kept even if its row is hidden or disabled. With no row both
// visible and enabled the selection stays as it was. The local handled flag is thrown away because
// no key is being answered.
void TPDAUIEngineElementListBox::SelectFirstRowIfNone() {
  if (selectedIndex >= 0 && selectedIndex < items.Count()) return;
  for (int i = 0; i < items.Count(); ++i) {
    if (!items.At(i)->visible || !items.At(i)->enabled) continue;
    bool handled = false;
    return MoveSelection(i, handled);
  }
}

// Disabled rows count towards the page but cannot be landed on. From row 5 with n = 3 and row 2
// disabled, the walk passes 4, 3 and 2 and returns 3.
int TPDAUIEngineElementListBox::PageBack(int n) {
  int i = std::max(selectedIndex, 0), result = selectedIndex, count = 0;
  while (i > 0 && count < n) {
    --i;
    if (!items.At(i)->visible) continue;
    ++count;
    if (items.At(i)->enabled) result = i;
  }
  if (result < 0 || !items.At(result)->enabled) {
    for (int j = i; j > 0; --j) {
      if (items.At(j)->visible && items.At(j)->enabled) {
        result = j;
        break;
      }
    }
  }
  return std::max(result, 0);
}

int TPDAUIEngineElementListBox::PageForward(int n) {
  const int last = items.Count() - 1;
  int i = selectedIndex, result = selectedIndex, count = 0;
  while (i < last && count < n) {
    ++i;
    if (!items.At(i)->visible) continue;
    ++count;
    if (items.At(i)->enabled) result = i;
  }
  // Nothing enabled lay within the page, so the search goes on below it. From row 0 with n = 2 and
  // rows 1 and 2 disabled, the walk stops at 2 and this loop finds row 3.
  if (result == selectedIndex) {
    for (int j = i; j <= last; ++j) {
      if (items.At(j)->visible && items.At(j)->enabled) {
        result = j;
        break;
      }
    }
  }
  return std::min(result, last);
}

// Steps back one grid row by counting visible items, then takes the nearest enabled item at or
// before that place. With 3 columns and all items visible, 7 leads to 4, while 1 has no row above
// it and wraps to the last enabled item unless a popup is open.
int TPDAUIEngineElementListBox::KeyUp(int columns) {
  const bool popup = PopupOpen();
  auto lastEnabled = [this]() {
    for (int j = items.Count() - 1; j >= 0; --j) {
      if (items.At(j)->visible && items.At(j)->enabled) return j;
    }
    return -1;
  };
  if (selectedIndex == 0 && !popup) return lastEnabled();
  int i = selectedIndex, count = 0;
  while (i > 0 && count < columns) {
    --i;
    if (items.At(i)->visible) ++count;
  }
  if (count < columns && !popup) return lastEnabled();
  for (int j = i; j >= 0; --j) {
    if (items.At(j)->visible && items.At(j)->enabled) return j;
  }
  return popup ? selectedIndex : items.Count() - 1;
}

// Walks columns - 1 visible items and then takes the next enabled one, which is the item below in
// a full grid: with 3 columns, 1 moves to 3 and the search starts at 4. A true none means there is
// nowhere to go, and the returned index is then just the old selection.
int TPDAUIEngineElementListBox::KeyDown(int columns, bool& none) {
  const int last = items.Count() - 1;
  none = false;
  if (selectedIndex == last && !PopupOpen()) {
    for (int j = 0; j <= last; ++j) {
      if (items.At(j)->visible && items.At(j)->enabled) return j;
    }
    none = true;
    return selectedIndex;
  }
  int i = selectedIndex, count = 0;
  while (i < last && count < columns - 1) {
    ++i;
    if (items.At(i)->visible) ++count;
  }
  for (int j = i + 1; j <= last; ++j) {
    if (items.At(j)->visible && items.At(j)->enabled) return j;
  }
  none = true;
  return selectedIndex;
}

void TPDAUIEngineElementListBox::OnKeyDown(int key, bool& handled, bool& noCharacters) {
  if (!enabled || items.Count() == 0) return TPDAUIEngineElement::OnKeyDown(key, handled, noCharacters);
  // A page may have emptied part of the list behind a selection it set.
  selectedIndex = std::clamp(selectedIndex, -1, items.Count() - 1);
  const int columns = Columns();
  const bool grid = columns >= 2;
  const bool popup = IsPopup();
  // A page is one row less than what fits, so a row of the old page stays in view: 3 columns and 5
  // rows give 12 items.
  const int n = columns * RowsPerPage() - columns;
  switch (key) {
    case kKeyEnter:
      // A list with no command of its own leaves Return to its page.
      if (!RaisesOnReturn()) return TPDAUIEngineElement::OnKeyDown(key, handled, noCharacters);
      SetPressed(true);
      Invalidate();
      handled = true;
      return;
    case kKeyPageUp:
      if (rowHeight > 0) MoveSelection(PageBack(n), handled);
      return;
    case kKeyPageDown:
      if (selectedIndex >= 0) MoveSelection(PageForward(n), handled);
      return;
    case kKeyUp: {
      const int to = KeyUp(columns);
      if (to >= 0) MoveSelection(to, handled);
      return;
    }
    case kKeyDown: {
      bool none = false;
      const int to = KeyDown(columns, none);
      if (!none) return MoveSelection(to, handled);
      TPDAUIEngineElementPage* owner = GetPage();
      // With nothing selectable further down, the Down key passes the focus on to the page.
      if (owner != nullptr && !PopupOpen()) {
        handled = true;
        owner->FocusDown();
      }
      return;
    }
    case kKeyLeft:
    case kKeyRight: {
      // A popup list swallows Left and Right, so they neither move its selection nor reach the
      // base class.
      if (popup) {
        handled = true;
        return;
      }
      if (!grid) return TPDAUIEngineElement::OnKeyDown(key, handled, noCharacters);
      const int step = key == kKeyLeft ? -1 : 1;
      // The step is by index, so Left from the first cell of a grid row goes to the end of the row
      // above.
      for (int j = selectedIndex + step; j >= 0 && j < items.Count(); j += step) {
        if (items.At(j)->visible && items.At(j)->enabled) return MoveSelection(j, handled);
      }
      TPDAUIEngineElementPage* owner = GetPage();
      if (key == kKeyLeft) selectedIndex = std::max(selectedIndex - 1, -1);
      handled = true;
      if (owner != nullptr && !PopupOpen()) key == kKeyLeft ? owner->FocusPrevious() : owner->FocusNext();
      return;
    }
    default:
      TPDAUIEngineElement::OnKeyDown(key, handled, noCharacters);
  }
}

void TPDAUIEngineElementListBox::OnKeyUp(int key, bool& handled, uint32_t heldMs) {
  const bool valid = selectedIndex >= 0 && selectedIndex < items.Count();
  // Without a valid row there is no item to raise a command for, but a press begun by Enter must
  // still be released.
  if ((key == kKeyEnter || key == kKeySpace) && !valid) {
    if (!pressed) return TPDAUIEngineElement::OnKeyUp(key, handled, heldMs);
    SetPressed(false);
    handled = true;
    Invalidate();
    return;
  }
  if (key != kKeyEnter && key != kKeySpace) return TPDAUIEngineElement::OnKeyUp(key, handled, heldMs);
  if (key == kKeyEnter && !RaisesOnReturn() && !pressed) return TPDAUIEngineElement::OnKeyUp(key, handled, heldMs);
  ListBoxItem& item = *items.At(selectedIndex);
  const bool checkItem = item.checkBoxShown || item.checked;
  handled = true;
  if (key == kKeySpace) {
    if (checkItem && !onSelectedCheckedUncheckedCommand.IsEmpty() && item.enabled) {
      RaiseCommand(onSelectedCheckedUncheckedCommand, 0, 0, false);
    } else {
      RaiseCommand(onCommand, 0, 0, true);
    }
    return;
  }
  // The press is cleared before the enabled test, otherwise a disabled row would stay drawn as
  // pressed.
  SetPressed(false);
  Invalidate();
  if (!item.enabled) return;
  if ((showCheckBox || checkItem) && !onSelectedCheckedUncheckedCommand.IsEmpty() &&
      raiseSelectedCheckedUncheckedCommandWhenUncheckedByKey) {
    RaiseCommand(onSelectedCheckedUncheckedCommand, 0, 0, false);
    return;
  }
  const bool quelt = skin_names::SkinInForceIsOfKind(skin_names::kQuelt);
  RaiseCommand(onCommand, quelt ? -kKeyEnter : 0, 0, true);
}
