// The page's keys and release, focus moves inside table boxes, and the
// saving of focus and pointer state around a rebuild.
#include "PDAUIEngine.h"
#include "PDAUIEngineElementListBox.h"
#include "PDAUIEngineElementPage.h"
#include "PDAUIEngineElementTextBox.h"
#include "PDAUIEngineKeyCodes.h"

namespace {

// Looks at the element's own visible flag, not at its parents', and unlike FocusNext also asks for
// enabled.
bool UsableFocus(const TPDAUIEngineElement* element) {
  return element->visible && element->isFocusable && element->enabled;
}

}  // namespace

void TPDAUIEngineElementPage::OnKeyDown(int keyCode, bool& handled, bool& noCharacters) {
  // Means that the key was taken, not that the focus moved: Tab is used up even when SetFocus
  // refuses because of avoidChangeFocus. Arrows go to the box in that case.
  bool moved = true;
  if (keyCode == kKeyTab) {
    if (engine != nullptr && engine->reversedTab) FocusPrevious();
    else FocusNext();
  } else if (avoidChangeFocus || (keyCode != kKeyLeft && keyCode != kKeyRight && keyCode != kKeyUp && keyCode != kKeyDown)) {
    moved = false;
  } else if (keyCode == kKeyLeft) {
    FocusPrevious();
  } else if (keyCode == kKeyRight) {
    FocusNext();
  } else if (keyCode == kKeyUp) {
    FocusUp();
  } else {
    FocusDown();
  }
  if (moved) {
    handled = true;
    noCharacters = true;
    return;
  }
  TPDAUIEngineElementBox::OnKeyDown(keyCode, handled, noCharacters);
}

void TPDAUIEngineElementPage::OnMouseUp(int px, int py, int button, bool& handled) {
  // The page's own command takes the release before the box sees it, and the release counts as
  // handled whatever the command's result.
  if (button == TPDAUIEngine::kButtonLeft && enabled && !onCommand.IsEmpty()) {
    RaiseCommand(onCommand, 0, 0, true);
    handled = true;
    return;
  }
  TPDAUIEngineElementBox::OnMouseUp(px, py, button, handled);
}

// Commands climb no further than the page, so this hands them directly to OnCommand. The sound
// flag is ignored.
bool TPDAUIEngineElementPage::RaiseCommand(const DString& command, int px, int py, bool) {
  TPDAUIEngineCommand event(this, command, px, py);
  OnCommand(event);
  return event.result != 0;
}

TPDAUIEngineElementBox* TPDAUIEngineElementPage::FocusedTable() const {
  if (focusedElement == nullptr) return nullptr;
  auto* table = dynamic_cast<TPDAUIEngineElementBox*>(focusedElement->parent);
  // A page that is itself laid out as a table does not count; its children move by previous and
  // next.
  return table != nullptr && table != this && table->layoutKind == kTable ? table : nullptr;
}

void TPDAUIEngineElementPage::FocusLastFocusable() {
  VectorP<TPDAUIEngineElement> candidates(20, 20, false);
  CollectElements(candidates, true);
  for (int i = candidates.Count() - 1; i >= 1; --i) {
    if (candidates.At(i)->isFocusable) {
      SetFocus(candidates.At(i));
      return;
    }
  }
}

void TPDAUIEngineElementPage::FocusUp() {
  if (focusedElement == nullptr) return FocusLastFocusable();
  TPDAUIEngineElementBox* table = FocusedTable();
  if (table == nullptr) return FocusPrevious();
  // A column count of 0 or less is read as 1, which keeps the divisions below valid.
  const int columns = table->layoutColumns > 0 ? table->layoutColumns : 1;
  const int index = table->IndexOfChild(focusedElement);
  // Cells are numbered row by row: with 3 columns, index 7 is in row 2 and the cell above is 4,
  // while index 2 is in row 0 and leaves the table. The table takes the focus first, so that
  // FocusPrevious searches on from it.
  if (index / columns == 0) {
    // A focus handler may delete the page.
    Watch alive(this);
    SetFocus(table);
    if (alive.PageAlive()) FocusPrevious();
    return;
  }
  TPDAUIEngineElement* above = table->ChildAt(index - columns);
  if (UsableFocus(above)) SetFocus(above);
  else FocusPrevious();
}

void TPDAUIEngineElementPage::FocusDown() {
  if (focusedElement == nullptr) return FocusLastFocusable();
  TPDAUIEngineElementBox* table = FocusedTable();
  if (table == nullptr) return FocusNext();
  const int columns = table->layoutColumns > 0 ? table->layoutColumns : 1;
  const int index = table->IndexOfChild(focusedElement);
  if (index + columns < table->ChildCount() && UsableFocus(table->ChildAt(index + columns))) {
    SetFocus(table->ChildAt(index + columns));
    return;
  }
  // With 3 columns, 3 rows and 8 cells, cell 6 has none below (9 is past the end) and 6 / 3 + 1 is
  // 3, the last row, so the search goes on after cell 7. From cell 5, 5 / 3 + 1 is 2, so FocusNext
  // simply goes on from there.
  if (index / columns + 1 == table->layoutRows && table->ChildCount() > 0) {
    // The focus pointer moves without focus calls, so that FocusNext goes on
    // from the table's end.
    focusedElement = table->ChildAt(table->ChildCount() - 1);
  }
  FocusNext();
}

void TPDAUIEngineElementPage::FocusMainList() {
  if (focusedElement != nullptr) return;
  VectorP<TPDAUIEngineElement> candidates(20, 20, false);
  CollectElements(candidates, true);
  TPDAUIEngineElementListBox* list = nullptr;
  for (int i = 0; i < candidates.Count(); ++i) {
    TPDAUIEngineElement* element = candidates.At(i);
    if (!UsableFocus(element)) continue;
    // One usable text box anywhere rules the list out, so the loop goes on after finding a list.
    if (dynamic_cast<TPDAUIEngineElementTextBox*>(element) != nullptr) return;
    auto* candidate = dynamic_cast<TPDAUIEngineElementListBox*>(element);
    if (list == nullptr && candidate != nullptr && candidate->items.Count() > 0) list = candidate;
  }
  if (list == nullptr) return;
  // The focus and selection handlers may delete the page.
  Watch alive(this);
  SetFocus(list);
  // SetFocus may refuse, or a handler may move the focus on; the row is selected when the list
  // really has it.
  if (alive.PageAlive() && focusedElement == list) list->SelectFirstRowIfNone();
}

void TPDAUIEngineElementPage::SaveFocus() {
  savedFocusName = focusedElement != nullptr ? focusedElement->lookupId : DString();
}

void TPDAUIEngineElementPage::RestoreFocus() {
  // Assigned directly, without SetFocus, so a rebuild runs no focus handlers. The name is then
  // cleared, as it serves one restore.
  focusedElement = TryFindElementById(savedFocusName);
  savedFocusName = "";
}

void TPDAUIEngineElementPage::SavePointerState(TPagePointerIds& ids) {
  ids.pressedName = pressedElement != nullptr ? pressedElement->GetInheritedId() : DString();
  ids.hoverName = hoverElement != nullptr ? hoverElement->GetInheritedId() : DString();
}

void TPDAUIEngineElementPage::RestorePointerState(const TPagePointerIds& ids) {
  // An empty name leaves the current pointer as it is instead of clearing it.
  if (!ids.pressedName.IsEmpty()) pressedElement = TryFindElementById(ids.pressedName);
  if (!ids.hoverName.IsEmpty()) hoverElement = TryFindElementById(ids.hoverName);
}
