// The progress page of a slow process of the engine library: it follows
// the process's monitor once a second, lets the user cancel it, and closes
// by itself when the process has finished and it was asked to.
#pragma once

#include "elements/PDAUIEngineElementPage.h"

class TWayfenApp;
class TMonitorProc;

class TPageLoading : public TPDAUIEngineElementPage {
 public:
  TPageLoading(TWayfenApp* app, bool closeWhenFinished, int popup);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void OnTimer(uint32_t interval, uint32_t now) override;
  void OnCommand(TPDAUIEngineCommand& event) override;
  // Reads the monitor again; closes with 1 once the process has finished
  // and the page was asked to close then.
  void Refresh();

  TWayfenApp* app;
  // Borrowed from the engine library's slow process; may be null.
  TMonitorProc* process = nullptr;
  DString message;
  DString title;
  DString valueText;
  int32_t request = 0;
  int32_t popup;
  // What the last refresh read of the monitor.
  int32_t percent = 0;
  DString processText;

 private:
  uint8_t cancelled = 0;
  uint8_t closeWhenFinished;
};
