// Small text helpers of the window services: UTF-16 and UTF-8, and the
// escaping of the one-line-per-record files.
#pragma once
#include <string>

#include "wintypes.h"

namespace zw_ui::text {

// Null gives the empty text.
std::u16string FromWide(LPCWSTR text);
// Lone surrogates and malformed bytes become U+FFFD.
std::string ToUtf8(const std::u16string& text);
std::u16string FromUtf8(const std::string& text);
// Percent escapes ("%0A") for control characters, '%' and '"', so that a
// record stays on one line, its fields hold no tab, and quotes delimit.
std::string Escape(const std::string& text);
std::string Unescape(const std::string& text);
// UTF-8 text with every line longer than columns characters broken, after
// its last blank or "/" that fits, else where the width ends.
std::string FitLines(const std::string& text, size_t columns);

}  // namespace zw_ui::text
