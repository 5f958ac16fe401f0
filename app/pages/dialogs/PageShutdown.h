// Switching off, locking and the screen's brightness, in one page.
#pragma once

#include "DialogPage.h"

class TPDAUIEngineElementTrackBar;

class TPageShutdown : public TDialogPage {
 public:
  explicit TPageShutdown(TWayfenApp* app);

  void OnCommand(TPDAUIEngineCommand& event) override;

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageShutdown> kEvents[];

  // The event handlers.
  void LockScreen(TPDAUIEngineCommand&);
  void Quit(TPDAUIEngineCommand&);

  void ApplyBrightness(TPDAUIEngineCommand&);

  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElementTrackBar* tkbBrightness = nullptr;
};
