// The full-screen speed warning with its fixed picture, opened and closed
// by the speed-limit sign while the speed is above the limit.
#pragma once

#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"


class TPageSpeedAlert : public TAppPage {
 public:
  explicit TPageSpeedAlert(TWayfenApp* app);

  void OnCommand(TPDAUIEngineCommand& event) override;

  // The picture's file: symbols/internal/pageSpeedAlertImage.png in the
  // program's folder.
  static DString PicturePath();

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageSpeedAlert> kEvents[];

  void Cancel(TPDAUIEngineCommand&);
  TPDAUIEngineElement* imbImage = nullptr;
  TPDAUIEngineElement* lblMessage = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
};
