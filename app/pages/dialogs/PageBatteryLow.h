// The warning of a low or critical battery; it closes itself once the
// level is back up.
#pragma once

#include "DialogPage.h"

class TWayfenApp;

class TPageBatteryLow : public TDialogPage {
 public:
  explicit TPageBatteryLow(TWayfenApp* app);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void OnTimer(uint32_t interval, uint32_t now) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageBatteryLow> kEvents[];

  // The event handlers.
  void MarkLoaded(TPDAUIEngineCommand&);

  void Check();
  void ShowLevel(bool critical);

  TWayfenApp* app;
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* imgImageLow = nullptr;
  TPDAUIEngineElement* imgImageCritical = nullptr;
  TPDAUIEngineElement* lblMessage = nullptr;
  TPDAUIEngineElement* lblSubMessageLow = nullptr;
  TPDAUIEngineElement* lblSubMessageCritical = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  bool loaded = false;
};
