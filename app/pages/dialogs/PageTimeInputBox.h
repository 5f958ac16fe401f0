// The engine library's request for a duration: hours, minutes and seconds
// in three number boxes typed on the on-screen keyboard. The engine library
// hears once, "h:m:s" on "ok", the initial value on "cancel", on Escape and
// when the page goes unanswered.
#pragma once

#include "DigitBoxes.h"
#include "elements/PDAUIEngineElementPage.h"

class TWayfenApp;
class TPDAUIEngineElementTextBox;

class TPageTimeInputBox : public TPDAUIEngineElementPage {
 public:
  // first is not kept; title and the initial "h:m:s" are copied.
  TPageTimeInputBox(TWayfenApp* app, const char* first, const char* title, const char* initialValue, int mode = 0);
  ~TPageTimeInputBox() override;

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void OnKeyDown(int key, bool& handled, bool& noCharacters) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

  const DString& CurrentValue() const { return currentValue; }
  const DString& CurrentError() const { return currentError; }

 private:
  friend class TTestPeer;
  void Load();
  void FillBoxes();
  void Refresh();
  void RefreshKeys();
  void Accept();
  void Answer(int answer, const DString& text);
  DString BoxText(int index) const;

  DString title;
  DString initialValue;
  DString message;
  DString currentValue;
  DString currentError;
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElementTextBox* txtValue[3] = {};
  TPDAUIEngineElement* lblMessage = nullptr;
  TPDAUIEngineElement* kbbKeyboardBox = nullptr;
  TPDAUIEngineElement* btnOk = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  int32_t inputMode;
  TDigitBoxes m_boxes;
  bool m_answered = false;
  TWayfenApp* app;
};
