// The scale bar, or the map's loading status while there is one: a slider
// between the two controls. Owned by its parent; the application outlives
// it.
#pragma once

#include "elements/PDAUIEngineElementUserControl.h"

class TPDAUIEngineElementSliderBox;
class TUserControlMapScale;
class TUserControlMapStatus;
class TWayfenApp;

class TUserControlMapScaleOrStatus : public TPDAUIEngineElementUserControl {
 public:
  explicit TUserControlMapScaleOrStatus(TWayfenApp* app);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void Paint(IDC& dc, int x, int y) override;

  TWayfenApp* app;
  TPDAUIEngineElementSliderBox* slider = nullptr;
  TUserControlMapScale* scaleControl = nullptr;
  TUserControlMapStatus* statusControl = nullptr;
};
