// UTF-16 text beside the 8-bit DString: text is widened only where a UTF-16
// interface or a renderer needs it.
#pragma once

#include <string>

#include "DString.h"
#include "wintypes.h"

class DUString {
 public:
  DUString() = default;
  // 8-bit text in a code page (0 and 1 mean 1252); n < 0 converts up to the
  // terminator. This is the code-page table's display conversion: Arabic
  // letters of UTF-8 text come out in their presentation forms, as drawn.
  // Text that does not convert gives the empty text.
  DUString(const char* text, int codePage, int n = -1);
  // A string in its own code page.
  explicit DUString(const CDString& text);
  // UTF-16 text; n < 0 copies up to the terminator.
  explicit DUString(const WCHAR* text, int n = -1);

  // Zero-terminated; never null. Valid until the text changes.
  const WCHAR* Get_str() const { return m_text.c_str(); }
  int Length() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  // The unit at i; 0 outside 0 .. length - 1.
  WCHAR operator[](int i) const;
  bool operator==(const DUString& other) const { return m_text == other.m_text; }

  // The text in an 8-bit code page (0 and 1 mean 1252), carrying that code
  // page; the empty text when it does not convert.
  DString ToDString(int codePage = kDefaultCodepage) const;

  // Reverses the whole text for right-to-left display (see the static form).
  void ReverseFrase();
  // Turns n units of logical text into display order (left to right), in
  // place, as a right-to-left paragraph: by the Unicode bidirectional
  // algorithm, so Latin words and numbers keep their reading order inside
  // right-to-left text, brackets are mirrored where they stand in
  // right-to-left runs, and surrogate pairs stay whole. Each line (ended by
  // "\n" or code 3) is ordered on its own.
  static void ReverseFrase(WCHAR* text, int n);
  // The same for a left-to-right paragraph: right-to-left words (Hebrew)
  // inside it come out in display order.
  static void HebrewizeTextWhenLeftToRight(WCHAR* text, int n);

 private:
  std::u16string m_text;
};
