/*
 * Keeps a row of tab buttons and a stack of pages in step. The selection is stored as the buttons'
 * pressed state: SelectTab writes it, then shows the page at the same child position, and
 * GetSelectedIndex reads it back. A press on a tab button, the selectedIndex attribute and the
 * load all end in SelectTab. Indices passed in and out count visible buttons, while pages are
 * matched by position among all children.
 */
#include "PDAUIEngineElementTabBox.h"

#include <cstring>

#include "FicheroITV.h"

TPDAUIEngineElementTabBoxButtons::TPDAUIEngineElementTabBoxButtons() {
  static const DString kTag = DString::Interned("tabboxbuttons");
  tagName = kTag;
  layoutKind = kHorizontal;
}

TPDAUIEngineElementTabBoxPages::TPDAUIEngineElementTabBoxPages() {
  static const DString kTag = DString::Interned("tabboxpages");
  tagName = kTag;
  layoutKind = kCardHorizontal;
  flex = 1;
}

TPDAUIEngineElementTabBoxPage::TPDAUIEngineElementTabBoxPage() {
  static const DString kTag = DString::Interned("tabboxpage");
  tagName = kTag;
}

TPDAUIEngineElementTabBoxButton::TPDAUIEngineElementTabBoxButton() {
  static const DString kTag = DString::Interned("tabboxbutton");
  tagName = kTag;
  autoPress = true;
  isFocusable = false;
}

// The plain button press runs first. A disabled button, or one that doesn't sit in a row inside a
// tab box, stops there and acts as an ordinary button.
void TPDAUIEngineElementTabBoxButton::OnMouseDown(int px, int py, int button, int a, int b) {
  TPDAUIEngineElementButton::OnMouseDown(px, py, button, a, b);
  auto* row = dynamic_cast<TPDAUIEngineElementTabBoxButtons*>(parent);
  auto* tabs = row != nullptr ? dynamic_cast<TPDAUIEngineElementTabBox*>(row->parent) : nullptr;
  if (!enabled || tabs == nullptr) return;
  tabs->SelectTab(row->VisibleIndexOfChild(this));
  tabs->Relayout();
  tabs->Invalidate();
}

TPDAUIEngineElementTabBox::TPDAUIEngineElementTabBox() {
  static const DString kTag = DString::Interned("tabbox");
  tagName = kTag;
  flex = 1;
}

TPDAUIEngineElementTabBoxButtons* TPDAUIEngineElementTabBox::TabButtons() const {
  // The casts rely on exactly two children, the row first and the stack second; any other shape
  // gives null, which callers have to check.
  return ChildCount() == 2 ? dynamic_cast<TPDAUIEngineElementTabBoxButtons*>(ChildAt(0)) : nullptr;
}

TPDAUIEngineElementTabBoxPages* TPDAUIEngineElementTabBox::TabPages() const {
  return ChildCount() == 2 ? dynamic_cast<TPDAUIEngineElementTabBoxPages*>(ChildAt(1)) : nullptr;
}

void TPDAUIEngineElementTabBox::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                       TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  TPDAUIEngineElementBox::OnLoad(engineIn, pageIn, parentIn, node, stream);
  int selected = 0;
  // Read after the base has taken its part, matching the order in WriteCache. Without a stream the
  // first visible tab is selected.
  if (stream != nullptr) *stream >> selected;
  SelectTab(selected);
}

void TPDAUIEngineElementTabBox::WriteCache(TFicheroITV& stream) {
  TPDAUIEngineElementBox::WriteCache(stream);
  // With no tab selected this stores -1, which SelectTab takes at load as a request to release
  // every visible button.
  stream << GetSelectedIndex();
}

// Turns the visible index into a child position. With buttons A, hidden B and C, n = 1 picks C at
// position 2, so page 2 is shown. An n outside the range releases all visible buttons and hides
// all pages.
void TPDAUIEngineElementTabBox::SelectTab(int n) {
  TPDAUIEngineElementTabBoxButtons* row = TabButtons();
  if (row == nullptr) return;
  int shown = 0, selectedPosition = -1;
  for (int i = 0; i < row->ChildCount(); ++i) {
    TPDAUIEngineElement* button = row->ChildAt(i);
    if (!button->visible) continue;
    const bool selected = shown++ == n;
    button->SetPressed(selected);
    if (selected) selectedPosition = i;
  }
  TPDAUIEngineElementTabBoxPages* stack = TabPages();
  for (int i = 0; stack != nullptr && i < stack->ChildCount(); ++i) stack->ChildAt(i)->SetVisible(i == selectedPosition);
  // The row may hold more buttons than the stack has pages; cardIndex then keeps its last valid
  // position.
  if (stack != nullptr && selectedPosition >= 0 && selectedPosition < stack->ChildCount()) {
    stack->cardIndex = selectedPosition;
  }
}

int TPDAUIEngineElementTabBox::GetSelectedIndex() {
  TPDAUIEngineElementTabBoxButtons* row = TabButtons();
  if (row == nullptr) return -1;
  int shown = 0;
  for (int i = 0; i < row->ChildCount(); ++i) {
    TPDAUIEngineElement* button = row->ChildAt(i);
    if (!button->visible) continue;
    // Hidden buttons are skipped before this test, so one that is still pressed never counts as
    // the selection.
    if (button->pressed) return shown;
    ++shown;
  }
  return -1;
}

void TPDAUIEngineElementTabBox::SetAttribute(const char* name, const char* value) {
  if (name != nullptr && value != nullptr && std::strcmp(name, "selectedIndex") == 0) {
    SelectTab(DString(value).atoi());
    return;
  }
  TPDAUIEngineElementBox::SetAttribute(name, value);
}

DString TPDAUIEngineElementTabBox::GetAttribute(const char* name) {
  if (name != nullptr && std::strcmp(name, "selectedIndex") == 0) {
    DString text;
    text << GetSelectedIndex();
    return text;
  }
  return TPDAUIEngineElementBox::GetAttribute(name);
}
