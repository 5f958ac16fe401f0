/*
 * Converts text between UTF-16 and UTF-8, replacing invalid sequences, and percent-escapes control
 * bytes, quotes and percent signs in a way that Unescape reverses.
 */
#include "Text.h"

#include "HexDigit.h"
#include "Utf8Codec.h"

namespace zw_ui::text {

std::u16string FromWide(LPCWSTR text) { return text ? std::u16string(text) : std::u16string(); }

std::string ToUtf8(const std::u16string& text) {
  return zw_utf::Utf16ToUtf8(text, zw_utf::Invalid::Replace);
}

std::u16string FromUtf8(const std::string& text) {
  return zw_utf::Utf8ToUtf16(text, zw_utf::Invalid::Replace);
}

std::string Escape(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Compared as unsigned, so UTF-8 bytes from 0x80 up pass through unchanged. A newline, 0x0A,
    // becomes %0A.
    if (byte < 0x20 || c == '%' || c == '"') {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::string Unescape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Needs two characters after the percent sign: "%41" gives 4 * 16 + 1 = 65, the letter A,
    // while a cut-off "%4" is copied as it stands.
    const int high = i + 2 < text.size() && text[i] == '%' ? zw_text::HexDigitValue(text[i + 1]) : -1;
    const int low = high >= 0 ? zw_text::HexDigitValue(text[i + 2]) : -1;
    if (low < 0) {
      out += text[i];
      continue;
    }
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

}  // namespace zw_ui::text
