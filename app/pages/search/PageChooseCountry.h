// The countries of the engine's address index; "ok" hands the chosen name
// back to the opener, which reads it when the return event arrives.
#pragma once

#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"

class TPDAUIEngineElementListBox;

class TPageChooseCountry : public TAppPage {
 public:
  explicit TPageChooseCountry(TWayfenApp* app);

  void OnCommand(TPDAUIEngineCommand& event) override;

  // Empty until "ok".
  const DString& ChosenName() const { return chosenName; }

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  static const TPDAUIEngineEventRow<TPageChooseCountry> kEvents[];

  void ShowSelection(TPDAUIEngineCommand&);
  void Cancel(TPDAUIEngineCommand&);
  void FillList();
  void FollowSelection(TPDAUIEngineCommand&);
  void Accept(TPDAUIEngineCommand&);
  TPDAUIEngineElementListBox* lstItems = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  // The engine's default country's row; -1 without one.
  int initialIndex = -1;
  DString chosenName;
};
