// The engine library's request for a duration: hours, minutes and seconds
// in three number boxes typed on the on-screen keyboard. The engine library
// hears once, "h:m:s" on "ok", the initial value on "cancel", on Escape and
// when the page goes unanswered.
#pragma once

#include "DigitBoxesPage.h"

class TPDAUIEngineElementTextBox;

class TPageTimeInputBox : public TDigitBoxesPage {
 public:
  // first is not kept; title and the initial "h:m:s" are copied.
  TPageTimeInputBox(TWayfenApp* app, const char* first, const char* title, const char* initialValue, int mode = 0);
  ~TPageTimeInputBox() override;

  const DString& CurrentValue() const { return currentValue; }
  const DString& CurrentError() const { return currentError; }

 private:
  friend class TTestPeer;
  void Load() override;
  void Refresh() override;
  void Accept() override;
  void Cancel() override;
  bool Done() const override { return closing != 0 || m_answered; }
  void FillBoxes();
  void RefreshKeys();
  void Answer(int answer, const DString& text);
  DString BoxText(int index) const;

  DString initialValue;
  DString message;
  DString currentValue;
  DString currentError;
  TPDAUIEngineElementTextBox* txtValue[3] = {};
  TPDAUIEngineElement* lblMessage = nullptr;
  int32_t inputMode;
  bool m_answered = false;
};
