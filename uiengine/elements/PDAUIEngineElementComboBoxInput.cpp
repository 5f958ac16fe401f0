// The combo box's attributes, input, list hand-off and compiled copy.
#include <algorithm>

#include "PDAUIEngine.h"
#include "PDAUIEngineElementComboBox.h"
#include "base/PDAUIEngineElementKindHelpers.h"
#include "PDAUIEngineElementListBox.h"
#include "PDAUIEngineElementPage.h"
#include "PDAUIEngineKeyCodes.h"

using namespace zw_element;

namespace {

// Stands in only until PlaceList has asked the list for its preferred height at the field's width;
// the answer then replaces it.
constexpr int kListStartHeight = 100;
// A list squeezed below this many rows is moved up over the field instead of shrinking further.
// With fewer items than this, the item count is the limit.
constexpr int kLeastRows = 4;
// Indexed by Mode, so the order must match the enum: SetAttribute reads a mode from these words
// and GetAttribute writes it back with them.
const char* const kModeWords[] = {"Default", "Window"};

}  // namespace

int TPDAUIEngineElementComboBox::GetSelectedIndex() {
  return list->selectedIndex;
}

// Writes the list's field directly and raises no command itself. With 3 items, 3 is ignored and -5
// counts as -1. On an empty list only negative indexes get past the first test, and they clear
// value.
void TPDAUIEngineElementComboBox::SetSelectedIndex(int index) {
  if (index >= list->items.Count()) return;
  if (index < -1) index = -1;
  list->selectedIndex = index;
  value = index >= 0 ? list->items.At(index)->label : DString();
  Invalidate();
}

TPDAUIEngineElement* TPDAUIEngineElementComboBox::FindElementByNumericId(int32_t n) {
  if (numericId == n) return this;
  // The list hangs outside the element tree, so the search has to be handed to it here.
  return list->FindElementByNumericId(n);
}

void TPDAUIEngineElementComboBox::SetAttribute(const char* name, const char* text) {
  if (name == nullptr || text == nullptr) return;
  if (Is(name, "value")) {
    value = text;
  } else if (Is(name, "selectedindex")) {
    // Values outside the list are ignored.
    const int index = DString(text).atoi();
    // Only the list's selection moves; unlike SetSelectedIndex, value keeps its text. The items
    // must be there already for an index of 0 or more to count.
    if (index >= -1 && index < list->items.Count()) list->selectedIndex = index;
  } else if (Is(name, "showImage")) {
    list->showImage = IsTrue(text);
  } else if (Is(name, "hideImageInSelectedItem")) {
    hideImageInSelectedItem = IsTrue(text);
  } else if (Is(name, "beforeShowListCommand")) {
    beforeShowListCommand = text;
  } else if (Is(name, "minimumItemWidth")) {
    list->minimumItemWidth = BoundSkinLength(DString(text).atoi());
  } else if (Is(name, "fontListBoxSize")) {
    listFontSize = BoundSkinLength(DString(text).atoi());
    // The list gets the field's font as it stands at this moment, and then its own size on top;
    // the field's font keeps its size.
    list->font = font;
    list->font.size = listFontSize;
  } else if (Is(name, "mode")) {
    // A word that matches neither entry leaves the mode as it was.
    for (int i = kModeDefault; i <= kModeWindow; ++i) {
      if (Is(text, kModeWords[i])) mode = i;
    }
  } else if (Is(name, "multiChoice")) {
    multiChoice = Is(text, "true") || Is(text, "1");
  } else {
    TPDAUIEngineElement::SetAttribute(name, text);
  }
}

DString TPDAUIEngineElementComboBox::GetAttribute(const char* name) {
  DString out;
  if (name == nullptr) return out;
  if (Is(name, "value")) out = value;
  else if (Is(name, "selectedindex")) out << GetSelectedIndex();
  else if (Is(name, "showImage")) out = list->showImage ? "true" : "false";
  else if (Is(name, "hideImageInSelectedItem")) out = hideImageInSelectedItem ? "true" : "false";
  else if (Is(name, "beforeShowListCommand")) out = beforeShowListCommand;
  else if (Is(name, "minimumItemWidth")) out << list->minimumItemWidth;
  else if (Is(name, "fontListBoxSize")) out << listFontSize;
  else if (Is(name, "mode")) out = kModeWords[mode == kModeWindow ? 1 : 0];
  else if (Is(name, "multiChoice")) out = multiChoice ? "true" : "false";
  else out = TPDAUIEngineElement::GetAttribute(name);
  return out;
}

void TPDAUIEngineElementComboBox::ShowList() {
  TPDAUIEngineElementPage* owner = GetPage();
  if (owner == nullptr) return;
  // The handlers run below may close or delete the page, or take the combo
  // off it; nothing is touched once that happened.
  TPDAUIEngineElementPage::Watch alive(owner);
  if (!beforeShowListCommand.IsEmpty()) {
    // Tested before the command is raised, so a second request while the list is open does not run
    // the handler again.
    if (ListOpen()) return;
    const bool go = RaiseCommand(beforeShowListCommand, 0, 0, false);
    // A false result from the command cancels the opening. The page and the combo's place on it
    // are tested again because the handler has just run.
    if (!go || !alive.PageAlive() || page == nullptr) return;
  }
  if (mode == kModeWindow) {
    owner->inputPending = 1;
    if (engine != nullptr) engine->ShowComboBoxPage(this, 1);
    return;
  }
  // Open already (a second Enter): it stays where it is.
  if (ListOpen()) return;
  // Placing comes first: the list needs its final height before the selected row can be scrolled
  // into view.
  PlaceList();
  list->EnsureItemVisible(list->selectedIndex);
  owner->ShowPopup(list);
  // The focus moves only to a list that is still open after ShowPopup.
  if (!alive.PageAlive() || page == nullptr || !ListOpen()) return;
  owner->SetFocus(list);
}

void TPDAUIEngineElementComboBox::PlaceList() {
  TBounds field;
  GetAbsoluteBounds(field);
  const int w = field.right - field.left;
  // Gives the list the field's width before it is asked how high it wants to be at that width.
  list->SetBounds(field.left, field.bottom + 1, w, kListStartHeight);
  int h = list->GetPreferredHeight(w);
  list->SetBounds(field.left, field.bottom + 1, w, h);
  TPDAUIEngineElementPage* owner = GetPage();
  const int pageBottom = owner != nullptr ? owner->height : 0;
  const int screen = listBottom > 0 ? std::min(listBottom, pageBottom) : pageBottom;
  if (field.bottom + h <= screen) return;
  // Whole rows come off until the list fits; a step of 0 removes nothing.
  const int step = list->rowHeight + list->style.padding.GetInner();
  while (step > 0 && h > 0 && field.bottom + h > screen) h -= step;
  const int least = std::min(list->items.Count(), kLeastRows) * step;
  int top = field.bottom + 1;
  // Too few rows fit below, so the list goes to the bottom of the screen and may cover the field.
  // With 10 items, a step of 20, a border of 1 and paddings of 1, the height is 80 + 2 + 2 = 84;
  // at a limit of 320 the top is 237.
  if (h < least) {
    TPDAUIEnginePadding& p = list->style.padding;
    h = least + 2 * list->BorderWidth() + p.GetTop() + p.GetBottom();
    top = screen - h + 1;
  }
  list->SetBounds(field.left, top, w, std::max(h, 0));
}

// Both the focus change and the closing can run handlers, so the page and the combo's place on it
// are tested after each. On false the caller must leave the combo alone. OnCommand moves the focus
// before the popups close, Escape afterwards.
bool TPDAUIEngineElementComboBox::CloseList(bool focusFirst) {
  TPDAUIEngineElementPage* owner = GetPage();
  if (owner == nullptr) return false;
  TPDAUIEngineElementPage::Watch alive(owner);
  if (focusFirst) owner->SetFocus(this);
  if (!alive.PageAlive() || page == nullptr) return false;
  owner->CloseAllPopups();
  if (!alive.PageAlive() || page == nullptr) return false;
  if (!focusFirst) owner->SetFocus(this);
  return alive.PageAlive() && page != nullptr;
}

void TPDAUIEngineElementComboBox::OnMouseDown(int px, int py, int button, int a, int b) {
  if (!enabled || button != TPDAUIEngine::kButtonLeft) {
    TPDAUIEngineElement::OnMouseDown(px, py, button, a, b);
    return;
  }
  SetPressed(true);
  TPDAUIEngineElementPage* owner = GetPage();
  if (owner == nullptr) return;
  TPDAUIEngineElementPage::Watch alive(owner);
  owner->SetFocus(this);
  if (!alive.PageAlive() || page == nullptr) return;
  Invalidate();
  // Mode Default opens on the press; mode Window waits for OnMouseUp, so a release outside the
  // field opens nothing.
  if (mode == kModeDefault) ShowList();
}

void TPDAUIEngineElementComboBox::OnMouseWheel(int px, int py, int delta) {
  TPDAUIEngineElementPage* owner = GetPage();
  if (owner != nullptr && owner->popups.Count() > 0 && mode == kModeDefault) {
    list->OnMouseWheel(px, py, delta);
    return;
  }
  TPDAUIEngineElement::OnMouseWheel(px, py, delta);
}

void TPDAUIEngineElementComboBox::OnMouseUp(int px, int py, int button, bool& handled) {
  if (!enabled || button != TPDAUIEngine::kButtonLeft) {
    TPDAUIEngineElement::OnMouseUp(px, py, button, handled);
    return;
  }
  SetPressed(false);
  Invalidate();
  if (mode == kModeWindow && px >= 0 && px <= width && py >= 0 && py <= height) ShowList();
}

void TPDAUIEngineElementComboBox::OnKeyDown(int key, bool& handled, bool& changed) {
  if (!enabled) {
    TPDAUIEngineElement::OnKeyDown(key, handled, changed);
    return;
  }
  // Enter and Space only show the field pressed here; OnKeyUp does the opening. Escape is claimed
  // only while the list is open, and otherwise goes on to the base class.
  if (key == kKeyEnter || key == kKeySpace || (key == kKeyEscape && ListOpen())) {
    SetPressed(true);
    handled = true;
  } else if (key == kKeyEnd) {
    // On an empty list this passes -1, which clears value; Home on an empty list goes to the base
    // class instead.
    SetSelectedIndex(list->items.Count() - 1);
    handled = changed = true;
  } else if (key == kKeyHome && list->items.Count() > 0) {
    list->selectedIndex = 0;
    value = list->items.At(0)->label;
    handled = changed = true;
  } else {
    TPDAUIEngineElement::OnKeyDown(key, handled, changed);
    return;
  }
  Invalidate();
}

void TPDAUIEngineElementComboBox::OnKeyUp(int key, bool& handled, uint32_t heldMs) {
  if (enabled && (key == kKeyEnter || key == kKeySpace)) {
    SetPressed(false);
    handled = true;
    Invalidate();
    // Comes last because handlers run by ShowList may delete the page and this combo with it.
    ShowList();
    return;
  }
  if (enabled && key == kKeyEscape && ListOpen()) {
    SetPressed(false);
    handled = true;
    Invalidate();
    if (mode == kModeDefault) CloseList(false);
    return;
  }
  TPDAUIEngineElement::OnKeyUp(key, handled, heldMs);
}

bool TPDAUIEngineElementComboBox::OnDrop(int, int, const VectorS<DString>& names, const DString& text,
                                         bool queryOnly) {
  // A query only asks whether a drop would be accepted, so value must stay untouched.
  if (queryOnly) return true;
  // Dropped text wins. Without text, a single name becomes the value, while two or more names
  // leave it empty.
  value = text.IsEmpty() && names.Count() == 1 ? *names.At(0) : text;
  Invalidate();
  // Raised after value is set, so the handler reads the dropped content.
  RaiseCommand(DString("dragDrop"), 0, 0, false);
  return true;
}

void TPDAUIEngineElementComboBox::OnCommand(TPDAUIEngineCommand& event) {
  if (!Is(event.name.Get_str(), "selectedIndexChanged")) return;
  // The list is closed before the combo's command goes out; if a handler took the page away
  // meanwhile, the command is not raised. A combo without a page has nothing to close and raises
  // it at once.
  if (GetPage() != nullptr && !CloseList(true)) return;
  // Last: the receiver may close or delete the page, and the combo with it.
  RaiseCommand(onCommand, 0, 0, false);
}

void TPDAUIEngineElementComboBox::Detach() {
  // The list is no child of the combo, so it must be detached by hand.
  list->Detach();
  TPDAUIEngineElement::Detach();
}

void TPDAUIEngineElementComboBox::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElement::CopyFrom(other);
  const auto* source = dynamic_cast<const TPDAUIEngineElementComboBox*>(&other);
  // From another kind of element only the base part is copied.
  if (source == nullptr) return;
  list->CopyFrom(*source->list);
  // The copy's list is this combo's, set up as the combo's load sets up its
  // own (its parent, scroll bar and images), and the arrows are the source's.
  if (engine != nullptr) list->OnLoad(engine, page, this, nullptr, nullptr);
  // Named after this combo: an id of "city" gives the list "city__listbox".
  list->id = id;
  list->id << "__listbox";
  arrowImage = source->arrowImage;
  arrowImagePressed = source->arrowImagePressed;
  value = source->value;
  beforeShowListCommand = source->beforeShowListCommand;
  hideImageInSelectedItem = source->hideImageInSelectedItem;
  mode = source->mode;
  multiChoice = source->multiChoice;
  multiLineValue = source->multiLineValue;
  // listBottom is not taken over, as the page sets it before the list opens.
  listFontSize = source->listFontSize;
}
