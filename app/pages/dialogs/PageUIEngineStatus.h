// A diagnostic page: the UI engine's state, the resources of every open
// page, the loaded skin, the device's capabilities and the folders in use,
// as one text built when the page loads.
#pragma once

#include "DString.h"
#include "DialogPage.h"


class TPageUIEngineStatus : public TDialogPage {
 public:
  explicit TPageUIEngineStatus(TWayfenApp* app);

  void OnCommand(TPDAUIEngineCommand& event) override;

  // The report of the engine's state now.
  static DString BuildReport(TPDAUIEngine& engine);
  TPDAUIEngineElement* Message() const { return lblMessage; }

 private:
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageUIEngineStatus> kEvents[];

  TPDAUIEngineElement* lblMessage = nullptr;
};
