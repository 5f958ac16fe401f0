// The text box's input: editing keys, typed characters with the numeric
// filter and the length limit, the clipboard, taps and drag selection.
#include <algorithm>
#include <cstdlib>

#include "PDAUIEngine.h"
#include "PDAUIEngineElementPage.h"
#include "PDAUIEngineElementTextBox.h"
#include "PDAUIEngineKeyCodes.h"
#include "PDAUIEngineSkinSettings.h"

namespace {

constexpr int kFirstPrintable = 30;

// Matches both cases, as 'a' - 'A' is 32: for 'C' the keys 67 and 99 fit.
bool IsLetter(int key, char upper) {
  return key == upper || key == upper + ('a' - 'A');
}

}  // namespace

// The common end of the cursor keys. The command is raised even if the cursor couldn't move, and
// last, once handled and the view are set.
void TPDAUIEngineElementTextBox::Finish(bool& handled) {
  blinkOn = true;
  KeepAtEndWhenAppending();
  KeepCursorVisible();
  Invalidate();
  handled = true;
  RaiseCursorChanged();
}

// Returns false at the edge of an overwrite field, so that the caller can pass the key to the base
// element.
bool TPDAUIEngineElementTextBox::MoveKey(int key) {
  const bool ctrl = engine != nullptr && engine->ctrlHeld;
  const bool shift = engine != nullptr && engine->shiftHeld;
  // Works in typing order: in right-to-left text the Left key gives false != true, so it moves
  // forward.
  const bool forward = (key == kKeyRight) != RunsRightToLeft();
  const int length = value.Length();
  // Shift sets the anchor where the cursor stands before it moves, and keeps an anchor already
  // set. Ctrl without Shift drops the selection.
  if ((ctrl || shift) && selectionAnchor < 0 && shift) selectionAnchor = cursor;
  if (ctrl && !shift) selectionAnchor = -1;
  auto space = [this](int i) { return i >= 0 && i < value.Length() && value[i] == ' '; };
  if (!forward) {
    // Goes to the start of a word. In "one two" from 7 the loop stops on the space at 3 and the
    // last step gives 4. From 4 that space is skipped first, and the loop runs on to 0.
    if (ctrl) {
      if (space(PreviousStart(cursor)) && cursor > 0) cursor = PreviousStart(cursor);
      do {
        cursor = PreviousStart(cursor);
      } while (cursor > 0 && !space(cursor));
      if (cursor > 0 && cursor < length && space(cursor)) cursor = NextStart(cursor);
    } else if (shift) {
      cursor = PreviousStart(cursor);
    } else if (Overwriting() && selectionAnchor < 0 && cursor == 0) {
      return false;
    } else {
      selectionAnchor = -1;
      cursor = PreviousStart(cursor);
    }
  } else {
    // Goes past the next space: in "one two" from 0 the loop stops at 3 and the cursor lands on 4.
    // From 4 it runs to the end at 7, where the space test is false.
    if (ctrl) {
      if (space(cursor)) cursor = NextStart(cursor);
      while (cursor < length && !space(cursor)) cursor = NextStart(cursor);
      if (space(cursor)) cursor = NextStart(cursor);
    } else if (shift) {
      cursor = NextStart(cursor);
    } else if (Overwriting() && length == cursor + 1 && maxLength == cursor + 1) {
      return false;
    } else {
      selectionAnchor = -1;
      cursor = NextStart(cursor);
    }
  }
  cursor = std::clamp(cursor, 0, length);
  return true;
}

// Raises no value command itself; ClipboardKey does so afterwards. Without an engine the text is
// empty, yet a selection is still deleted.
void TPDAUIEngineElementTextBox::Paste() {
  const DString text = engine != nullptr ? engine->GetClipboardText() : DString("");
  if (HasSelection()) DeleteSelection();
  selectionAnchor = -1;
  cursor = std::clamp<int>(cursor, 0, value.Length());
  value.Inserta(text.Get_str(), cursor);
  cursor += text.Length();
  modified = true;
  KeepCursorVisible();
  Invalidate();
}

void TPDAUIEngineElementTextBox::StepNumber(int delta) {
  DString number;
  number << (value.atoi() + delta);
  value = number;
  // Keeps the field's width: with maxLength 3, "009" plus 1 gives "10" and then "010".
  if (Overwriting()) PadToField('0', true);
  // The number may get shorter: from "100" to "99" a cursor at 3 comes back to 2.
  cursor = std::min<int>(cursor, value.Length());
  Invalidate();
}

void TPDAUIEngineElementTextBox::EraseCharacter(int key, bool atEnd) {
  if (key == kKeyBackspace && cursor > 0) {
    // The start is taken before the bytes go, so a two-byte character is removed whole and the
    // cursor lands where it began.
    const int start = PreviousStart(cursor);
    value.Elimina(start, cursor - start);
    cursor = start;
  } else if (key == kKeyDelete && !atEnd) {
    value.Elimina(cursor, NextStart(cursor) - cursor);
  }
}

void TPDAUIEngineElementTextBox::EraseKey(int key, bool& handled) {
  // Worked out before anything is erased. Delete with nothing after the cursor leaves modified
  // alone, though the commands are still raised.
  const bool atEnd = key == kKeyDelete && !HasSelection() && cursor >= value.Length();
  if (onlyAllowAppend) {
    KeepAtEndWhenAppending();
  } else if (HasSelection()) {
    DeleteSelection();
  } else {
    EraseCharacter(key, atEnd);
  }
  selectionAnchor = -1;
  blinkOn = true;
  if (!atEnd) modified = true;
  KeepCursorVisible();
  Invalidate();
  handled = true;
  // While a key is composing, the value command waits for OnTimer, and only the cursor command
  // goes out now.
  if (engine != nullptr && engine->IsKeyComposing() && !atEnd) {
    valueChangePending = true;
    return RaiseCursorChanged();
  }
  RaiseChanges(true);
}

// Copying leaves the text as it is, so it returns before the change commands. An append-only box
// does nothing here but keep its cursor at the end.
void TPDAUIEngineElementTextBox::ClipboardKey(int key, bool& handled, bool& noCharacters) {
  handled = true;
  if (onlyAllowAppend) {
    KeepAtEndWhenAppending();
  } else if (IsLetter(key, 'C')) {
    if (HasSelection() && engine != nullptr) engine->SetClipboardText(GetSelectedText());
  } else if (IsLetter(key, 'X') && HasSelection()) {
    DeleteSelection();
    blinkOn = modified = true;
  } else if (IsLetter(key, 'V')) {
    Paste();
  }
  if (IsLetter(key, 'C')) {
    noCharacters = true;
    return;
  }
  // Keeps the key from also arriving as a typed character.
  if (IsLetter(key, 'V')) noCharacters = true;
  Invalidate();
  RaiseChanges(true);
}

void TPDAUIEngineElementTextBox::OnKeyDown(int key, bool& handled, bool& noCharacters) {
  if (!enabled) return TPDAUIEngineElement::OnKeyDown(key, handled, noCharacters);
  keyActivity = true;
  if (onlyAllowAppend) selectionAnchor = -1;
  const bool ctrl = engine != nullptr && engine->ctrlHeld;
  const bool shift = engine != nullptr && engine->shiftHeld;
  if (key == kKeyLeft || key == kKeyRight) {
    // At a field edge the base element gets the key, after the cursor command.
    if (!MoveKey(key)) {
      RaiseCursorChanged();
      return TPDAUIEngineElement::OnKeyDown(key, handled, noCharacters);
    }
    return Finish(handled);
  }
  if (key == kKeyHome || key == kKeyEnd) {
    // As in MoveKey, Shift fixes the anchor before the cursor jumps.
    if (shift && selectionAnchor < 0) selectionAnchor = cursor;
    if (!shift) selectionAnchor = -1;
    cursor = key == kKeyHome ? 0 : value.Length();
    return Finish(handled);
  }
  if (key == kKeyBackspace || key == kKeyDelete) return EraseKey(key, handled);
  if (ctrl && (IsLetter(key, 'X') || IsLetter(key, 'C') || IsLetter(key, 'V'))) {
    return ClipboardKey(key, handled, noCharacters);
  }
  if ((key == kKeyUp || key == kKeyDown) && useUpDownKeysToUpdateNumericValue) {
    StepNumber(key == kKeyUp ? 1 : -1);
    handled = true;
    return RaiseChanges(true);
  }
  // Enter is left to the parent; a box without one just swallows it.
  if (key == kKeyEnter) {
    if (parent == nullptr) handled = true;
    else parent->OnKeyDown(key, handled, noCharacters);
    return;
  }
  TPDAUIEngineElement::OnKeyDown(key, handled, noCharacters);
}

void TPDAUIEngineElementTextBox::OnKeyUp(int key, bool& handled, uint32_t heldMs) {
  keyActivity = true;
  // Releasing Enter asks for the on-screen keyboard instead of committing. With modified cleared,
  // the focus loss raises no onCommand for the text typed so far.
  if (key == kKeyEnter && engine != nullptr && !engine->IsSmallScreenDevice() && showVirtualKeyboard) {
    modified = false;
    handled = true;
    if (showVirtualKeyboardOnlyOnClick) RequestKeyboard();
    return;
  }
  TPDAUIEngineElement::OnKeyUp(key, handled, heldMs);
}

bool TPDAUIEngineElementTextBox::AcceptCharacter(int character) const {
  if (onlyAcceptKeyCharNumbers) {
    // One decimal separator of either sort is allowed: "3.1" takes neither another '.' nor a ','.
    // Signs are taken only at the start.
    const bool separator = value.FindChar(',') >= 0 || value.FindChar('.') >= 0;
    const bool ok = (character >= '0' && character <= '9') ||
                    ((character == ',' || character == '.') && !separator) ||
                    (character == '-' && cursor == 0 && excludedChars.FindChar('-') < 0) ||
                    (character == '+' && cursor == 0);
    if (!ok) return false;
  } else if (character < kFirstPrintable) {
    return false;
  }
  // A lone half of a surrogate pair is no character of its own.
  if (character >= 0xD800 && character <= 0xDFFF) return false;
  // An overwrite field isn't checked here, as typing replaces characters within its width.
  if (Overwriting() || maxLength <= 0) return true;
  // The limit counts bytes: a character that would pass it is refused whole.
  const WCHAR wide[2] = {static_cast<WCHAR>(character), 0};
  // In UTF-8, nine bytes and a limit of 10 refuse "é", which would make 11.
  return value.Length() + DString(wide).Length() <= maxLength;
}

// Expects a character that AcceptCharacter has passed. It replaces the selection, overwrites,
// inserts or appends, in that order of choice.
void TPDAUIEngineElementTextBox::TypeCharacter(int character) {
  modified = true;
  const WCHAR wide[2] = {static_cast<WCHAR>(character), 0};
  DString text(wide);
  const int length = value.Length();
  if (HasSelection()) {
    DeleteSelection();
    value.Inserta(text.Get_str(), cursor);
    cursor += text.Length();
  } else if (cursor >= 0 && cursor < length && Overwriting() && character < 0x80) {
    // Filling the field first keeps its width fixed. With maxLength 5, typing "X" at 1 in "abc"
    // makes "abc  " and then "aXc  ", with the cursor at 2.
    PadToField(' ', false);
    // The whole character under the cursor goes, never a part of it.
    value.Elimina(cursor, NextStart(cursor) - cursor);
    value.Inserta(text.Get_str(), cursor);
    cursor += 1;
  } else if (cursor >= 0 && cursor < length) {
    value.Inserta(text.Get_str(), cursor);
    cursor += text.Length();
  } else {
    value << text;
    cursor = value.Length();
  }
  selectionAnchor = -1;
  // The mask leaves this character readable until the blink goes dark or the focus is lost.
  clearCharIndex = PreviousStart(cursor);
}

void TPDAUIEngineElementTextBox::OnChar(int character, bool& handled, bool& noMore) {
  if (!enabled) return TPDAUIEngineElement::OnChar(character, handled, noMore);
  keyActivity = true;
  if (character == kKeyEnter) {
    // Enter commits the text, so the later focus loss must not raise onCommand again.
    modified = false;
    handled = true;
    if (engine != nullptr && !engine->IsSmallScreenDevice() && showVirtualKeyboard) {
      if (showVirtualKeyboardOnlyOnClick) RequestKeyboard();
      return;
    }
    RaiseCommand(onCommand, 0, 0, false);
    return;
  }
  if (character == kKeyEscape) {
    handled = true;
    return;
  }
  // Stopped here and started again below, so the cursor and the new character stay visible for a
  // whole interval.
  StopTimer();
  // Overwrite mode types single-byte characters only; others take insert mode.
  const bool accepted = AcceptCharacter(character) && (!Overwriting() || character < 0x80);
  bool valueChanged = false;
  if (accepted) {
    TypeCharacter(character);
    KeepCursorVisible();
    valueChanged = true;
  }
  handled = true;
  KeepAtEndWhenAppending();
  StartTimer();
  blinkOn = true;
  Invalidate();
  // As in EraseKey, the value command is put off to OnTimer while a key is composing.
  if (valueChanged && engine != nullptr && engine->IsKeyComposing()) {
    valueChangePending = true;
    valueChanged = false;
  }
  // A refused character still raises the cursor command.
  RaiseChanges(valueChanged);
}

void TPDAUIEngineElementTextBox::OnMouseDown(int px, int, int button, int, int) {
  if (!enabled || button != 0) return;
  if (onlyAllowAppend) cursor = value.Length();
  else if (Overwriting()) cursor = std::min(CharIndexAtX(px), LastFieldPosition());
  else cursor = CharIndexAtX(px);
  SetPressed(true);
  // Before editing has begun, a press only places the cursor; OnMouseUp turns editing on.
  if (!editing) return;
  selectionAnchor = -1;
  blinkOn = true;
  KeepCursorVisible();
  Invalidate();
  RaiseCursorChanged();
}

void TPDAUIEngineElementTextBox::OnMouseMove(int px, int, int, bool& handled, int, int) {
  if (!enabled || !pressed || !editing) return;
  if (onlyAllowAppend) {
    KeepAtEndWhenAppending();
  } else if (!Overwriting()) {
    // The press cleared the anchor, so the first move sets it at the pressed character and the
    // drag extends from there.
    if (selectionAnchor < 0) selectionAnchor = cursor;
    cursor = CharIndexAtX(px);
  }
  KeepCursorVisible();
  Invalidate();
  // The move is reported as unhandled even though the box has used it.
  handled = false;
  RaiseCursorChanged();
}

void TPDAUIEngineElementTextBox::OnMouseUp(int px, int py, int button, bool&) {
  if (!enabled || button != 0) return;
  SetPressed(false);
  blinkOn = true;
  editing = true;
  if (page != nullptr) page->editingMark = 1;
  // A release outside the box still ends the press and leaves editing on, but doesn't ask for the
  // keyboard.
  if (px < 0 || px > width || py < 0 || py > height) return;
  Invalidate();
  if (showVirtualKeyboard && engine != nullptr && !engine->IsSmallScreenDevice()) RequestKeyboard();
}
