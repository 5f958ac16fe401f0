// The speed-camera bar: a vertical scale with the camera's mark and a
// pointer at the vehicle's speed, both placed against the map view's radar
// record; painted only while the engine shows a radar warning and the five
// skin bitmaps exist. Owned by its box; the application outlives it.
#pragma once

#include "AppWidget.h"

class TDibIG;
class TWayfenApp;

class TUserControlRadarBar : public TAppUserControl {
 public:
  explicit TUserControlRadarBar(TWayfenApp* app);

  void Paint(IDC& dc, int x, int y) override;

  // Where a quantity sits on the bar of the last paint: middle + (q - R) x
  // scale, clamped to top .. bottom (the middle for a value that is not a
  // number).
  int PositionOf(double quantity) const;

  // The skin's bitmaps, owned by the page's resources.
  TDibIG* base = nullptr;
  TDibIG* distance = nullptr;
  TDibIG* pointer1 = nullptr;
  TDibIG* pointer2 = nullptr;
  TDibIG* radar = nullptr;
  bool ready = false;
  // The bar of the last paint.
  int32_t middle = 0;
  double reference = 0.0;
  float scale = 0.0f;
  int32_t top = 0;
  int32_t bottom = 0;

 protected:
  void OnContentLoaded() override;

 private:
  void DrawMarkerText(IDC& dc, const DString& text, int left, int radarTop) const;
};
