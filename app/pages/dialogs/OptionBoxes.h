// The rows of the option pages: copies of the skin's radio button or check
// box template, one an option.
#pragma once

#include "DString.h"

class TPDAUIEngineElement;
class TPDAUIEngineElementBox;

namespace option_boxes {

// Appends to box a visible copy of optionTemplate showing text that raises
// command, ticked when checked, its font fitted once it is in the box. Null
// when the template gives no copy.
TPDAUIEngineElement* Add(TPDAUIEngineElementBox& box, TPDAUIEngineElement& optionTemplate, const DString& text,
                         const char* command, bool checked);

}  // namespace option_boxes
