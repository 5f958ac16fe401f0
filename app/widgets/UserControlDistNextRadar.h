// The distance to the next speed camera (field 351): its text and a bar
// that fills as the camera nears, green, yellow and red by distance;
// nothing without a camera ahead. Owned by its parent; the application
// outlives it.
#pragma once

#include "AppWidget.h"

class TPDAUIEngineElementProgressBar;
class TWayfenApp;

class TUserControlDistNextRadar : public TAppUserControl {
 public:
  explicit TUserControlDistNextRadar(TWayfenApp* app);

  void Paint(IDC& dc, int x, int y) override;

  static constexpr int kRange = 1000;
  static constexpr uint32_t kNearColour = 1311485;
  static constexpr uint32_t kMiddleColour = 58109;
  static constexpr uint32_t kFarColour = 457989;

  TPDAUIEngineElement* titleLabel = nullptr;
  TPDAUIEngineElementProgressBar* distanceBar = nullptr;

 protected:
  void OnContentLoaded() override;
};
