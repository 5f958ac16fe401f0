/*
 * Shows the battery level as read afresh at each visible paint. OnContentLoaded finds the two
 * optional children and sets which of them starts visible. Paint then takes one of two ways: a
 * dark skin swaps the picture in acImage, while other skins switch between acImage for a negative
 * level, which means charging, and the bar for the rest. Relayout is called only when the picture
 * or the visible child changed.
 */
#include "UserControlBattery.h"

#include <algorithm>
#include <cmath>

#include "ConfigEngine.h"
#include "PDAUIEngine.h"
#include "WayfenApp.h"
#include "WidgetSupport.h"
#include "elements/PDAUIEngineElementProgressBar.h"
#include "skin/PDAUIEngineSkinNames.h"

namespace {

struct LevelStep {
  double upTo;  // the highest level of the step
  const char* picture;
};

// LevelPicture takes the first step that is high enough, so the steps have to stay in rising
// order: 15 passes 10 and stops at 20, while 96 passes them all and gets kCharged.
constexpr LevelStep kLevelSteps[] = {
    {10, "pageMainBatteryLevelEmpty"},       {20, "pageMainBatteryLevel25percent"},
    {40, "pageMainBatteryLevel50percent"},   {70, "pageMainBatteryLevel75percent"},
    {95, "pageMainBatteryLevel100percent"},
};
constexpr const char* kCharging = "pageMainBatteryLevelCharging";
constexpr const char* kCharged = "pageMainBatteryLevelCharged";

}  // namespace

TUserControlBattery::TUserControlBattery(TWayfenApp* appIn) : TAppUserControl(appIn, "usercontrolBattery") {}

const char* TUserControlBattery::LevelPicture(double level) {
  if (level < 0) return kCharging;
  for (const LevelStep& step : kLevelSteps) {
    if (level <= step.upTo) return step.picture;
  }
  return kCharged;
}

bool TUserControlBattery::DarkSkin() const {
  return engine != nullptr && skin_names::IsSkinOfKind(engine->skinSettings.skinName, skin_names::kDarkness);
}

// Only "Hide the battery" hides it: a battery not watched gives no warnings
// but still shows its level.
bool TUserControlBattery::Hidden() const {
  return app != nullptr && app->EngineDoor().Config().hideBattery.IsOn();
}

void TUserControlBattery::OnContentLoaded() {
  acImage = OptionalChild("imgBatteryAC");
  levelBar = OptionalChild<TPDAUIEngineElementProgressBar>("pgbLevelBattery");
  widgets::Show(acImage, false);
  if (DarkSkin()) {
    widgets::Show(acImage, true);
    widgets::Show(levelBar, false);
  }
}

void TUserControlBattery::PaintDark(IDC& dc, int ox, int oy) {
  const double v = widgets::FieldNumber(app, kCampoBateria, 0.0);
  if (acImage != nullptr && engine != nullptr) {
    TDibIG* picture = engine->commonResources.GetBitmap(LevelPicture(v));
    // Comparing the pointers first spares a layout at each paint while the level stays within the
    // same step.
    if (acImage->imageBitmap != picture) {
      acImage->imageBitmap = picture;
      acImage->ClearSizeCache();
      Relayout();
    }
  }
  TAppUserControl::Paint(dc, ox, oy);
}

void TUserControlBattery::Paint(IDC& dc, int ox, int oy) {
  if (DarkSkin()) {
    PaintDark(dc, ox, oy);
    return;
  }
  if (Hidden()) return;
  const double v = widgets::FieldNumber(app, kCampoBateria, 0.0);
  bool changed = widgets::Show(acImage, v < 0);
  // Show stands left of the || so that the bar is switched even when the picture has already
  // changed.
  changed = widgets::Show(levelBar, v >= 0) || changed;
  if (levelBar != nullptr) levelBar->value = static_cast<int>(std::min(std::fabs(v), 100.0));
  if (changed) Relayout();
  TAppUserControl::Paint(dc, ox, oy);
}
