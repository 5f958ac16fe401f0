/*
 * Holds text as UTF-16, converts it from and to code pages, and turns it into display order for
 * right-to-left scripts. Conversions ask the code page table for the size first and then convert
 * into a buffer of that size. Reordering splits the text at line ends, decodes each line to code
 * points, lets FriBidi reorder them and writes them back over the same units, so the text's length
 * and its line ends stay where they were.
 */
#include "DUString.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "CodePages.h"
#include "fribidi.h"

namespace {

bool IsHighSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(WCHAR c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A text's lines end at "\n" and at code 3 (the layout's forced break).
bool EndsLine(WCHAR c) { return c == u'\n' || c == 3; }

// The code points of n UTF-16 units; an unpaired surrogate stays one point.
std::vector<FriBidiChar> CodePoints(const WCHAR* text, int n) {
  std::vector<FriBidiChar> points;
  points.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // The test on i + 1 keeps a high surrogate at the very end from reading past the text. The
    // pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (IsHighSurrogate(text[i]) && i + 1 < n && IsLowSurrogate(text[i + 1])) {
      points.push_back(0x10000 + ((static_cast<FriBidiChar>(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      points.push_back(text[i]);
    }
  }
  return points;
}

// Writes the points back as UTF-16: as many units as they were read from.
void WriteUnits(const std::vector<FriBidiChar>& points, WCHAR* text) {
  for (const FriBidiChar point : points) {
    if (point >= 0x10000) {
      *text++ = static_cast<WCHAR>(0xD800 + ((point - 0x10000) >> 10));
      *text++ = static_cast<WCHAR>(0xDC00 + ((point - 0x10000) & 0x3FF));
    } else {
      *text++ = static_cast<WCHAR>(point);
    }
  }
}

// One line into display order, left to right, by the bidirectional
// algorithm with the paragraph direction given; mirrored characters (brackets)
// turn where they stand in right-to-left runs.
void ReorderLine(WCHAR* text, int n, FriBidiParType paragraph) {
  std::vector<FriBidiChar> points = CodePoints(text, n);
  const auto length = static_cast<FriBidiStrIndex>(points.size());
  std::vector<FriBidiCharType> types(points.size());
  std::vector<FriBidiBracketType> brackets(points.size());
  std::vector<FriBidiLevel> levels(points.size());
  fribidi_get_bidi_types(points.data(), length, types.data());
  fribidi_get_bracket_types(points.data(), length, types.data(), brackets.data());
  // FriBidi writes the resolved direction back through the pointer, so it gets a copy, and the
  // reordering below uses the resolved value.
  FriBidiParType direction = paragraph;
  // FriBidi returns 0 on failure. Only the decoded copy has been touched until WriteUnits, so a
  // failed line keeps its original order.
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data()) == 0) {
    return;
  }
  // Mirroring reads the levels by logical position, so it has to come before the points are
  // reordered.
  fribidi_shape_mirroring(levels.data(), length, points.data());
  if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), length, 0, direction, levels.data(), points.data(),
                           nullptr) == 0) {
    return;
  }
  WriteUnits(points, text);
}

void ReorderLines(WCHAR* text, int n, FriBidiParType paragraph) {
  if (text == nullptr || n <= 0) return;
  int start = 0;
  // i runs up to n itself so that a last line without a line end is handled too. In "ab\ncd" the
  // lines are units 0 to 1 and 3 to 4; the separator at 2 is skipped, and empty lines are passed
  // over.
  for (int i = 0; i <= n; ++i) {
    if (i < n && !EndsLine(text[i])) continue;
    if (i > start) ReorderLine(text + start, i - start, paragraph);
    start = i + 1;
  }
}

}  // namespace

DUString::DUString(const char* text, int codePage, int n) {
  if (text == nullptr) return;
  if (n < 0) n = static_cast<int>(std::strlen(text));
  if (n == 0) return;
  TCodePageTable& table = CodePageTable();
  // With no buffer the table gives the size needed; zero or less leaves the text empty.
  const int needed = table.ToUnicode(codePage, text, n, nullptr, 0);
  if (needed <= 0) return;
  std::vector<WCHAR> buffer(static_cast<size_t>(needed) + 1);
  const int written = table.ToUnicode(codePage, text, n, buffer.data(), needed + 1);
  // The smaller of the two counts keeps the spare unit at the buffer's end out of the text.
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

// An index outside the text gives 0, so a scan may look one past the end.
WCHAR DUString::operator[](int i) const {
  return i >= 0 && i < Length() ? m_text[static_cast<size_t>(i)] : WCHAR(0);
}

DString DUString::ToDString(int codePage) const {
  // Pages 0 and 1 are recorded as 1252 in the result, while the conversion itself still gets the
  // page the caller passed.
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
  // The assignment below takes a C string, so the bytes must end in a zero even when the
  // conversion filled the buffer.
  buffer[static_cast<size_t>(std::min(written, needed))] = 0;
  out = buffer.data();
  out.SetCodepage(stored);
  return out;
}

void DUString::ReverseFrase() {
  ReverseFrase(m_text.data(), Length());
}

void DUString::ReverseFrase(WCHAR* text, int n) {
  ReorderLines(text, n, FRIBIDI_PAR_RTL);
}

void DUString::HebrewizeTextWhenLeftToRight(WCHAR* text, int n) {
  ReorderLines(text, n, FRIBIDI_PAR_LTR);
}
