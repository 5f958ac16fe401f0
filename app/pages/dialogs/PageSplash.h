// The start-up page: its tick runs the engine library's second start-up
// stage while the splash picture shows, then the hardware settings and the
// start-up files, and the page closes with 1 to go on, 0 to end.
#pragma once

#include "pages/AppPage.h"


class TPageSplash : public TAppPage {
 public:
  // The splash picture as the background of the shown page's image box, centred
  // when it fits the screen, else stretched; a skin's own background stays.
  static void ShowSplashImage(TWayfenApp& owner, TPDAUIEngineElementPage& shown, TPDAUIEngineElement* box);

  enum State : int { kStart = 0, kInitialising = 1, kReady = 2, kDone = 3, kAborted = 33 };

  explicit TPageSplash(TWayfenApp* app);
  ~TPageSplash() override;

  void SetBounds(int32_t x, int32_t y, int32_t width, int32_t height) override;
  // It places itself in its own SetBounds: a layout's placing ahead takes that one.
  bool SetBoundsAhead(int32_t left, int32_t top, int32_t w, int32_t h) override {
    return TPDAUIEngineElement::SetBoundsAhead(left, top, w, h);
  }
  void OnTimer(uint32_t interval, uint32_t now) override;
  void OnCommand(TPDAUIEngineCommand& event) override;
  // The slow processes' progress text, shown while the splash is alone.
  void SetStatus(const char* text);

  uint8_t startedWithoutWaiting = 0;
  int state = kStart;

 private:
  friend class TTestPeer;
  void Load();
  void SetSplashImage();
  void FitImageBox(int width, int height);
  void Step();
  DString statusText;
  // Found at "load"; any of them may be missing from a skin.
  TPDAUIEngineElement* boxImage = nullptr;
  TPDAUIEngineElement* lblVersion = nullptr;
  TPDAUIEngineElement* lblBuildNumber = nullptr;
  TPDAUIEngineElement* lblStatus = nullptr;
};

// The largest width x height of the bitmap's shape that fits the page
// (both 0 when either has no size).
void FitSplashImage(int bitmapWidth, int bitmapHeight, int pageWidth, int pageHeight, int& width, int& height);
