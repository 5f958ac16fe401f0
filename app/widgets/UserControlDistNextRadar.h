// The distance to the next speed camera (field 351): its text and a bar
// that fills as the camera nears, green, yellow and red by distance;
// nothing without a camera ahead. Owned by its parent; the application
// outlives it.
#pragma once

#include "elements/PDAUIEngineElementUserControl.h"

class TPDAUIEngineElementProgressBar;
class TWayfenApp;

class TUserControlDistNextRadar : public TPDAUIEngineElementUserControl {
 public:
  explicit TUserControlDistNextRadar(TWayfenApp* app);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void Paint(IDC& dc, int x, int y) override;

  static constexpr int kRange = 1000;
  static constexpr uint32_t kNearColour = 1311485;
  static constexpr uint32_t kMiddleColour = 58109;
  static constexpr uint32_t kFarColour = 457989;

  TWayfenApp* app;
  TPDAUIEngineElement* titleLabel = nullptr;
  TPDAUIEngineElementProgressBar* distanceBar = nullptr;
};
