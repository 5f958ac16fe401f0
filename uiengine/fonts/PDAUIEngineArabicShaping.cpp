/*
 * Replaces Arabic letters, in place, by the presentation forms that their neighbours call for.
 * Right-to-left text is first taken back to base letters and then shaped, while left-to-right text
 * goes to the library's reordering instead. The shaper finds a letter's forms by code point, picks
 * one from the input characters on either side, and writes it at or behind its reading position,
 * so no second buffer is needed.
 */
#include "fonts/PDAUIEngineArabicShaping.h"

#include <algorithm>
#include <iterator>

#include "CodePages.h"
#include "DUString.h"

namespace {

// Final, initial, medial, isolated: the order of the shaping table.
struct Forms {
  WCHAR final_, initial, medial, isolated;
};

// The forms follow the isolated one in code order: Dual(0xFE8F) gives final FE90, initial FE91 and
// medial FE92.
constexpr Forms Dual(WCHAR isolated) {
  return {static_cast<WCHAR>(isolated + 1), static_cast<WCHAR>(isolated + 2), static_cast<WCHAR>(isolated + 3),
          isolated};
}
// Letters that join only to the right show isolated and final forms where
// the others take initial and medial ones.
constexpr Forms Right(WCHAR isolated) {
  return {static_cast<WCHAR>(isolated + 1), isolated, static_cast<WCHAR>(isolated + 1), isolated};
}

// U+0621 .. U+063A.
constexpr Forms kLow[] = {
    {0xFE80, 0xFE80, 0xFE80, 0xFE7F},                                          // 0621 hamza
    Right(0xFE81), Right(0xFE83), Right(0xFE85), Right(0xFE87), Dual(0xFE89),  // 0622-0626
    Right(0xFE8D), Dual(0xFE8F), {0xFE94, 0xFE93, 0xFE93, 0xFE93},             // 0627-0629
    Dual(0xFE95), Dual(0xFE99),                                                // 062A-062B
    Dual(0xFE9D), Dual(0xFEA1), Dual(0xFEA5), Right(0xFEA9), Right(0xFEAB),    // 062C-0630
    Right(0xFEAD), Right(0xFEAF), Dual(0xFEB1), Dual(0xFEB5), Dual(0xFEB9),    // 0631-0635
    Dual(0xFEBD), Dual(0xFEC1), Dual(0xFEC5), Dual(0xFEC9), Dual(0xFECD),      // 0636-063A
};
// U+0641 .. U+064A.
constexpr Forms kHigh[] = {
    Dual(0xFED1), Dual(0xFED5), Dual(0xFED9), Dual(0xFEDD), Dual(0xFEE1),     // 0641-0645
    Dual(0xFEE5), Dual(0xFEE9), Right(0xFEED), Right(0xFEEF), Dual(0xFEF1),   // 0646-064A
};

// Letters here join to the one after them, those in kRight only to the one before. A letter in
// neither list is no neighbour to join to.
constexpr WCHAR kDual[] = {0x062C, 0x062D, 0x062E, 0x0647, 0x0639, 0x063A, 0x0641, 0x0642, 0x062B, 0x0635, 0x0636,
                           0x0637, 0x0643, 0x0645, 0x0646, 0x062A, 0x0644, 0x0628, 0x064A, 0x0633, 0x0634, 0x0638};
constexpr WCHAR kRight[] = {0x0627, 0x0623, 0x0625, 0x0622, 0x062F, 0x0630,
                            0x0631, 0x0632, 0x0648, 0x0624, 0x0629, 0x0649};

constexpr WCHAR kLam = 0x0644;
constexpr WCHAR kAlef = 0x0627;
constexpr WCHAR kLamAlef = 0xFEFB;

const Forms* FormsOf(WCHAR c) {
  if (c >= 0x0621 && c <= 0x063A) return &kLow[c - 0x0621];
  if (c >= 0x0641 && c <= 0x064A) return &kHigh[c - 0x0641];
  return nullptr;
}

bool InDual(WCHAR c) {
  return std::find(std::begin(kDual), std::end(kDual), c) != std::end(kDual);
}

bool InRight(WCHAR c) {
  return std::find(std::begin(kRight), std::end(kRight), c) != std::end(kRight);
}

enum Form { kIsolated, kFinal, kInitial, kMedial };

// The letter itself is not looked at: Right() repeats the isolated form as initial and the final
// one as medial, so a right-joining letter comes out right. In 0628 0627 the first letter is
// initial (FE91) and the second final (FE8E).
Form FormFor(WCHAR previous, WCHAR next) {
  const bool joinsBefore = InDual(previous);
  const bool joinsAfter = InDual(next) || InRight(next);
  if (joinsBefore) return joinsAfter ? kMedial : kFinal;
  return joinsAfter ? kInitial : kIsolated;
}

// Form and Forms list the shapes in different orders, so a Form value must not serve as an index.
WCHAR Pick(const Forms& forms, Form form) {
  switch (form) {
    case kFinal: return forms.final_;
    case kInitial: return forms.initial;
    case kMedial: return forms.medial;
    default: return forms.isolated;
  }
}

}  // namespace

void ShapeArabicForDisplay(WCHAR* text, int n) {
  if (text == nullptr || n <= 0) return;
  int out = 0;
  WCHAR previous = 0;  // the input character before text[i]
  for (int i = 0; i < n; ++i) {
    // The output never overtakes the input, so text[i + 1] is still input.
    const WCHAR c = text[i];
    const WCHAR next = i + 1 < n ? text[i + 1] : 0;
    const Forms* forms = FormsOf(c);
    if (forms == nullptr) {
      text[out++] = c;
    } else if (c == kLam && next == kAlef && FormFor(previous, next) == kInitial) {
      // ALEF joins to LAM, so kInitial only says that nothing joins LAM from before. Otherwise the
      // pair stays two letters: 0644 0644 0627 gives FEDF FEE0 FE8E.
      text[out++] = kLamAlef;
      previous = next;
      ++i;
      continue;
    } else {
      text[out++] = Pick(*forms, FormFor(previous, next));
    }
    // The input letter, not the form written, since InDual knows base letters only.
    previous = c;
  }
  for (; out < n; ++out) text[out] = u' ';
}

void PrepareTextDirection(WCHAR* text, int n, bool rightToLeft) {
  if (text == nullptr || n <= 0) return;
  if (!rightToLeft) {
    DUString::HebrewizeTextWhenLeftToRight(text, n);
    return;
  }
  // This must come first: FormsOf and the joining lists do not know presentation forms, which
  // would stay as they are and break their neighbours' joins.
  UnshapeArabic(text, n);
  ShapeArabicForDisplay(text, n);
}
