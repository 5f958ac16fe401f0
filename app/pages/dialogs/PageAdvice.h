// The first start's advice: a text of the program folder in the current
// language, with a check box that stops it from showing again.
#pragma once

#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"


class TPageAdvice : public TAppPage {
 public:
  explicit TPageAdvice(TWayfenApp* app);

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
  // Found at "load"; any of them may be missing from a skin.
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* lblAdvice = nullptr;
  TPDAUIEngineElement* chkCheckBox = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  DString answer;
};
