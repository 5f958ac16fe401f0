// The cursor keys of the place lists: down and up move the selection one
// row, wrapping round at both ends.
#pragma once

#include "PDAUIEngineKeyCodes.h"

class TPDAUIEngineElementListBox;

namespace place_keys {

// True when the key was down or up (the selection then moved and is in view).
bool MoveSelection(TPDAUIEngineElementListBox* list, int key);

}  // namespace place_keys
