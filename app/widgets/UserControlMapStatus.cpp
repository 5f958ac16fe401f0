#include "UserControlMapStatus.h"

#include <cmath>

#include "PDAUIEngine.h"
#include "WidgetSupport.h"
#include "elements/PDAUIEngineElementProgressBar.h"

namespace {

constexpr int kStatusBar = 25;

bool Partial(const TValCampo& value) {
  return value.TieneValor() && value.numero != 0 && value.numero != 100;
}

int Percent(double number) {
  return number > 100 ? 100 : number < 0 ? 0 : static_cast<int>(number);
}

}  // namespace

TUserControlMapStatus::TUserControlMapStatus(TWayfenApp* appIn)
    : TAppUserControl(appIn, "usercontrolMapStatus") {}

void TUserControlMapStatus::OnContentLoaded() {
  valueLabel = OptionalChild("lblValue");
  progressBar = OptionalChild<TPDAUIEngineElementProgressBar>("pgbProgressBar");
}

bool TUserControlMapStatus::Update() {
  DString text;
  int bar = 0;
  const int bits = widgets::FieldWhole(app, 2205, 0);
  const TValCampo status = widgets::ReadField(app, 2206);
  if ((bits & kLoadingBits) == kLoadingBits) {
    text = engine != nullptr ? engine->GetTranslatedText(DString("{J27}")) : DString("{J27}");
    bar = kStatusBar;
  } else if (!status.texto.IsEmpty()) {
    text = status.texto;
    bar = kStatusBar;
  }
  const TValCampo percent = widgets::ReadField(app, 2103);
  if (Partial(percent)) {
    text = percent.texto;
    bar = Percent(percent.numero);
  } else if (Partial(status)) {
    text = status.texto;
    bar = Percent(status.numero);
  }
  widgets::SetText(valueLabel, text);
  if (progressBar != nullptr) progressBar->value = bar;
  return !text.IsEmpty();
}
