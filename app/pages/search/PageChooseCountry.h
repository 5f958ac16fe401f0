// The countries of the engine's address index; "ok" hands the chosen name
// back to the opener, which reads it when the return event arrives.
#pragma once

#include "PDAUIEngineEventName.h"
#include "elements/PDAUIEngineElementPage.h"

class TWayfenApp;
class TPDAUIEngineElementListBox;

class TPageChooseCountry : public TPDAUIEngineElementPage {
 public:
  explicit TPageChooseCountry(TWayfenApp* app);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  // Empty until "ok".
  const DString& ChosenName() const { return chosenName; }

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageChooseCountry> kEvents[];

  void ShowSelection(TPDAUIEngineCommand&);
  void Cancel(TPDAUIEngineCommand&);
  void FillList();
  void FollowSelection(TPDAUIEngineCommand&);
  void Accept(TPDAUIEngineCommand&);
  TWayfenApp* app;
  TPDAUIEngineElementListBox* lstItems = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  // The engine's default country's row; -1 without one.
  int initialIndex = -1;
  DString chosenName;
};
