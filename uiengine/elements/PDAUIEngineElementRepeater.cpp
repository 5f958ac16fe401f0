/*
 * Keeps a scrolling list box with one current child, and the item boxes that fill it. Painting and
 * mouse presses copy the focused child's index into currentIndex; a release hands that index and
 * the tap point to the parent user control. Paint must have run before a tap can be placed, since
 * it notes the origin the point is computed from. Items measure and draw themselves through their
 * owner's callbacks when these are set, else as ordinary boxes.
 */
#include "PDAUIEngineElementRepeater.h"

#include <algorithm>
#include <cstdint>

#include "FicheroITV.h"
#include "base/PDAUIEngineAttributeTable.h"
#include "PDAUIEngineElementUserControl.h"
#include "PDAUIEngineElementVScrollBar.h"

namespace {

// Saturates instead of wrapping: 3000000000 becomes 2147483647.
int ClampToInt(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void PlainLook(TPDAUIEngineStyle& style) {
  style.borders[TPDAUIEngineElement::kStateNormal].kind = TPDAUIEngineBorder::kNone;
  style.borders[TPDAUIEngineElement::kStateFocus].kind = TPDAUIEngineBorder::kNone;
  TPDAUIEngineBackground& back = style.backgrounds[TPDAUIEngineElement::kStateNormal];
  back.kind = TPDAUIEngineBackground::kColor;
  back.color = TColoresIG::F_White;
}

}  // namespace

TPDAUIEngineElementRepeater::TPDAUIEngineElementRepeater() {
  static const DString kTag = DString::Interned("repeater");
  tagName = kTag;
  layoutKind = kVerticalScroll;
  flex = 1;
  PlainLook(style);
}

void TPDAUIEngineElementRepeater::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                         TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  LoadKind<TPDAUIEngineElementBox>(*this, engineIn, pageIn, parentIn, node, stream);
}

const TPDAUIEngineAttributeTable<TPDAUIEngineElementRepeater>& TPDAUIEngineElementRepeater::Attributes() {
  using K = TPDAUIEngineElementRepeater;
  using A = TPDAUIEngineAttribute<K>;
  static const TPDAUIEngineAttributeTable<K> table{
      A::Int(nullptr, &K::currentIndex, 0),
  };
  return table;
}

void TPDAUIEngineElementRepeater::WriteCache(TFicheroITV& stream) {
  WriteKindCache<TPDAUIEngineElementBox>(*this, stream);
}

void TPDAUIEngineElementRepeater::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElementBox::CopyFrom(other);
  if (const auto* source = dynamic_cast<const TPDAUIEngineElementRepeater*>(&other)) Attributes().Copy(*this, *source);
}

// Only reports: a currentIndex of 7 with 5 children left gives -1, but the field keeps its 7.
int TPDAUIEngineElementRepeater::GetCurrentIndex() const {
  return currentIndex >= 0 && currentIndex < ChildCount() ? currentIndex : -1;
}

void TPDAUIEngineElementRepeater::SetCurrentIndex(int index) {
  // With 5 children, 9 becomes 4 and -3 becomes -1; with no children both branches give -1.
  if (index < 0 || index >= ChildCount()) index = index <= 0 ? -1 : ChildCount() - 1;
  currentIndex = index;
}

void TPDAUIEngineElementRepeater::ScrollToEnd() {
  if (scrollBar != nullptr) scrollBar->position = scrollBar->visible ? 999999.0f : 0.0f;
  Invalidate();
}

int TPDAUIEngineElementRepeater::FocusedChildIndex() {
  int found = -1;
  for (int i = 0; i < ChildCount(); ++i) {
    if (ChildAt(i)->IsFocused()) found = i;
  }
  return found;
}

// Writes: notes the origin it was painted from, which the items' paint hooks read.
void TPDAUIEngineElementRepeater::Paint(IDC& dc, int ox, int oy) {
  paintOriginX = ox;
  paintOriginY = oy;
  const int focused = FocusedChildIndex();
  if (focused >= 0) currentIndex = focused;
  // The marks are renewed before the base class paints, so the items drawn in this pass already
  // show the new current index. Children that are not boxes are passed over.
  for (int i = 0; i < ChildCount(); ++i) {
    if (auto* item = dynamic_cast<TPDAUIEngineElementBox*>(ChildAt(i))) item->focusMark = i == currentIndex;
  }
  TPDAUIEngineElementBox::Paint(dc, ox, oy);
}

void TPDAUIEngineElementRepeater::OnMouseDown(int, int, int, int, int) {
  const int focused = FocusedChildIndex();
  // Without a focused child the index stays as it was, so the current item survives the focus
  // leaving the list.
  if (focused >= 0) currentIndex = focused;
}

void TPDAUIEngineElementRepeater::OnMouseUp(int px, int py, int, bool&) {
  auto* owner = dynamic_cast<TPDAUIEngineElementUserControl*>(parent);
  const int index = GetCurrentIndex();
  if (owner == nullptr || index < 0) return;
  // The owner gets the tap in the coordinates the items were last painted
  // in, where their painters recorded what can be hit (a chat bubble's
  // attachments). The point arrives in the repeater's content, which is
  // painted moved up by the whole pixels of the scroll position.
  const int shift = scrollBar != nullptr ? static_cast<int>(scrollBar->position) : 0;
  // With origin 100, y 8, py 250 and a scroll position of 40.7, shift is 40 and tapY is 318. The
  // sums are taken in 64 bits so that they cannot overflow before the clamp.
  const int64_t tapX = int64_t(paintOriginX) + x + px;
  const int64_t tapY = int64_t(paintOriginY) + y + py - shift;
  owner->ClickMessage(index, ClampToInt(tapX), ClampToInt(tapY));
}

TPDAUIEngineElementRepeaterItem::TPDAUIEngineElementRepeaterItem() {
  static const DString kTag = DString::Interned("repeateritem");
  tagName = kTag;
  isFocusable = true;
  PlainLook(style);
}

int TPDAUIEngineElementRepeaterItem::GetPreferredHeight(int availableWidth) const {
  int h = 0;
  // When the callback returns false, whatever it wrote to h is dropped and the box measures
  // itself.
  if (heightCallback != nullptr && heightCallback(heightUserData, this, availableWidth, &h)) return h;
  return TPDAUIEngineElementBox::GetPreferredHeight(availableWidth);
}

void TPDAUIEngineElementRepeaterItem::Paint(IDC& dc, int ox, int oy) {
  if (paintCallback == nullptr) {
    TPDAUIEngineElementBox::Paint(dc, ox, oy);
    return;
  }
  // The painter replaces the box's whole painting and gets edges with the origin added: ox 10, x 5
  // and width 100 give left 15 and right 115.
  paintCallback(paintUserData, this, &dc, ox + x, oy + y, ox + x + width, oy + y + height, 0);
}

void TPDAUIEngineElementRepeaterItem::OnMouseDown(int px, int py, int button, int a, int b) {
  TPDAUIEngineElement::OnMouseDown(px, py, button, a, b);
  SetPressed(true);
}

void TPDAUIEngineElementRepeaterItem::OnMouseUp(int px, int py, int button, bool& handled) {
  // Cleared before the base handler, so whatever that runs finds the item released.
  SetPressed(false);
  TPDAUIEngineElement::OnMouseUp(px, py, button, handled);
}
