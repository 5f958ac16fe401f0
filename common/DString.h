// The 8-bit text type of the whole system. A DString is exactly one pointer
// to the first character of a zero-terminated byte string that lives in a
// heap block with an 8-byte header right before the text:
//   text - 8: int32  capacity (bytes for the characters and the terminator)
//   text - 4: uint16 code page of the characters (0 = not set)
//   text - 2: int16  decimals used when a double is appended
// A null pointer is the empty string. Each DString owns its block; copies copy
// the characters. The one exception is an interned text (DString::Interned):
// its block is read-only and lives as long as the process, strings that hold
// it share it, and a string takes a block of its own before any change, so
// that it behaves exactly as a copy would. Misuse (a negative index or
// length) is thrown as the const char* "Error DString n<0".
#pragma once

#include <cstddef>
#include <cstdint>

#include "wintypes.h"

template <class T> class VectorS;
class DString;

// The process-wide default code page (UTF-8). Nothing changes it at run time.
constexpr int kDefaultCodepage = 65001;

// The read-only face of a DString: everything that only reads the text.
// Every DString is a CDString; a CDString is never built on its own.
class CDString {
 public:
  // The shared empty text handed out for a null text; never null.
  static const char* Get_str_null();
  const char* Get_str() const;
  int Length() const;
  bool IsEmpty() const { return text == nullptr || text[0] == 0; }

  // The header's code page, or the global default when it is 0 or absent.
  int GetCodepage() const;
  // The header's decimals (1 when there is no block).
  int GetPrecision_Floats() const;

  // The character at i; 0 outside 0 .. length - 1.
  char operator[](int i) const;
  char LastChar() const;

  // Searching. Positions are 0-based; -1 means not found.
  int FindChar(char ch) const;
  int strchr(int start, char ch) const;
  int strchr_inv(char ch) const;
  int strstr(const char* needle) const;
  // Search from start with options. The text's characters are accent-folded
  // in its code page (simplify) and upper-cased (upperCase) before being
  // compared with the needle, which the caller passes already folded.
  int strstrpos(const char* needle, int start = 0, bool wholeWord = false, bool upperCase = false,
                bool simplify = false) const;

  // Comparisons: 0 when equal (see the .cpp for the empty-text rules).
  int Strcmp(const char* other) const;
  int strncmp(const char* other, int n) const;
  int CompareNoCase(const CDString& other) const;

  // New strings cut from this one.
  DString SubString(int start, int end) const;
  DString SubString(int start) const;
  DString CopyChars(int start, int n) const;
  // key = text before the first ch, value = text after it. False for a text
  // shorter than 3 characters, without ch, or with ch only at position 0.
  bool SplitAt(DString& key, DString& value, char ch) const;
  bool SplitKeyValue(DString& key, DString& value) const;
  // The text after the first occurrence of key, up to endMark or the end of
  // the text; empty when key is absent.
  DString GetParam(const char* key, const char* endMark) const;

  // Empties the list, then splits the text into words at any character of
  // separators. Text between double quotes is never split (the quotes stay).
  // With maxWords >= 0 the last word keeps the rest of the line.
  bool Separa_En_Palabras(const char* separators, VectorS<DString>& list, int maxWords = -1,
                          bool keepEmpty = false, int codePage = 0) const;
  // As Separa_En_Palabras without empty words, each word stripped of
  // leading and trailing blanks and tabs; words that end up empty are dropped.
  bool Separa_En_Palabras_SinEspacios(const char* separators, VectorS<DString>& list,
                                      int maxWords = -1, int codePage = 0) const;

  // Numbers. atoi reads "0x..." as hexadecimal.
  int atoi() const;
  int ahextoi() const;
  double atof(bool allowComma = false) const;
  // True when the text from start on is non-empty and all hexadecimal digits.
  bool ishex(int start = 0) const;

 protected:
  CDString() = default;
  ~CDString() = default;
  CDString(const CDString&) = delete;
  CDString& operator=(const CDString&) = delete;

  char* text = nullptr;
};

class DString : public CDString {
 public:
  DString() = default;
  DString(const char* s);
  DString(const DString& other);
  DString(const CDString& other);
  DString(DString&& other) noexcept;
  // From UTF-16, converted to the global default code page.
  DString(const WCHAR* wtext);
  ~DString();

  // The text s[0 .. n) as a shared, interned text: names that recur (tags,
  // attributes, fonts) are held once for the whole process and copied
  // without allocating. Its code page is the default and its decimals 1, as
  // a new string's. A text longer than kMaxInternedLength, one holding a
  // zero byte, or one met after kMaxInternedTexts others is an ordinary copy.
  static DString Interned(const char* s, size_t n);
  static DString Interned(const char* s);
  static constexpr size_t kMaxInternedLength = 64;
  static constexpr int kMaxInternedTexts = 4096;

  // Forgets the block without freeing it (for raw storage only).
  void Init0() { text = nullptr; }
  // Ensures a capacity of at least n bytes (terminator included). The
  // growing form adds spare room so that appends allocate rarely. A size
  // that a block cannot hold (over 2^31 - 1 with its header) is refused with
  // std::bad_alloc and the text stays as it was.
  void Reserve(int64_t n, bool growing = false);

  DString& operator=(const char* s);
  DString& operator=(const CDString& other);
  DString& operator=(const DString& other) {
    // Two strings without a block (most of a copied element's texts): no
    // call, nothing to change.
    if (text == nullptr && other.text == nullptr) return *this;
    return *this = static_cast<const CDString&>(other);
  }
  DString& operator=(DString&& other) noexcept;
  DString& operator=(int value);
  DString& operator=(const WCHAR* wtext);
  // printf-style formatting of any length; returns the formatter's count.
  int Dsprintf(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Appends; each returns the string itself.
  DString& operator<<(const char* s);
  DString& operator<<(char ch);
  DString& operator<<(const CDString& s);
  DString& operator<<(int value);
  DString& operator<<(unsigned int value);
  DString& operator<<(short value);
  DString& operator<<(unsigned short value);
  DString& operator<<(long value);
  DString& operator<<(unsigned long value);
  DString& operator<<(long long value);
  DString& operator<<(unsigned long long value);
  DString& operator<<(bool value);
  // Truncated (never rounded) to the string's decimals.
  DString& operator<<(double value);
  DString& operator<<(float value);
  // A UTF-16 pointer would otherwise silently append as a bool.
  DString& operator<<(const WCHAR*) = delete;
  DString operator+(const char* s) const;
  DString operator+(const CDString& s) const;
  void SetPrecision_Floats(int n);

  // Writable access; grows the block to i + 1. The caller writes the
  // terminator where it needs one.
  char& operator[](int i);
  using CDString::operator[];
  // The last character; for an empty text a position that reads 0.
  char& Ultimo_Caracter();

  // Editing in place.
  void Inserta(const char* s, int pos);
  void Elimina(int pos, int n);
  void SkipFirsts(int n);
  void DropLast(int n);
  void Fill(char ch, int n);
  // Replaces every occurrence; returns the number of replacements.
  int Sustituye(const char* from, const char* to, bool wholeWord = false);
  int Sustituye(char from, char to);
  void Elimina_Umpersand();

  // Trimming and cleaning in place.
  void Saca_Espacios_AntesDespues();
  void Saca_EspaciosTabs_AntesDespues();
  void TrimNewlines();
  void CollapseSpaces();
  // Trims blanks, then strips q (or '"' for 0) from both ends when both ends
  // hold it; true when it did.
  bool Unquote(char q = 0);

  // Case and code pages.
  void A_Mayusculas(bool flag = false);
  void A_Minusculas();
  void Primera_Letra_Mayusculas();
  // Accent-folds every character in the text's code page.
  void SimplificaAcentosEnyesEtc(bool nameSafe = false);
  void SetCodepage(int cp);
  void ConvertCodepage(int cp);
  // The text becomes the UTF-16 text (n < 0: up to the terminator) converted
  // to the string's code page; "utf16 error!" when the conversion fails.
  void Lee_Unicode(const WCHAR* wtext, int n = -1);

 private:
  friend class CDString;  // builds the strings it returns

  // Gives a string that holds a shared text a block of its own.
  void Unshare();
  void SetTextN(const char* s, int n);
  void AppendN(const char* s, int n);
  // Removes the leading and trailing characters that drop picks.
  void TrimEnds(bool (*drop)(char));
  void Cut(int pos);
  void StoreCodepageRaw(int cp);
};

// Case-insensitive (ASCII) comparison of n bytes; n < 0: the length of the
// shorter text.
int Dstrnicmp(const char* a, const char* b, int n);
// Hexadecimal value of n characters (no validation of the digits).
uint64_t HexToInt(const char* p, int n);
// Decimal number with '.' (or ',' when allowComma) as separator.
double ParseDouble(const char* text, bool allowComma);
bool ishex(char c);
// The stored form of a code page: negative values and 2 become the default.
int NormalizeCodepage(int cp);
