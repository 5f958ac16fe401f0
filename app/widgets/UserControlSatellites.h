// The receiver's fix state as one picture of the skin's image list
// "imlSatellite" (field 330's value picks it), with the differential mark
// over it when the configuration asks for it. Owned by its box; the
// application outlives it.
#pragma once

#include "elements/PDAUIEngineElementUserControl.h"

class TPDAUIEngineElementImageList;
class TWayfenApp;

class TUserControlSatellites : public TPDAUIEngineElementUserControl {
 public:
  explicit TUserControlSatellites(TWayfenApp* app);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void Paint(IDC& dc, int x, int y) override;

  TWayfenApp* app;
  // The child "imlSatellite"; null when the skin has none.
  TPDAUIEngineElementImageList* satelliteImages = nullptr;
};
