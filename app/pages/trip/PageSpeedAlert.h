// The full-screen speed warning with its fixed picture, opened and closed
// by the speed-limit sign while the speed is above the limit.
#pragma once

#include "PDAUIEngineEventName.h"
#include "elements/PDAUIEngineElementPage.h"

class TWayfenApp;

class TPageSpeedAlert : public TPDAUIEngineElementPage {
 public:
  explicit TPageSpeedAlert(TWayfenApp* app);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  // The picture's file: symbols/internal/pageSpeedAlertImage.png in the
  // program's folder.
  static DString PicturePath();

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageSpeedAlert> kEvents[];

  void Cancel(TPDAUIEngineCommand&);
  TWayfenApp* app;
  TPDAUIEngineElement* imbImage = nullptr;
  TPDAUIEngineElement* lblMessage = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
};
