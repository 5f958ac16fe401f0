/*
 * Treats a row of up to four text boxes as one number field, moving the cursor inside a box and
 * the focus between boxes. The focused index is never stored: the operations ask the page for it,
 * so a focus change made elsewhere is picked up, and -1 leaves the editing calls without effect.
 * Set has to come first, since it supplies the page and the boxes. Command then routes the
 * keyboard's commands to Type, Back, Left and Right, while EnableKeys reads the resulting position
 * to decide which keys can act.
 */
#include "DigitBoxes.h"

#include <algorithm>
#include <cstdlib>

#include "KeyboardKeys.h"
#include "PDAUIEngineKeyCodes.h"
#include "elements/PDAUIEngineElementPage.h"
#include "elements/PDAUIEngineElementTextBox.h"

void TDigitBoxes::Set(TPDAUIEngineElementPage* page, TPDAUIEngineElementTextBox* const* boxes, int count) {
  m_page = page;
  m_count = std::clamp(count, 0, kMaxBoxes);
  // Slots past the count are cleared, so a second Set with fewer boxes leaves no pointer from the
  // first.
  for (int i = 0; i < kMaxBoxes; ++i) m_boxes[i] = i < m_count ? boxes[i] : nullptr;
}

TPDAUIEngineElementTextBox* TDigitBoxes::Box(int index) const {
  return index >= 0 && index < m_count ? m_boxes[index] : nullptr;
}

int TDigitBoxes::MaxLength(int index) const {
  TPDAUIEngineElementTextBox* box = Box(index);
  return box != nullptr ? box->GetAttribute("maxLength").atoi() : 0;
}

int TDigitBoxes::Focused() const {
  if (m_page == nullptr) return -1;
  TPDAUIEngineElement* focused = m_page->focusedElement.Get();
  for (int i = 0; i < m_count; ++i) {
    // The null test matters when nothing has the focus: a null focus would otherwise match a
    // missing box.
    if (m_boxes[i] != nullptr && m_boxes[i] == focused) return i;
  }
  return -1;
}

void TDigitBoxes::Focus(int index, int cursor) {
  TPDAUIEngineElementTextBox* box = Box(index);
  if (box == nullptr || m_page == nullptr) return;
  m_page->SetFocus(box, true);
  // The cursor is held inside the text: asked for place 1 of an empty box, it lands at 0.
  box->cursor = std::clamp(cursor, 0, box->value.Length());
  box->Invalidate();
}

void TDigitBoxes::Type(int character) {
  const int index = Focused();
  TPDAUIEngineElementTextBox* box = Box(index);
  if (box == nullptr) return;
  // Read before OnChar can move the cursor. With maxLength 2, a digit typed at cursor 1 sends the
  // focus on, one typed at cursor 0 does not.
  const bool atLast = box->cursor >= LastPlace(index);
  // A full field is typed over at its last place, never made longer.
  const int digits = MaxLength(index);
  if (digits > 0 && box->cursor > LastPlace(index)) box->cursor = LastPlace(index);
  bool handled = false, noMore = false;
  box->OnChar(character, handled, noMore);
  // Should the character have lengthened the text, it is cut back: "123" becomes "12" for
  // maxLength 2.
  if (digits > 0 && box->value.Length() > digits) {
    box->SetAttribute("value", box->value.SubString(0, digits).Get_str());
    box->cursor = digits;
  }
  const int next = Next(index);
  if (atLast && next >= 0) Focus(next, 0);
}

void TDigitBoxes::Back() {
  const int index = Focused();
  TPDAUIEngineElementTextBox* box = Box(index);
  if (box == nullptr) return;
  const int previous = Previous(index);
  // Leaving an empty box deletes nothing in the previous one; it takes another back space to
  // change that text.
  if (index > 0 && box->value.Length() == 0 && previous >= 0) {
    Focus(previous, LastPlace(previous));
    return;
  }
  bool handled = false, noCharacters = false;
  // The box gets a full key press and release; handled is reset between them so that the release
  // does not start out as already taken.
  box->OnKeyDown(kKeyBackspace, handled, noCharacters);
  handled = false;
  box->OnKeyUp(kKeyBackspace, handled, 0);
}

void TDigitBoxes::Left() {
  const int index = Focused();
  TPDAUIEngineElementTextBox* box = Box(index);
  if (box == nullptr) return;
  if (box->cursor > 0) {
    box->cursor = std::min(box->cursor, box->value.Length()) - 1;
    box->Invalidate();
    return;
  }
  LeftToPreviousBox();
}

void TDigitBoxes::Right() {
  const int index = Focused();
  TPDAUIEngineElementTextBox* box = Box(index);
  if (box == nullptr) return;
  if (box->cursor < LastPlace(index)) {
    box->cursor = std::min(box->cursor + 1, box->value.Length());
    box->Invalidate();
    return;
  }
  const int next = Next(index);
  if (next >= 0) Focus(next, 0);
}

bool TDigitBoxes::LeftToPreviousBox() {
  const int previous = Previous(Focused());
  // Covers the first box, no focus (-1), and a row whose earlier boxes are all hidden or missing.
  if (Focused() <= 0 || previous < 0) return false;
  Focus(previous, LastPlace(previous));
  return true;
}

bool TDigitBoxes::AtFirstPlace() const {
  TPDAUIEngineElementTextBox* box = Box(Focused());
  return box != nullptr && box->cursor <= 0;
}

bool TDigitBoxes::AtLastPlace() const {
  const int index = Focused();
  TPDAUIEngineElementTextBox* box = Box(index);
  return box != nullptr && box->cursor >= LastPlace(index);
}

bool TDigitBoxes::Usable(int index) const {
  TPDAUIEngineElementTextBox* box = Box(index);
  return box != nullptr && box->visible;
}

int TDigitBoxes::Next(int index) const {
  // Without this test an index of -1, no focus, would start the search at box 0 and return the
  // first visible box.
  if (index < 0) return -1;
  for (int i = index + 1; i < m_count; ++i) {
    if (Usable(i)) return i;
  }
  return -1;
}

int TDigitBoxes::Previous(int index) const {
  for (int i = index - 1; i >= 0; --i) {
    if (Usable(i)) return i;
  }
  return -1;
}

int TDigitBoxes::LastPlace(int index) const {
  // The cursor place before the last digit, so 2 for maxLength 3. Without a maxLength it is 0, and
  // Type then moves on after one character.
  return std::max(MaxLength(index) - 1, 0);
}

bool TDigitBoxes::KeyDown(int keyCode) {
  if (keyCode != kKeyLeft || Focused() <= 0) return false;
  LeftToPreviousBox();
  return true;
}

bool TDigitBoxes::Command(const DString& name) {
  // "key49" hands 49, the character 1, to Type; a bare "key" is not a typing command.
  if (name.strncmp("key", 3) == 0 && name.Length() > 3) {
    Type(atoi(name.Get_str() + 3));
  } else if (name.Strcmp("back") == 0) {
    Back();
  } else if (name.Strcmp("left") == 0) {
    Left();
  } else if (name.Strcmp("right") == 0) {
    Right();
  } else {
    return false;
  }
  return true;
}

void TDigitBoxes::Start(TPDAUIEngineElement* keyboard) {
  keyboard_keys::Enable(keyboard, "back", false);
  Focus(0, 0);
}

void TDigitBoxes::EnableKeys(TPDAUIEngineElement* keyboard, int last) const {
  const int focused = Focused();
  keyboard_keys::Enable(keyboard, "left", !(focused <= 0 && AtFirstPlace()));
  // With last 1 and two digits a box, right goes off at cursor 1 of box 1 but stays on at cursor 1
  // of box 0, where it leads to the next box.
  keyboard_keys::Enable(keyboard, "right", !((focused < 0 || focused == last) && AtLastPlace()));
  TPDAUIEngineElementTextBox* box = Box(focused);
  // In an empty later box back stays on because it moves the focus; at cursor 0 of a filled box it
  // is off.
  const bool anything = box != nullptr && (box->cursor > 0 || (focused > 0 && box->value.Length() == 0));
  keyboard_keys::Enable(keyboard, "back", anything);
}

namespace digit_boxes {

std::string Digits(const DString& text) {
  std::string out;
  for (const char* c = text.Get_str(); *c != 0; ++c) {
    // Blanks are dropped wherever they stand, so "5 " gives "5" and a box of blanks gives an empty
    // string.
    if (*c != ' ') out += *c;
  }
  return out;
}

void ShowCheck(TPDAUIEngineElement* titleLabel, const DString& title, const DString& error,
               TPDAUIEngineElement* okButton) {
  if (titleLabel != nullptr) {
    DString shown(title);
    // Added to a copy, so repeated checks do not pile up errors behind the title.
    if (error.Length() > 0) shown << "(" << error << ")";
    titleLabel->SetText(shown);
  }
  if (okButton != nullptr) okButton->SetEnabled(error.Length() == 0);
}

}  // namespace digit_boxes
