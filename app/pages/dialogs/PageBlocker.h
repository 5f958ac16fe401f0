// The notice that goes with locking or unlocking the keys and the screen:
// on load it sets or clears the UI engine's lock flags by its mode, and it
// closes itself after a second.
#pragma once

#include "pages/AppPage.h"

class TPageBlocker : public TAppPage {
 public:
  enum Mode : int32_t { kLock, kLockScreenOff, kNotice, kUnlock, kUnlockScreenOn };

  TPageBlocker(TWayfenApp* app, int32_t mode, const char* lockText, const char* noticeText, const char* unlockText,
               const char* fourthText);

  void OnTimer(uint32_t interval, uint32_t now) override;
  void OnCommand(TPDAUIEngineCommand& event) override;
  // Always moving: the engine keeps ticking (with the screen off too) so
  // that the page's timer closes it on time.
  int HasAnimation() override;
  int32_t GetMode() const { return mode; }

 private:
  friend class TTestPeer;
  void OnLayoutLoaded() override;
  DString TextOr(const DString& text, const char* languageKey);
  void SetTexts(const DString& text, bool emptySubtext);
  void ShowUnlockHint();

  TPDAUIEngineElement* imgLock = nullptr;
  TPDAUIEngineElement* lblTitle = nullptr;
  TPDAUIEngineElement* lblText = nullptr;
  TPDAUIEngineElement* lblSubtext = nullptr;
  DString lockText;
  DString noticeText;
  DString unlockText;
  DString fourthText;
  int32_t mode;
};
