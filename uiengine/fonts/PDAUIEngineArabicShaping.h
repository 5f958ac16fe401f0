// Contextual shaping of Arabic letters for the font renderers' right-to-left
// mode: each letter takes its isolated, initial, medial or final
// presentation form by its neighbours, and LAM followed by ALEF joins into
// one ligature. The text keeps its length (freed places become spaces).
#pragma once

#include "wintypes.h"

void ShapeArabicForDisplay(WCHAR* text, int n);

// The renderers' text preparation. Right-to-left: letters that the code-page
// conversion already gave their presentation forms go back to their base
// letters, so that shaping (ligatures included) follows the rules above.
// Left-to-right: the engine library's reordering for left-to-right text.
void PrepareTextDirection(WCHAR* text, int n, bool rightToLeft);
