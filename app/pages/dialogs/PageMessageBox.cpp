#include "PageMessageBox.h"

#include "PDAUIEngine.h"
#include "WayfenApp.h"

TPageMessageBox::TPageMessageBox(TWayfenApp* appIn, int secondsIn)
    : TPDAUIEngineElementPage(appIn->Engine(), DString("pageMessageBox")),
      app(appIn),
      seconds(secondsIn),
      secondsLeft(secondsIn) {}

TPageMessageBox::~TPageMessageBox() {
  // A box that goes unanswered (the program quits, the pages above the
  // first are closed) answers as cancelled, so that nobody waits for ever.
  if (m_closed) return;
  m_closed = true;
  if (resultCode == 0) resultCode = 2;
  CallCallback();
  if (!answeredByCaller && type != 5) app->engineInterface.EndMessageBox(resultCode);
}

void TPageMessageBox::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                             TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  TPDAUIEngineElementPage::OnLoad(engineIn, pageIn, parentIn, node, stream);
  if (seconds > 0) {
    timerInterval = 1000;
    StartTimer();
  }
}

void TPageMessageBox::OnTimer(uint32_t, uint32_t) {
  if (closeOnExternalPower && app->onExternalPower) {
    StopTimer();
    CloseWithResult(0);
    return;
  }
  if (--secondsLeft > 0) return;
  StopTimer();
  resultCode = 2;
  Watch watch(this);
  DeliverEvent(cancelEvent, cancelArgument);
  if (watch.PageAlive()) CloseWithResult(0);
}

void TPageMessageBox::OnCommand(TPDAUIEngineCommand& event) {
  if (m_closed) return;
  // What the events and the command run may delete this box: it is
  // watched across every call-out.
  Watch watch(this);
  if (event.name.Strcmp("yes") == 0 || event.name.Strcmp("ok") == 0) {
    resultCode = 6;
    DeliverEvent(yesEvent, yesArgument);
    if (!watch.PageAlive()) return;
    if (type == 1) {
      CallCallback();
      CloseWithResult(0);
      return;
    }
    if (command != -1) app->ExecuteAppCommand(command, nullptr, -1, nullptr);
    if (!watch.PageAlive()) return;
    CallCallback();
    CloseWithResult(1);
  } else if (event.name.Strcmp("no") == 0) {
    resultCode = 7;
    CallCallback();
    CloseWithResult(0);
  } else if (event.name.Strcmp("cancel") == 0) {
    resultCode = 2;
    DeliverEvent(cancelEvent, cancelArgument);
    if (!watch.PageAlive()) return;
    CallCallback();
    CloseWithResult(0);
  } else {
    TPDAUIEngineElementPage::OnCommand(event);
  }
}

void TPageMessageBox::CloseWithResult(uint8_t pageResult) {
  // One answer per box, however often the page is told to close.
  if (m_closed) return;
  m_closed = true;
  if (!answeredByCaller && type != 5) app->engineInterface.EndMessageBox(resultCode);
  Close(pageResult);
}

void TPageMessageBox::CallCallback() {
  if (callbackRecord.funcion == nullptr) return;
  callbackRecord.resultado = resultCode;
  callbackRecord.funcion(&callbackRecord);
}

void TPageMessageBox::DeliverEvent(const DString& name, const DString& argument) {
  if (name.Length() == 0 || engine == nullptr) return;
  const int index = engine->IndexOfPage(this);
  TPDAUIEngineCommand event(nullptr, name.Get_str());
  event.argument = argument;
  if (index > 0) {
    Watch watch(this);
    engine->PageAt(index - 1)->OnCommand(event);
    if (event.handled || !watch.PageAlive()) return;
  }
  uint8_t handled = 1;
  app->OnEngineCommand(name, argument, 0, &handled, nullptr);
}
