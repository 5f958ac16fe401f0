/*
 * Converts text between code-page bytes and UTF-16, changes case and folds accented letters to
 * plain ones. A conversion first asks the table for a record of the code page; without one, 65001
 * uses the UTF-8 routines here and other pages the Windows calls, with a low-byte fallback when
 * those return 0. A null or sizeless destination only counts, a negative n reads up to the
 * terminator, and a record or UTF-8 result that does not fit gives 0. ToUnicode also reshapes
 * Arabic decoded from UTF-8. CodePageTable hands out one shared table, whose last lookup is
 * remembered in an atomic.
 */
#include "CodePages.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "DString.h"
#include "Utf8Codec.h"
#include "winnls.h"

namespace {

// Marks malformed input. MapUtf8 and SimplifyUtf8Char test for it so that they can leave the
// original bytes alone.
constexpr WCHAR kReplacement = 0xFFFD;

// ---- source lengths and the output convention ----------------------------

int ByteLength(const char* s, int n) {
  return n >= 0 ? n : static_cast<int>(std::strlen(s));
}

int WideLength(const WCHAR* s, int n) {
  if (n >= 0) return n;
  int len = 0;
  while (s[len] != 0) ++len;
  return len;
}

// Terminates the destination when there is room; returns the count.
template <class C>
int Finish(C* out, int destSize, int written) {
  // An exactly full buffer is a success without a terminator: "abc" into 3 places returns 3
  // unterminated, into 4 it is terminated. Callers that need the terminator must offer one place
  // more.
  if (out != nullptr && written < destSize) out[written] = 0;
  return written;
}

// ---- UTF-8 ------------------------------------------------------------------

// Decodes one character at s[0..n) with the shared strict decoder; returns
// the code point (U+FFFD for a malformed part) and sets *used to the bytes
// consumed. The byte that breaks a sequence is not consumed.
uint32_t DecodeUtf8(const unsigned char* s, int n, int* used) {
  const unsigned char* p = s;
  const uint32_t cp = zw_utf::NextFromUtf8(p, s + n, zw_utf::Invalid::Replace);
  *used = static_cast<int>(p - s);
  return cp;
}

// Encodes one code point; returns the byte count (1-4).
int EncodeUtf8(uint32_t cp, char* out) {
  return zw_utf::ToUtf8(cp, out, zw_utf::Invalid::Replace);
}

// Reads eight bytes, so the caller must have checked that they exist. memcpy keeps the read valid
// at any alignment, and the mask tests the top bit of each byte at once.
bool IsAscii8(const unsigned char* s) {
  uint64_t word;
  std::memcpy(&word, s, sizeof word);
  return (word & 0x8080808080808080ULL) == 0;
}

bool IsHighSurrogate(WCHAR u) {
  return u >= 0xD800 && u <= 0xDBFF;
}

bool IsLowSurrogate(WCHAR u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

// ---- Arabic -------------------------------------------------------------------

// Presentation forms of one letter: isolated, final, initial, medial. Letters
// that join only to the right repeat isolated and final.
struct ArabicForms {
  WCHAR isolated, final_, initial, medial;
};

// Unicode stores the four forms in a row as isolated, final, initial, medial: Dual(0xFE8F) is
// FE8F, FE90, FE91, FE92.
constexpr ArabicForms Dual(WCHAR first) {
  return {first, static_cast<WCHAR>(first + 1), static_cast<WCHAR>(first + 2), static_cast<WCHAR>(first + 3)};
}
// Such a letter never joins to the next one, so initial repeats isolated and medial repeats final.
// FormIndex can therefore ignore what kind of letter it is placing.
constexpr ArabicForms Right(WCHAR first) {
  return {first, static_cast<WCHAR>(first + 1), first, static_cast<WCHAR>(first + 1)};
}

// U+0621 .. U+063A.
constexpr ArabicForms kArabicLow[] = {
    {0xFE80, 0xFE80, 0xFE80, 0xFE80},  // 0621 hamza
    Right(0xFE81), Right(0xFE83), Right(0xFE85), Right(0xFE87), Dual(0xFE89),   // 0622-0626
    Right(0xFE8D), Dual(0xFE8F), Right(0xFE93), Dual(0xFE95), Dual(0xFE99),     // 0627-062B
    Dual(0xFE9D), Dual(0xFEA1), Dual(0xFEA5), Right(0xFEA9), Right(0xFEAB),     // 062C-0630
    Right(0xFEAD), Right(0xFEAF), Dual(0xFEB1), Dual(0xFEB5), Dual(0xFEB9),     // 0631-0635
    Dual(0xFEBD), Dual(0xFEC1), Dual(0xFEC5), Dual(0xFEC9), Dual(0xFECD),       // 0636-063A
};
// U+0641 .. U+064A.
constexpr ArabicForms kArabicHigh[] = {
    Dual(0xFED1), Dual(0xFED5), Dual(0xFED9), Dual(0xFEDD), Dual(0xFEE1),   // 0641-0645
    Dual(0xFEE5), Dual(0xFEE9), Right(0xFEED), Right(0xFEEF), Dual(0xFEF1),  // 0646-064A
};


// Must cover whatever UnshapeArabic or ShapeArabic can change, or such text would skip both
// passes. U+063B to U+0640 have no forms here; including them costs at most a pass that changes
// nothing.
bool IsArabicShapeable(unsigned u) {
  return (u >= 0x0621 && u <= 0x064A) || u == 0xFBE8 || u == 0xFBE9 || (u >= 0xFE80 && u <= 0xFEF4);
}

// True when the text holds a unit that shaping would change. Four units are
// tested at once for any unit from U+0621 up: adding 0x8000 - 0x0621 to a
// unit below 0x8000 sets its top bit exactly when it is that high, and
// never carries into the next unit.
bool HasArabic(const WCHAR* wide, int n) {
  constexpr uint64_t kLow15 = 0x7FFF7FFF7FFF7FFFULL;
  constexpr uint64_t kBias = 0x79DF79DF79DF79DFULL;
  constexpr uint64_t kTop = 0x8000800080008000ULL;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    uint64_t word;
    std::memcpy(&word, wide + i, sizeof word);
    // Masking the top bits first is what prevents a carry, and or-ing word back in catches units
    // from 0x8000 up, such as U+FE80. At the lower edge 0x0620 + 0x79DF is 0x7FFF, no hit, and
    // 0x0621 + 0x79DF is 0x8000, a hit.
    if ((((word & kLow15) + kBias) | word) & kTop) {
      // A hit only says that some unit is high enough, which is also true of Chinese text, so each
      // of the four is checked exactly.
      for (int k = i; k < i + 4; ++k) {
        if (IsArabicShapeable(wide[k])) return true;
      }
    }
  }
  for (; i < n; ++i) {
    if (IsArabicShapeable(wide[i])) return true;
  }
  return false;
}

// Null for anything that is not a base letter with forms, including the gap U+063B to U+0640
// between the two tables.
const ArabicForms* FormsOf(WCHAR c) {
  if (c >= 0x0621 && c <= 0x063A) return &kArabicLow[c - 0x0621];
  if (c >= 0x0641 && c <= 0x064A) return &kArabicHigh[c - 0x0641];
  return nullptr;
}

// Letters that connect on both sides. The order is free, since InList scans the whole list.
constexpr WCHAR kDualJoining[] = {0x062C, 0x062D, 0x062E, 0x0647, 0x0639, 0x063A, 0x0641, 0x0642,
                                  0x062B, 0x0635, 0x0636, 0x0637, 0x0643, 0x0645, 0x0646, 0x062A,
                                  0x0644, 0x0628, 0x064A, 0x0633, 0x0634, 0x0638};
constexpr WCHAR kRightJoining[] = {0x0627, 0x0623, 0x0625, 0x0622, 0x062F, 0x0630,
                                   0x0631, 0x0632, 0x0648, 0x0624, 0x0629, 0x0649};

bool InList(const WCHAR* list, size_t n, WCHAR c) {
  return std::find(list, list + n, c) != list + n;
}

bool IsDualJoining(WCHAR c) {
  return InList(kDualJoining, std::size(kDualJoining), c);
}

bool IsJoining(WCHAR c) {
  return IsDualJoining(c) || InList(kRightJoining, std::size(kRightJoining), c);
}

// 0 isolated, 1 final, 2 initial, 3 medial, from the unshaped neighbours.
int FormIndex(WCHAR previous, WCHAR next) {
  // The previous letter must be able to join forward, so only dual-joining letters count; the next
  // need only join backward, so both lists count. In 0628 0627 0628 the first letter gets 2, the
  // second 3, whose medial slot repeats the final form, and the last 0, because 0627 does not join
  // forward.
  const bool joinsPrevious = IsDualJoining(previous);
  const bool joinsNext = IsJoining(next);
  if (joinsPrevious && joinsNext) return 3;
  if (joinsPrevious) return 1;
  if (joinsNext) return 2;
  return 0;
}

WCHAR FormOf(const ArabicForms& f, int index) {
  switch (index) {
    case 1: return f.final_;
    case 2: return f.initial;
    case 3: return f.medial;
    default: return f.isolated;
  }
}

// Base letter of a presentation form U+FE80 .. U+FEF4 (0 when none).
WCHAR BaseOfForm(WCHAR u) {
  // Searches the forms of each letter in turn, which is slow, so it is only used to fill
  // UnshapeTable.
  for (WCHAR c = 0x0621; c <= 0x064A; ++c) {
    const ArabicForms* f = FormsOf(c);
    if (f != nullptr && (u == f->isolated || u == f->final_ || u == f->initial || u == f->medial)) return c;
  }
  return 0;
}

// The reverse of the form tables, one entry for each unit from U+FE80 to U+FEF4, so that unshaping
// a character is a single index. 0 marks a unit without a base letter.
struct UnshapeTable {
  WCHAR base[0xFEF5 - 0xFE80];
  UnshapeTable() {
    for (WCHAR u = 0xFE80; u < 0xFEF5; ++u) base[u - 0xFE80] = BaseOfForm(u);
  }
};

// ---- case mapping (Unicode simple upper case, U+0061 .. U+028B) -------------

struct CaseSpan {
  // Both ends are included. The delta is signed because some capitals lie higher: U+00FF goes up
  // to U+0178.
  uint16_t first, last;
  int32_t delta;  // added to the code point
  bool pairs;     // only every other code point (first, first + 2, ...)
};

// Spans are in ascending order and do not overlap. UpperOf uses the first one that contains the
// character, so an overlapping entry would hide the later one.
constexpr CaseSpan kUpperSpans[] = {
    {0x0061, 0x007A, -32, false}, {0x00B5, 0x00B5, 0x039C - 0x00B5, false},
    {0x00E0, 0x00F6, -32, false}, {0x00F8, 0x00FE, -32, false},
    {0x00FF, 0x00FF, 0x0178 - 0x00FF, false}, {0x0101, 0x012F, -1, true},
    {0x0131, 0x0131, 0x0049 - 0x0131, false}, {0x0133, 0x0137, -1, true},
    {0x013A, 0x0148, -1, true}, {0x014B, 0x0177, -1, true},
    {0x017A, 0x017E, -1, true}, {0x017F, 0x017F, 0x0053 - 0x017F, false},
    {0x0180, 0x0180, 0x0243 - 0x0180, false}, {0x0183, 0x0185, -1, true},
    {0x0188, 0x0188, -1, false}, {0x018C, 0x018C, -1, false},
    {0x0192, 0x0192, -1, false}, {0x0195, 0x0195, 0x01F6 - 0x0195, false},
    {0x0199, 0x0199, -1, false}, {0x019A, 0x019A, 0x023D - 0x019A, false},
    {0x019E, 0x019E, 0x0220 - 0x019E, false}, {0x01A1, 0x01A5, -1, true},
    {0x01A8, 0x01A8, -1, false}, {0x01AD, 0x01AD, -1, false},
    {0x01B0, 0x01B0, -1, false}, {0x01B4, 0x01B6, -1, true},
    {0x01B9, 0x01B9, -1, false}, {0x01BD, 0x01BD, -1, false},
    {0x01BF, 0x01BF, 0x01F7 - 0x01BF, false}, {0x01C5, 0x01C5, -1, false},
    {0x01C6, 0x01C6, -2, false}, {0x01C8, 0x01C8, -1, false},
    {0x01C9, 0x01C9, -2, false}, {0x01CB, 0x01CB, -1, false},
    {0x01CC, 0x01CC, -2, false}, {0x01CE, 0x01DC, -1, true},
    {0x01DD, 0x01DD, 0x018E - 0x01DD, false}, {0x01DF, 0x01EF, -1, true},
    {0x01F2, 0x01F2, -1, false}, {0x01F3, 0x01F3, -2, false},
    {0x01F5, 0x01F5, -1, false}, {0x01F9, 0x021F, -1, true},
    {0x0223, 0x0233, -1, true}, {0x023C, 0x023C, -1, false},
    {0x023F, 0x0240, 0x2C7E - 0x023F, false}, {0x0242, 0x0242, -1, false},
    {0x0247, 0x024F, -1, true}, {0x0250, 0x0250, 0x2C6F - 0x0250, false},
    {0x0251, 0x0251, 0x2C6D - 0x0251, false}, {0x0252, 0x0252, 0x2C70 - 0x0252, false},
    {0x0253, 0x0253, 0x0181 - 0x0253, false}, {0x0254, 0x0254, 0x0186 - 0x0254, false},
    {0x0256, 0x0257, 0x0189 - 0x0256, false}, {0x0259, 0x0259, 0x018F - 0x0259, false},
    {0x025B, 0x025B, 0x0190 - 0x025B, false}, {0x025C, 0x025C, 0xA7AB - 0x025C, false},
    {0x0260, 0x0260, 0x0193 - 0x0260, false}, {0x0261, 0x0261, 0xA7AC - 0x0261, false},
    {0x0263, 0x0263, 0x0194 - 0x0263, false}, {0x0265, 0x0265, 0xA78D - 0x0265, false},
    {0x0266, 0x0266, 0xA7AA - 0x0266, false}, {0x0268, 0x0268, 0x0197 - 0x0268, false},
    {0x0269, 0x0269, 0x0196 - 0x0269, false}, {0x026A, 0x026A, 0xA7AE - 0x026A, false},
    {0x026B, 0x026B, 0x2C62 - 0x026B, false}, {0x026C, 0x026C, 0xA7AD - 0x026C, false},
    {0x026F, 0x026F, 0x019C - 0x026F, false}, {0x0271, 0x0271, 0x2C6E - 0x0271, false},
    {0x0272, 0x0272, 0x019D - 0x0272, false}, {0x0275, 0x0275, 0x019F - 0x0275, false},
    {0x027D, 0x027D, 0x2C64 - 0x027D, false}, {0x0280, 0x0280, 0x01A6 - 0x0280, false},
    {0x0282, 0x0282, 0xA7C5 - 0x0282, false}, {0x0283, 0x0283, 0x01A9 - 0x0283, false},
    {0x0287, 0x0287, 0xA7B1 - 0x0287, false}, {0x0288, 0x0288, 0x01AE - 0x0288, false},
    {0x0289, 0x0289, 0x0244 - 0x0289, false}, {0x028A, 0x028B, 0x01B1 - 0x028A, false},
};

uint32_t UpperOf(uint32_t c) {
  // Code points outside the table's range, Greek and Cyrillic among them, come back unchanged.
  if (c < 0x61 || c > 0x28B) return c;
  for (const CaseSpan& s : kUpperSpans) {
    if (c < s.first || c > s.last) continue;
    // In a paired span capitals and small letters alternate: U+0101 is at offset 0 and becomes
    // U+0100, while U+0102 is at offset 1, already a capital, and stays.
    if (s.pairs && ((c - s.first) & 1) != 0) return c;
    return static_cast<uint32_t>(static_cast<int32_t>(c) + s.delta);
  }
  return c;
}

// The inverse of UpperOf, built once. Letters that only fold into an upper
// case (the micro sign, dotless i, long s, the title-case digraphs) are not
// the lower case of anything.
struct LowerTable {
  std::vector<std::pair<uint32_t, uint32_t>> map;  // sorted by upper case
  LowerTable() {
    for (uint32_t c = 0x61; c <= 0x28B; ++c) {
      const uint32_t u = UpperOf(c);
      // Without these exclusions a capital could have two entries: both i and dotless i map to I,
      // and both s and long s map to S.
      if (u == c || c == 0x00B5 || c == 0x0131 || c == 0x017F) continue;
      if (c == 0x01C5 || c == 0x01C8 || c == 0x01CB || c == 0x01F2) continue;
      map.emplace_back(u, c);
    }
    // A title-case digraph is followed directly by its small form, so U+01C5 maps to U+01C6. The
    // full capital U+01C4 gets the same target from the loop above.
    for (uint32_t t : {0x01C5u, 0x01C8u, 0x01CBu, 0x01F2u}) map.emplace_back(t, t + 1);
    std::sort(map.begin(), map.end());
  }
  uint32_t Of(uint32_t c) const {
    // Pairing c with 0 finds the first entry whose key is c or higher, so the key must still be
    // compared before the entry is used.
    auto it = std::lower_bound(map.begin(), map.end(), std::make_pair(c, 0u));
    return it != map.end() && it->first == c ? it->second : c;
  }
};

// Built at the first call; C++ guarantees that concurrent first calls construct it once.
const LowerTable& Lower() {
  static const LowerTable table;
  return table;
}

// ---- byte rules -----------------------------------------------------------------

unsigned char UpperByte(unsigned char c, int cp, bool flag) {
  const unsigned char up = static_cast<unsigned char>(std::toupper(c));
  // toupper has dealt with ASCII. Without flag nothing more is done, and in the Hebrew and Arabic
  // pages the high bytes are letters without case, which the Latin offsets below would turn into
  // other characters.
  if (up != c || !flag || cp == 1255 || cp == 1256) return up;
  // Latin and Turkish: the accented letters toupper leaves alone.
  switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: break;
  }
  // Small accented letters lie 0x20 above their capitals: é is 0xE9 and É is 0xC9. 0xF7 is left
  // out because it is the division sign, with the multiplication sign at 0xD7.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
  return c;
}

unsigned char LowerByte(unsigned char c, int cp) {
  const unsigned char low = static_cast<unsigned char>(std::tolower(c));
  // Same exits as UpperByte, but with no flag: the accented letters are lowered whenever the page
  // is neither Hebrew nor Arabic.
  if (low != c || cp == 1255 || cp == 1256) return low;
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: break;
  }
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
  return c;
}

// Latin folding (1252 layout); 0 when the character has no rule.
unsigned char SimplifyLatinChar(unsigned char c) {
  // Each rule gives exactly one byte, even for the ligature 0x8C, so folding a single-byte text
  // keeps its length and its positions.
  switch (c) {
    case 0x8A: return 'S';
    case 0x8C: return 'O';
    case 0x8E: return 'Z';
    case 0x9A: return 's';
    case 0x9C: return 'o';
    case 0x9E: return 'z';
    case 0x9F: return 'Y';
    case 0xC7: return 'C';
    case 0xD0: return 'D';
    case 0xD1: return 'N';
    case 0xD8: return 'O';
    case 0xDD: return 'Y';
    case 0xDE: return 'y';
    case 0xDF: return 's';
    case 0xE7: return 'c';
    case 0xF0: return 'd';
    case 0xF1: return 'n';
    case 0xF8: return 'o';
    case 0xFD: return 'y';
    case 0xFE: return 'Y';
    case 0xFF: return 'y';
    default: break;
  }
  // The gaps are deliberate: 0xC7 was answered in the switch, and the signs 0xD7 and 0xF7 fall
  // through to 0.
  if (c >= 0xC0 && c <= 0xC6) return 'A';
  if (c >= 0xC8 && c <= 0xCB) return 'E';
  if (c >= 0xCC && c <= 0xCF) return 'I';
  if (c >= 0xD2 && c <= 0xD6) return 'O';
  if (c >= 0xD9 && c <= 0xDC) return 'U';
  if (c >= 0xE0 && c <= 0xE6) return 'a';
  if (c >= 0xE8 && c <= 0xEB) return 'e';
  if (c >= 0xEC && c <= 0xEF) return 'i';
  if (c >= 0xF2 && c <= 0xF6) return 'o';
  if (c >= 0xF9 && c <= 0xFC) return 'u';
  return 0;
}

unsigned char SimplifyTurkishChar(unsigned char c) {
  // Code page 1254 has other letters than 1252 at six of these positions, so they are answered
  // before the Latin rules. 0xDF returns 0 to leave ß to SimplifyCommon.
  switch (c) {
    case 0xDD: return 'I';
    case 0xFD: return 'i';
    case 0xDE: return 'S';
    case 0xFE: return 's';
    case 0xD0: return 'G';
    case 0xF0: return 'g';
    case 0xDF: return 0;
    default: return SimplifyLatinChar(c);
  }
}

unsigned char SimplifyHebrewChar(unsigned char c) {
  // These bytes are vowel points and marks, which become spaces; the Hebrew letters themselves
  // have no rule.
  if ((c >= 0xC0 && c <= 0xC9) || (c >= 0xCB && c <= 0xD8)) return ' ';
  return 0;
}

// The rules every code page shares, for characters without a rule of their own.
unsigned char SimplifyCommon(unsigned char c, bool nameSafe) {
  // Apostrophe, hyphen and underscore turn into spaces, so "d'Or" becomes "d Or". With nameSafe
  // they are kept, and what remains above ASCII becomes a hyphen.
  if (c == '\'' || c == '-' || c == '_') return nameSafe ? c : ' ';
  if (c >= 0x80 && nameSafe) return '-';
  return c;
}

// Folding of a code point: the Latin and Turkish letters and the Hebrew points
// as their code pages fold them. 0 when the code point has no rule.
char SimplifyCodePoint(uint32_t u) {
  // Unicode and code page 1252 agree from 0xA0 to 0xFF, so the byte rules can be reused. From 0x80
  // to 0x9F they differ: Š is byte 0x8A but U+0160, hence the list below.
  if (u >= 0xA0 && u <= 0xFF) return static_cast<char>(SimplifyLatinChar(static_cast<unsigned char>(u)));
  switch (u) {
    case 0x0160: return 'S';
    case 0x0152: return 'O';
    case 0x017D: return 'Z';
    case 0x0161: return 's';
    case 0x0153: return 'o';
    case 0x017E: return 'z';
    case 0x0178: return 'Y';
    case 0x011E: return 'G';
    case 0x011F: return 'g';
    case 0x0130: return 'I';
    case 0x0131: return 'i';
    case 0x015E: return 'S';
    case 0x015F: return 's';
    default: break;
  }
  // The same Hebrew marks that SimplifyHebrewChar handles by byte: 0xC0 in code page 1255 is
  // U+05B0.
  if ((u >= 0x05B0 && u <= 0x05B9) || (u >= 0x05BB && u <= 0x05C3) || (u >= 0x05F0 && u <= 0x05F4)) return ' ';
  return 0;
}

// Applies a code-point mapping to a UTF-8 text; null when nothing changed.
template <class Map>
bool MapUtf8(DString& text, Map map) {
  // s points into text itself, so the result is gathered in out and text is assigned only after
  // the loop. Mapping in place would not work either, since lengths change: U+0250 takes two bytes
  // and its capital U+2C6F three.
  const char* s = text.Get_str();
  const int len = text.Length();
  std::vector<char> out;
  out.reserve(static_cast<size_t>(len) + 8);
  bool changed = false;
  for (int i = 0; i < len;) {
    int used = 1;
    const uint32_t c = DecodeUtf8(reinterpret_cast<const unsigned char*>(s + i), len - i, &used);
    // A malformed part is not mapped, so its original bytes are copied below and not replaced by
    // an encoded U+FFFD.
    const uint32_t m = c == kReplacement ? c : map(c);
    if (m == c) {
      out.insert(out.end(), s + i, s + i + used);
    } else {
      char buffer[4];
      out.insert(out.end(), buffer, buffer + EncodeUtf8(m, buffer));
      changed = true;
    }
    i += used;
  }
  if (!changed) return false;
  out.push_back(0);
  text = out.data();
  return true;
}

}  // namespace

// ---- TCodePageTable --------------------------------------------------------------

TCodePageTable::TCodePageTable() : VectorS<TCodePageRecord>(2, 2) {}

TCodePageTable::~TCodePageTable() = default;

int TCodePageTable::Insert(const TCodePageRecord& record, int index) {
  // A new record can shift positions or supply a code page that was remembered as missing, so the
  // remembered lookup is dropped.
  lastLookup.store(kNoLookup, std::memory_order_relaxed);
  return VectorS<TCodePageRecord>::Insert(record, index);
}

// Returns a position counted from 0, to which callers add base before calling At, or -1 when there
// is no record. Code page 0 is looked up as 1252, and with duplicates the first record wins.
int TCodePageTable::Find(int codePage) {
  if (codePage == 0) codePage = 1252;
  // Code page and position share one 64-bit word, so a thread never pairs the page of one lookup
  // with the position of another. Relaxed order is enough because no other data is published
  // through it.
  const uint64_t last = lastLookup.load(std::memory_order_relaxed);
  if (last != kNoLookup && static_cast<int32_t>(last >> 32) == codePage) return static_cast<int32_t>(last & 0xFFFFFFFFu);
  int found = -1;
  for (int i = 0; i < count && found < 0; ++i) {
    if (At(i + base)->codePage == codePage) found = i;
  }
  // A miss is remembered too: -1 is stored as 0xFFFFFFFF in the low half and turns back into -1
  // when read.
  lastLookup.store((uint64_t{static_cast<uint32_t>(codePage)} << 32) | static_cast<uint32_t>(found),
                   std::memory_order_relaxed);
  return found;
}

int TCodePageTable::ToUnicode(int codePage, const char* bytes, int n, WCHAR* wide, int destSize) {
  return ToUnicodeStages(codePage, bytes, n, wide, destSize, true);
}

// Only affects UTF-8 text decoded without a record; a record with positional tables still picks
// forms by neighbour.
int TCodePageTable::ToUnicodeNoShaping(int codePage, const char* bytes, int n, WCHAR* wide, int destSize) {
  return ToUnicodeStages(codePage, bytes, n, wide, destSize, false);
}

int TCodePageTable::FromUnicode(int codePage, const WCHAR* wide, int n, char* bytes, int destSize) {
  n = WideLength(wide, n);
  if (n == 0) {
    // An empty text is a success, not the 0 of a failure.
    Finish(bytes, destSize, 0);
    return 1;
  }
  const int pos = Find(codePage);
  if (pos >= 0) return RecordFromUnicode(*At(pos + base), wide, n, bytes, destSize);
  if (codePage == 65001) return Utf16ToUtf8(wide, n, bytes, destSize);
  // A size of 0 turns the Windows call into a pure count.
  const int cap = bytes != nullptr ? destSize : 0;
  int written = WideCharToMultiByte(static_cast<UINT>(codePage), 0, wide, n, bytes, cap, nullptr, nullptr);
  if (written > 0) return Finish(bytes, destSize, written);
  // Low-byte fallback.
  if (bytes != nullptr && destSize > 0 && n > destSize) return 0;
  for (int i = 0; bytes != nullptr && destSize > 0 && i < n; ++i) {
    const WCHAR u = wide[i];
    // A unit such as U+0100 has a low byte of 0, which would end the text early, so it becomes
    // '?'. Others keep their low byte: U+0141 gives 0x41.
    bytes[i] = (u != 0 && (u & 0xFF) == 0) ? '?' : static_cast<char>(u & 0xFF);
  }
  return Finish(bytes, destSize, n);
}

void TCodePageTable::ToUpper(DString& text, int codePage, bool flag) {
  if (text.IsEmpty()) return;
  // Tested before the lookup, so a record's upper table is used only for other code pages. UTF-8
  // needs MapUtf8 because the byte length may change.
  if (codePage == 65001) {
    MapUtf8(text, UpperOf);
    return;
  }
  const int pos = Find(codePage);
  // One byte stays one byte here, so the text is rewritten in place.
  char* s = &text[0];
  const int len = text.Length();
  for (int i = 0; i < len; ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    s[i] = static_cast<char>(pos >= 0 ? At(pos + base)->upper[c] : UpperByte(c, codePage, flag));
  }
}

void TCodePageTable::ToLower(DString& text, int codePage) {
  if (text.IsEmpty()) return;
  if (codePage == 65001) {
    const LowerTable& lower = Lower();
    MapUtf8(text, [&lower](uint32_t c) { return lower.Of(c); });
    return;
  }
  char* s = &text[0];
  const int len = text.Length();
  // Goes by LowerByte alone; unlike ToUpper, no record is consulted.
  for (int i = 0; i < len; ++i) s[i] = static_cast<char>(LowerByte(static_cast<unsigned char>(s[i]), codePage));
}

unsigned char TCodePageTable::SimplifyChar(unsigned char c, int codePage, bool nameSafe) {
  const int pos = Find(codePage);
  // A record's fold tables give the final answer, and the shared rules below are not applied to
  // it.
  if (pos >= 0) {
    const TCodePageRecord* r = At(pos + base);
    return nameSafe ? r->foldNameSafe[c] : r->fold[c];
  }
  unsigned char folded = 0;
  switch (codePage) {
    case 1254: folded = SimplifyTurkishChar(c); break;
    case 1255: folded = SimplifyHebrewChar(c); break;
    case 1256: break;
    default: folded = SimplifyLatinChar(c); break;
  }
  // é in 1252 has a rule and gives 'e'. The euro sign, 0x80, has none: it stays as it is, or
  // becomes '-' with nameSafe.
  return folded != 0 ? folded : SimplifyCommon(c, nameSafe);
}

int TCodePageTable::ToUnicodeStages(int codePage, const char* bytes, int n, WCHAR* wide, int destSize, bool shape) {
  n = ByteLength(bytes, n);
  // Empty input returns 0, the same value as a failure, whereas FromUnicode returns 1 for it.
  if (n == 0) return Finish(wide, destSize, 0);
  const int pos = Find(codePage);
  if (pos >= 0) return RecordToUnicode(*At(pos + base), bytes, n, wide, destSize);
  if (codePage == 65001) {
    const int written = Utf8ToUtf16(bytes, n, wide, destSize);
    // Most texts hold no Arabic: one quick scan spares both passes.
    if (shape && wide != nullptr && destSize > 0 && HasArabic(wide, written)) {
      // ShapeArabic knows only base letters, so text that already holds presentation forms is
      // brought back to them first. Both passes replace unit for unit, so the count stays valid.
      UnshapeArabic(wide, written);
      ShapeArabic(wide, written);
    }
    return written;
  }
  const int cap = wide != nullptr ? destSize : 0;
  const int written = MultiByteToWideChar(static_cast<UINT>(codePage), 0, bytes, n, wide, cap);
  if (written > 0) return Finish(wide, destSize, written);
  // Latin-1 fallback.
  if (wide != nullptr && destSize > 0) {
    if (n > destSize) return 0;
    for (int i = 0; i < n; ++i) wide[i] = static_cast<unsigned char>(bytes[i]);
  }
  return Finish(wide, destSize, n);
}

int TCodePageTable::RecordToUnicode(const TCodePageRecord& r, const char* bytes, int n, WCHAR* wide, int destSize) {
  const bool counting = wide == nullptr || destSize <= 0;
  // One byte gives one unit here, so the count is simply n.
  if (counting) return n;
  if (n > destSize) return 0;
  auto unit = [&r](unsigned char b) -> WCHAR { return b <= 0x80 ? b : r.tables[0][b - 128]; };
  for (int i = 0; i < n; ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    WCHAR u = unit(b);
    if (r.kind == 5 && b > 0x80 && u >= 0x0621 && u <= 0x064A) {
      // The neighbours are decoded again from the bytes because wide[i - 1] may already hold a
      // shaped form, which FormIndex would not recognise.
      const WCHAR previous = i > 0 ? unit(static_cast<unsigned char>(bytes[i - 1])) : 0;
      const WCHAR next = i + 1 < n ? unit(static_cast<unsigned char>(bytes[i + 1])) : 0;
      // Positional tables follow the base table: isolated, initial, medial, final.
      static constexpr int kTableOfForm[] = {1, 4, 2, 3};
      // The table order differs from FormIndex: a final form, index 1, comes from table 4, and a
      // medial one, index 3, from table 3. The byte selects the same entry in each.
      u = r.tables[kTableOfForm[FormIndex(previous, next)]][b - 128];
    }
    wide[i] = u;
  }
  return Finish(wide, destSize, n);
}

int TCodePageTable::RecordFromUnicode(const TCodePageRecord& r, const WCHAR* wide, int n, char* bytes, int destSize) {
  const bool counting = bytes == nullptr || destSize <= 0;
  if (counting) return n;
  if (n > destSize) return 0;
  // kind is used as the number of 128-entry tables to search, held between 1 and 5.
  const int entries = std::clamp(static_cast<int>(r.kind), 1, 5) * 128;
  const WCHAR* all = &r.tables[0][0];
  for (int i = 0; i < n; ++i) {
    const WCHAR u = wide[i];
    if (u < 0x80) {
      bytes[i] = static_cast<char>(u);
      continue;
    }
    const WCHAR* hit = std::find(all, all + entries, u);
    // Masking with 127 drops the table number, so a shaped letter returns to the byte of its base
    // letter. A hit at offset 300 is entry 44 of table 2 and gives 0x80 + 44 = 0xAC.
    bytes[i] = hit != all + entries ? static_cast<char>(0x80 + ((hit - all) & 127)) : '?';
  }
  return Finish(bytes, destSize, n);
}

// Created at first use and shared by its callers, so a record inserted through one of them affects
// the others.
TCodePageTable& CodePageTable() {
  static TCodePageTable table;
  return table;
}

// ---- free functions ------------------------------------------------------------------

int Utf8ToUtf16(const char* bytes, int n, WCHAR* wide, int destSize) {
  n = ByteLength(bytes, n);
  const unsigned char* s = reinterpret_cast<const unsigned char*>(bytes);
  const bool counting = wide == nullptr || destSize <= 0;
  int written = 0;
  int i = 0;
  while (i < n) {
    // ASCII, the common case, goes straight through eight bytes at a time.
    if (i + 8 <= n && IsAscii8(s + i) && (counting || written + 8 <= destSize)) {
      // The block is taken only if all eight units fit. Close to the end of the destination the
      // single-character path takes over and finds the exact point of overflow.
      if (!counting) {
        for (int k = 0; k < 8; ++k) wide[written + k] = s[i + k];
      }
      written += 8;
      i += 8;
      continue;
    }
    if (s[i] < 0x80) {
      if (!counting) {
        if (written >= destSize) return 0;
        wide[written] = s[i];
      }
      ++written;
      ++i;
      continue;
    }
    int used;
    uint32_t cp;
    // Leads 0xC0 and 0xC1 would be overlong forms, so they go to the strict decoder with the rest.
    // For C3 A9 the shortcut gives (3 << 6) | 0x29 = 0xE9.
    if (s[i] >= 0xC2 && s[i] < 0xE0 && i + 1 < n && (s[i + 1] & 0xC0) == 0x80) {
      // Two-byte letters (Latin, Greek, Cyrillic, Hebrew, Arabic) inline.
      cp = ((s[i] & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
      used = 2;
    } else {
      cp = DecodeUtf8(s + i, n - i, &used);
    }
    i += used;
    const int units = cp >= 0x10000 ? 2 : 1;
    if (!counting) {
      // Tests the whole character, so a surrogate pair is never cut in half. Units written before
      // an overflow stay in the buffer although 0 is returned.
      if (written + units > destSize) return 0;
      if (units == 2) {
        // For U+1F600, 0xF600 >> 10 is 0x3D, giving D83D, and the low ten bits 0x200 give DE00.
        // The low half needs no subtraction because 0x10000 has no bits there.
        wide[written] = static_cast<WCHAR>(0xD800 | ((cp - 0x10000) >> 10));
        wide[written + 1] = static_cast<WCHAR>(0xDC00 | (cp & 0x3FF));
      } else {
        wide[written] = static_cast<WCHAR>(cp);
      }
    }
    written += units;
  }
  return counting ? written : Finish(wide, destSize, written);
}

int Utf16ToUtf8(const WCHAR* wide, int n, char* bytes, int destSize) {
  n = WideLength(wide, n);
  const bool counting = bytes == nullptr || destSize <= 0;
  int written = 0;
  for (int i = 0; i < n; ++i) {
    const WCHAR u = wide[i];
    char buffer[4];
    int k;
    if (u < 0x80) {
      buffer[0] = static_cast<char>(u);
      k = 1;
    } else if (IsHighSurrogate(u) && i + 1 < n && IsLowSurrogate(wide[i + 1])) {
      // The inverse of the split in Utf8ToUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // 0x1F600. The extra ++i then skips the low half.
      const uint32_t cp = 0x10000 + ((static_cast<uint32_t>(u) - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
      k = EncodeUtf8(cp, buffer);
      ++i;
    } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
      // A surrogate without its partner has no valid UTF-8 form, so it becomes a single question
      // mark.
      buffer[0] = '?';
      k = 1;
    } else {
      k = EncodeUtf8(u, buffer);
    }
    if (!counting) {
      if (written + k > destSize) return 0;
      std::memcpy(bytes + written, buffer, static_cast<size_t>(k));
    }
    written += k;
  }
  return counting ? written : Finish(bytes, destSize, written);
}

// Needs at least one byte in s and room for four in out. *used is the number of bytes read and the
// return value the number written; they differ when é, two bytes, becomes e.
int SimplifyUtf8Char(const char* s, int n, int* used, char* out, bool nameSafe) {
  const unsigned char lead = static_cast<unsigned char>(s[0]);
  if (lead < 0x80) {
    *used = 1;
    out[0] = static_cast<char>(SimplifyCommon(lead, nameSafe));
    return 1;
  }
  const uint32_t cp = DecodeUtf8(reinterpret_cast<const unsigned char*>(s), n, used);
  const char folded = cp == kReplacement ? 0 : SimplifyCodePoint(cp);
  if (folded != 0) {
    out[0] = folded;
    return 1;
  }
  // One hyphen stands for the whole character, however many bytes it had.
  if (nameSafe) {
    out[0] = '-';
    return 1;
  }
  std::memcpy(out, s, static_cast<size_t>(*used));
  return *used;
}

void UnshapeArabic(WCHAR* wide, int n) {
  static const UnshapeTable table;
  for (int i = 0; i < n; ++i) {
    const WCHAR u = wide[i];
    if (u >= 0xFE80 && u <= 0xFEF4) {
      // A unit without a base letter is left as it is.
      if (table.base[u - 0xFE80] != 0) wide[i] = table.base[u - 0xFE80];
    } else if (u == 0xFBE8 || u == 0xFBE9) {
      // These two forms of U+0649 lie outside the range of the table, so they are handled by hand.
      wide[i] = 0x0649;
    }
  }
}

void ShapeArabic(WCHAR* wide, int n) {
  WCHAR previous = 0;  // the unshaped character before wide[i]
  for (int i = 0; i < n; ++i) {
    // c keeps the unshaped letter, because wide[i] is about to be overwritten and FormIndex needs
    // base letters. The next unit is still unshaped as the loop runs forward.
    const WCHAR c = wide[i];
    const ArabicForms* forms = FormsOf(c);
    if (forms != nullptr) {
      const WCHAR next = i + 1 < n ? wide[i + 1] : 0;
      wide[i] = FormOf(*forms, FormIndex(previous, next));
    }
    // Set for other characters too, so a space between two letters breaks the joining.
    previous = c;
  }
}

// Knows two names, in upper or lower case; null and other names give -1.
int CodePageFromName(const char* name) {
  if (name == nullptr) return -1;
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper == "UTF-8") return 65001;
  if (upper == "ISO-8859-1") return 28591;
  return -1;
}
