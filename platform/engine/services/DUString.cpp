#include "DUString.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "CodePages.h"

namespace {

bool IsDigit(WCHAR c) {
  return (c >= u'0' && c <= u'9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
}

bool IsNumberSeparator(WCHAR c) {
  return c == u'.' || c == u',' || c == u':' || c == u'/';
}

bool IsHighSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(WCHAR c) { return c >= 0xDC00 && c <= 0xDFFF; }

WCHAR Mirrored(WCHAR c) {
  switch (c) {
    case u'(': return u')';
    case u')': return u'(';
    case u'[': return u']';
    case u']': return u'[';
    case u'{': return u'}';
    case u'}': return u'{';
    case u'<': return u'>';
    case u'>': return u'<';
    default: return c;
  }
}

// End of the number starting at i: digits, and single separators that stand
// between two digits. The pattern reads the same backwards, so it finds the
// same numbers in the reversed text.
int NumberEnd(const WCHAR* text, int i, int n) {
  int end = i;
  while (end < n) {
    if (IsDigit(text[end])) {
      ++end;
    } else if (IsNumberSeparator(text[end]) && end + 1 < n && IsDigit(text[end + 1])) {
      end += 2;
    } else {
      break;
    }
  }
  return end;
}

// Restores the reading order of what must not be reversed.
void RestoreRuns(WCHAR* text, int n) {
  int i = 0;
  while (i < n) {
    if (IsDigit(text[i])) {
      const int end = NumberEnd(text, i, n);
      std::reverse(text + i, text + end);
      i = end;
    } else if (IsLowSurrogate(text[i]) && i + 1 < n && IsHighSurrogate(text[i + 1])) {
      std::swap(text[i], text[i + 1]);
      i += 2;
    } else {
      text[i] = Mirrored(text[i]);
      ++i;
    }
  }
}

}  // namespace

DUString::DUString(const char* text, int codePage, int n) {
  if (text == nullptr) return;
  if (n < 0) n = static_cast<int>(std::strlen(text));
  if (n == 0) return;
  TCodePageTable& table = CodePageTable();
  const int needed = table.ToUnicode(codePage, text, n, nullptr, 0);
  if (needed <= 0) return;
  std::vector<WCHAR> buffer(static_cast<size_t>(needed) + 1);
  const int written = table.ToUnicode(codePage, text, n, buffer.data(), needed + 1);
  if (written > 0) m_text.assign(buffer.data(), static_cast<size_t>(std::min(written, needed)));
}

DUString::DUString(const CDString& text) : DUString(text.Get_str(), text.GetCodepage()) {}

DUString::DUString(const WCHAR* text, int n) {
  if (text == nullptr) return;
  if (n < 0) {
    n = 0;
    while (text[n] != 0) ++n;
  }
  m_text.assign(text, static_cast<size_t>(n));
}

WCHAR DUString::operator[](int i) const {
  return i >= 0 && i < Length() ? m_text[static_cast<size_t>(i)] : WCHAR(0);
}

DString DUString::ToDString(int codePage) const {
  const int stored = codePage == 0 || codePage == 1 ? 1252 : codePage;
  DString out;
  if (m_text.empty()) {
    out.SetCodepage(stored);
    return out;
  }
  TCodePageTable& table = CodePageTable();
  const int needed = table.FromUnicode(codePage, m_text.data(), Length(), nullptr, 0);
  if (needed <= 0) return out;
  std::vector<char> buffer(static_cast<size_t>(needed) + 1, 0);
  const int written = table.FromUnicode(codePage, m_text.data(), Length(), buffer.data(), needed + 1);
  if (written <= 0) return out;
  buffer[static_cast<size_t>(std::min(written, needed))] = 0;
  out = buffer.data();
  out.SetCodepage(stored);
  return out;
}

void DUString::ReverseFrase() {
  ReverseFrase(m_text.data(), Length());
}

void DUString::ReverseFrase(WCHAR* text, int n) {
  if (text == nullptr || n <= 0) return;
  std::reverse(text, text + n);
  RestoreRuns(text, n);
}

void DUString::HebrewizeTextWhenLeftToRight(WCHAR*, int) {}
