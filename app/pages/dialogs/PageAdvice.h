// The first start's advice: a text of the program folder in the current
// language, with a check box that stops it from showing again.
#pragma once

#include "PDAUIEngineEventName.h"
#include "elements/PDAUIEngineElementPage.h"

class TWayfenApp;

class TPageAdvice : public TPDAUIEngineElementPage {
 public:
  explicit TPageAdvice(TWayfenApp* app);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  // Empty until the user answers, then "ok" or "cancel".
  const DString& Answer() const { return answer; }

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageAdvice> kEvents[];

  // The event handlers.
  void StopOrKeepAdvice(TPDAUIEngineCommand&);
  void Dismiss(TPDAUIEngineCommand&);

  void Load(TPDAUIEngineCommand&);
  DString ReadAdvice(const DString& language);
  TWayfenApp* app;
  // Found at "load"; any of them may be missing from a skin.
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* lblAdvice = nullptr;
  TPDAUIEngineElement* chkCheckBox = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  DString answer;
};
