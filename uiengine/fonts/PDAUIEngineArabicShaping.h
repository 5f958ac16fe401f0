// Contextual shaping of Arabic letters for the font renderers' right-to-left
// mode: each letter takes its isolated, initial, medial or final
// presentation form by its neighbours, and LAM followed by ALEF joins into
// one ligature. The text keeps its length (freed places become spaces).
#pragma once

#include "wintypes.h"

void ShapeArabicForDisplay(WCHAR* text, int n);
