#include "PageInputBox.h"

#include "WayfenApp.h"

namespace {
DString Text(const char* text) {
  return DString(text != nullptr ? text : "");
}
}  // namespace

TPageInputBox::TPageInputBox(TWayfenApp* appIn, const char* titleIn, const char* messageIn,
                             const char* textIn, const char* unitsIn, TPDAUIEngineElement* elementIn,
                             int kindIn, int answerEngineIn, int flagIn)
    : TPDAUIEngineElementPage(appIn->Engine(), DString("pageInputBox")),
      title(Text(titleIn)),
      message(Text(messageIn)),
      text(Text(textIn)),
      units(Text(unitsIn)),
      element(elementIn),
      kind(kindIn),
      answerEngine(answerEngineIn != 0 ? 1 : 0),
      flag(flagIn),
      app(appIn) {}

TPageInputBox::~TPageInputBox() {
  // A box that goes without an answer (the program quits) still answers,
  // so that the engine library never waits for ever.
  Answer(0);
}

void TPageInputBox::OnCommand(TPDAUIEngineCommand& event) {
  if (event.name.Strcmp("ok") == 0) {
    if (event.argument.Length() > 0) text = event.argument;
    Answer(1);
    returnEvent.argument = text;
    Close(1);
  } else if (event.name.Strcmp("cancel") == 0) {
    Answer(0);
    Close(0);
  } else {
    TPDAUIEngineElementPage::OnCommand(event);
  }
}

void TPageInputBox::Answer(int answer) {
  if (m_answered) return;
  m_answered = true;
  if (answerEngine) app->engineInterface.EndInputText(answer, text.Get_str());
}
