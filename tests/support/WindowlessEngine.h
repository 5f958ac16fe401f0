// The UI engine without a window, for tests, benchmarks and fuzz targets:
// pages paint straight into a 480 x 800 bitmap, and the platform answers as
// a touch handheld's.
#pragma once

#include "DibIG.h"
#include "PDAUIEngine.h"

namespace zw_support {

constexpr int kWidth = 480;
constexpr int kHeight = 800;

class WindowlessEngine : public TPDAUIEngine {
 public:
  WindowlessEngine() {
    skinSettings.screenWidth = kWidth;
    skinSettings.screenHeight = kHeight;
    m_frame.Crea(kWidth, -kHeight, 32);
    backBuffer.SetTarget(&m_frame);
  }
  ~WindowlessEngine() override {
    while (PageCount() > 0) ClosePage(TopPage(), true);
  }
  int RunMessageLoop(int) override { return 1; }
  int MessageBox(const DString&, const DString&) override { return 1; }
  void Invalidate(int, bool) override {}
  void InvalidateElement(TPDAUIEngineElement*) override {}
  int ShowMenuAsWindow(TPDAUIEngineElement*, int, int) override { return 0; }
  bool IsSmallScreenDevice() override { return false; }
  int IsKeyComposing() override { return 0; }
  int OpenPlatformInput(TPDAUIEngineElement*) override { return 0; }
  int IsPlatformQueryA() override { return 1; }
  int IsPlatformQueryB() override { return 1; }
  int IsPlatformQueryC() override { return 0; }
  void SetScreenMode(int mode, bool) override { screenMode = mode; }

  // What the pages painted.
  const TDibIG& Frame() const { return m_frame; }

 private:
  TDibIG m_frame;
};

}  // namespace zw_support
