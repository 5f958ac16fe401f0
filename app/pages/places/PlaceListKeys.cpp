/*
 * Steps the selection of a list and tells the page whether the key was meant for it.
 */
#include "PlaceListKeys.h"

#include "elements/PDAUIEngineElementListBox.h"

namespace place_keys {

bool MoveSelection(TPDAUIEngineElementListBox* list, int key) {
  if (key != kKeyUp && key != kKeyDown) return false;
  const int count = list != nullptr ? list->items.Count() : 0;
  // An empty or missing list still uses up the key.
  if (count == 0) return true;
  // Without a selection (-1), down gives 0 and up gives -2, which wraps to the last row.
  int index = list->selectedIndex + (key == kKeyDown ? 1 : -1);
  if (index >= count) index = 0;
  if (index < 0) index = count - 1;
  list->selectedIndex = index;
  list->EnsureItemVisible(index);
  list->Invalidate();
  return true;
}

}  // namespace place_keys
