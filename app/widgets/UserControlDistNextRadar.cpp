/*
 * Turns the distance read at each paint into a label text and a bar length and colour, then lets
 * the base class draw the result. A missing or negative distance returns before that last step, so
 * nothing is drawn.
 */
#include "UserControlDistNextRadar.h"

#include <algorithm>

#include "WidgetSupport.h"
#include "elements/PDAUIEngineElementProgressBar.h"

namespace {

constexpr double kNear = 200.0;
constexpr double kMiddle = 500.0;

}  // namespace

TUserControlDistNextRadar::TUserControlDistNextRadar(TWayfenApp* appIn)
    : TAppUserControl(appIn, "usercontrolDistNextRadar") {}

void TUserControlDistNextRadar::OnContentLoaded() {
  titleLabel = OptionalChild("lblTitle");
  distanceBar = OptionalChild<TPDAUIEngineElementProgressBar>("pgbProgressbar");
}

void TUserControlDistNextRadar::Paint(IDC& dc, int ox, int oy) {
  const TValCampo value = widgets::ReadField(app, 351, false, true);
  const double d = value.TieneValor() ? value.numero : -1.0;
  if (distanceBar != nullptr) {
    distanceBar->minimumValue = 0;
    distanceBar->maximumValue = kRange;
    // The bar runs against the distance: 250 gives 750 of 1000, and 1000 or more leaves it empty.
    distanceBar->value = static_cast<int>(std::clamp(kRange - d, 0.0, static_cast<double>(kRange)));
  }
  widgets::SetText(titleLabel, value.texto);
  if (d < 0) return;
  if (distanceBar != nullptr) {
    distanceBar->style.foregrounds[kStateNormal] =
        TColorIG(d < kNear ? kNearColour : d < kMiddle ? kMiddleColour : kFarColour);
  }
  TAppUserControl::Paint(dc, ox, oy);
}
