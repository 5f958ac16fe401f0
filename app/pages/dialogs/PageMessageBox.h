// The message box: a title, a text and up to three buttons; it answers the
// engine library (unless its caller takes the answer), its callback record,
// the page below it and the application's command hook.
#pragma once

#include "EngineCallbacks.h"
#include "elements/PDAUIEngineElementPage.h"

class TWayfenApp;

class TPageMessageBox : public TPDAUIEngineElementPage {
 public:
  TPageMessageBox(TWayfenApp* app, int seconds);
  ~TPageMessageBox() override;

  void OnLoad(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroITV* stream) override;
  void OnTimer(uint32_t interval, uint32_t now) override;
  void OnCommand(TPDAUIEngineCommand& event) override;
  virtual void CloseWithResult(uint8_t pageResult);

  TWayfenApp* app;
  int32_t type = 0;
  DString caption;
  DString text;
  uint8_t modalBox = 0;
  uint8_t variant = 0;
  int32_t buttons = 0;
  uint8_t answeredByCaller = 0;
  uint8_t closeOnExternalPower = 0;
  int32_t command = -1;
  DString yesEvent;
  DString yesArgument;
  DString cancelEvent;
  DString cancelArgument;
  TCallbackZunte callbackRecord;
  uint8_t busy = 0;
  int32_t resultCode = 0;
  int32_t seconds;
  int32_t secondsLeft;

 private:
  void CallCallback();
  void DeliverEvent(const DString& name, const DString& argument);
  bool m_closed = false;
};
