/*
 * Gives widgets shared access to engine fields, skin data and child elements, with a defined
 * answer when something is absent. The numeric readers that take a field id go through ReadField,
 * which empties values that are not finite, so they only choose between the number and the
 * fallback. Show and SetText compare before they write and report whether anything changed.
 */
#include "WidgetSupport.h"

#include <strings.h>

#include <cmath>

#include "PDAUIEngineLength.h"
#include "PDAUIEngineSkinSettings.h"
#include "WayfenApp.h"
#include "elements/base/PDAUIEngineElement.h"
#include "elements/PDAUIEngineElementPage.h"

namespace widgets {

TValCampo ReadField(const TWayfenApp* app, int32_t field, bool first, bool second) {
  TValCampo value;
  if (app == nullptr) return value;
  app->EngineDoor().Retorna_Val_Campo_Global(field, value, first, second);
  if (!std::isfinite(value.numero)) value.Vacia();
  return value;
}

double FieldNumber(const TWayfenApp* app, int32_t field, double fallback) {
  return FieldNumber(ReadField(app, field), fallback);
}

double FieldNumber(const TValCampo& value, double fallback) {
  return value.TieneValor() && std::isfinite(value.numero) ? value.numero : fallback;
}

int32_t FieldWhole(const TWayfenApp* app, int32_t field, int32_t fallback) {
  const TValCampo value = ReadField(app, field);
  return value.TieneValor() ? TruncToInt(value.numero) : fallback;
}

TDibIG* SkinBitmap(TPDAUIEngineElement& element, const char* name) {
  // The element's own page pointer may still be unset; GetPage is then asked instead.
  TPDAUIEngineElementPage* page = element.page != nullptr ? element.page : element.GetPage();
  if (page == nullptr) return nullptr;
  return page->resources.GetBitmap(name);
}

float SkinScale() {
  // Written as a negated comparison so that a scale that is not a number also gives 1, as zero and
  // negative ones do.
  if (g_skinSettings == nullptr || !(g_skinSettings->uiScale > 0.0f)) return 1.0f;
  return g_skinSettings->uiScale;
}

TRectIG OuterRect(const TPDAUIEngineElement& element, int ox, int oy) {
  // With ox 100, x 10 and width 50 the rectangle runs from 110 to 160.
  return TRectIG(ox + element.x, oy + element.y, ox + element.x + element.width, oy + element.y + element.height);
}

TRectIG ContentRect(TPDAUIEngineElement& element, int ox, int oy) {
  return element.ContentRectOf(OuterRect(element, ox, oy));
}

void SetPadding(TPDAUIEngineElement& element, int pixels) {
  TPDAUIEnginePadding& p = element.style.padding;
  // The loop relies on the side constants being consecutive from kLeft to kBottom.
  for (int side = TPDAUIEnginePadding::kLeft; side <= TPDAUIEnginePadding::kBottom; ++side) {
    p.pixels[side] = pixels;
    p.raw[side] = pixels;
    p.unit[side] = 0;
  }
}

bool Show(TPDAUIEngineElement* element, bool shown) {
  if (element == nullptr || element->visible == shown) return false;
  element->SetVisible(shown);
  return true;
}

bool SetText(TPDAUIEngineElement* element, const DString& text) {
  // Paints set their text each time, so an unchanged text must leave here, before the size caches
  // up the tree are cleared.
  if (element == nullptr || element->label.Strcmp(text.Get_str()) == 0) return false;
  element->SetText(text);
  // The measures of the element and of every box around it are stale: a
  // later layout measures them again, whenever it comes.
  for (TPDAUIEngineElement* e = element; e != nullptr; e = e->parent) e->TPDAUIEngineElement::ClearSizeCache();
  return true;
}

TPDAUIEngineElement* FindChild(TPDAUIEngineElement* element, const char* id) {
  return element != nullptr ? Find<TPDAUIEngineElement>(*element, id) : nullptr;
}

TPDAUIEngineElement* UnitsLabelOf(TPDAUIEngineElement* control) {
  TPDAUIEngineElement* parent = control != nullptr ? control->parent : nullptr;
  if (parent == nullptr) return nullptr;
  // The order matters: the more specific id wins over a plain "lblUnits" in the same box, and the
  // grandparent is searched last. A missing grandparent gives null through FindChild.
  if (TPDAUIEngineElement* units = FindChild(parent, "lblPolivalentDataItemUnits")) return units;
  if (TPDAUIEngineElement* units = FindChild(parent, "lblUnits")) return units;
  return FindChild(parent->parent, "lblUnits");
}

bool PageIs(const TPDAUIEngineElementPage* page, const char* name) {
  return page != nullptr && strcasecmp(page->id.Get_str(), name) == 0;
}

}  // namespace widgets
