/*
 * Converts text between UTF-16 and either UTF-8 or a single-byte code page, with the Windows
 * calling rules for lengths, buffer sizes and error codes. Both public conversions check their
 * arguments, work out the source length and write through an Output, which counts or stores units
 * and turns the outcome into the return value. UTF-8 goes code point by code point through zw_utf.
 * Single-byte pages use tables that iconv fills on first use and that stay unchanged afterwards,
 * so later lookups need no lock.
 */
#include <iconv.h>

#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "Utf8Codec.h"
#include "winerror_.h"
#include "winnls.h"

namespace {

// A single-byte code page as two lookup tables, built once from iconv. Each
// byte is decoded on its own, so no converter ever combines a base letter
// with a following accent, as Windows does not either.
struct SingleByteTable {
  char16_t toWide[256];
  std::vector<unsigned char> fromWide;  // by UTF-16 unit; 0 = not in the code page
};

// One supported code page. The table is built through the once_flag, so threads asking at the same
// time share one build.
struct CodePageSlot {
  UINT codePage;
  const char* iconvName;
  std::once_flag built;
  std::unique_ptr<SingleByteTable> table;  // null when iconv lacks the code page
};

CodePageSlot g_slots[] = {
    {1250, "CP1250", {}, {}}, {1251, "CP1251", {}, {}}, {1252, "CP1252", {}, {}},
    {1253, "CP1253", {}, {}}, {1254, "CP1254", {}, {}}, {1255, "CP1255", {}, {}},
    {1256, "CP1256", {}, {}}, {1257, "CP1257", {}, {}}, {1258, "CP1258", {}, {}},
    {28591, "ISO-8859-1", {}, {}},
};

// The unit of one byte; a byte the code page leaves undefined (or that iconv
// cannot turn into exactly one unit) stands for itself.
char16_t DecodeByte(iconv_t cd, unsigned char byte) {
  // Puts the converter back in its initial state, so that the byte before has no influence on this
  // one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in[1] = {static_cast<char>(byte)};
  char out[16];
  char* inPtr = in;
  char* outPtr = out;
  size_t inLeft = 1, outLeft = sizeof out;
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return byte;
  iconv(cd, nullptr, nullptr, &outPtr, &outLeft);  // a converter may hold the letter back
  // Two bytes are exactly one UTF-16 unit; nothing, or a longer sequence, falls back to the byte
  // value.
  if (outPtr - out != 2) return byte;
  // The output is little-endian: byte 0x80 of CP1252 yields AC 20, which is put together as
  // 0x20AC.
  return static_cast<char16_t>(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8);
}

std::unique_ptr<SingleByteTable> BuildTable(const char* iconvName) {
  const iconv_t cd = iconv_open("UTF-16LE", iconvName);
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
  auto table = std::make_unique<SingleByteTable>();
  for (int b = 0; b < 256; ++b) table->toWide[b] = DecodeByte(cd, static_cast<unsigned char>(b));
  iconv_close(cd);
  // One entry for each possible 16-bit unit, so a lookup needs no range check.
  table->fromWide.assign(0x10000, 0);
  // Byte 0 is left out because 0 marks a missing entry; EncodeSingleByte handles unit 0 itself.
  for (int b = 1; b < 256; ++b) {
    unsigned char& slot = table->fromWide[table->toWide[b]];
    // If two bytes decode to the same unit, the lower byte is used for encoding.
    if (slot == 0) slot = static_cast<unsigned char>(b);
  }
  return table;
}

const SingleByteTable* TableFor(UINT codePage) {
  // The two system default pages are both treated as 1252.
  if (codePage == CP_ACP || codePage == CP_OEMCP) codePage = 1252;
  for (CodePageSlot& slot : g_slots) {
    if (slot.codePage != codePage) continue;
    // A failed build leaves the table null and is not tried again; callers then report the code
    // page as invalid.
    std::call_once(slot.built, [&slot] { slot.table = BuildTable(slot.iconvName); });
    return slot.table.get();
  }
  return nullptr;
}

// Where converted units go: counted always, stored while there is room.
template <class Unit>
class Output {
 public:
  // Size 0 is the request for the needed length: with a null destination, Put counts and stores
  // nothing.
  Output(Unit* destination, int size) : destination_(size > 0 ? destination : nullptr), size_(size) {}

  bool Full() const { return overflow_; }
  void Put(Unit unit) {
    if (destination_) {
      // Once a unit does not fit, overflow_ makes the converting loops stop through Full. With
      // room for 3, "abcd" stores three units and Result returns 0.
      if (count_ >= static_cast<size_t>(size_)) {
        overflow_ = true;
        return;
      }
      destination_[count_] = unit;
    }
    ++count_;
  }
  // A sequence may be cut in the middle when the room runs out; its first units are then stored,
  // but Result reports failure.
  template <size_t N>
  void Put(const Unit (&units)[N], int n) {
    for (int i = 0; i < n; ++i) Put(units[i]);
  }
  // The Windows result: the count, or 0 with the error set.
  int Result() const {
    if (overflow_) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    // The count is a size_t, and the interface returns an int.
    if (count_ > static_cast<size_t>(INT_MAX)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    return static_cast<int>(count_);
  }

 private:
  Unit* destination_;
  int size_;
  size_t count_ = 0;
  bool overflow_ = false;
};

// A length of -1 stands for a terminated source; 0 and other negative values are refused. A null
// destination is accepted only with size 0. Sets the error itself, so callers just return 0.
bool ValidArguments(const void* source, int sourceLength, const void* destination, int destinationSize) {
  const bool valid = source && sourceLength != 0 && sourceLength >= -1 && destinationSize >= 0 &&
                     (destinationSize == 0 || destination);
  if (!valid) SetLastError(ERROR_INVALID_PARAMETER);
  return valid;
}

// An explicit length is taken as given, so no terminator is added to the output. With -1, "ab"
// gives 3.
template <class Unit>
size_t LengthOf(const Unit* text, int length) {
  if (length >= 0) return static_cast<size_t>(length);
  size_t n = 0;
  while (text[n]) ++n;
  return n + 1;  // the terminator is converted too
}

void DecodeUtf8(const char* source, size_t n, Output<WCHAR>& out) {
  auto p = reinterpret_cast<const unsigned char*>(source);
  const auto end = p + n;
  WCHAR units[2];
  while (p != end && !out.Full()) {
    // ASCII bytes map to the same unit and skip the general decoder.
    if (*p < 0x80) {
      out.Put(*p++);
      continue;
    }
    // NextFromUtf8 moves p past what it read, which keeps the loop going. Code points above U+FFFF
    // give two units.
    out.Put(units, zw_utf::ToUtf16(zw_utf::NextFromUtf8(p, end, zw_utf::Invalid::Replace), units));
  }
}

void EncodeUtf8(const WCHAR* source, size_t n, Output<char>& out) {
  const WCHAR* p = source;
  const WCHAR* end = p + n;
  char bytes[4];
  while (p != end && !out.Full()) {
    out.Put(bytes, zw_utf::ToUtf8(zw_utf::NextFromUtf16(p, end), bytes, zw_utf::Invalid::Replace));
  }
}

bool EncodeSingleByte(const SingleByteTable& table, const WCHAR* source, size_t n, char defaultChar,
                      Output<char>& out) {
  bool usedDefault = false;
  for (size_t i = 0; i < n && !out.Full(); ++i) {
    const char16_t unit = source[i];
    const unsigned char byte = table.fromWide[unit];
    // A table value of 0 means missing except for unit 0, whose encoding really is the byte 0.
    if (byte || unit == 0) {
      out.Put(static_cast<char>(byte));
      continue;
    }
    out.Put(defaultChar);  // once per character: a surrogate pair takes one
    usedDefault = true;
    // Skips the low half of a valid pair, so the pair produces one default character and not two.
    // A lone surrogate also takes one.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < n && source[i + 1] >= 0xDC00 && source[i + 1] <= 0xDFFF) ++i;
  }
  return usedDefault;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* source, int sourceLength,
                        WCHAR* destination, int destinationSize) {
  if (!ValidArguments(source, sourceLength, destination, destinationSize)) return 0;
  // MB_PRECOMPOSED is accepted without effect, since the tables decode byte by byte anyway.
  if (flags & ~MB_PRECOMPOSED) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  const size_t n = LengthOf(source, sourceLength);
  Output<WCHAR> out(destination, destinationSize);
  if (codePage == CP_UTF8) {
    DecodeUtf8(source, n, out);
    return out.Result();
  }
  const SingleByteTable* table = TableFor(codePage);
  if (!table) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The cast matters where char is signed: byte 0xE9 must index entry 233, not a negative one.
  for (size_t i = 0; i < n && !out.Full(); ++i) out.Put(table->toWide[static_cast<unsigned char>(source[i])]);
  return out.Result();
}

int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* source, int sourceLength,
                        char* destination, int destinationSize, const char* defaultChar,
                        BOOL* usedDefault) {
  if (!ValidArguments(source, sourceLength, destination, destinationSize)) return 0;
  if (flags != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  const size_t n = LengthOf(source, sourceLength);
  Output<char> out(destination, destinationSize);
  if (codePage == CP_UTF8) {
    // UTF-8 can encode every character, so a default character has no meaning there and asking for
    // one is an error, as on Windows.
    if (defaultChar || usedDefault) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    EncodeUtf8(source, n, out);
    return out.Result();
  }
  const SingleByteTable* table = TableFor(codePage);
  if (!table) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const bool used = EncodeSingleByte(*table, source, n, defaultChar ? *defaultChar : '?', out);
  // Written even when the buffer was too small; it then covers the characters handled up to that
  // point.
  if (usedDefault) *usedDefault = used ? TRUE : FALSE;
  return out.Result();
}

// Folds ASCII letters alone, whatever the locale. Folding to lower case decides the order of the
// signs between 'Z' and 'a': "_" against "A" gives 95 - 97 = -2, so "_" sorts first. A shorter
// string ends in 0 and sorts before its extension.
int _stricmp(const char* a, const char* b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  for (;; ++a, ++b) {
    const int ca = lower(static_cast<unsigned char>(*a));
    const int cb = lower(static_cast<unsigned char>(*b));
    if (ca != cb || ca == 0) return ca - cb;
  }
}
