// The map's loading status: the engine's status text (fields 2205, 2206)
// and its percentage (field 2103) in a label and a bar. Owned by its parent;
// the application outlives it.
#pragma once

#include "AppWidget.h"

class TPDAUIEngineElementProgressBar;
class TWayfenApp;

class TUserControlMapStatus : public TAppUserControl {
 public:
  explicit TUserControlMapStatus(TWayfenApp* app);

  // Reads the fields into the label and the bar; true when the label has
  // something to show.
  bool Update();

  // The status bits that together mean "loading the map".
  static constexpr int kLoadingBits = 22;

  TPDAUIEngineElement* valueLabel = nullptr;
  TPDAUIEngineElementProgressBar* progressBar = nullptr;

 protected:
  void OnContentLoaded() override;
};
