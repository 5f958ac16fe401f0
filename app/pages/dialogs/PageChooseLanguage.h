// The language list of the engine library with the flags of the skin; "ok"
// switches the language.
#pragma once

#include "DialogPage.h"

class TPDAUIEngineElementListBox;

class TPageChooseLanguage : public TDialogPage {
 public:
  explicit TPageChooseLanguage(TWayfenApp* app);

  void OnCommand(TPDAUIEngineCommand& event) override;
  // Return takes the selected language as OK does.
  void OnKeyDown(int keyCode, bool& handled, bool& noCharacters) override;

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageChooseLanguage> kEvents[];

  // The event handlers.
  void ChooseSelected(TPDAUIEngineCommand&);

  void Load(TPDAUIEngineCommand&);
  void FillList();
  void FollowSelection(TPDAUIEngineCommand&);
  // Found at "load"; any of them may be missing from a skin.
  TPDAUIEngineElementListBox* lstItems = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  int32_t selectedLanguage = -1;
};
