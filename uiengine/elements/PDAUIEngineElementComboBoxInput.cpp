// The combo box's attributes, input, list hand-off and compiled copy.
#include "PDAUIEngine.h"
#include "PDAUIEngineElementComboBox.h"
#include "PDAUIEngineElementKindHelpers.h"
#include "PDAUIEngineElementPage.h"

using namespace zw_element;

namespace {

constexpr int kKeyEscape = 27;
constexpr int kKeyEnd = 35;
constexpr int kKeyHome = 36;
constexpr int kListStartHeight = 100;
constexpr int kLeastRows = 4;
const char* const kModeWords[] = {"Default", "Window"};

}  // namespace

int TPDAUIEngineElementComboBox::GetSelectedIndex() {
  return list != nullptr ? list->GetSelectedIndex() : -1;
}

void TPDAUIEngineElementComboBox::SetSelectedIndex(int index) {
  if (list == nullptr || index >= list->ItemCount()) return;
  if (index < -1) index = -1;
  list->SetSelectedIndex(index);
  value = index >= 0 ? list->ItemLabel(index) : DString();
  Invalidate();
}

TPDAUIEngineElement* TPDAUIEngineElementComboBox::FindElementByNumericId(int32_t n) {
  if (numericId == n) return this;
  return list != nullptr ? list->Element()->FindElementByNumericId(n) : nullptr;
}

void TPDAUIEngineElementComboBox::SetAttribute(const char* name, const char* text) {
  if (name == nullptr || text == nullptr) return;
  if (Is(name, "value")) {
    value = text;
  } else if (Is(name, "selectedindex")) {
    // Values outside the list are ignored.
    const int index = DString(text).atoi();
    if (list != nullptr && index >= -1 && index < list->ItemCount()) list->SetSelectedIndex(index);
  } else if (Is(name, "showImage")) {
    if (list != nullptr) list->SetShowImage(IsTrue(text));
  } else if (Is(name, "hideImageInSelectedItem")) {
    hideImageInSelectedItem = IsTrue(text);
  } else if (Is(name, "beforeShowListCommand")) {
    beforeShowListCommand = text;
  } else if (Is(name, "minimumItemWidth")) {
    if (list != nullptr) list->SetMinimumItemWidth(DString(text).atoi());
  } else if (Is(name, "fontListBoxSize")) {
    listFontSize = DString(text).atoi();
    if (list != nullptr) list->Element()->font = font, list->Element()->font.size = listFontSize;
  } else if (Is(name, "mode")) {
    for (int i = kModeDefault; i <= kModeWindow; ++i) {
      if (Is(text, kModeWords[i])) mode = i;
    }
  } else {
    TPDAUIEngineElement::SetAttribute(name, text);
  }
}

DString TPDAUIEngineElementComboBox::GetAttribute(const char* name) {
  DString out;
  if (name == nullptr) return out;
  if (Is(name, "value")) out = value;
  else if (Is(name, "selectedindex")) out << GetSelectedIndex();
  else if (Is(name, "showImage")) out = list == nullptr || list->ShowImage() ? "true" : "false";
  else if (Is(name, "hideImageInSelectedItem")) out = hideImageInSelectedItem ? "true" : "false";
  else if (Is(name, "beforeShowListCommand")) out = beforeShowListCommand;
  else if (Is(name, "minimumItemWidth")) out << (list != nullptr ? list->MinimumItemWidth() : 0);
  else if (Is(name, "fontListBoxSize")) out << listFontSize;
  else if (Is(name, "mode")) out = kModeWords[mode == kModeWindow ? 1 : 0];
  else out = TPDAUIEngineElement::GetAttribute(name);
  return out;
}

void TPDAUIEngineElementComboBox::ShowList() {
  TPDAUIEngineElementPage* owner = GetPage();
  if (!beforeShowListCommand.IsEmpty()) {
    if (ListOpen()) return;
    if (!RaiseCommand(beforeShowListCommand, 0, 0, false)) return;
  }
  if (mode == kModeWindow) {
    if (owner != nullptr) owner->inputPending = 1;
    if (engine != nullptr) engine->ShowComboBoxPage(this, 1);
    return;
  }
  if (list == nullptr || owner == nullptr) return;
  TPDAUIEngineElement* element = list->Element();
  PlaceList(element);
  list->EnsureItemVisible(list->GetSelectedIndex());
  owner->ShowPopup(element);
  owner->SetFocus(element);
}

void TPDAUIEngineElementComboBox::PlaceList(TPDAUIEngineElement* element) {
  TBounds field;
  GetAbsoluteBounds(field);
  const int w = field.right - field.left;
  element->SetBounds(field.left, field.bottom + 1, w, kListStartHeight);
  int h = element->GetPreferredHeight(w);
  element->SetBounds(field.left, field.bottom + 1, w, h);
  TPDAUIEngineElementPage* owner = GetPage();
  const int screen = owner != nullptr ? owner->height : 0;
  if (field.bottom + h <= screen) return;
  // Whole rows come off until the list fits; a step of 0 removes nothing.
  const int step = list->ItemHeight() + element->style.padding.GetInner();
  while (step > 0 && h > 0 && field.bottom + h > screen) h -= step;
  const int least = std::min(list->ItemCount(), kLeastRows) * step;
  int top = field.bottom + 1;
  if (h < least) {
    TPDAUIEnginePadding& p = element->style.padding;
    h = least + 2 * element->BorderWidth() + p.GetTop() + p.GetBottom();
    top = screen - h + 1;
  }
  element->SetBounds(field.left, top, w, std::max(h, 0));
}

void TPDAUIEngineElementComboBox::OnMouseDown(int px, int py, int button, int a, int b) {
  if (!enabled || button != TPDAUIEngine::kButtonLeft) {
    TPDAUIEngineElement::OnMouseDown(px, py, button, a, b);
    return;
  }
  pressed = 1;
  if (TPDAUIEngineElementPage* owner = GetPage()) owner->SetFocus(this);
  Invalidate();
  if (mode == kModeDefault) ShowList();
}

void TPDAUIEngineElementComboBox::OnMouseWheel(int px, int py, int delta) {
  TPDAUIEngineElementPage* owner = GetPage();
  if (list != nullptr && owner != nullptr && owner->popups.Count() > 0 && mode == kModeDefault) {
    list->Element()->OnMouseWheel(px, py, delta);
    return;
  }
  TPDAUIEngineElement::OnMouseWheel(px, py, delta);
}

void TPDAUIEngineElementComboBox::OnMouseUp(int px, int py, int button, bool& handled) {
  if (!enabled || button != TPDAUIEngine::kButtonLeft) {
    TPDAUIEngineElement::OnMouseUp(px, py, button, handled);
    return;
  }
  pressed = 0;
  Invalidate();
  if (mode == kModeWindow && px >= 0 && px <= width && py >= 0 && py <= height) ShowList();
}

void TPDAUIEngineElementComboBox::OnKeyDown(int key, bool& handled, bool& changed) {
  if (!enabled) {
    TPDAUIEngineElement::OnKeyDown(key, handled, changed);
    return;
  }
  if (key == kKeyEnter || key == kKeySpace || (key == kKeyEscape && ListOpen())) {
    pressed = 1;
    handled = true;
  } else if (key == kKeyEnd && list != nullptr) {
    SetSelectedIndex(list->ItemCount() - 1);
    handled = changed = true;
  } else if (key == kKeyHome && list != nullptr && list->ItemCount() > 0) {
    list->SetSelectedIndex(0);
    value = list->ItemLabel(0);
    handled = changed = true;
  } else {
    TPDAUIEngineElement::OnKeyDown(key, handled, changed);
    return;
  }
  Invalidate();
}

void TPDAUIEngineElementComboBox::OnKeyUp(int key, bool& handled, uint32_t heldMs) {
  if (enabled && (key == kKeyEnter || key == kKeySpace)) {
    pressed = 0;
    handled = true;
    Invalidate();
    ShowList();
    return;
  }
  if (enabled && key == kKeyEscape && ListOpen()) {
    pressed = 0;
    handled = true;
    Invalidate();
    TPDAUIEngineElementPage* owner = GetPage();
    if (mode == kModeDefault && owner != nullptr) {
      owner->CloseAllPopups();
      owner->SetFocus(this);
    }
    return;
  }
  TPDAUIEngineElement::OnKeyUp(key, handled, heldMs);
}

bool TPDAUIEngineElementComboBox::OnDrop(int, int, const VectorS<DString>& names, const DString& text,
                                         bool queryOnly) {
  if (queryOnly) return true;
  value = text.IsEmpty() && names.Count() == 1 ? *names.At(0) : text;
  Invalidate();
  RaiseCommand(DString("dragDrop"), 0, 0, false);
  return true;
}

void TPDAUIEngineElementComboBox::OnCommand(TPDAUIEngineCommand& event) {
  if (!Is(event.name.Get_str(), "selectedIndexChanged")) return;
  TPDAUIEngineElementPage* owner = GetPage();
  if (owner != nullptr) {
    owner->SetFocus(this);
    owner->CloseAllPopups();
  }
  RaiseCommand(onCommand, 0, 0, false);
}

void TPDAUIEngineElementComboBox::Detach() {
  if (list != nullptr) list->Element()->Detach();
  TPDAUIEngineElement::Detach();
}

void TPDAUIEngineElementComboBox::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElement::CopyFrom(other);
  const auto* source = dynamic_cast<const TPDAUIEngineElementComboBox*>(&other);
  if (source == nullptr) return;
  if (list != nullptr && source->list != nullptr) list->Element()->CopyFrom(*source->list->Element());
  value = source->value;
  beforeShowListCommand = source->beforeShowListCommand;
  hideImageInSelectedItem = source->hideImageInSelectedItem;
  mode = source->mode;
  multiLineValue = source->multiLineValue;
  listFontSize = source->listFontSize;
}
