// Untrusted places files: a damaged file gives an error, never a crash; a
// file that is read back writes the same places again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "AlmacenLugares.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TLugaresUsuario lists;
  DString error;
  if (!TAlmacenLugares::Parse(std::string(reinterpret_cast<const char*>(data), size), lists, error)) return 0;
  const std::string text = TAlmacenLugares::Serialise(lists);
  TLugaresUsuario again;
  if (!TAlmacenLugares::Parse(text, again, error) || TAlmacenLugares::Serialise(again) != text) __builtin_trap();
  return 0;
}
