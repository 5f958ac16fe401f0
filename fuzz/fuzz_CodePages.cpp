// Untrusted 8-bit text through the code-page conversions and the string
// parsers: UTF-8 decoding (with shaping), re-encoding, case mapping, folding,
// splitting and number parsing must never read or write out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CodePages.h"
#include "DString.h"
#include "Vectors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int n = static_cast<int>(size);
  TCodePageTable& table = CodePageTable();
  std::vector<WCHAR> wide(size + 1);
  const int units = table.ToUnicode(65001, text.data(), n, wide.data(), static_cast<int>(wide.size()));
  std::vector<char> back(size * 3 + 4);
  Utf16ToUtf8(wide.data(), units, back.data(), static_cast<int>(back.size()));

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
