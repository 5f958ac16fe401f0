// Typed-in and stored texts through the path operations and the date and
// time readers: no input may read or write out of bounds or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "StringNomFitx.h"
#include "Temps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TStringNomFitx path(text.c_str());
  path.CollapseDotDot();
  path.nom_fitx_sinext();
  path.ContainerMemberName();
  DString rest;
  path.Resta_Path("\\a", &rest);
  TStringNomFitx folder("\\a\\b");
  folder.cd(text.c_str());
  path.Cambia_Ext("OLD");

  TTemps t(1970, 1, 1);
  bool read = t.Lee_Hora(text.c_str());
  read = t.Lee_Fecha_dd_mm_aaaa(text.c_str()) || read;
  if (read) t.Segs1970();
  t.Normalize();
  return 0;
}
