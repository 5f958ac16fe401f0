// The root page of the application: created at start-up, shown after the
// splash page, owned by the application object. Everything else opens
// above it.
#pragma once

#include "elements/PDAUIEngineElementPage.h"

class TWayfenApp;

class TPageMain : public TPDAUIEngineElementPage {
 public:
  explicit TPageMain(TWayfenApp* app);

  void OnCommand(TPDAUIEngineCommand& event) override;
  // Refreshes the hosted map page's buttons and data boxes and repaints.
  // FIXME: the map page comes with the map pages; until then only the repaint.
  void RefreshMapPage();

  TWayfenApp* app;
  // Counts of the events the main page took, for whoever watches it.
  int dataModifiedCount = 0;
  int fullScreenRequests = 0;
  int mapViewSwitches = 0;
};
