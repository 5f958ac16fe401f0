// Reads untrusted bytes the ways the typed stream reads files: byte-order
// marks, text tokens and numbers, pushed-back text, whole-text conversion
// and the binary text form. The first byte picks the mode.
#include <cstddef>
#include <cstdint>

#include "FicheroITV.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int32_t modes[] = {9, 9 | kFitxLeadingInt, 17};
  TFicheroITVdatos f(modes[data[0] % 3], data + 1, static_cast<int64_t>(size - 1));
  DString token;
  int value = 0;
  for (int i = 0; i < 3 && !f.Eof(); ++i) {
    f >> token >> value;
    f.UngetString(token.Get_str());
  }
  if ((f.Mode() & kFitxText) && (data[0] & 4))
    while (f.get_dato_texto(token)) {}
  f.Lee_Todo_Str(token);
  return 0;
}
