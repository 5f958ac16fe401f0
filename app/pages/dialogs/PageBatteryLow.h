// The warning of a low or critical battery; it closes itself once the
// level is back up.
#pragma once

#include "DialogPage.h"


class TPageBatteryLow : public TDialogPage {
 public:
  explicit TPageBatteryLow(TWayfenApp* app);

  void OnTimer(uint32_t interval, uint32_t now) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageBatteryLow> kEvents[];

  // The event handlers.
  void MarkLoaded(TPDAUIEngineCommand&);

  void Check();
  void ShowLevel(bool critical);

  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* imgImageLow = nullptr;
  TPDAUIEngineElement* imgImageCritical = nullptr;
  TPDAUIEngineElement* lblMessage = nullptr;
  TPDAUIEngineElement* lblSubMessageLow = nullptr;
  TPDAUIEngineElement* lblSubMessageCritical = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  bool loaded = false;
};
