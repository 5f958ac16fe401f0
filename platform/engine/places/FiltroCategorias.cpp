/*
 * Keeps a set of hidden category ids as comma-separated text. Changing one id reads the text into
 * a set and joins it again, so the result is sorted and free of duplicates.
 */
#include "FiltroCategorias.h"

#include <cerrno>
#include <cstdlib>

namespace filtro_categorias {

std::set<int> Ocultas(const char* text) {
  std::set<int> ids;
  const char* p = text != nullptr ? text : "";
  while (*p != '\0') {
    char* end = nullptr;
    errno = 0;
    const long id = std::strtol(p, &end, 10);
    // Pieces that fail are skipped whole: "3,12z,7" gives 3 and 7.
    const bool number = end != p && errno == 0 && id > 0 && id < 1000000 && (*end == ',' || *end == '\0');
    if (number) ids.insert(static_cast<int>(id));
    while (*end != '\0' && *end != ',') ++end;
    p = *end == ',' ? end + 1 : end;
  }
  return ids;
}

DString Con(const char* text, int id, bool hidden) {
  std::set<int> ids = Ocultas(text);
  if (hidden) {
    ids.insert(id);
  } else {
    ids.erase(id);
  }
  DString joined;
  for (const int one : ids) {
    if (!joined.IsEmpty()) joined << ",";
    joined << one;
  }
  return joined;
}

}  // namespace filtro_categorias
