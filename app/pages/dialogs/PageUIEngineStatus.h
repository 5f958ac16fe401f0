// A diagnostic page: the UI engine's state, the resources of every open
// page, the loaded skin, the device's capabilities and the folders in use,
// as one text built when the page loads.
#pragma once

#include "DString.h"
#include "DialogPage.h"

class TWayfenApp;

class TPageUIEngineStatus : public TDialogPage {
 public:
  explicit TPageUIEngineStatus(TWayfenApp* app);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* owner, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  // The report of the engine's state now.
  static DString BuildReport(TPDAUIEngine& engine);
  TPDAUIEngineElement* Message() const { return lblMessage; }

 private:
  static const TPDAUIEngineEventRow<TPageUIEngineStatus> kEvents[];

  TPDAUIEngineElement* lblMessage = nullptr;
};
