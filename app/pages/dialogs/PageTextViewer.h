// Shows a titled text; "cancel" closes it.
#pragma once

#include "elements/PDAUIEngineElementPage.h"

class TWayfenApp;

class TPageTextViewer : public TPDAUIEngineElementPage {
 public:
  TPageTextViewer(TWayfenApp* app, const char* title, const char* text, bool signpost);

  void OnCommand(TPDAUIEngineCommand& event) override;

  TWayfenApp* app;
  DString title;
  DString text;
  uint8_t signpost;
};
