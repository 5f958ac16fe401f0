#include "UserControlMaxVelocity.h"

#include <cmath>

#include "ConfigEngine.h"
#include "WayfenApp.h"
#include "WidgetSupport.h"

namespace {

constexpr int kAlertOff = 0;
constexpr int kAlertDisabledLow = 2;
constexpr int kAlertDisabledHigh = 3;
constexpr double kLargestLimit = 1000.0;

void EnableLabel(TPDAUIEngineElement* label, bool on) {
  if (label != nullptr) label->SetEnabled(on);
}

}  // namespace

TUserControlMaxVelocity::TUserControlMaxVelocity(TWayfenApp* appIn) : app(appIn) {
  tagName = "usercontrol/usercontrolMaxVelocity";
}

void TUserControlMaxVelocity::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                     TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  TPDAUIEngineElementUserControl::OnLoad(engineIn, pageIn, parentIn, node, stream);
  valueLabel = widgets::Find<TPDAUIEngineElement>(*this, "lblMaxVelocityValue");
  bigValueLabel = widgets::Find<TPDAUIEngineElement>(*this, "lblMaxVelocityBigValue");
  const bool big = app != nullptr && app->engineInterface.Config().bigSpeedLabel.IsOn();
  widgets::Show(bigValueLabel, big);
  widgets::Show(valueLabel, !big);
}

void TUserControlMaxVelocity::Update() {
  const int mode = app != nullptr ? app->engineInterface.Config().speedAlertMode.GetValor() : kAlertOff;
  const double limitNumber = widgets::FieldNumber(app, limitField, 0.0);
  shown = mode != kAlertOff && limitNumber >= 1 ? 1 : 0;
  // A limit beyond any road's is taken as no limit, not as a number to show.
  const int limit = limitNumber < kLargestLimit ? static_cast<int>(limitNumber + 0.5) : 0;
  const double speedNumber = widgets::FieldNumber(app, 21, 0.0);
  const int speed = std::fabs(speedNumber) < 1e6 ? static_cast<int>(speedNumber) : 0;
  DString text;
  if (limit > 0) text << limit;
  widgets::SetText(valueLabel, text);
  widgets::SetText(bigValueLabel, text);
  exceeded = shown != 0 && limit < speed ? 1 : 0;
  const bool warn = exceeded != 0 && (mode == kAlertDisabledLow || mode == kAlertDisabledHigh);
  EnableLabel(valueLabel, !warn);
  EnableLabel(bigValueLabel, !warn);
}

void TUserControlMaxVelocity::OnTimer(uint32_t, uint32_t) {
  Update();
}

TPDAUIEngineElement* TUserControlMaxVelocity::HitTest(int px, int py) {
  return shown != 0 ? TPDAUIEngineElementUserControl::HitTest(px, py) : nullptr;
}

void TUserControlMaxVelocity::Paint(IDC& dc, int ox, int oy) {
  Update();
  if (shown == 0) return;
  const int b = BorderWidth();
  const int content = height - style.padding.GetTop() - style.padding.GetBottom() - 2 * b;
  if (content >= kSmallContent || valueLabel == nullptr) {
    TPDAUIEngineElementUserControl::Paint(dc, ox, oy);
    return;
  }
  // A small sign has no room for the label's own disc: it is left out for
  // this paint only.
  TPDAUIEngineBackground& normal = valueLabel->style.backgrounds[kStateNormal];
  TPDAUIEngineBackground& disabled = valueLabel->style.backgrounds[kStateDisabled];
  const int32_t normalKind = normal.kind, disabledKind = disabled.kind;
  normal.kind = disabled.kind = TPDAUIEngineBackground::kNone;
  TPDAUIEngineElementUserControl::Paint(dc, ox, oy);
  normal.kind = normalKind;
  disabled.kind = disabledKind;
}
