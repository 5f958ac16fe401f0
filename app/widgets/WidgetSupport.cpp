#include "WidgetSupport.h"

#include <strings.h>

#include <cmath>

#include "WayfenApp.h"
#include "elements/PDAUIEngineElementBox.h"
#include "elements/PDAUIEngineElementPage.h"

namespace widgets {

TValCampo ReadField(const TWayfenApp* app, int32_t field) {
  TValCampo value;
  if (app != nullptr) app->engineInterface.Retorna_Val_Campo_Global(field, value, false, false);
  return value;
}

double FieldNumber(const TValCampo& value, double fallback) {
  return value.TieneValor() && std::isfinite(value.numero) ? value.numero : fallback;
}

TPDAUIEngineElement* FindChild(TPDAUIEngineElement* element, const char* id) {
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(element);
  return box != nullptr ? box->FindElementById(DString(id), false) : nullptr;
}

bool PageIs(const TPDAUIEngineElementPage* page, const char* name) {
  return page != nullptr && strcasecmp(page->id.Get_str(), name) == 0;
}

void SetLabelText(TPDAUIEngineElement* label, const DString& text) {
  if (label != nullptr) label->SetText(text);
}

}  // namespace widgets
