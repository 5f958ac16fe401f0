// The fields of guidance along a route. Internal to the field table.
#pragma once

#include <cstdint>

#include "Navegacion.h"

class TValCampo;

// Fills value for a field of guidance and answers true; false for any
// other field. A route field without a value (no route, nothing ahead)
// answers true with value left empty, or -1 where a negative number means
// "none" to the pages.
bool CampoDeRuta(int32_t field, const TNavegacion::TEstado& state, TValCampo& value);
