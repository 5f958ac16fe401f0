/*
 * Holds the text box's state and the measuring that ties byte indices to pixels. Edits change
 * value, cursor and selectionAnchor, then KeepCursorVisible adopts the view that FittedView
 * computes, and the change commands are raised last. FittedView itself changes nothing, so it can
 * serve hit testing as well. The focus handlers start and stop editing and the blink timer, and
 * the modified flag carries an edit through to the command raised when the focus is lost.
 */
#include "PDAUIEngineElementTextBox.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "FicheroITV.h"
#include "PDAUIEngine.h"
#include "base/PDAUIEngineAttributeTable.h"
#include "PDAUIEngineElementButton.h"
#include "base/PDAUIEngineElementKindHelpers.h"
#include "PDAUIEngineElementPage.h"
#include "PDAUIEngineLength.h"

namespace {

constexpr uint32_t kBlinkMs = 500;
// OnLoad replaces the constructor's interval with this one.
constexpr uint32_t kLoadedBlinkMs = 750;
constexpr int kUtf8CodePage = 65001;
const TColorIG kFocusBorder{0x64, 0x64, 0x64};

using zw_element::Is;

// UTF-8 continuation bytes have the top bits 10. In "é" (C3 A9) the byte A9 masks to 80 and
// continues, while C3 masks to C0 and starts the character.
bool Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

TPDAUIEngineElementTextBox::TPDAUIEngineElementTextBox() {
  static const DString kTag = DString::Interned("textbox");
  tagName = kTag;
  pack = kCenter;
  align = kAuto;
  isFocusable = true;
  style.backgrounds[kStateNormal].kind = TPDAUIEngineBackground::kColor;
  style.backgrounds[kStateNormal].color = TColoresIG::F_White;
  const int32_t scale = static_cast<int32_t>(UiScale());
  for (int state : {kStateFocus, kStateHover}) {
    style.borders[state].kind = TPDAUIEngineBorder::kRound;
    style.borders[state].width = scale;
    style.borders[state].color = kFocusBorder;
  }
  for (int side = TPDAUIEnginePadding::kLeft; side <= TPDAUIEnginePadding::kBottom; ++side) {
    // The pixels are scaled and raw keeps the unscaled length: at UI scale 2 these are 2 and 1.
    style.padding.pixels[side] = scale;
    style.padding.raw[side] = 1;
  }
  timerInterval = kBlinkMs;
}

TPDAUIEngineElementTextBox::~TPDAUIEngineElementTextBox() {
  // The page keeps a bare pointer to the box that last lost the focus; it must not outlive the
  // box.
  if (page != nullptr && page->lastLostFocusTextBox == this) page->lastLostFocusTextBox = nullptr;
}

// Code page 0 counts as UTF-8 too. In other code pages every byte is treated as a character.
bool TPDAUIEngineElementTextBox::Utf8() const {
  const int cp = value.GetCodepage();
  return cp == 0 || cp == kUtf8CodePage;
}

// Goes back one byte, then on over continuation bytes. In "aé" (3 bytes) index 3 goes to 2, which
// is inside the "é", and ends at 1. An index past the end counts from the end.
int TPDAUIEngineElementTextBox::PreviousStart(int index) const {
  index = std::min(index, value.Length());
  if (index <= 0) return 0;
  --index;
  if (Utf8()) {
    while (index > 0 && Continuation(value[index])) --index;
  }
  return index;
}

// Stays at the length once there, so a loop stepping with it needs its own end test.
int TPDAUIEngineElementTextBox::NextStart(int index) const {
  const int length = value.Length();
  if (index >= length) return length;
  ++index;
  if (Utf8()) {
    while (index < length && Continuation(value[index])) ++index;
  }
  return index;
}

int TPDAUIEngineElementTextBox::CharStart(int index) const {
  // Negative indices become 0, which also keeps LastFieldPosition at 0 when maxLength is 0.
  if (index <= 0 || index >= value.Length() || !Utf8()) return std::max(index, 0);
  while (index > 0 && Continuation(value[index])) --index;
  return index;
}

void TPDAUIEngineElementTextBox::SnapToCharacters() {
  cursor = CharStart(cursor);
  // An anchor of -1 means no selection. CharStart would turn it into 0 and so select from the
  // start of the text.
  if (selectionAnchor >= 0) selectionAnchor = CharStart(selectionAnchor);
  firstVisible = CharStart(firstVisible);
}

// With maxLength 6, "42" padded with '0' at the front becomes "000042". A value already as long as
// the field is left uncut.
void TPDAUIEngineElementTextBox::PadToField(char fill, bool atFront) {
  const int missing = maxLength - value.Length();
  if (missing <= 0) return;
  const std::string pad(static_cast<size_t>(missing), fill);
  if (atFront) value.Inserta(pad.c_str(), 0);
  else value << pad.c_str();
}

void TPDAUIEngineElementTextBox::SetAttribute(const char* name, const char* text) {
  if (name == nullptr || text == nullptr) return;
  // A null entry means the name is not one of this kind's own, so the base element gets it. A new
  // value may have cut the cursor's character in two, hence the snap.
  const auto* entry = Attributes().Set(*this, name, text);
  if (entry == nullptr) TPDAUIEngineElement::SetAttribute(name, text);
  else if (entry->text == &TPDAUIEngineElementTextBox::value) SnapToCharacters();
  // Zero stands for no limit and no overwrite field, so a negative length is brought to that.
  maxLength = std::max(0, maxLength);
}

DString TPDAUIEngineElementTextBox::GetAttribute(const char* name) {
  return GetKindAttribute<TPDAUIEngineElement>(*this, name);
}

void TPDAUIEngineElementTextBox::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                        TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  TPDAUIEngineElement::OnLoad(engineIn, pageIn, parentIn, node, stream);
  if (stream != nullptr) {
    // The kind's own attributes follow the base element's part in the stream, so the base load has
    // to come first.
    Attributes().Read(*this, *stream);
    maxLength = std::max(0, maxLength);
  }
  timerInterval = kLoadedBlinkMs;
  // An overwrite field is typed over from its first position.
  if (Overwriting()) cursor = 0;
  else if (onlyAllowAppend) selectionAnchor = -1;
  if (alwaysShowCursor) StartTimer();
  if (page != nullptr) page->lastLostFocusTextBox = nullptr;
}

const TPDAUIEngineAttributeTable<TPDAUIEngineElementTextBox>& TPDAUIEngineElementTextBox::Attributes() {
  using K = TPDAUIEngineElementTextBox;
  using A = TPDAUIEngineAttribute<K>;
  // Built once at the first call and shared by all text boxes. It ties names to member pointers,
  // so SetAttribute and the stream read work on the same fields.
  static const TPDAUIEngineAttributeTable<K> table{
      A::Text("value", &K::value, 0),
      A::Text("onCommandValueChanged", &K::onCommandValueChanged, 1),
      A::Flag("showVirtualKeyboard", &K::showVirtualKeyboard, 2),
      A::Flag("showVirtualKeyboardOnlyOnClick", &K::showVirtualKeyboardOnlyOnClick, 3),
      A::Flag("onlyAllowAppend", &K::onlyAllowAppend, 4),
      A::Flag("onlyAcceptKeyCharNumbers", &K::onlyAcceptKeyCharNumbers, 5),
      // A length of 0 and more.
      A::Length("maxLength", &K::maxLength, 6),
      A::Flag("overwrite", &K::overwrite, 7),
      A::Flag("overwriteSimple", &K::overwriteSimple, 8),
      A::Text("onCommandCursorChanged", &K::onCommandCursorChanged, 9),
      A::Flag("alwaysShowCursor", &K::alwaysShowCursor, 10),
      A::Flag("useUpDownKeysToUpdateNumericValue", &K::useUpDownKeysToUpdateNumericValue, 11),
      A::Flag("showAsteriscs", &K::showAsteriscs, 12),
  };
  return table;
}

void TPDAUIEngineElementTextBox::WriteCache(TFicheroITV& stream) {
  WriteKindCache<TPDAUIEngineElement>(*this, stream);
}

// A source of another kind gives only the base part. The text, cursor and selection are not copied
// here.
void TPDAUIEngineElementTextBox::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElement::CopyFrom(other);
  const auto* source = dynamic_cast<const TPDAUIEngineElementTextBox*>(&other);
  if (source == nullptr) return;
  onCommandValueChanged = source->onCommandValueChanged;
  showVirtualKeyboard = source->showVirtualKeyboard;
  showVirtualKeyboardOnlyOnClick = source->showVirtualKeyboardOnlyOnClick;
  onlyAllowAppend = source->onlyAllowAppend;
  onlyAcceptKeyCharNumbers = source->onlyAcceptKeyCharNumbers;
  maxLength = source->maxLength;
  overwrite = source->overwrite;
  overwriteSimple = source->overwriteSimple;
  showAsteriscs = source->showAsteriscs;
}

// The height of one line of text plus padding and both borders: paddings of 1, a border of 1 and a
// 16 pixel line give 1 + 2 + 1 + 16 = 20. Where the limits conflict, the minimum wins.
int TPDAUIEngineElementTextBox::GetPreferredHeight(int availableWidth) const {
  const int memo = CachedSize(availableWidth, -1);
  if (memo >= 0) return memo;
  // Nothing is stored without an engine, so a later call can still measure.
  if (engine == nullptr) return -1;
  TPointIG size;
  engine->GetTextExtent(size, DString("A"), font, 1024, 0);
  const int h = style.padding.GetTop() + 2 * BorderWidth() + style.padding.GetBottom() + size.y;
  const int result = std::max(std::min(h, maximumHeight), minimumHeight);
  StoreSize(availableWidth, -1, result);
  return result;
}

// Only the frame counts, never the text, so typing doesn't change the preferred width.
int TPDAUIEngineElementTextBox::GetPreferredWidth(int availableHeight) const {
  const int w = style.padding.GetLeft() + 2 * BorderWidth() + style.padding.GetRight();
  return std::max(std::min(w, maximumWidth), minimumWidth);
  (void)availableHeight;
}

void TPDAUIEngineElementTextBox::RaiseCursorChanged() {
  if (!onCommandCursorChanged.IsEmpty()) RaiseCommand(onCommandCursorChanged, 0, 0, true);
}

void TPDAUIEngineElementTextBox::RaiseValueChanged() {
  if (!onCommandValueChanged.IsEmpty()) RaiseCommand(onCommandValueChanged, 0, 0, false);
}

void TPDAUIEngineElementTextBox::KeepAtEndWhenAppending() {
  if (!onlyAllowAppend) return;
  selectionAnchor = -1;
  cursor = value.Length();
}

void TPDAUIEngineElementTextBox::SelectAll() {
  if (value.IsEmpty()) return;
  // The anchor is the fixed end and the cursor the moving one, so extending with Shift afterwards
  // moves the end of the selection.
  selectionAnchor = 0;
  cursor = value.Length();
}

DString TPDAUIEngineElementTextBox::GetSelectedText() const {
  if (selectionAnchor < 0) return DString("");
  // The anchor may lie on either side of the cursor: anchor 5 and cursor 2 give bytes 2 to 5. The
  // clamp covers a value that was shortened from outside, as the field is public.
  const int a = std::clamp<int>(std::min(selectionAnchor, cursor), 0, value.Length());
  const int b = std::clamp<int>(std::max(selectionAnchor, cursor), 0, value.Length());
  return a == b ? DString("") : value.SubString(a, b);
}

// Call only with a selection. With the anchor at -1 the range would clamp to 0 and everything
// before the cursor would be deleted.
void TPDAUIEngineElementTextBox::DeleteSelection() {
  const int a = std::clamp<int>(std::min(selectionAnchor, cursor), 0, value.Length());
  const int b = std::clamp<int>(std::max(selectionAnchor, cursor), 0, value.Length());
  selectionAnchor = -1;
  if (b > a) value.Elimina(a, b - a);
  cursor = a;
}

bool TPDAUIEngineElementTextBox::RunsRightToLeft() const {
  // A number reads left to right in every language: its digits are kept
  // and drawn in the order typed, so the arrows move over it as they look.
  return !onlyAcceptKeyCharNumbers && g_skinSettings != nullptr && g_skinSettings->rightToLeft != 0;
}

// Appending boxes ignore the cursor; others replace the selection or insert at the cursor. In
// "abcd" with anchor 3 and cursor 1, inserting "X" first leaves "ad", then gives "aXd" with the
// cursor at 2.
void TPDAUIEngineElementTextBox::InsertText(const DString& text) {
  keyActivity = true;
  if (onlyAllowAppend || insertAtEnd) {
    selectionAnchor = -1;
    cursor = value.Length();
  } else if (HasSelection()) {
    DeleteSelection();
  }
  cursor = std::clamp<int>(cursor, 0, value.Length());
  value.Inserta(text.Get_str(), cursor);
  cursor += text.Length();
  KeepCursorVisible();
  // OnLostFocus raises onCommand only when this is set.
  modified = true;
  Invalidate();
  RaiseChanges(true);
}

void TPDAUIEngineElementTextBox::RaiseChanges(bool valueChanged) {
  // The receivers may remove the box or close its page: the scope keeps a
  // removed box allocated and tells when the page went.
  TPDAUIEngineElementPage* owner = GetPage();
  TPDAUIEngineElementPage::DispatchScope scope(owner);
  if (valueChanged) RaiseValueChanged();
  // Without an owner page there is nothing to have closed, so the second command goes out as well.
  if (owner == nullptr || scope.PageAlive()) RaiseCursorChanged();
}

int TPDAUIEngineElementTextBox::TextWidth(int from, int to) const {
  return TextWidthOf(value, from, to);
}

int TPDAUIEngineElementTextBox::TextWidthOf(const DString& text, int from, int to) const {
  // An empty range measures 0 without asking the engine.
  if (engine == nullptr || to <= from) return 0;
  TPointIG size;
  engine->GetTextExtent(size, text.SubString(from, to), font, 10000, 0);
  return size.x;
}

// Scrolls no further than needed to keep the cursor in view. An overwrite field shows no
// selection, and its cursor stops at the last field position.
TPDAUIEngineElementTextBox::TextView TPDAUIEngineElementTextBox::FittedView() const {
  TextView view{cursor, selectionAnchor, firstVisible};
  // The room for text: a width of 100 with a border of 1 and paddings of 1 leaves 100 - (2 + 1 + 1
  // + 2) = 94.
  const int available =
      std::max(width - (2 * BorderWidth() + style.padding.GetLeft() + style.padding.GetRight() + 2), 0);
  if (Overwriting()) {
    view.anchor = -1;
    view.cursor = std::min<int>(view.cursor, LastFieldPosition());
  }
  view.cursor = CharStart(view.cursor);
  if (view.first < 0) view.first = 0;
  // A cursor left of the view becomes its first character; one past the end of the text resets
  // cursor and scroll to 0. Otherwise characters are dropped from the left until the cursor fits.
  if (view.cursor < view.first) {
    view.first = view.cursor;
  } else if (view.cursor > value.Length()) {
    view.cursor = view.first = 0;
  } else if (view.cursor > view.first) {
    while (view.first < view.cursor && TextWidth(view.first, view.cursor) > available) view.first = NextStart(view.first);
    // After a deletion at the end, hidden text is pulled back into the freed room. With 94 pixels,
    // characters 10 wide, first 5 and cursor 12, the widths from 4 and 3 are 80 and 90 and fit;
    // from 2 it would be 100, so first becomes 3.
    if (view.first > 0 && view.cursor == value.Length()) {
      int fitting = view.first;
      for (int f = PreviousStart(view.first); TextWidth(f, view.cursor) < available; f = PreviousStart(f)) {
        fitting = f;
        if (f == 0) break;
      }
      view.first = std::max(fitting, 0);
    }
  }
  return view;
}

void TPDAUIEngineElementTextBox::KeepCursorVisible() {
  const TextView view = FittedView();
  // Without a change no command is raised. The fields are set before raising, so a receiver sees
  // the new state.
  if (view.cursor == cursor && view.anchor == selectionAnchor && view.first == firstVisible) return;
  cursor = view.cursor;
  selectionAnchor = view.anchor;
  firstVisible = view.first;
  RaiseCursorChanged();
}

int TPDAUIEngineElementTextBox::CharIndexAtX(int px) {
  // Right-to-left skins measure from the right padding edge: width 100, right padding 1 and x = 90
  // give 9.
  if (g_skinSettings != nullptr && g_skinSettings->rightToLeft) px = width - style.padding.GetRight() - px;
  // Measured from the first character shown, as the paint places it.
  px += TextWidth(0, FittedView().first);
  if (px < 0) return 0;
  const int length = value.Length();
  // With characters 10 wide and px = 25, the right edges 10 and 20 fall short and 30 reaches it,
  // so i = 3 and the result is 2.
  for (int i = NextStart(0); i <= length && length > 0; i = NextStart(i)) {
    // The character under x is the one whose right edge first reaches it.
    if (TextWidth(0, i) >= px) return PreviousStart(i);
    // NextStart stays at the length, so without this the loop would not end.
    if (i == length) break;
  }
  return TextWidth(0, length) > px ? PreviousStart(length) : length;
}

void TPDAUIEngineElementTextBox::RequestKeyboard() {
  if (page != nullptr) page->inputPending = 1;
  if (engine != nullptr) engine->OnUnhandledKey(this);
}

void TPDAUIEngineElementTextBox::OnGotFocus() {
  if (enabled) {
    const bool toEnd = onlyAllowAppend || insertAtEnd;
    if (toEnd) {
      selectionAnchor = -1;
      cursor = value.Length();
    } else if (!Overwriting()) {
      cursor = value.Length();
    }
    blinkOn = true;
    // With alwaysShowCursor the timer has been started by the load and runs on without the focus.
    if (!alwaysShowCursor) StartTimer();
    editing = true;
    if (page != nullptr) {
      page->editingMark = 1;
      page->focusedElement = this;
    }
    composeLastKey = 0;
    TPDAUIEngineElement::OnGotFocus();
    // Raised after the base has handled the focus, when the box is already marked as editing.
    if (toEnd) RaiseCursorChanged();
    return;
  }
  composeLastKey = 0;
  TPDAUIEngineElement::OnGotFocus();
}

void TPDAUIEngineElementTextBox::OnLostFocus(TPDAUIEngineElement* next, bool flag) {
  if (!enabled) return TPDAUIEngineElement::OnLostFocus(next, flag);
  editing = false;
  if (page != nullptr) {
    page->editingMark = 0;
    page->lastLostFocusTextBox = this;
  }
  blinkOn = false;
  if (!alwaysShowCursor) StopTimer();
  // The keyboard stays when the focus moves to another enabled text box, or to an enabled button
  // whose command is not "ok". Any other target lets the engine release it.
  bool keepKeyboard = false;
  if (next != nullptr && next->enabled) {
    if (dynamic_cast<TPDAUIEngineElementTextBox*>(next) != nullptr) keepKeyboard = true;
    auto* button = dynamic_cast<TPDAUIEngineElementButton*>(next);
    if (button != nullptr && button->onCommand.Strcmp("ok") != 0) keepKeyboard = true;
  }
  if (!keepKeyboard && engine != nullptr) engine->ClearKeyHandled(this);
  // Puts the character last typed behind the mask again.
  if (showAsteriscs) clearCharIndex = -1;
  TPDAUIEngineElement::OnLostFocus(next, flag);
  if (!modified) return;
  // Cleared before raising, so a receiver that moves the focus doesn't cause the command a second
  // time. It is cleared even when the box is set to raise none.
  modified = false;
  if (!noCommandOnFocusLost) RaiseCommand(onCommand, 0, 0, false);
}

// A query is accepted without looking at the text. A real drop replaces the whole value, and an
// empty one is refused.
bool TPDAUIEngineElementTextBox::OnDrop(int, int, const VectorS<DString>&, const DString& text, bool queryOnly) {
  if (queryOnly) return true;
  if (text.IsEmpty()) return false;
  value = text;
  // The old cursor may lie past the new text: cursor 7 with "abc" dropped becomes 3.
  cursor = CharStart(std::min<int>(cursor, value.Length()));
  selectionAnchor = -1;
  firstVisible = 0;
  modified = true;
  Invalidate();
  RaiseCursorChanged();
  return true;
}

void TPDAUIEngineElementTextBox::OnTimer(uint32_t, uint32_t) {
  if (!enabled) {
    StopTimer();
    return;
  }
  composeLastKey = 0;
  // The cursor stays lit while the box is pressed, so it can be followed during a drag.
  blinkOn = pressed ? true : !blinkOn;
  // The unmasked character disappears with the first dark phase.
  if (!blinkOn) clearCharIndex = -1;
  Invalidate();
  // EraseKey and OnChar defer the value command here while keys are composing. The flags are
  // cleared first and the command comes last, as its receiver may remove the box. Clearing
  // modified also keeps the focus loss from reporting the same edit.
  if (valueChangePending) {
    valueChangePending = false;
    modified = false;
    RaiseValueChanged();
  }
}
