// Untrusted bytes through the stand-in's code-page conversions and Windows
// patterns: sizes asked for must match what is written, and text decoded
// from UTF-8 must encode again without error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "windows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 1 << 16) return 0;
  const char* bytes = reinterpret_cast<const char*>(data);
  const int n = static_cast<int>(size);
  for (UINT codePage : {CP_UTF8, 1252u, 1255u, 1258u}) {
    const int units = MultiByteToWideChar(codePage, 0, bytes, n, nullptr, 0);
    std::vector<WCHAR> wide(static_cast<size_t>(units) + 1);
    if (MultiByteToWideChar(codePage, 0, bytes, n, wide.data(), units) != units) __builtin_trap();
    const int back = WideCharToMultiByte(codePage, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(back), '\0');
    if (WideCharToMultiByte(codePage, 0, wide.data(), units, out.data(), back, nullptr, nullptr) != back) __builtin_trap();
    if (codePage != CP_UTF8 && out != std::string(bytes, size)) __builtin_trap();  // single-byte pages round-trip
  }
  const std::u16string text(reinterpret_cast<const char16_t*>(data), size / 2);
  const size_t split = text.empty() ? 0 : data[0] % text.size();
  zw_path::MatchesPattern(std::u16string_view(text).substr(split), std::u16string_view(text).substr(0, split));
  return 0;
}
