// Code pages: conversion between 8-bit text and UTF-16, upper-casing and
// accent folding. One process-wide table (CodePageTable()) is the entry
// point. It can hold loaded code-page records; without one, built-in rules
// (UTF-8, Latin, Turkish, Hebrew, Arabic) and then the operating system's
// conversions do the work.
//
// Conversions follow the operating system's convention: (code page, source,
// source length or -1 for up to the terminator, destination or null,
// destination capacity). A null destination or capacity 0 returns the length
// needed; otherwise the number of units written (the terminator not counted,
// added when there is room), or 0 when the source does not fit.
#pragma once

#include <atomic>
#include <cstdint>

#include "Vectors.h"
#include "wintypes.h"

class DString;

// A loaded code-page record (2312 bytes).
struct TCodePageRecord {
  int32_t codePage;
  int32_t kind;               // 1: one table; 5: Arabic with positional forms
  WCHAR tables[5][128];       // indexed by byte - 128; kind 5 uses all five
  uint8_t fold[256];          // accent folding, ordinary use
  uint8_t foldNameSafe[256];  // accent folding for file names
  uint8_t upper[256];
  uint8_t reserved[256];
};
static_assert(sizeof(TCodePageRecord) == 2312, "code-page record layout");

class TCodePageTable : public VectorS<TCodePageRecord> {
 public:
  TCodePageTable();
  ~TCodePageTable() override;

  // Inserts a copy of the record (index rules of VectorS::Insert).
  int Insert(const TCodePageRecord& record, int index = -1) override;
  // Position of the record for the code page (0 counts as 1252); -1 if none.
  int Find(int codePage);

  // Display conversion: UTF-8 text is decoded and its Arabic letters are put
  // in their contextual presentation forms, as the renderers draw them.
  int ToUnicode(int codePage, const char* bytes, int n, WCHAR* wide, int destSize);
  // Plain conversion without Arabic shaping, for file names and every text
  // handed to the operating system, where the exact characters must survive.
  int ToUnicodeNoShaping(int codePage, const char* bytes, int n, WCHAR* wide, int destSize);
  int FromUnicode(int codePage, const WCHAR* wide, int n, char* bytes, int destSize);

  // Upper-cases the text in place in the code page. flag: also map the
  // accented letters that toupper leaves alone.
  void ToUpper(DString& text, int codePage, bool flag);
  // Lower-cases the text in place in the code page.
  void ToLower(DString& text, int codePage);
  // Accent-folded character; nameSafe turns punctuation and unknown
  // characters into something usable in a file name.
  unsigned char SimplifyChar(unsigned char c, int codePage, bool nameSafe);

 private:
  int ToUnicodeStages(int codePage, const char* bytes, int n, WCHAR* wide, int destSize, bool shape);
  int RecordToUnicode(const TCodePageRecord& r, const char* bytes, int n, WCHAR* wide, int destSize);
  int RecordFromUnicode(const TCodePageRecord& r, const WCHAR* wide, int n, char* bytes, int destSize);

  // The code page last looked up (high half) and the position found for it
  // (low half, -1 = none), in one word: worker threads convert file names too,
  // and a torn pair would answer another code page's record.
  std::atomic<uint64_t> lastLookup{kNoLookup};
  static constexpr uint64_t kNoLookup = ~uint64_t{0};
};

// The process-wide table, built on first use and destroyed at exit.
TCodePageTable& CodePageTable();

// Built-in UTF-8 coding (same convention as the conversions). Malformed
// input decodes to U+FFFD; a lone high surrogate encodes to '?'.
int Utf8ToUtf16(const char* bytes, int n, WCHAR* wide, int destSize);
int Utf16ToUtf8(const WCHAR* wide, int n, char* bytes, int destSize);
// Accent-folds the UTF-8 character at s (n bytes available) with the rules
// of SimplifyChar applied to its code point: writes the result (at most 4
// bytes, never more than it read) to out, returns its length and sets *used
// to the number of bytes read.
int SimplifyUtf8Char(const char* s, int n, int* used, char* out, bool nameSafe);
// Arabic presentation forms, in place over n units.
void UnshapeArabic(WCHAR* wide, int n);
void ShapeArabic(WCHAR* wide, int n);
// "UTF-8" gives 65001, "ISO-8859-1" 28591 (any case); anything else -1.
int CodePageFromName(const char* name);
