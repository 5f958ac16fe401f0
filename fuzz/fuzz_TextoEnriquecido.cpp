// Untrusted rich-text attachments (HTML, RTF, plain): the conversion to
// label text must end and stay in bounds on any bytes.
#include <cstddef>
#include <cstdint>

#include "VisorPocket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DString text, title;
  TVisor_ZuntemapPocket::ConvierteTexto(reinterpret_cast<const char*>(data), size, text, title);
  return 0;
}
