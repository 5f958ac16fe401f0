// Switching off, locking and the screen's brightness, in one page.
#pragma once

#include "elements/PDAUIEngineElementPage.h"

class TWayfenApp;
class TPDAUIEngineElementTrackBar;

class TPageShutdown : public TPDAUIEngineElementPage {
 public:
  explicit TPageShutdown(TWayfenApp* app);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

 private:
  friend class TTestPeer;
  void ApplyBrightness();

  TWayfenApp* app;
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElementTrackBar* tkbBrightness = nullptr;
};
