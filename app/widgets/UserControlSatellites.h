// The receiver's fix state as one picture of the skin's image list
// "imlSatellite" (field 330's value picks it), with the differential mark
// over it when the configuration asks for it. Owned by its box; the
// application outlives it.
#pragma once

#include "AppWidget.h"

class TPDAUIEngineElementImageList;
class TWayfenApp;

class TUserControlSatellites : public TAppUserControl {
 public:
  explicit TUserControlSatellites(TWayfenApp* app);

  void Paint(IDC& dc, int x, int y) override;

  // The child "imlSatellite"; null when the skin has none.
  TPDAUIEngineElementImageList* satelliteImages = nullptr;

 protected:
  void OnContentLoaded() override;
};
