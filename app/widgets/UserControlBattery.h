// The battery level (field 98): a bar of the level, or the mains picture
// while charging; nothing when the battery setting hides it. Owned by its
// parent; the application outlives it.
#pragma once

#include "elements/PDAUIEngineElementUserControl.h"

class TPDAUIEngineElementProgressBar;
class TWayfenApp;

class TUserControlBattery : public TPDAUIEngineElementUserControl {
 public:
  explicit TUserControlBattery(TWayfenApp* app);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void Paint(IDC& dc, int x, int y) override;

  TWayfenApp* app;
  TPDAUIEngineElement* acImage = nullptr;
  TPDAUIEngineElementProgressBar* levelBar = nullptr;
};
