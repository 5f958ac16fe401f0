// The start-up page: from its tick it runs the engine library's second
// start-up stage, then the hardware settings and the start-up files, and
// closes with 1 on success, 0 on failure.
#pragma once

#include "elements/PDAUIEngineElementPage.h"

class TWayfenApp;

class TPageSplash : public TPDAUIEngineElementPage {
 public:
  explicit TPageSplash(TWayfenApp* app);
  ~TPageSplash() override;

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void OnTimer(uint32_t interval, uint32_t now) override;

  TWayfenApp* app;
  uint8_t startedWithoutWaiting = 0;
  // The progress text of the engine library's slow processes.
  DString statusText;
  // 0 before the engine stage, 1 after it, 2 done.
  int state = 0;
};
