// The map's scale bar: a chequered bar as long as a round distance at the
// map view's scale, with that distance above it, while the scale setting
// shows it. Owned by its parent; the application outlives it.
#pragma once

#include "AppWidget.h"

class TWayfenApp;

class TUserControlMapScale : public TAppUserControl {
 public:
  explicit TUserControlMapScale(TWayfenApp* app);

  int GetPreferredHeight(int availableWidth) const override;
  int GetPreferredWidth(int availableHeight) const override;
  void Paint(IDC& dc, int x, int y) override;

  static constexpr uint32_t kDarkCell = 2631720;

 private:
  void PaintBar(IDC& dc, const TRectIG& bar);
};
