/*
 * Searches, compares, cuts and splits a byte string and reads numbers from it, without changing
 * the string itself. A null text pointer stands for the empty string, so methods either test it or
 * go through Get_str, which then gives a static empty text. Positions and lengths count bytes, in
 * UTF-8 too, and a failed search gives -1. The cutting methods end in SubString(start, end), which
 * clamps or rejects bad ranges; hexadecimal and fractional numbers go through HexToInt and
 * ParseDouble. Code page and decimals come from the header reached with HeaderOf, with defaults
 * when they are not set.
 */
#include "DString.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "CodePages.h"
#include "DStringBlock.h"
#include "Vectors.h"

namespace {

const char kEmpty[] = "";

// The cast matters: isalnum is undefined for a negative char. In the default C locale bytes from
// 0x80 up are not word characters.
bool IsWordChar(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_';
}

// Matches the needle against the text at p, folding the text's characters as
// strstrpos asks. Returns the end of the match in the text, or -1.
int MatchFoldedAt(const char* text, int len, int p, const char* needle, int nlen, bool upperCase,
                  bool simplify, int cp) {
  // i walks the text and j the needle, and they drift apart when a character folds to fewer bytes.
  // In UTF-8 "café" matches the needle "cafe" with j at 4 and i at p + 5.
  int i = p;
  int j = 0;
  char folded[4];
  while (j < nlen) {
    if (i >= len) return -1;
    int used = 1;
    int k = 1;
    if (!simplify) {
      folded[0] = text[i];
    } else if (cp == 65001) {
      k = SimplifyUtf8Char(text + i, len - i, &used, folded, false);
    } else {
      folded[0] = static_cast<char>(CodePageTable().SimplifyChar(static_cast<unsigned char>(text[i]), cp, false));
    }
    for (int b = 0; b < k; ++b, ++j) {
      char c = folded[b];
      if (upperCase) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // Only the text is folded, so the caller must pass a needle that is already simplified and
      // upper-cased. A needle that ends inside a multi-byte character is no match.
      if (j >= nlen || c != needle[j]) return -1;
    }
    i += used;
  }
  return i;
}

// Gives the quote state after text[pos]: an opening quote already counts as inside, a closing one
// as outside.
bool Quoted(const char* text, int pos, bool quoted) {
  return text[pos] == '"' ? !quoted : quoted;
}

}  // namespace

// ---- CDString -------------------------------------------------------------

const char* CDString::Get_str_null() {
  return kEmpty;
}

const char* CDString::Get_str() const {
  return text != nullptr ? text : kEmpty;
}

int CDString::Length() const {
  return text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
}

int CDString::GetCodepage() const {
  if (text == nullptr) return kDefaultCodepage;
  const int cp = HeaderOf(text)->codepage;
  return cp != 0 ? cp : kDefaultCodepage;
}

// A negative count means not set and gives 1, while a stored 0 is kept.
int CDString::GetPrecision_Floats() const {
  if (text == nullptr) return 1;
  const int d = HeaderOf(text)->decimals;
  return d < 0 ? 1 : d;
}

// Each call measures the text again with strlen, so a loop over a long string is better run on
// Get_str().
char CDString::operator[](int i) const {
  if (text == nullptr || i < 0 || i >= Length()) return 0;
  return text[i];
}

char CDString::LastChar() const {
  const int len = Length();
  return len > 0 ? text[len - 1] : 0;
}

// The search includes the terminator, so looking for 0 gives the length, and 0 for a null text.
int CDString::FindChar(char ch) const {
  if (text == nullptr) return ch == 0 ? 0 : -1;
  const char* p = static_cast<const char*>(std::memchr(text, ch, static_cast<size_t>(Length()) + 1));
  return p != nullptr ? static_cast<int>(p - text) : -1;
}

// start may equal the length, where only the terminator is left to find. Unlike FindChar, a null
// text gives -1 even for ch 0.
int CDString::strchr(int start, char ch) const {
  if (text == nullptr) return -1;
  const int len = Length();
  if (start < 0 || start > len) return -1;
  const char* p = static_cast<const char*>(std::memchr(text + start, ch, static_cast<size_t>(len - start) + 1));
  return p != nullptr ? static_cast<int>(p - text) : -1;
}

int CDString::strchr_inv(char ch) const {
  if (text == nullptr) return ch == 0 ? 0 : -1;
  const char* p = std::strrchr(text, ch);
  return p != nullptr ? static_cast<int>(p - text) : -1;
}

int CDString::strstr(const char* needle) const {
  if (needle == nullptr) return -1;
  const char* s = Get_str();
  const char* p = std::strstr(s, needle);
  return p != nullptr ? static_cast<int>(p - s) : -1;
}

int CDString::strstrpos(const char* needle, int start, bool wholeWord, bool upperCase, bool simplify) const {
  if (text == nullptr || needle == nullptr) return -1;
  const int len = Length();
  if (start < 0) start = 0;
  if (start > len) return -1;
  if (!wholeWord && !upperCase && !simplify) {
    const char* p = std::strstr(text + start, needle);
    return p != nullptr ? static_cast<int>(p - text) : -1;
  }
  const int nlen = static_cast<int>(std::strlen(needle));
  const int cp = GetCodepage();
  const bool utf8Fold = simplify && cp == 65001;
  // Folding never makes a character longer, so a match covers at least nlen bytes of text and
  // cannot start after len - nlen.
  for (int p = start; p <= len - nlen; ++p) {
    // A folded UTF-8 match starts on a character, never inside one.
    if (utf8Fold && (static_cast<unsigned char>(text[p]) & 0xC0) == 0x80) continue;
    const int end = MatchFoldedAt(text, len, p, needle, nlen, upperCase, simplify, cp);
    if (end < 0) continue;
    // text[end] is readable even at the end of the text, where it is the terminator and no word
    // character. A rejected hit does not end the search.
    if (wholeWord && ((p > 0 && IsWordChar(text[p - 1])) || IsWordChar(text[end]))) continue;
    return p;
  }
  return -1;
}

// Null and "" count as equal on both sides, and an empty string sorts before a non-empty one.
int CDString::Strcmp(const char* other) const {
  const bool selfEmpty = IsEmpty();
  if (other != nullptr && other[0] != 0) return selfEmpty ? -1 : std::strcmp(text, other);
  return selfEmpty ? 0 : 1;
}

int CDString::strncmp(const char* other, int n) const {
  if (other == nullptr) return IsEmpty() ? 0 : 1;
  if (IsEmpty()) return 1;
  // A negative n makes this a prefix test: "abc" against "ab" gives 0.
  if (n < 0) n = static_cast<int>(std::strlen(other));
  return std::strncmp(text, other, static_cast<size_t>(n));
}

int CDString::CompareNoCase(const CDString& other) const {
  if (IsEmpty()) return other.IsEmpty() ? 0 : 1;
  return strcasecmp(text, other.Get_str());
}

// Takes the bytes from start up to but not including end. An end past the text is cut back; a
// start outside it, or an end before start, gives an empty string.
DString CDString::SubString(int start, int end) const {
  DString result;
  const int len = Length();
  if (end > len) end = len;
  if (start < 0 || start > len || end < start) return result;
  result.SetTextN(text + start, end - start);
  return result;
}

DString CDString::SubString(int start) const {
  return SubString(start, Length());
}

DString CDString::CopyChars(int start, int n) const {
  if (n < 0) return DString();
  // Added in 64 bits because start + n can pass INT32_MAX when a caller asks for the rest with a
  // huge n.
  const int64_t end = static_cast<int64_t>(start) + n;
  return SubString(start, end > INT32_MAX ? INT32_MAX : static_cast<int>(end));
}

// The search starts at 1, so the key is never empty, but the value may be: "ab=" gives "ab" and
// "". The outputs change only on success. key must not be the string being split, as it is written
// before the value is read.
bool CDString::SplitAt(DString& key, DString& value, char ch) const {
  if (Length() < 3) return false;
  const int p = strchr(1, ch);
  if (p < 0) return false;
  key = SubString(0, p);
  value = SubString(p + 1);
  return true;
}

bool CDString::SplitKeyValue(DString& key, DString& value) const {
  return SplitAt(key, value, '=');
}

// Takes what follows the first occurrence of key: in "a=1;b=2", key "b=" gives "2". The key is
// matched anywhere, even inside a longer name.
DString CDString::GetParam(const char* key, const char* endMark) const {
  const int p = strstr(key);
  if (p < 0) return DString();
  const int start = p + static_cast<int>(std::strlen(key));
  int end = Length();
  if (endMark != nullptr && endMark[0] != 0) {
    const char* e = std::strstr(text + start, endMark);
    if (e != nullptr) end = static_cast<int>(e - text);
  }
  return SubString(start, end);
}

// Splits at separators outside double quotes; the quotes stay in the words, and an unclosed one
// keeps the rest together. With "a,b,c" and maxWords 2, "b" is added, then ",c" is appended to it,
// giving "a" and "b,c".
bool CDString::Separa_En_Palabras(const char* separators, VectorS<DString>& list, int maxWords, bool keepEmpty,
                                  int codePage) const {
  list.Clear(list.Owns());
  const char* s = Get_str();
  const int len = Length();
  const char* seps = separators != nullptr ? separators : kEmpty;
  const int storedCp = NormalizeCodepage(codePage);
  auto addWord = [&](int from, int to) {
    DString word;
    word.SetTextN(s + from, to - from);
    word.SetCodepage(storedCp);
    list.Insert(word);
  };
  bool quoted = false;
  int wordStart = 0;
  for (int p = 0; p < len; ++p) {
    quoted = Quoted(s, p, quoted);
    if (quoted || (maxWords >= 0 && list.Count() >= maxWords)) continue;
    if (s[p] == '"' || std::strchr(seps, s[p]) == nullptr) continue;
    if (p > wordStart || keepEmpty) addWord(wordStart, p);
    wordStart = p + 1;
  }
  // A separator at the very end adds no empty word, not even with keepEmpty.
  if (wordStart >= len) return true;
  if (maxWords < 0 || list.Count() < maxWords) {
    addWord(wordStart, len);
  } else if (list.Count() > 0) {
    // The last word keeps the rest of the line, from the separator that ended it.
    *list.At(list.BaseIndex() + list.Count() - 1) << (s + wordStart - 1);
  } else {
    // No word allowed at all: the whole line stays one word.
    addWord(0, len);
  }
  return true;
}

bool CDString::Separa_En_Palabras_SinEspacios(const char* separators, VectorS<DString>& list, int maxWords,
                                              int codePage) const {
  Separa_En_Palabras(separators, list, maxWords, false, codePage);
  // Runs backwards so that RemoveAt does not shift words still to be visited. maxWords was applied
  // before this, so fewer words may remain.
  for (int i = list.Count() - 1; i >= 0; --i) {
    DString* word = list.At(list.BaseIndex() + i);
    word->Saca_EspaciosTabs_AntesDespues();
    if (word->IsEmpty()) list.RemoveAt(list.BaseIndex() + i);
  }
  return true;
}

int CDString::atoi() const {
  if (IsEmpty()) return 0;
  // Going through 32 unsigned bits makes "0xFFFFFFFF" come out as -1. Other text is read as
  // decimal even with leading zeros: "010" is 10.
  if (text[0] == '0' && text[1] == 'x') {
    return static_cast<int>(static_cast<uint32_t>(HexToInt(text + 2, Length() - 2)));
  }
  return static_cast<int>(std::strtol(text, nullptr, 10));
}

int CDString::ahextoi() const {
  const int len = Length();
  const char* p = Get_str();
  int n = len;
  if (len > 2 && p[0] == '0' && p[1] == 'x') {
    p += 2;
    n -= 2;
  }
  return static_cast<int>(static_cast<uint32_t>(HexToInt(p, n)));
}

double CDString::atof(bool allowComma) const {
  if (IsEmpty()) return 0;
  return ParseDouble(text, allowComma);
}

bool CDString::ishex(int start) const {
  const int len = Length();
  if (start < 0 || start >= len) return false;
  for (int i = start; i < len; ++i) {
    // The :: is needed because the member of the same name hides the free function.
    if (!::ishex(text[i])) return false;
  }
  return true;
}

// ---- free functions ---------------------------------------------------------------

int Dstrnicmp(const char* a, const char* b, int n) {
  if (a == nullptr) a = kEmpty;
  if (b == nullptr) b = kEmpty;
  // A negative n compares over the shorter length, so "Map" equals "mapping" and an empty text
  // equals anything.
  if (n < 0) {
    const size_t la = std::strlen(a), lb = std::strlen(b);
    n = static_cast<int>(la < lb ? la : lb);
  }
  return strncasecmp(a, b, static_cast<size_t>(n));
}

uint64_t HexToInt(const char* p, int n) {
  uint64_t value = 0;
  for (int i = 0; i < n && p[i] != 0; ++i) {
    const int c = std::toupper(static_cast<unsigned char>(p[i]));
    // 'A' is 65, so subtracting 55 gives 10. Characters are not checked here; ishex does that.
    const int digit = c >= '0' && c <= '9' ? c - '0' : c - 55;
    value = value * 16 + static_cast<uint64_t>(static_cast<int64_t>(digit));
  }
  return value;
}

double ParseDouble(const char* text, bool allowComma) {
  if (text == nullptr) return 0;
  while (*text == ' ') ++text;
  // The sign is taken off first because the whole part of "-0.5" is 0 and would lose it: 0 + 5 /
  // 10 is built and then negated.
  bool negative = false;
  if (*text == '-') {
    negative = true;
    ++text;
  }
  const double whole = static_cast<double>(std::strtoll(text, nullptr, 10));
  const char* sep = std::strchr(text, '.');
  // The earlier of comma and point is the decimal mark, so "1,250.5" gives 1.25: the digits stop
  // at the point.
  if (allowComma) {
    const char* comma = std::strchr(text, ',');
    if (comma != nullptr && (sep == nullptr || comma < sep)) sep = comma;
  }
  double result = whole;
  if (sep != nullptr) {
    // Digits past what a double holds add nothing; stop before 10^k overflows.
    double fraction = 0, scale = 1;
    for (const char* d = sep + 1; *d >= '0' && *d <= '9'; ++d) {
      if (scale >= 1e18) continue;
      fraction = fraction * 10 + (*d - '0');
      scale *= 10;
    }
    result = whole + fraction / scale;
  }
  return negative ? -result : result;
}

bool ishex(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}
