// Searching names for what a user types, case and accents aside: the typed
// text and the names are folded alike, accents by the code pages' folding
// and letters to upper case, as CDString::strstrpos folds the searched text.
#pragma once

#include "DString.h"

namespace folded_search {

// The typed text as a needle: accents folded in its code page, letters in
// upper case.
DString Needle(const DString& typed);
// True when the text, folded the same way, holds the needle (from Needle).
bool Contains(const CDString& text, const DString& needle);

}  // namespace folded_search
