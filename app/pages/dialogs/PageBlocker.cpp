#include "PageBlocker.h"

#include "ComandasZuntemap.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineCommandText.h"
#include "WayfenApp.h"
#include "windows.h"

namespace {

const uint32_t kShownMs = 1000;

DString Safe(const char* text) {
  return DString(text != nullptr ? text : "");
}

using TKeyDefinition = TPDAUIEngineKeysManager::TKeyDefinition;

// A function key by its name on the keyboard, any other by its title.
DString KeyName(const TKeyDefinition& definition) {
  const int first = static_cast<int>(VK_F1);
  const int last = static_cast<int>(VK_F24);
  if (definition.key < first || definition.key > last) return definition.title;
  DString name("F");
  name << (definition.key - first + 1);
  return name;
}

// The key that ends the lock: the power key's switch-off command, which
// unlocks while locked, else the lock's own switch (the screen's while the
// screen is off, the keys' otherwise). Empty when no key runs either.
DString UnlockKeyName(TPDAUIEngine& engine) {
  const int toggle = engine.screenOff != 0 ? kCmdScreenOff : kCmdLockKeys;
  for (int id : {static_cast<int>(kCmdShutDown), toggle}) {
    const DString command = EngineCommandText(id);
    const VectorS<TKeyDefinition>& all = engine.keysManager.definitions;
    for (int i = 0; i < all.Count(); ++i) {
      if (all.At(i)->command.Strcmp(command.Get_str()) == 0) return KeyName(*all.At(i));
    }
  }
  return DString();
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

// How the lock ends, in the user's language, under the lock's own text.
void TPageBlocker::ShowUnlockHint() {
  if (lblSubtext == nullptr) return;
  const DString keyName = UnlockKeyName(*engine);
  DString hint = engine->GetTranslatedText(DString(keyName.IsEmpty() ? "{R219}" : "{R218}"));
  hint.Sustituye("%s", keyName.Get_str());
  lblSubtext->SetText(hint);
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
      SetTexts(TextOr(lockText, "{R205}"), false);
      engine->locked = 1;
      engine->screenOff = mode == kLockScreenOff ? 1 : 0;
      ShowUnlockHint();
      if (mode == kLockScreenOff) app->EngineDoor().SetVideoPower(false);
      break;
    case kNotice:
      // A touch on the locked screen: it says that the keys are locked and
      // how to unlock them.
      SetTexts(TextOr(noticeText, "{R205}"), false);
      ShowUnlockHint();
      break;
    case kUnlock:
    case kUnlockScreenOn:
      SetTexts(TextOr(unlockText, "{R214}"), true);
      engine->locked = 0;
      engine->screenOff = 0;
      if (mode == kUnlockScreenOn) {
        Relayout();
        app->EngineDoor().SetVideoPower(true);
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
