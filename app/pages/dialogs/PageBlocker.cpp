#include "PageBlocker.h"

#include "PDAUIEngine.h"
#include "WayfenApp.h"

namespace {

const uint32_t kShownMs = 1000;

DString Safe(const char* text) {
  return DString(text != nullptr ? text : "");
}

}  // namespace

TPageBlocker::TPageBlocker(TWayfenApp* appIn, int32_t modeIn, const char* lockTextIn, const char* noticeTextIn,
                           const char* unlockTextIn, const char* fourthTextIn)
    : TAppPage(appIn, "pageBlocker"),
      lockText(Safe(lockTextIn)),
      noticeText(Safe(noticeTextIn)),
      unlockText(Safe(unlockTextIn)),
      fourthText(Safe(fourthTextIn)),
      mode(modeIn) {}

DString TPageBlocker::TextOr(const DString& text, const char* languageKey) {
  return text.Length() > 0 ? text : engine->GetTranslatedText(DString(languageKey));
}

void TPageBlocker::SetTexts(const DString& text, bool emptySubtext) {
  if (lblText != nullptr) lblText->SetText(text);
  if (emptySubtext && lblSubtext != nullptr) lblSubtext->SetText(DString());
}

void TPageBlocker::OnLayoutLoaded() {
  imgLock = FindElementById(DString("imgLock"));
  lblTitle = FindElementById(DString("lblTitle"));
  lblText = FindElementById(DString("lblText"));
  lblSubtext = FindElementById(DString("lblSubtext"));
  if (lblTitle != nullptr && lblTitle->label.Length() == 0) lblTitle->SetText(engine->skinSettings.applicationTitle);
  switch (mode) {
    case kLock:
    case kLockScreenOff:
      SetTexts(TextOr(lockText, "{R205}"), true);
      engine->locked = 1;
      engine->screenOff = mode == kLockScreenOff ? 1 : 0;
      if (mode == kLockScreenOff) app->engineInterface.SetVideoPower(false);
      break;
    case kNotice:
      if (noticeText.Length() > 0 && lblSubtext != nullptr) lblSubtext->SetText(DString());
      SetTexts(TextOr(noticeText, "{R203}"), false);
      break;
    case kUnlock:
    case kUnlockScreenOn:
      SetTexts(TextOr(unlockText, "{R214}"), true);
      engine->locked = 0;
      engine->screenOff = 0;
      if (mode == kUnlockScreenOn) {
        Relayout();
        app->engineInterface.SetVideoPower(true);
      }
      break;
    default:
      break;
  }
  timerInterval = kShownMs;
  StartTimer();
  Invalidate();
}

void TPageBlocker::OnTimer(uint32_t interval, uint32_t now) {
  TPDAUIEngineElementPage::OnTimer(interval, now);
  if (!closing) Close(1);
}

void TPageBlocker::OnCommand(TPDAUIEngineCommand& event) {
  if (event.name.Strcmp("load") == 0) return;
  TPDAUIEngineElementPage::OnCommand(event);
}

int TPageBlocker::HasAnimation() {
  return 1;
}
