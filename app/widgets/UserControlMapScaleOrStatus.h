// The scale bar, or the map's loading status while there is one: a slider
// between the two controls. Owned by its parent; the application outlives
// it.
#pragma once

#include "AppWidget.h"

class TPDAUIEngineElementSliderBox;
class TUserControlMapScale;
class TUserControlMapStatus;
class TWayfenApp;

class TUserControlMapScaleOrStatus : public TAppUserControl {
 public:
  explicit TUserControlMapScaleOrStatus(TWayfenApp* app);

  void Paint(IDC& dc, int x, int y) override;

  TPDAUIEngineElementSliderBox* slider = nullptr;
  TUserControlMapScale* scaleControl = nullptr;
  TUserControlMapStatus* statusControl = nullptr;

 protected:
  void OnContentLoaded() override;
};
