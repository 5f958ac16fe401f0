// The list page of an engine object. It answers the engine library once
// (EndLists) when it closes, chosen or not.
#pragma once

#include "elements/PDAUIEngineElementPage.h"

class TWayfenApp;
class TElementoGPS;

class TPageListas : public TPDAUIEngineElementPage {
 public:
  TPageListas(TWayfenApp* app, TElementoGPS* owner, int contextFlags, int mode);
  ~TPageListas() override;

  void OnCommand(TPDAUIEngineCommand& event) override;

  // Not owned: the engine library's.
  TElementoGPS* owner;
  int32_t contextFlags;
  int32_t mode;

 private:
  void Answer(int answer, TElementoGPS* chosen);
  bool m_answered = false;
  TWayfenApp* app;
};
