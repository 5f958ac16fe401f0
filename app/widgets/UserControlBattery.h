// The battery level (field 98): a bar of the level, or the mains picture
// while charging; nothing when the user hides the battery. The dark skins
// always show a picture of the level instead. Owned by its parent; the
// application outlives it.
#pragma once

#include "AppWidget.h"

class TPDAUIEngineElementProgressBar;
class TWayfenApp;

class TUserControlBattery : public TAppUserControl {
 public:
  explicit TUserControlBattery(TWayfenApp* app);

  void Paint(IDC& dc, int x, int y) override;

  // The shared picture of a level in the dark skins (negative: charging).
  static const char* LevelPicture(double level);
  // Whether the skin in use is one of the dark ones.
  bool DarkSkin() const;

  TPDAUIEngineElement* acImage = nullptr;
  TPDAUIEngineElementProgressBar* levelBar = nullptr;

 protected:
  void OnContentLoaded() override;

 private:
  void PaintDark(IDC& dc, int x, int y);
  // Either switch the user has hides the battery.
  bool Hidden() const;
};
