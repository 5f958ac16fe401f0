// UTF-8 and UTF-16 code points, one at a time, for the code-page conversions
// and the path mapping.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace zw_utf {

constexpr char32_t kReplacement = 0xFFFD;

// How malformed input is carried across.
enum class Invalid {
  Replace,  // U+FFFD for each maximal malformed run (the Windows way)
  Escape,   // each malformed byte b as the lone surrogate U+DC00 + b, and back
};

// Reads one code point from [p, end) and advances p (p < end).
char32_t NextFromUtf8(const unsigned char*& p, const unsigned char* end, Invalid invalid);
// Reads one code point from [p, end) and advances p (p < end). A lone
// surrogate comes back as itself.
char32_t NextFromUtf16(const char16_t*& p, const char16_t* end);
// Writes the UTF-8 of cp (at most 4 bytes) and returns the count. Lone
// surrogates become U+FFFD, or with Escape U+DC80..U+DCFF their raw byte.
int ToUtf8(char32_t cp, char* out, Invalid invalid);
// Writes the UTF-16 of cp (1 or 2 units) and returns the count.
int ToUtf16(char32_t cp, char16_t* out);

std::u16string Utf8ToUtf16(std::string_view text, Invalid invalid);
std::string Utf16ToUtf8(std::u16string_view text, Invalid invalid);

}  // namespace zw_utf
