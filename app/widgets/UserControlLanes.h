// The lanes ahead (field 364, one picture per character) while the lane
// point (field 300) is less than a kilometre away and the lane setting is
// on. Owned by its parent; the application outlives it.
#pragma once

#include "AppWidget.h"

class TWayfenApp;

class TUserControlLanes : public TAppUserControl {
 public:
  explicit TUserControlLanes(TWayfenApp* app);

  void Paint(IDC& dc, int x, int y) override;
  TPDAUIEngineElement* HitTest(int px, int py) override;

  // A lane text longer than kLongText shortened around its active lanes
  // (the capitals right after a digit).
  static DString Shortened(const DString& text);
  // The width the pictures of text take at scale s.
  static int TextWidth(const DString& text, float s);

  static constexpr double kNearest = 0.0001;
  static constexpr double kFarthest = 1000.0;
  static constexpr int kLongText = 10;
  static constexpr int kMinimumHeight = 40;

  bool lanesShown = false;
};
