// What the navigation widgets share: reading an engine field, the skin's
// bitmaps and scale, the rectangles they draw in, looking children up and
// changing what they show. Every reader answers a defined value (no value,
// an empty text) without an application or an engine, so that a widget
// built outside a running program paints blank.
#pragma once

#include <cstdint>

#include "Campos.h"
#include "ColorIG.h"
#include "DString.h"
#include "RectIG.h"

class TDibIG;
class TPDAUIEngineElement;
class TPDAUIEngineElementPage;
class TWayfenApp;

namespace widgets {

// The key colour of the skin's bitmaps that have no alpha.
constexpr uint32_t kSkinTransparent = 0xFF00FF;

// The field's value, read with the engine's two flags; empty without an
// application. A number that is not finite reads as no value.
TValCampo ReadField(const TWayfenApp* app, int32_t field, bool first = false, bool second = false);
// The field's number when it has one that is finite, else fallback.
double FieldNumber(const TWayfenApp* app, int32_t field, double fallback);
double FieldNumber(const TValCampo& value, double fallback);
// The field's number truncated toward zero and held within the 32-bit
// range; fallback when it has no finite number.
int32_t FieldWhole(const TWayfenApp* app, int32_t field, int32_t fallback);

// The skin bitmap of the name from the element's page, or null.
TDibIG* SkinBitmap(TPDAUIEngineElement& element, const char* name);
// The skin's UI scale (1 without a skin).
float SkinScale();
// The element's outer rectangle and the one inside its border and padding,
// on the screen, for a paint at the parent's origin (ox, oy).
TRectIG OuterRect(const TPDAUIEngineElement& element, int ox, int oy);
TRectIG ContentRect(TPDAUIEngineElement& element, int ox, int oy);

// All four paddings in pixels.
void SetPadding(TPDAUIEngineElement& element, int pixels);

// Shows or hides an element; true when that changed anything.
bool Show(TPDAUIEngineElement* element, bool shown);
// Sets an element's text (a null element is ignored); true when that
// changed anything. The element and every box around it measure again.
bool SetText(TPDAUIEngineElement* element, const DString& text);

// The first child of root with the id, or null.
template <typename T>
T* Find(TPDAUIEngineElement& root, const char* id);
// The same, of any kind, under element when there is one.
TPDAUIEngineElement* FindChild(TPDAUIEngineElement* element, const char* id);
// The units label of a data control: in its parent box the
// "lblPolivalentDataItemUnits", else the "lblUnits", else the grandparent's
// "lblUnits"; null for none (or no control).
TPDAUIEngineElement* UnitsLabelOf(TPDAUIEngineElement* control);
// Whether the page's id is name, whatever its case; false without a page.
bool PageIs(const TPDAUIEngineElementPage* page, const char* name);

}  // namespace widgets

#include "WidgetSupport.inl"
