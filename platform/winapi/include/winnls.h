// Stand-in declarations: conversions between 8-bit code pages and UTF-16.
#pragma once
#include "wintypes.h"

// Code pages 0 and 1 both mean 1252 here. Also known: 1250-1258, 28591
// (ISO-8859-1) and 65001 (UTF-8).
constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_UTF8 = 65001;

constexpr DWORD MB_PRECOMPOSED = 0x1;

// Both follow the Windows convention: a source length of -1 converts up to
// and including the terminator; a destination size of 0 asks for the size
// needed; otherwise the result is the number of units written, or 0 with
// ERROR_INSUFFICIENT_BUFFER when the destination is too small. Bytes that a
// single-byte code page leaves undefined decode to the unit of the same
// value; malformed UTF-8 and lone surrogates become U+FFFD. Characters that a
// single-byte code page lacks become the default character ('?' unless one is
// given) and set *usedDefault. Flags other than 0 (and MB_PRECOMPOSED) fail
// with ERROR_INVALID_FLAGS.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* source, int sourceLength,
                        WCHAR* destination, int destinationSize);
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* source, int sourceLength,
                        char* destination, int destinationSize, const char* defaultChar,
                        BOOL* usedDefault);

// ASCII case-insensitive comparison: negative, zero or positive.
int _stricmp(const char* a, const char* b);
