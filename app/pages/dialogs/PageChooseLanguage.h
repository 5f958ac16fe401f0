// The language list of the engine library with the flags of the skin; "ok"
// switches the language.
#pragma once

#include "elements/PDAUIEngineElementPage.h"

class TWayfenApp;
class TPDAUIEngineElementListBox;

class TPageChooseLanguage : public TPDAUIEngineElementPage {
 public:
  explicit TPageChooseLanguage(TWayfenApp* app);

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

 private:
  friend class TTestPeer;
  void Load();
  void FillList();
  void FollowSelection();
  TWayfenApp* app;
  // Found at "load"; any of them may be missing from a skin.
  TPDAUIEngineElementListBox* lstItems = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  int32_t selectedLanguage = -1;
};
