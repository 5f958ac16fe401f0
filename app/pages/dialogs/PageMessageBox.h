// The message box: an icon, a title, a text, up to three buttons and an
// optional countdown. It answers the engine library (unless its caller
// takes the answer), its callback record, the page below it and the
// application's command hook.
#pragma once

#include "EngineCallbacks.h"
#include "PDAUIEngineEventName.h"
#include "pages/AppPage.h"


class TPageMessageBox : public TAppPage {
 public:
  // Button and icon sets of the type field.
  enum Type : int32_t { kInformation, kWarning, kError, kQuestion, kQuestionCancel, kSaveQuestion, kNotice };
  // Answer codes.
  enum Answer : int32_t { kYes = 6, kNo = 7, kCancel = 2 };

  TPageMessageBox(TWayfenApp* app, int seconds);
  ~TPageMessageBox() override;

  void OnTimer(uint32_t interval, uint32_t now) override;
  void OnCommand(TPDAUIEngineCommand& event) override;
  // Answers the engine library (once) unless the caller takes the answer
  // or the box asks to save, then closes the page.
  virtual void CloseWithResult(uint8_t pageResult);

  int32_t type = kInformation;
  // Empty: the translation of "{E1}".
  DString caption;
  DString text;
  uint8_t modalBox = 0;
  uint8_t variant = 0;
  uint8_t answeredByCaller = 0;
  uint8_t closeOnExternalPower = 0;
  // Run on "yes"; -1 none.
  int32_t command = -1;
  DString yesEvent;
  DString yesArgument;
  DString cancelEvent;
  DString cancelArgument;
  TCallbackZunte callbackRecord;
  // Set for the boxes of the executor's power notices; nobody reads it.
  uint8_t busy = 0;
  int32_t resultCode = 0;

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageMessageBox> kEvents[];

  // The event handlers.
  void AnswerNo(TPDAUIEngineCommand&);
  void AnswerCancel(TPDAUIEngineCommand&);
  void OpenSaveFiles(TPDAUIEngineCommand&);
  void CloseAfterSaving(TPDAUIEngineCommand&);

  void Load(TPDAUIEngineCommand&);
  void ShowType();
  void FocusDefaultButton();
  void ShowSecondsLeft();
  void AnswerYes(TPDAUIEngineCommand&);
  void CallCallback();
  void DeliverEvent(const DString& name, const DString& argument);
  bool m_closed = false;
  bool m_calledBack = false;
  // The elements, found at "load"; any of them may be missing from a skin.
  TPDAUIEngineElement* imgIcon = nullptr;
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* boxBody = nullptr;
  TPDAUIEngineElement* boxMessage = nullptr;
  TPDAUIEngineElement* boxImage = nullptr;
  TPDAUIEngineElement* lblText = nullptr;
  TPDAUIEngineElement* lblSubText = nullptr;
  TPDAUIEngineElement* lblSeconds = nullptr;
  TPDAUIEngineElement* btnYes = nullptr;
  TPDAUIEngineElement* btnNo = nullptr;
  TPDAUIEngineElement* btnCancel = nullptr;
  int32_t seconds;
  int32_t secondsLeft;
};
