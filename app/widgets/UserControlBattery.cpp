#include "UserControlBattery.h"

#include <algorithm>
#include <cmath>

#include "ConfigEngine.h"
#include "WayfenApp.h"
#include "WidgetSupport.h"
#include "elements/PDAUIEngineElementProgressBar.h"

TUserControlBattery::TUserControlBattery(TWayfenApp* appIn) : app(appIn) {
  tagName = "usercontrol/usercontrolBattery";
}

void TUserControlBattery::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                 TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  TPDAUIEngineElementUserControl::OnLoad(engineIn, pageIn, parentIn, node, stream);
  acImage = widgets::Find<TPDAUIEngineElement>(*this, "imgBatteryAC");
  levelBar = widgets::Find<TPDAUIEngineElementProgressBar>(*this, "pgbLevelBattery");
  widgets::Show(acImage, false);
}

void TUserControlBattery::Paint(IDC& dc, int ox, int oy) {
  if (app != nullptr && app->engineInterface.Config().batteryWatchOff.IsOn()) return;
  const double v = widgets::FieldNumber(app, 98, 0.0);
  bool changed = widgets::Show(acImage, v < 0);
  changed = widgets::Show(levelBar, v >= 0) || changed;
  if (levelBar != nullptr) levelBar->value = static_cast<int>(std::min(std::fabs(v), 100.0));
  if (changed) Relayout();
  TPDAUIEngineElementUserControl::Paint(dc, ox, oy);
}
