// Switching off, locking and the screen's brightness, in one page.
#pragma once

#include "DialogPage.h"

class TWayfenApp;
class TPDAUIEngineElementTrackBar;

class TPageShutdown : public TDialogPage {
 public:
  explicit TPageShutdown(TWayfenApp* app);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageShutdown> kEvents[];

  // The event handlers.
  void LockScreen(TPDAUIEngineCommand&);
  void Quit(TPDAUIEngineCommand&);

  void ApplyBrightness(TPDAUIEngineCommand&);

  TWayfenApp* app;
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElementTrackBar* tkbBrightness = nullptr;
};
