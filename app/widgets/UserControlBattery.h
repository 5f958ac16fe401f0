// The battery level (field 98): a bar of the level, or the mains picture
// while charging; nothing when the user hides the battery. The dark skins
// always show a picture of the level instead. Owned by its parent; the
// application outlives it.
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

  // The shared picture of a level in the dark skins (negative: charging).
  static const char* LevelPicture(double level);
  // Whether the skin in use is one of the dark ones.
  bool DarkSkin() const;

  TWayfenApp* app;
  TPDAUIEngineElement* acImage = nullptr;
  TPDAUIEngineElementProgressBar* levelBar = nullptr;

 private:
  void PaintDark(IDC& dc, int x, int y);
  // Either switch the user has hides the battery.
  bool Hidden() const;
};
