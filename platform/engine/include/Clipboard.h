// The system clipboard's text.
#pragma once

#include "DString.h"

// Puts the text (in its own code page) on the clipboard as UTF-16,
// replacing what was there. False when the clipboard cannot be written.
bool Clipboard_SetTextBuf(const CDString& text);
// The clipboard's text in the default code page; empty when it holds none.
DString Clipboard_GetTextBuf();

// The same calls under the class-style spelling some callers use.
namespace Clipboard {
inline bool SetTextBuf(const CDString& text) { return Clipboard_SetTextBuf(text); }
inline DString GetTextBuf() { return Clipboard_GetTextBuf(); }
}  // namespace Clipboard
