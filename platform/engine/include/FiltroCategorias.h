// The category filter of the points of interest: the categories the user
// hid, kept as their ids joined by "," in one text setting ("2,5"). A
// hidden category gives no places to the POI searches (the POI list and
// the name search) and is left out of the category trees they offer.
#pragma once

#include <set>

#include "DString.h"

namespace filtro_categorias {

// The hidden ids of text; pieces that are no positive whole number are
// ignored.
std::set<int> Ocultas(const char* text);
// text with the id hidden or shown again: the hidden ids in ascending
// order, each once, whatever text held besides them.
DString Con(const char* text, int id, bool hidden);

}  // namespace filtro_categorias
