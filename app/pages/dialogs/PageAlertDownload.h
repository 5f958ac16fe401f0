// Asks whether to download a named item of a given size; the opener reads
// the result (1 yes, 0 no).
#pragma once

#include "DialogPage.h"


class TPageAlertDownload : public TDialogPage {
 public:
  TPageAlertDownload(TWayfenApp* app, const char* name, const char* sizeText);

  void OnCommand(TPDAUIEngineCommand& event) override;

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageAlertDownload> kEvents[];

  void Load(TPDAUIEngineCommand&);
  // Found at "load"; any of them may be missing from a skin.
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* lblName = nullptr;
  TPDAUIEngineElement* lblSizeTitle = nullptr;
  TPDAUIEngineElement* lblSize = nullptr;
  TPDAUIEngineElement* lblMessage = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  DString name;
  DString sizeText;
};
