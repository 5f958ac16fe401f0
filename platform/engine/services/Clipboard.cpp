/*
 * Puts text on the system clipboard as UTF-16 and reads it back, a scope object closing the
 * clipboard on each return after it was opened. Writing fills its memory block before opening the
 * clipboard, which keeps the open span short.
 */
#include "Clipboard.h"

#include <cstring>
#include <string>

#include "FitxUtils.h"
#include "windows.h"

namespace {

// Holds the clipboard open for one scope.
class OpenedClipboard {
 public:
  OpenedClipboard() : m_open(OpenClipboard(nullptr) != FALSE) {}
  ~OpenedClipboard() {
    if (m_open) CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  bool IsOpen() const { return m_open; }

 private:
  bool m_open;
};

}  // namespace

bool Clipboard_SetTextBuf(const CDString& text) {
  // The exact characters, without the display shaping of Arabic letters.
  const TWideText wide(text);
  // The 1 is for the terminator: "abc" takes 4 units, an empty text 1.
  const size_t units = static_cast<size_t>(WideTextLength(wide.c_str())) + 1;
  HLOCAL block = LocalAlloc(LMEM_MOVEABLE, units * sizeof(WCHAR));
  if (block == nullptr) return false;
  void* target = LocalLock(block);
  if (target == nullptr) {
    LocalFree(block);
    return false;
  }
  const WCHAR* source = wide.c_str() != nullptr ? wide.c_str() : u"";
  std::memcpy(target, source, units * sizeof(WCHAR));
  LocalUnlock(block);
  OpenedClipboard clipboard;
  // Once SetClipboardData succeeds the system owns the block, so it is freed here only when it was
  // not handed over.
  if (!clipboard.IsOpen() || EmptyClipboard() == FALSE || SetClipboardData(CF_UNICODETEXT, block) == nullptr) {
    LocalFree(block);
    return false;
  }
  return true;
}

DString Clipboard_GetTextBuf() {
  OpenedClipboard clipboard;
  if (!clipboard.IsOpen()) return DString();
  HANDLE block = GetClipboardData(CF_UNICODETEXT);
  if (block == nullptr) return DString();
  const auto* units = static_cast<const WCHAR*>(LocalLock(block));
  if (units == nullptr) return DString();
  // The block's size bounds the text even when its terminator is missing.
  const size_t capacity = LocalSize(block) / sizeof(WCHAR);
  size_t n = 0;
  while (n < capacity && units[n] != 0) ++n;
  // The block stays the clipboard's: its text is copied before the unlock, and it is not freed.
  const std::u16string copy(units, n);
  LocalUnlock(block);
  return DString(copy.c_str());
}
