// What the two advice pages share: a title, the advice text, a check box and
// "ok" / "cancel", found when the page loads (any of them may be missing
// from a skin), and the answer the user gave.
#pragma once

#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TAdvicePage : public TAppPage {
 public:
  // Empty until the user answers, then "ok" or "cancel".
  const DString& Answer() const { return answer; }

 protected:
  using TAppPage::TAppPage;

  void FindAdviceElements();
  bool Ticked() const;
  // Answers "ok" and closes the page with 1.
  void Accept();
  // "cancel": answers "cancel" and closes the page with 0.
  void Dismiss(TPDAUIEngineCommand&);

  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* lblAdvice = nullptr;
  TPDAUIEngineElement* chkCheckBox = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;

 private:
  friend class TTestPeer;
  DString answer;
};
