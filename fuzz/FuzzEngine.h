// An engine for the page fuzz targets: no window, no message loop, every
// platform question answered "no".
#pragma once

#include "PDAUIEngine.h"

class FuzzEngine : public TPDAUIEngine {
 public:
  int RunMessageLoop(int) override { return 1; }
  int MessageBox(const DString&, const DString&) override { return 1; }
  void Invalidate(int, bool) override {}
  void InvalidateElement(TPDAUIEngineElement*) override {}
  int ShowMenuAsWindow(TPDAUIEngineElement*, int, int) override { return 0; }
  bool IsSmallScreenDevice() override { return false; }
  int IsKeyComposing() override { return 0; }
  int OpenPlatformInput(TPDAUIEngineElement*) override { return 0; }
  int IsPlatformQueryA() override { return 0; }
  int IsPlatformQueryB() override { return 0; }
  int IsPlatformQueryC() override { return 0; }
  void SetScreenMode(int, bool) override {}
};
