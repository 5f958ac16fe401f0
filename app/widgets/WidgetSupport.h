// Small helpers that the navigation widgets share: reading a data field of
// the engine library, looking a child up without a message, and comparing
// the hosting page's name.
#pragma once

#include <cstdint>

#include "Campos.h"
#include "DString.h"

class TPDAUIEngineElement;
class TPDAUIEngineElementPage;
class TWayfenApp;

namespace widgets {

// The field's current value; "no value" without an application.
TValCampo ReadField(const TWayfenApp* app, int32_t field);
// The field's number when it has a finite one, else fallback.
double FieldNumber(const TValCampo& value, double fallback);
// The element of the id in the subtree of element (a box), or null; a
// missing element is not reported.
TPDAUIEngineElement* FindChild(TPDAUIEngineElement* element, const char* id);
// Whether the page's id is name, whatever its case; false without a page.
bool PageIs(const TPDAUIEngineElementPage* page, const char* name);
// Sets a label's text; a null label is ignored.
void SetLabelText(TPDAUIEngineElement* label, const DString& text);

}  // namespace widgets
