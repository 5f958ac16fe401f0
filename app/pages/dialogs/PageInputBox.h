// The text input page: a title, a message and the text being typed. It
// answers the engine library once, on "ok" and "cancel" alike, and hands
// its return event the typed text.
#pragma once

#include "elements/PDAUIEngineElementPage.h"

class TWayfenApp;

class TPageInputBox : public TPDAUIEngineElementPage {
 public:
  TPageInputBox(TWayfenApp* app, const char* title, const char* message, const char* text,
                const char* units, TPDAUIEngineElement* element, int kind, int answerEngine, int flag);
  ~TPageInputBox() override;

  void OnCommand(TPDAUIEngineCommand& event) override;

  DString title;
  DString message;
  DString text;
  DString units;
  // The element whose text is edited; not owned.
  TPDAUIEngineElement* element;
  int32_t kind;
  // Set when the engine library asked and waits for the answer.
  uint8_t answerEngine;
  int32_t flag;

 private:
  void Answer(int answer);
  bool m_answered = false;
  TWayfenApp* app;
};
