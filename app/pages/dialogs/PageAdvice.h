// The first start's advice: a text of the program folder in the current
// language, with a check box that stops it from showing again.
#pragma once

#include "AdvicePage.h"

class TPageAdvice : public TAdvicePage {
 public:
  explicit TPageAdvice(TWayfenApp* app);

  void OnCommand(TPDAUIEngineCommand& event) override;

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageAdvice> kEvents[];

  // The event handlers.
  void StopOrKeepAdvice(TPDAUIEngineCommand&);

  void Load(TPDAUIEngineCommand&);
  DString ReadAdvice(const DString& language);
};
