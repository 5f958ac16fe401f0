/*
 * Converts window text between UTF-16 and UTF-8, escapes it for line-based records and breaks it
 * to a width. FitLines splits the text at its line feeds and hands each piece to FitLine, which
 * breaks it further while it is too wide. Escape and Unescape are inverses for text that Escape
 * produced.
 */
#include "Text.h"

#include <algorithm>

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
    // The unsigned byte keeps UTF-8 bytes from 0x80 up out of the control range, so they pass
    // unchanged. A tab becomes "%09" and '%' becomes "%25".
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
    // A '%' without two hex digits after it is copied as it stands: "%4" at the end of the text
    // stays "%4".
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

namespace {

bool Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Appends one line, broken to the width.
void FitLine(std::string line, size_t columns, std::string& out) {
  while (true) {
    // Characters, not bytes, count against the width.
    size_t count = 0;
    size_t end = 0;
    while (end < line.size() && count < columns) {
      ++end;
      while (end < line.size() && Continuation(line[end])) ++end;
      ++count;
    }
    // What is left fits, so it ends the line without a break.
    if (end >= line.size()) {
      out += line;
      return;
    }
    size_t cut = end;
    // A blank right after the width means the last word fits whole, so the cut stays at end.
    // Otherwise the search goes back: "ab cd" at 4 columns cuts at 3, giving "ab" and "cd".
    for (size_t at = line[end] == ' ' ? 0 : end; at > 0; --at) {
      if (line[at - 1] == ' ' || line[at - 1] == '/') {
        cut = at;
        break;
      }
    }
    std::string head = line.substr(0, cut);
    while (!head.empty() && head.back() == ' ') head.pop_back();
    out += head;
    out += '\n';
    // cut is at least 1 because columns is not 0, so each round shortens the line. If only blanks
    // remain, the min turns npos into the full length and all of them go.
    line.erase(0, cut);
    // The next line starts at its first word.
    line.erase(0, std::min(line.size(), line.find_first_not_of(' ')));
  }
}

}  // namespace

std::string FitLines(const std::string& text, size_t columns) {
  // A width of 0 means no breaking; FitLine could not advance with it.
  if (columns == 0) return text;
  std::string out;
  size_t start = 0;
  while (true) {
    const size_t newline = text.find('\n', start);
    FitLine(text.substr(start, newline == std::string::npos ? std::string::npos : newline - start), columns, out);
    if (newline == std::string::npos) return out;
    out += '\n';
    start = newline + 1;
  }
}

}  // namespace zw_ui::text
