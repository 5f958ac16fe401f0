#include "PageMessageBox.h"

#include <algorithm>

#include "PDAUIEngine.h"
#include "PageInputSaveFiles.h"
#include "PDAUIEngineEventName.h"
#include "WayfenApp.h"
#include "fonts/PDAUIEngineShownText.h"
#include "widgets/WidgetSupport.h"

namespace {

// Icon and buttons of one type: yes, no, cancel shown.
struct TypeLook {
  const char* icon;
  bool yes;
  bool no;
  bool cancel;
};
const TypeLook kLooks[] = {
    {"commonInformation", true, false, false}, {"commonWarning", true, false, false},
    {"commonError", true, false, false},       {"commonQuestion", true, true, false},
    {"commonQuestion", true, true, true},      {"commonQuestion", true, true, false},
    {"commonInformation", false, false, false},
};
// A question is answered Yes or No; a notice is closed with OK.
constexpr const char* kYesLabel = "{K316}";
constexpr const char* kOkLabel = "{H1304}";

void Show(TPDAUIEngineElement* element, bool shown) {
  if (element != nullptr) element->SetVisible(shown);
}

// No line of text is shorter than this.
constexpr int kLeastLineHeight = 8;

// The most of a message the screen can show, lines as long as its longest
// side, as many as fit down it: a message of any length costs what is
// visible, not what was handed in.
size_t MessageRoom(const TPDAUIEngineSkinSettings& screen) {
  const int longest = std::max(screen.screenWidth, screen.screenHeight);
  return zw_shown_text::MostBytes(longest, longest / kLeastLineHeight);
}

}  // namespace

TPageMessageBox::TPageMessageBox(TWayfenApp* appIn, int secondsIn)
    : TAppPage(appIn, "pageMessageBox"),
      seconds(secondsIn),
      secondsLeft(secondsIn) {}

TPageMessageBox::~TPageMessageBox() {
  // A box that goes unanswered (the program quits, the pages above the
  // first are closed) answers as cancelled, so that nobody waits for ever.
  if (m_closed) return;
  m_closed = true;
  if (resultCode == 0) resultCode = kCancel;
  CallCallback();
  if (!answeredByCaller && type != kSaveQuestion) app->EngineDoor().EndMessageBox(resultCode);
}

void TPageMessageBox::OnTimer(uint32_t, uint32_t) {
  if (m_closed) return;
  --secondsLeft;
  if (closeOnExternalPower && app->onExternalPower) {
    StopTimer();
    CloseWithResult(0);
    return;
  }
  if (secondsLeft > 0 || seconds == 0) {
    ShowSecondsLeft();
    return;
  }
  // The countdown ran out: a cancel that its callback record does not hear of.
  StopTimer();
  resultCode = kCancel;
  Watch watch(this);
  DeliverEvent(cancelEvent, cancelArgument);
  if (watch.PageAlive()) CloseWithResult(0);
}

const TPDAUIEngineEventRow<TPageMessageBox> TPageMessageBox::kEvents[] = {
    {"load", &TPageMessageBox::Load},
    {"yes", &TPageMessageBox::AnswerYes},
    {"no", &TPageMessageBox::AnswerNo},
    {"cancel", &TPageMessageBox::AnswerCancel},
    {"showPageInputSaveFiles", &TPageMessageBox::OpenSaveFiles},
    {"showPageInputSaveFilesEnd", &TPageMessageBox::CloseAfterSaving},
};

void TPageMessageBox::OnCommand(TPDAUIEngineCommand& event) {
  if (m_closed && !Is(event, "load")) return;
  if (!DispatchEvent(*this, kEvents, event)) TPDAUIEngineElementPage::OnCommand(event);
}

// What the answers and the command run may delete this box: it is watched
// across every call-out.
void TPageMessageBox::AnswerNo(TPDAUIEngineCommand&) {
  Watch watch(this);
  resultCode = kNo;
  CallCallback();
  if (watch.PageAlive()) CloseWithResult(0);
}

void TPageMessageBox::AnswerCancel(TPDAUIEngineCommand&) {
  Watch watch(this);
  resultCode = kCancel;
  DeliverEvent(cancelEvent, cancelArgument);
  if (!watch.PageAlive()) return;
  CallCallback();
  if (watch.PageAlive()) CloseWithResult(0);
}

void TPageMessageBox::OpenSaveFiles(TPDAUIEngineCommand&) {
  auto save = std::make_unique<TPageInputSaveFiles>(app, TPageInputSaveFiles::kSaveAndQuit);
  save->returnEvent = TPDAUIEngineCommand(this, "showPageInputSaveFilesEnd");
  engine->OpenPage(std::move(save));
}

void TPageMessageBox::CloseAfterSaving(TPDAUIEngineCommand&) {
  Watch watch(this);
  CallCallback();
  if (watch.PageAlive()) CloseWithResult(1);
}

void TPageMessageBox::CloseWithResult(uint8_t pageResult) {
  // One answer per box, however often the page is told to close.
  if (m_closed) return;
  m_closed = true;
  if (!answeredByCaller && type != kSaveQuestion) app->EngineDoor().EndMessageBox(resultCode);
  Close(pageResult);
}

void TPageMessageBox::Load(TPDAUIEngineCommand&) {
  const char* const ids[] = {"imgIcon", "lblTitle", "boxBody",    "boxMessage", "boxImage", "lblText",
                             "lblSubText", "lblSeconds", "btnYes", "btnNo",      "btnCancel"};
  TPDAUIEngineElement** const slots[] = {&imgIcon, &lblTitle,   &boxBody, &boxMessage, &boxImage, &lblText,
                                         &lblSubText, &lblSeconds, &btnYes, &btnNo,     &btnCancel};
  for (size_t i = 0; i < sizeof ids / sizeof ids[0]; ++i) *slots[i] = FindElementById(DString(ids[i]));
  if (lblText != nullptr) lblText->SetText(zw_shown_text::Cut(text, MessageRoom(engine->skinSettings)));
  if (lblTitle != nullptr) {
    lblTitle->SetText(caption.Length() != 0 ? caption : engine->GetTranslatedText(DString("{E1}")));
  }
  ShowType();
  if (seconds > 0) {
    ShowSecondsLeft();
    timerInterval = 1000;
    StartTimer();
  }
  Relayout();
}

void TPageMessageBox::ShowType() {
  if (type < kInformation || type > kNotice) return;
  const TypeLook& look = kLooks[type];
  if (imgIcon != nullptr) {
    // The image attribute alone is read at load only; the bitmap is the
    // skin's and stays in its cache.
    imgIcon->SetAttribute("image", look.icon);
    imgIcon->imageBitmap = resources.GetBitmap(look.icon);
  }
  const bool shortCountdown = type == kInformation && seconds >= 1 && seconds <= 5;
  Show(btnYes, look.yes && !shortCountdown);
  widgets::SetText(btnYes, engine->GetTranslatedText(DString(look.no ? kYesLabel : kOkLabel)));
  Show(btnNo, look.no);
  Show(btnCancel, look.cancel);
  Show(lblSubText, false);
  Show(lblSeconds, seconds > 3);
  FocusDefaultButton();
}

void TPageMessageBox::FocusDefaultButton() {
  // The first button shown answers Return: "yes", else "no", else "cancel".
  for (TPDAUIEngineElement* button : {btnYes, btnNo, btnCancel}) {
    if (button != nullptr && button->visible && button->isFocusable) {
      SetFocus(button);
      return;
    }
  }
}

void TPageMessageBox::ShowSecondsLeft() {
  if (lblSeconds == nullptr) return;
  lblSeconds->SetText(seconds > 3
                          ? app->EngineDoor().FormateaTiempo(secondsLeft, false, secondsLeft > 60, true)
                          : DString(""));
}

void TPageMessageBox::AnswerYes(TPDAUIEngineCommand&) {
  resultCode = kYes;
  Watch watch(this);
  DeliverEvent(yesEvent, yesArgument);
  if (!watch.PageAlive() || m_closed) return;
  if (type == kWarning) {
    CallCallback();
    if (watch.PageAlive()) CloseWithResult(0);
    return;
  }
  if (command == -1 && type == kSaveQuestion) {
    TPDAUIEngineCommand save(this, "showPageInputSaveFiles");
    OnCommand(save);
    return;
  }
  if (command != -1) app->ExecuteAppCommand(command, nullptr, -1, nullptr);
  if (!watch.PageAlive() || m_closed) return;
  CallCallback();
  if (watch.PageAlive()) CloseWithResult(1);
}

void TPageMessageBox::CallCallback() {
  // Heard once: a callback that deletes the box must not hear it again
  // from the destructor.
  if (callbackRecord.funcion == nullptr || m_calledBack) return;
  m_calledBack = true;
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
