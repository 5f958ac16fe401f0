/*
 * Implements a growable 8-bit string whose text pointer leads to characters stored right after a
 * header that keeps capacity, code page and float decimals. A string that was never filled has a
 * null pointer, and an interned one points at a block shared with other strings. Unshare swaps a
 * shared block for an owned copy, and Reserve does the same before it grows the block. Assignment
 * and appending mostly end in SetTextN and AppendN, which also accept a source inside the string
 * itself. Changes of code page go through UTF-16 and the process-wide code-page table, using the
 * page recorded in the header.
 */
#include "DString.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "CodePages.h"
#include "DStringBlock.h"
#include "InternedTexts.h"
#include "Utf8Codec.h"
#include "Vectors.h"

namespace {

const char kNegative[] = "Error DString n<0";

// What is thrown is a plain const char*, so a handler for std::exception does not catch it.
[[noreturn]] void ThrowNegative() {
  throw kNegative;
}

void CheckNotNegative(int n) {
  if (n < 0) ThrowNegative();
}

// The largest capacity a block can record.
constexpr int64_t kMaxCapacity = INT32_MAX - static_cast<int64_t>(sizeof(DStringHeader));
// Capacities up to this many bytes make a small block (see NewBlock).
constexpr int64_t kSmallCapacity = 1000;

// A zeroed block with room for `capacity` characters; returns the text.
// A capacity that cannot be held is refused with std::bad_alloc.
char* NewBlock(int64_t capacity, int codepage, int decimals) {
  if (capacity > kMaxCapacity) throw std::bad_alloc();
  // Even a request for 0 characters gets one byte, so an empty text has a place for its
  // terminator.
  if (capacity < 1) capacity = 1;
  const size_t bytes = sizeof(DStringHeader) + static_cast<size_t>(capacity);
  // A small block comes from malloc and is cleared here: the C library's
  // calloc passes by its cache of small freed blocks, and most strings are
  // small. A large one comes cleared from calloc, which need not touch
  // fresh pages.
  void* block = capacity <= kSmallCapacity ? std::malloc(bytes) : std::calloc(1, bytes);
  if (block == nullptr) throw std::bad_alloc();
  DStringHeader* h = static_cast<DStringHeader*>(block);
  h->capacity = static_cast<int32_t>(capacity);
  h->codepage = static_cast<uint16_t>(codepage);
  h->decimals = static_cast<int16_t>(decimals);
  char* text = static_cast<char*>(block) + sizeof(DStringHeader);
  // Clearing the whole capacity matters beyond the terminator: Reserve copies all of it when a
  // block grows, and operator[] can hand out positions past the end of the text.
  if (capacity <= kSmallCapacity) std::memset(text, 0, static_cast<size_t>(capacity));
  return text;
}

// Frees an owned block; a shared block outlives every string that holds it.
void FreeBlock(char* text) {
  if (text != nullptr && !IsSharedBlock(text)) std::free(HeaderOf(text));
}

bool IsBlank(char c) {
  return c == ' ';
}

bool IsBlankOrTab(char c) {
  return c == ' ' || c == '\t';
}

bool IsNewline(char c) {
  return c == '\r' || c == '\n';
}

// Length of the UTF-8 sequence that a lead byte starts (1 for anything else).
int Utf8SequenceLength(unsigned char lead) {
  const int length = zw_utf::LeadOf(lead).length;
  return length == 0 ? 1 : length;
}

// Writes the decimal digits (and sign) right-aligned at the end of a 24-byte
// buffer; returns their count.
int FormatDecimal(unsigned long long magnitude, bool negative, char (&buffer)[24]) {
  // Digits come out lowest first, so the buffer is filled backwards: 305 stores 5, 0, 3 from right
  // to left. A 64-bit value needs at most 20 digits plus a sign, and no terminator is written. The
  // do-while makes 0 print as one digit.
  char* p = buffer + sizeof buffer;
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) *--p = '-';
  return static_cast<int>(buffer + sizeof buffer - p);
}

}  // namespace

// ---- DString: storage and lifetime ----------------------------------------

DString::DString(const char* s) {
  // Null or empty input allocates nothing and leaves the string without a block.
  if (s == nullptr || s[0] == 0) return;
  const int len = static_cast<int>(std::strlen(s));
  Reserve(len, true);
  std::memcpy(text, s, static_cast<size_t>(len) + 1);
}

DString::DString(const DString& other) : DString(static_cast<const CDString&>(other)) {}

// A shared block is copied by pointer and keeps its own header values. An owned text gets a new
// block of exactly its length plus terminator, with the code page carried over but the decimals
// set back to 1.
DString::DString(const CDString& other) {
  const DString& src = static_cast<const DString&>(other);
  if (src.text == nullptr) return;
  if (IsSharedBlock(src.text)) {
    text = src.text;
    return;
  }
  const int len = src.Length();
  text = NewBlock(len + 1, NormalizeCodepage(HeaderOf(src.text)->codepage), 1);
  std::memcpy(text, src.text, static_cast<size_t>(len) + 1);
}

DString::DString(DString&& other) noexcept {
  text = other.text;
  other.text = nullptr;
  // The decimals go back to 1 as in a copy. A shared header is left alone because other strings
  // read it.
  if (text != nullptr && !IsSharedBlock(text)) HeaderOf(text)->decimals = 1;
}

DString::DString(const WCHAR* wtext) {
  if (wtext != nullptr) Lee_Unicode(wtext, -1);
}

DString::~DString() {
  FreeBlock(text);
  text = nullptr;
}

DString DString::Interned(const char* s, size_t n) {
  DString interned;
  if (const char* shared = InternText(s, n, kMaxInternedLength, kMaxInternedTexts)) {
    interned.text = const_cast<char*>(shared);  // only ever read through this string
  } else if (n > 0) {
    // Reached when InternText gives no shared text. The clamp keeps the cast from turning
    // negative; a length that large is then refused by Reserve with std::bad_alloc.
    interned.SetTextN(s, static_cast<int>(std::min(n, static_cast<size_t>(INT32_MAX))));
  }
  return interned;
}

DString DString::Interned(const char* s) {
  return s == nullptr ? DString() : Interned(s, std::strlen(s));
}

// Gives the string its own copy of a shared text, with the same code page and decimals. The shared
// block is not freed, so a pointer into it stays readable afterwards; operator=(const char*) needs
// that when s points into its own shared text.
void DString::Unshare() {
  if (!IsSharedBlock(text)) return;
  const DStringHeader* shared = HeaderOf(text);
  const int len = Length();
  char* own = NewBlock(int64_t{len} + 1, shared->codepage, shared->decimals);
  std::memcpy(own, text, static_cast<size_t>(len) + 1);
  text = own;
}

// Makes sure there is an owned block with room for n bytes; a negative n does nothing. Without
// growing the size is taken exactly, so callers count the terminator themselves. With growing,
// slack is added: 15 bytes on first allocation, about half as much again later. Any call may move
// the text, so earlier pointers into it must be worked out again.
void DString::Reserve(int64_t n, bool growing) {
  if (n < 0) return;
  if (n > kMaxCapacity) throw std::bad_alloc();
  if (text == nullptr) {
    text = NewBlock(growing ? std::min(n + 15, kMaxCapacity) : n, kDefaultCodepage, 1);
    return;
  }
  Unshare();
  DStringHeader* h = HeaderOf(text);
  if (n + (growing ? 2 : 0) <= h->capacity) return;
  // For example, n = 20 with a capacity of 21 fails the test above because 22 > 21, and the new
  // capacity becomes 22 * 3 / 2 + 11 = 44.
  const int64_t capacity = growing ? std::min((n + 2) * 3 / 2 + 11, kMaxCapacity) : n;
  char* grown = NewBlock(capacity, NormalizeCodepage(h->codepage), h->decimals);
  // Copies the old capacity rather than the text length, so characters stored past the terminator
  // through operator[] survive the move.
  std::memcpy(grown, text, static_cast<size_t>(h->capacity));
  FreeBlock(text);
  text = grown;
}

DString& DString::operator=(const char* s) {
  Unshare();
  // Emptying keeps the block with its capacity, code page and decimals; a string without a block
  // stays without one.
  if (s == nullptr || s[0] == 0) {
    if (text != nullptr) text[0] = 0;
    return *this;
  }
  SetTextN(s, static_cast<int>(std::strlen(s)));
  return *this;
}

DString& DString::operator=(const CDString& other) {
  if (&other == this) return *this;
  const DString& src = static_cast<const DString&>(other);
  // A shared text is shared again where a copy would keep the decimals it
  // already has.
  if (IsSharedBlock(src.text) && GetPrecision_Floats() == HeaderOf(src.text)->decimals) {
    FreeBlock(text);
    text = src.text;
    return *this;
  }
  Unshare();
  if (src.IsEmpty()) {
    if (text != nullptr) text[0] = 0;
  } else {
    SetTextN(src.text, src.Length());
  }
  // Takes over the source's code page even when the source is empty, while the decimals stay this
  // string's own. If there is still no block, there is no header to record the page in.
  if (text != nullptr) StoreCodepageRaw(NormalizeCodepage(src.GetCodepage()));
  return *this;
}

DString& DString::operator=(DString&& other) noexcept {
  if (&other == this) return *this;
  // An empty or shared source copies without allocating.
  if (other.IsEmpty() || IsSharedBlock(other.text)) return *this = static_cast<const CDString&>(other);
  // Steal the block but keep this string's decimals, as a copy would.
  const int decimals = GetPrecision_Floats();
  // Both header values are read before FreeBlock, because this string's decimals live in the block
  // about to be freed.
  const int cp = NormalizeCodepage(other.GetCodepage());
  FreeBlock(text);
  text = other.text;
  other.text = nullptr;
  HeaderOf(text)->decimals = static_cast<int16_t>(decimals);
  StoreCodepageRaw(cp);
  return *this;
}

DString& DString::operator=(int value) {
  char buffer[16];
  // The longest result, -2147483648, has 11 characters and fits with its terminator.
  const int n = std::snprintf(buffer, sizeof buffer, "%d", value);
  SetTextN(buffer, n);
  return *this;
}

DString& DString::operator=(const WCHAR* wtext) {
  Unshare();
  if (wtext == nullptr) {
    if (text != nullptr) text[0] = 0;
    return *this;
  }
  Lee_Unicode(wtext, -1);
  return *this;
}

int DString::Dsprintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The first vsnprintf uses up args, so a second pass over a long result needs its own copy.
  va_copy(again, args);
  // Formatted into a scratch buffer first: an argument may be this string.
  char local[256];
  const int count = std::vsnprintf(local, sizeof local, format, args);
  va_end(args);
  if (count < 0) {
    va_end(again);
    *this = "";
    return count;
  }
  // The count leaves out the terminator: 255 characters still fit in local, 256 go to the heap
  // buffer. A negative count, handled above, empties the string and is returned to the caller.
  if (count < static_cast<int>(sizeof local)) {
    va_end(again);
    *this = local;
    return count;
  }
  char* big = static_cast<char*>(std::malloc(static_cast<size_t>(count) + 1));
  if (big == nullptr) {
    va_end(again);
    throw std::bad_alloc();
  }
  std::vsnprintf(big, static_cast<size_t>(count) + 1, format, again);
  va_end(again);
  *this = big;
  std::free(big);
  return count;
}

// ---- DString: appending ----------------------------------------------------

DString& DString::operator<<(const char* s) {
  if (s != nullptr) AppendN(s, static_cast<int>(std::strlen(s)));
  return *this;
}

DString& DString::operator<<(char ch) {
  // A zero character would only end the text early, so it is ignored.
  if (ch != 0) AppendN(&ch, 1);
  return *this;
}

DString& DString::operator<<(const CDString& s) {
  // An empty string adopts the source's code page. Otherwise the bytes are appended as they are,
  // without conversion, even if the two pages differ.
  if (IsEmpty()) SetCodepage(s.GetCodepage());
  const DString& src = static_cast<const DString&>(s);
  if (src.text != nullptr) AppendN(src.text, src.Length());
  return *this;
}

DString& DString::operator<<(int value) {
  return *this << static_cast<long long>(value);
}

DString& DString::operator<<(unsigned int value) {
  return *this << static_cast<unsigned long long>(value);
}

DString& DString::operator<<(short value) {
  return *this << static_cast<long long>(value);
}

DString& DString::operator<<(unsigned short value) {
  return *this << static_cast<unsigned long long>(value);
}

DString& DString::operator<<(long value) {
  return *this << static_cast<long long>(value);
}

DString& DString::operator<<(unsigned long value) {
  return *this << static_cast<unsigned long long>(value);
}

DString& DString::operator<<(long long value) {
  char buffer[24];
  // Negating in unsigned arithmetic also works for the smallest long long, whose magnitude has no
  // positive long long form.
  const int n = FormatDecimal(value < 0 ? 0 - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value),
                              value < 0, buffer);
  AppendN(buffer + sizeof buffer - n, n);
  return *this;
}

DString& DString::operator<<(unsigned long long value) {
  char buffer[24];
  const int n = FormatDecimal(value, false, buffer);
  AppendN(buffer + sizeof buffer - n, n);
  return *this;
}

DString& DString::operator<<(bool value) {
  return *this << (value ? "true" : "false");
}

// Writes the whole part, then as many decimals as the header asks for. With one decimal 2.75 gives
// 2.7, and -0.04 gives -0.0 because the sign is taken from the value before any digits are cut.
DString& DString::operator<<(double value) {
  if (std::isnan(value)) return *this << "nan";
  if (std::isinf(value)) return *this << (value < 0 ? "-inf" : "inf");
  const int decimals = GetPrecision_Floats();
  char scratch[64];
  int n = 0;
  if (value < 0) {
    scratch[n++] = '-';
    value = -value;
  }
  const double whole = std::trunc(value);
  // The limit lies just below the largest long long (about 9.22e18), so the cast in this branch
  // cannot overflow.
  if (whole < 9.2e18) {
    n += std::snprintf(scratch + n, sizeof scratch - static_cast<size_t>(n), "%lld", static_cast<long long>(whole));
    AppendN(scratch, n);
  } else {
    // Up to 309 digits: measured, then formatted in place.
    AppendN(scratch, n);
    const int digits = std::snprintf(nullptr, 0, "%.0f", whole);
    // The length is taken after the sign has been appended, so the digits land behind it; snprintf
    // writes its own terminator.
    const int len = Length();
    Reserve(int64_t{len} + digits + 1, true);
    std::snprintf(text + len, static_cast<size_t>(digits) + 1, "%.0f", whole);
  }
  if (decimals == 0) return *this;
  // Digits are cut, never rounded.
  double fraction = value - whole;
  *this << '.';
  for (int i = 0; i < decimals; ++i) {
    // Each round moves one digit in front of the point and takes it off: 0.75 becomes 7.5, writes
    // 7 and leaves 0.5 for the next round.
    fraction *= 10;
    const int digit = static_cast<int>(fraction);
    *this << static_cast<char>('0' + digit);
    fraction -= digit;
  }
  return *this;
}

DString& DString::operator<<(float value) {
  return *this << static_cast<double>(value);
}

DString DString::operator+(const char* s) const {
  DString result(*this);
  result << s;
  return result;
}

DString DString::operator+(const CDString& s) const {
  DString result(*this);
  result << s;
  return result;
}

void DString::SetPrecision_Floats(int n) {
  // The decimals live in the header, so a string without a block gets one here and a shared one
  // gets its own copy. Values outside the 16-bit range are clamped: 40000 is stored as 32767.
  Reserve(0, true);
  HeaderOf(text)->decimals = static_cast<int16_t>(n < INT16_MIN ? INT16_MIN : n > INT16_MAX ? INT16_MAX : n);
}

// ---- DString: character access ---------------------------------------------

char& DString::operator[](int i) {
  CheckNotNegative(i);
  // Grows the block to cover position i but does not lengthen the text: a character stored beyond
  // the terminator stays out of sight until the gap is filled. The reference is good only until
  // the block next moves.
  Reserve(int64_t{i} + 1, true);
  return text[i];
}

char& DString::Ultimo_Caracter() {
  // The caller may write through the returned reference, so the text must not be a shared one.
  Unshare();
  const int len = Length();
  if (len > 0) return text[len - 1];
  // An empty text answers its terminator, which reads 0.
  Reserve(0, true);
  return text[0];
}

// ---- DString: editing -------------------------------------------------------

void DString::Inserta(const char* s, int pos) {
  CheckNotNegative(pos);
  const int len = Length();
  // A position equal to the length appends; one beyond it is ignored.
  if (s == nullptr || s[0] == 0 || pos > len) return;
  const DString copy(s);  // s may point into this string
  const int n = copy.Length();
  Reserve(int64_t{len} + n, true);
  // The tail moves together with its terminator. Inserting XY at 2 in abcd shifts cd and the 0
  // from 2 to 4, and the gap then takes XY, giving abXYcd.
  std::memmove(text + pos + n, text + pos, static_cast<size_t>(len - pos) + 1);
  std::memcpy(text + pos, copy.text, static_cast<size_t>(n));
}

void DString::Elimina(int pos, int n) {
  CheckNotNegative(pos);
  CheckNotNegative(n);
  Unshare();
  const int len = Length();
  if (pos >= len) return;
  // Added in 64 bits so that a huge n, meant as everything from pos on, does not overflow.
  if (int64_t{pos} + n >= len) {
    Cut(pos);
    return;
  }
  // Removing 2 characters at 1 from abcdef moves def and its terminator, 4 bytes, down to 1 and
  // leaves adef.
  std::memmove(text + pos, text + pos + n, static_cast<size_t>(len - pos - n) + 1);
}

void DString::SkipFirsts(int n) {
  CheckNotNegative(n);
  Elimina(0, n);
}

void DString::DropLast(int n) {
  CheckNotNegative(n);
  const int len = Length();
  if (text == nullptr) return;
  Cut(n >= len ? 0 : len - n);
}

void DString::Fill(char ch, int n) {
  CheckNotNegative(n);
  // The extra byte is for the terminator; whatever text was there before is replaced entirely.
  Reserve(int64_t{n} + 1);
  std::memset(text, ch, static_cast<size_t>(n));
  text[n] = 0;
}

// Replaces each match from left to right and returns how many were replaced; a null or empty
// replacement deletes the matches.
int DString::Sustituye(const char* from, const char* to, bool wholeWord) {
  if (from == nullptr || from[0] == 0) return 0;
  if (to != nullptr && std::strcmp(from, to) == 0) return 0;
  const DString target(from), replacement(to);  // either may point into this string
  const int flen = target.Length();
  const int tlen = replacement.Length();
  Unshare();
  int count = 0;
  int p = strstrpos(target.Get_str(), 0, wholeWord, false, false);
  while (p >= 0) {
    const int len = Length();
    // Room is made only when the text gets longer. This may move the block, so the match is kept
    // as an offset and not as a pointer.
    if (tlen > flen) Reserve(int64_t{len} - flen + tlen, true);
    std::memmove(text + p + tlen, text + p + flen, static_cast<size_t>(len - p - flen) + 1);
    std::memcpy(text + p, replacement.Get_str(), static_cast<size_t>(tlen));
    ++count;
    // The search goes on behind the inserted text, so a replacement containing the target is not
    // matched again: replacing a by aa in aba gives aabaa with a count of 2.
    p = strstrpos(target.Get_str(), p + tlen, wholeWord, false, false);
  }
  return count;
}

int DString::Sustituye(char from, char to) {
  if (from == 0 || from == to || text == nullptr) return 0;
  Unshare();
  int count = 0;
  // The write position never gets ahead of the read position, so the text can be compacted in
  // place without losing unread characters.
  char* out = text;
  for (const char* in = text; *in != 0; ++in) {
    if (*in != from) {
      *out++ = *in;
      continue;
    }
    ++count;
    // A character replaced by 0 is removed rather than cutting the text.
    if (to != 0) *out++ = to;
  }
  *out = 0;
  return count;
}

void DString::Elimina_Umpersand() {
  // Every ampersand goes, doubled ones included: A&&B becomes AB.
  Sustituye('&', 0);
}

// ---- DString: trimming -------------------------------------------------------

void DString::Saca_Espacios_AntesDespues() {
  TrimEnds(IsBlank);
}

void DString::Saca_EspaciosTabs_AntesDespues() {
  TrimEnds(IsBlankOrTab);
}

void DString::TrimNewlines() {
  TrimEnds(IsNewline);
}

void DString::CollapseSpaces() {
  if (text == nullptr) return;
  Unshare();
  char* out = text;
  for (const char* in = text; *in != 0; ++in) {
    // Compares with the last character written, so a run of spaces shrinks to one. A leading run
    // also keeps one space, and tabs are left alone.
    if (*in == ' ' && out > text && out[-1] == ' ') continue;
    *out++ = *in;
  }
  *out = 0;
}

// Removes one pair of enclosing quotes, with q = 0 meaning the double quote. Surrounding spaces
// are trimmed even when the answer is false, and a single quote character on its own does not
// count as a pair.
bool DString::Unquote(char q) {
  Saca_Espacios_AntesDespues();
  if (q == 0) q = '"';
  const int len = Length();
  if (len < 2 || text[0] != q || text[len - 1] != q) return false;
  SetTextN(text + 1, len - 2);
  return true;
}

// ---- DString: case and code pages --------------------------------------------

void DString::A_Mayusculas(bool flag) {
  if (IsEmpty()) return;
  CodePageTable().ToUpper(*this, GetCodepage(), flag);
}

void DString::A_Minusculas() {
  if (IsEmpty()) return;
  CodePageTable().ToLower(*this, GetCodepage());
}

void DString::Primera_Letra_Mayusculas() {
  if (IsEmpty()) return;
  const int cp = GetCodepage();
  const int n = cp == 65001 ? Utf8SequenceLength(static_cast<unsigned char>(text[0])) : 1;
  // The first character is converted as a string of its own and joined to the rest again, so its
  // byte length may change. In UTF-8 it can span several bytes, which must stay together.
  DString first = SubString(0, n);
  first.SetCodepage(cp);
  CodePageTable().ToUpper(first, cp, true);
  // The rest is copied out before SetTextN overwrites the text it comes from.
  const DString rest = SubString(n);
  SetTextN(first.Get_str(), first.Length());
  AppendN(rest.Get_str(), rest.Length());
}

void DString::SimplificaAcentosEnyesEtc(bool nameSafe) {
  if (IsEmpty()) return;
  Unshare();
  const int cp = GetCodepage();
  const int len = Length();
  if (cp != 65001) {
    TCodePageTable& table = CodePageTable();
    for (int i = 0; i < len; ++i) {
      text[i] = static_cast<char>(table.SimplifyChar(static_cast<unsigned char>(text[i]), cp, nameSafe));
    }
    return;
  }
  // A folded UTF-8 character never grows, so the result is written in place.
  int out = 0;
  for (int i = 0; i < len;) {
    int used = 1;
    char folded[4];
    // The read and write positions advance separately: a 2-byte character folded to 1 byte moves i
    // by 2 and out by 1, and the following characters close the gap.
    const int k = SimplifyUtf8Char(text + i, len - i, &used, folded, nameSafe);
    std::memcpy(text + out, folded, static_cast<size_t>(k));
    out += k;
    i += used;
  }
  text[out] = 0;
}

// Changes only the recorded code page and leaves the bytes alone; ConvertCodepage is the one that
// re-encodes them.
void DString::SetCodepage(int cp) {
  Reserve(0, true);
  StoreCodepageRaw(NormalizeCodepage(cp));
}

void DString::ConvertCodepage(int cp) {
  cp = NormalizeCodepage(cp);
  // A page of 0 is converted as the default page, yet the final SetCodepage still records 0.
  const int to = cp != 0 ? cp : kDefaultCodepage;
  const int from = GetCodepage();
  if (from != to && !IsEmpty()) {
    Unshare();
    // Through UTF-16 without display shaping, so that no character changes.
    TCodePageTable& table = CodePageTable();
    const int len = Length();
    const int units = table.ToUnicodeNoShaping(from, text, len, nullptr, 0);
    WCHAR* wide = static_cast<WCHAR*>(std::malloc(sizeof(WCHAR) * (static_cast<size_t>(units) + 1)));
    if (wide == nullptr) throw std::bad_alloc();
    const int written = table.ToUnicodeNoShaping(from, text, len, wide, units + 1);
    // The new page must be recorded before Lee_Unicode runs, because that is the page it encodes
    // into.
    StoreCodepageRaw(to);
    Lee_Unicode(wide, written);
    std::free(wide);
  }
  SetCodepage(cp);
}

// Replaces the text with the UTF-16 input encoded in this string's current code page. A negative n
// reads up to the terminator; null or empty input empties the text.
void DString::Lee_Unicode(const WCHAR* wtext, int n) {
  Unshare();
  if (wtext != nullptr && n < 0) {
    n = 0;
    while (wtext[n] != 0) ++n;
  }
  if (wtext == nullptr || n == 0) {
    if (text != nullptr) text[0] = 0;
    return;
  }
  const int cp = GetCodepage();
  TCodePageTable& table = CodePageTable();
  // The first call only measures; the second converts into a buffer one byte larger, for the
  // terminator.
  const int needed = table.FromUnicode(cp, wtext, n, nullptr, 0);
  // The source may live in this string's own block; convert into a new one.
  DString converted;
  converted.Reserve(int64_t{needed} + 1);
  const int written = needed > 0 ? table.FromUnicode(cp, wtext, n, converted.text, needed + 1) : 0;
  // The input is not empty here, so 0 means the conversion failed, and a visible marker text
  // replaces the old contents.
  if (written == 0) {
    *this = "utf16 error!";
    return;
  }
  converted.text[written] = 0;
  SetTextN(converted.text, written);
}

// ---- DString: private helpers ---------------------------------------------------

void DString::SetTextN(const char* s, int n) {
  // Strictly less, because the terminator needs a byte too: a capacity of 4 holds 3 characters.
  if (text != nullptr && n < HeaderOf(text)->capacity) {
    // Also right when s points into this block.
    if (n > 0) std::memmove(text, s, static_cast<size_t>(n));
    text[n] = 0;
    return;
  }
  // Reserve may free the old block before the copy, so s must not point into an owned block here.
  // A piece of that block's own text is shorter than its capacity and has taken the branch above.
  Reserve(int64_t{n} + 1);
  if (n > 0) std::memcpy(text, s, static_cast<size_t>(n));
  text[n] = 0;
}

// Appends n bytes, which may come from this very string. The length is passed in because the first
// byte written replaces the terminator that would mark the source's end.
void DString::AppendN(const char* s, int n) {
  if (n <= 0) return;
  const int len = Length();
  // A source inside this block keeps its offset when the block moves.
  const bool inside = text != nullptr && s >= text && s < text + HeaderOf(text)->capacity;
  const ptrdiff_t offset = inside ? s - text : 0;
  Reserve(int64_t{len} + n, true);
  if (inside) s = text + offset;
  std::memmove(text + len, s, static_cast<size_t>(n));
  text[len + n] = 0;
}

// Narrows the range a to b from both ends: two spaces, ab and one space give a = 2 and b = 4. When
// the whole text is dropped the two meet and it becomes empty; when nothing is dropped, nothing is
// written.
void DString::TrimEnds(bool (*drop)(char)) {
  const int len = Length();
  int a = 0, b = len;
  while (a < b && drop(text[a])) ++a;
  while (b > a && drop(text[b - 1])) --b;
  if (a > 0 || b < len) SetTextN(text + a, b - a);
}

// Only shortens: a position at or beyond the end changes nothing.
void DString::Cut(int pos) {
  CheckNotNegative(pos);
  Unshare();
  if (text != nullptr && pos < Length()) text[pos] = 0;
}

// Unlike SetCodepage it neither normalizes the value nor creates a block, so callers pass a page
// that fits 16 bits.
void DString::StoreCodepageRaw(int cp) {
  Unshare();
  if (text != nullptr) HeaderOf(text)->codepage = static_cast<uint16_t>(cp);
}

// ---- free functions ---------------------------------------------------------------

int NormalizeCodepage(int cp) {
  // Whatever passes fits the header's 16-bit field: 65001 is kept, while 70000 becomes the
  // default. 0 also passes unchanged, and ConvertCodepage handles it separately.
  if (cp < 0 || cp == 2 || cp > 0xFFFF) return kDefaultCodepage;
  return cp;
}
