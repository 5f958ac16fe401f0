// The about page: the splash picture with the version, the build and the
// device's extra information, and the licence texts on request. Any key
// released closes it.
#pragma once

#include "DialogPage.h"


class TPageHelpAbout : public TDialogPage {
 public:
  explicit TPageHelpAbout(TWayfenApp* app);

  void SetBounds(int32_t x, int32_t y, int32_t width, int32_t height) override;
  // It places itself in its own SetBounds: a layout's placing ahead takes that one.
  bool SetBoundsAhead(int32_t left, int32_t top, int32_t w, int32_t h) override {
    return TPDAUIEngineElement::SetBoundsAhead(left, top, w, h);
  }
  void OnKeyUp(int key, bool& handled, uint32_t heldMs) override;
  void OnCommand(TPDAUIEngineCommand& event) override;

 private:
  friend class TTestPeer;
  static const TPDAUIEngineEventRow<TPageHelpAbout> kEvents[];

  // The event handlers.
  void ShowFirstDetail(TPDAUIEngineCommand&);
  void ShowSecondDetail(TPDAUIEngineCommand&);

  void Load(TPDAUIEngineCommand&);
  void SetSplashImage();
  void ShowExtraInfo();
  void ShowDetail(const char* bitmapName);
  void ShowCredits(TPDAUIEngineCommand&);
  // Found at "load"; any of them may be missing from a skin.
  TPDAUIEngineElement* lblVersion = nullptr;
  TPDAUIEngineElement* lblIBoot = nullptr;
  TPDAUIEngineElement* lblExtraData = nullptr;
  TPDAUIEngineElement* lblBuildNumber = nullptr;
  TPDAUIEngineElement* boxImage = nullptr;
};
