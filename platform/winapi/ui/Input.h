// Device input turned into window messages, shared by the backends and the
// test interface, and the input state the programs query (keys, buttons,
// cursor, capture).
#pragma once
#include <string>

#include "wintypes.h"

namespace zw_ui::input {

// Client coordinates of window (redirected to the capturing window);
// button 0 left, 1 right, 2 middle.
void Button(HWND window, int x, int y, int button, bool down);
void Move(HWND window, int x, int y);
void Wheel(HWND window, int x, int y, int delta);
// A key going down with the characters it types (TranslateMessage posts
// them), or going up. Null window: the focus window, else the active one.
void Key(HWND window, UINT virtualKey, bool down, const std::u16string& characters);
// Characters without a key press: WM_CHAR at once.
void Characters(HWND window, const std::u16string& characters);
// The desktop delivers a key's characters as a separate event right after
// the key: they join the last key press when it has none yet.
bool JoinLastKey(const std::u16string& characters);
void Reset();

}  // namespace zw_ui::input
