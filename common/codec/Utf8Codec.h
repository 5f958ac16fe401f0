// The project's one UTF-8 codec, shared by the common library's conversions
// and by the Windows stand-in (code pages, path mapping, window texts).
// Decoding is strict: overlong forms, encoded surrogates, code points past
// U+10FFFF, stray continuation bytes and cut sequences are malformed, so that
// no byte sequence can smuggle a "/", a "." or a NUL past a check made on the
// decoded text. Header-only: the decoder sits in the hot loops of both users.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace zw_utf {

constexpr char32_t kReplacement = 0xFFFD;

// How malformed input is carried across.
enum class Invalid {
  Replace,  // U+FFFD for each maximal malformed part (the Windows way)
  Escape,   // each malformed byte b as the lone surrogate U+DC00 + b, and back
};

// A lead byte's sequence length and the range its first continuation byte
// must lie in (narrower for E0, ED, F0 and F4, which rules out overlong forms,
// surrogates and code points past U+10FFFF). Length 0: not a lead byte.
struct Lead {
  int length;
  unsigned char low, high;
};

inline Lead LeadOf(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

inline bool IsSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

// Reads one code point from [p, end) (p < end) and advances p past it. A
// malformed part gives U+FFFD and p moves past that part only: the byte that
// broke a sequence starts the next character. With Escape each malformed
// byte comes back on its own as U+DC00 + byte.
inline char32_t NextFromUtf8(const unsigned char*& p, const unsigned char* end, Invalid invalid) {
  const unsigned char b = *p;
  if (b < 0x80) {
    ++p;
    return b;
  }
  const Lead lead = LeadOf(b);
  char32_t cp = b & (0xFF >> (lead.length + 1));
  int taken = 1;
  bool complete = lead.length > 0;
  while (complete && taken < lead.length) {
    const unsigned char* q = p + taken;
    const unsigned char low = taken == 1 ? lead.low : 0x80;
    const unsigned char high = taken == 1 ? lead.high : 0xBF;
    if (q == end || *q < low || *q > high) {
      complete = false;
    } else {
      cp = (cp << 6) | (*q & 0x3F);
      ++taken;
    }
  }
  if (complete) {
    p += taken;
    return cp;
  }
  if (invalid == Invalid::Escape) {
    ++p;
    return 0xDC00 + b;
  }
  p += taken;
  return kReplacement;
}

// Reads one code point from [p, end) (p < end) and advances p. A lone
// surrogate comes back as itself.
inline char32_t NextFromUtf16(const char16_t*& p, const char16_t* end) {
  const char32_t unit = *p++;
  if (unit >= 0xD800 && unit <= 0xDBFF && p != end && *p >= 0xDC00 && *p <= 0xDFFF) {
    const char32_t low = *p++;
    return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
  }
  return unit;
}

// Writes the UTF-8 of cp (at most 4 bytes) and returns the count. Surrogates
// and values past U+10FFFF become U+FFFD; with Escape U+DC80..U+DCFF give
// back their raw byte.
inline int ToUtf8(char32_t cp, char* out, Invalid invalid) {
  if (IsSurrogate(cp) || cp > 0x10FFFF) {
    if (invalid == Invalid::Escape && cp >= 0xDC80 && cp <= 0xDCFF) {
      out[0] = static_cast<char>(cp - 0xDC00);
      return 1;
    }
    cp = kReplacement;
  }
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

// Writes the UTF-16 of cp (1 or 2 units) and returns the count.
inline int ToUtf16(char32_t cp, char16_t* out) {
  if (cp < 0x10000) {
    out[0] = static_cast<char16_t>(cp);
    return 1;
  }
  cp -= 0x10000;
  out[0] = static_cast<char16_t>(0xD800 + (cp >> 10));
  out[1] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  return 2;
}

inline std::u16string Utf8ToUtf16(std::string_view text, Invalid invalid) {
  std::u16string out;
  out.reserve(text.size());
  auto p = reinterpret_cast<const unsigned char*>(text.data());
  const auto end = p + text.size();
  char16_t units[2];
  while (p != end) out.append(units, static_cast<size_t>(ToUtf16(NextFromUtf8(p, end, invalid), units)));
  return out;
}

inline std::string Utf16ToUtf8(std::u16string_view text, Invalid invalid) {
  std::string out;
  out.reserve(text.size());
  const char16_t* p = text.data();
  const char16_t* end = p + text.size();
  char bytes[4];
  while (p != end) out.append(bytes, static_cast<size_t>(ToUtf8(NextFromUtf16(p, end), bytes, invalid)));
  return out;
}

}  // namespace zw_utf
