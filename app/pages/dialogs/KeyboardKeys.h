// The input pages' hold on the on-screen keyboard's function keys ("back",
// "left", "right", ...), which the keyboard builds itself and names only by
// the commands they raise.
#pragma once

class TPDAUIEngineElement;

namespace keyboard_keys {

// The key of the keyboard (or any box under it) raising the command; null
// when there is none.
TPDAUIEngineElement* Find(TPDAUIEngineElement* keyboard, const char* command);
// Enables or disables that key; nothing without a keyboard or key.
void Enable(TPDAUIEngineElement* keyboard, const char* command, bool enabled);
// A number keyboard: digits and signs only, shown only on a large screen.
void SetUpDigits(TPDAUIEngineElement* keyboard, bool smallScreen);
// Redraws the keyboard after the data under it changed.
void RefreshView(TPDAUIEngineElement* keyboard);

}  // namespace keyboard_keys
