// Untrusted 8-bit text through the code-page conversions and the string
// parsers: UTF-8 decoding (with shaping), re-encoding, case mapping, folding,
// splitting and number parsing must never read or write out of bounds. The
// UTF-8 decoders of the library and of the system calls must agree, never
// yield a lone surrogate, and a text decoded without U+FFFD must encode back
// to exactly its bytes (an overlong or surrogate form would not).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CodePages.h"
#include "DString.h"
#include "Vectors.h"
#include "windows.h"

namespace {

void CheckUtf8RoundTrip(const std::string& text) {
  const int n = static_cast<int>(text.size());
  std::u16string wide(text.size(), u'\0'), plain(text.size(), u'\0'), system(text.size(), u'\0');
  wide.resize(static_cast<size_t>(Utf8ToUtf16(text.data(), n, wide.data(), n + 1)));
  plain.resize(static_cast<size_t>(CodePageTable().ToUnicodeNoShaping(65001, text.data(), n, plain.data(), n + 1)));
  if (n > 0) system.resize(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), n, system.data(), n)));
  if (wide != plain || (n > 0 && wide != system) || Utf8ToUtf16(text.data(), n, nullptr, 0) != static_cast<int>(wide.size()))
    __builtin_trap();
  for (size_t i = 0; i < wide.size(); ++i) {
    const bool high = wide[i] >= 0xD800 && wide[i] <= 0xDBFF, low = wide[i] >= 0xDC00 && wide[i] <= 0xDFFF;
    if (low || (high && (i + 1 == wide.size() || wide[++i] < 0xDC00 || wide[i] > 0xDFFF))) __builtin_trap();
  }
  std::string bytes(wide.size() * 3 + 1, '\0');
  bytes.resize(static_cast<size_t>(Utf16ToUtf8(wide.data(), static_cast<int>(wide.size()), bytes.data(),
                                               static_cast<int>(bytes.size()))));
  if (wide.find(u'\uFFFD') == std::u16string::npos && bytes != text) __builtin_trap();
  std::u16string again(bytes.size() + 1, u'\0');
  again.resize(static_cast<size_t>(Utf8ToUtf16(bytes.data(), static_cast<int>(bytes.size()), again.data(),
                                               static_cast<int>(again.size()))));
  if (again != wide) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int n = static_cast<int>(size);
  TCodePageTable& table = CodePageTable();
  std::vector<WCHAR> wide(size + 1);
  const int units = table.ToUnicode(65001, text.data(), n, wide.data(), static_cast<int>(wide.size()));
  std::vector<char> back(size * 3 + 4);
  Utf16ToUtf8(wide.data(), units, back.data(), static_cast<int>(back.size()));
  CheckUtf8RoundTrip(text);

  DString s(text.c_str());
  s.A_Mayusculas(true);
  s.A_Minusculas();
  s.SimplificaAcentosEnyesEtc(size % 2 == 0);
  VectorS<DString> words(2, 2);
  s.Separa_En_Palabras(" ,;\"", words, static_cast<int>(size % 5) - 1, size % 3 == 0, 65001);
  ParseDouble(s.Get_str(), true);
  s.atoi();
  s.Sustituye("a", "bb", true);
  s.strstrpos("AB", 0, true, true, true);
  return 0;
}
