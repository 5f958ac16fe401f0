/*
 * Shows a speed limit in one of two labels and, in one alert mode, runs a warning page beside it.
 * Paint and the timer tick both go through Update, which reads the settings and fields afresh and
 * leaves its verdict in shown and exceeded for the other methods. Opening the page takes two
 * steps: Update makes it and starts the timer, and the tick hands it to the engine. From then on
 * alertPage is a borrowed pointer that may outlive its page, so it goes through OpenAlert before
 * use.
 */
#include "UserControlMaxVelocity.h"

#include <cmath>

#include "ConfigEngine.h"
#include "PDAUIEngine.h"
#include "WayfenApp.h"
#include "WidgetSupport.h"
#include "pages/trip/PageSpeedAlert.h"

namespace {

constexpr int kAlertOff = 0;
constexpr int kAlertDisabledLow = 2;
constexpr int kAlertDisabledHigh = 3;
constexpr double kLargestLimit = 1000.0;

void EnableLabel(TPDAUIEngineElement* label, bool on) {
  if (label != nullptr) label->SetEnabled(on);
}

}  // namespace

TUserControlMaxVelocity::TUserControlMaxVelocity(TWayfenApp* appIn)
    : TAppUserControl(appIn, "usercontrolMaxVelocity") {}

TUserControlMaxVelocity::~TUserControlMaxVelocity() = default;

void TUserControlMaxVelocity::OnContentLoaded() {
  valueLabel = OptionalChild("lblMaxVelocityValue");
  bigValueLabel = OptionalChild("lblMaxVelocityBigValue");
  const bool big = app != nullptr && app->EngineDoor().Config().bigSpeedLabel.IsOn();
  widgets::Show(bigValueLabel, big);
  widgets::Show(valueLabel, !big);
}

void TUserControlMaxVelocity::Update() {
  const int mode = app != nullptr ? app->EngineDoor().Config().speedAlertMode.GetValor() : kAlertOff;
  const double limitNumber = widgets::FieldNumber(app, limitField, 0.0);
  // Tests the unrounded number: 0.7 would round to 1 in the label text, yet the sign stays hidden.
  shown = mode != kAlertOff && limitNumber >= 1 ? 1 : 0;
  // A limit beyond any road's is taken as no limit, not as a number to show.
  const int limit = limitNumber < kLargestLimit ? static_cast<int>(limitNumber + 0.5) : 0;
  const double speedNumber = widgets::FieldNumber(app, 21, 0.0);
  // The bound keeps the cast within int's range and turns NaN into 0. The fraction is dropped, so
  // at a limit of 50 a speed of 50.9 does not exceed it, but 51 does.
  const int speed = std::fabs(speedNumber) < 1e6 ? static_cast<int>(speedNumber) : 0;
  DString text;
  if (limit > 0) text << limit;
  widgets::SetText(valueLabel, text);
  widgets::SetText(bigValueLabel, text);
  exceeded = shown != 0 && limit < speed ? 1 : 0;
  const bool warn = exceeded != 0 && (mode == kAlertDisabledLow || mode == kAlertDisabledHigh);
  EnableLabel(valueLabel, !warn);
  EnableLabel(bigValueLabel, !warn);
  // Update also runs inside Paint, so the page is only made here and opened by the tick. The two
  // null tests keep it to one warning at a time.
  if (mode == kAlertPage && exceeded != 0 && alertPage == nullptr && pendingAlert == nullptr &&
      app != nullptr) {
    pendingAlert = std::make_unique<TPageSpeedAlert>(app);
    timerInterval = 1;
    StartTimer();
  }
}

TPageSpeedAlert* TUserControlMaxVelocity::OpenAlert() const {
  if (alertPage == nullptr || engine == nullptr) return nullptr;
  // Compares addresses only; alertPage is dereferenced once the stack proves that it still exists.
  for (int i = 0; i < engine->PageCount(); ++i) {
    if (engine->PageAt(i) == alertPage) return alertPage->closing ? nullptr : alertPage;
  }
  return nullptr;
}

void TUserControlMaxVelocity::ForgetAlert() {
  alertPage = nullptr;
  StopTimer();
}

void TUserControlMaxVelocity::OnTimer(uint32_t, uint32_t) {
  timerInterval = kAlertTickMs;
  Update();
  if (engine == nullptr) return;
  // A waiting warning opens even if the speed has dropped meanwhile; the next tick then closes it.
  // The address is taken first because the move empties pendingAlert.
  if (pendingAlert != nullptr) {
    alertPage = pendingAlert.get();
    engine->OpenPage(std::move(pendingAlert));
    return;
  }
  if (alertPage == nullptr) return;
  TPageSpeedAlert* open = OpenAlert();
  if (open == nullptr) {
    // Closed by the user and deleted by the engine.
    ForgetAlert();
  } else if (exceeded == 0) {
    open->Close(1);
    ForgetAlert();
  }
}

void TUserControlMaxVelocity::Detach() {
  // A warning made but never opened is still this sign's.
  pendingAlert.reset();
  if (TPageSpeedAlert* open = OpenAlert()) {
    if (!engine->shuttingDown) open->Close(1);
  }
  alertPage = nullptr;
  TAppUserControl::Detach();
}

TPDAUIEngineElement* TUserControlMaxVelocity::HitTest(int px, int py) {
  return shown != 0 ? TAppUserControl::HitTest(px, py) : nullptr;
}

void TUserControlMaxVelocity::Paint(IDC& dc, int ox, int oy) {
  Update();
  if (shown == 0) return;
  const int b = BorderWidth();
  // Height 48 with paddings of 2 and 2 and a border of 1 leaves 42, which counts as small; height
  // 49 leaves 43 and does not.
  const int content = height - style.padding.GetTop() - style.padding.GetBottom() - 2 * b;
  if (content >= kSmallContent || valueLabel == nullptr) {
    TAppUserControl::Paint(dc, ox, oy);
    return;
  }
  // A small sign has no room for the label's own disc: it is left out for
  // this paint only.
  TPDAUIEngineBackground& normal = valueLabel->style.backgrounds[kStateNormal];
  TPDAUIEngineBackground& disabled = valueLabel->style.backgrounds[kStateDisabled];
  const int32_t normalKind = normal.kind, disabledKind = disabled.kind;
  normal.kind = disabled.kind = TPDAUIEngineBackground::kNone;
  TAppUserControl::Paint(dc, ox, oy);
  normal.kind = normalKind;
  disabled.kind = disabledKind;
}
