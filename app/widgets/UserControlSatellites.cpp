/*
 * Shows the receiver's fix state by selecting a picture in an image list child at every paint,
 * then optionally stretches a mark from the same strip over the whole control. The child is looked
 * up once on loading and may be null, in which case only the base painting happens.
 */
#include "UserControlSatellites.h"

#include "CamposGlobal.h"
#include "Config.h"
#include "DibIG.h"
#include "IDC.h"
#include "PDAUIEngineSkinSettings.h"
#include "WidgetSupport.h"
#include "elements/PDAUIEngineElementImageList.h"

namespace {

constexpr const char* kSatellitesName = "usercontrolSatellites";
constexpr const char* kImageList = "imlSatellite";
// Whether a differential fix gets its mark over the picture.
constexpr const char* kMarkSetting = "SatellitesDifferentialMark";
constexpr int kDifferentialFix = 5;
// The mark's cell in the image list's strip.
constexpr int kMarkLeft = 288, kMarkRight = 320, kMarkBottom = 32;

}  // namespace

TUserControlSatellites::TUserControlSatellites(TWayfenApp* appIn) : TAppUserControl(appIn, kSatellitesName) {}

void TUserControlSatellites::OnContentLoaded() {
  satelliteImages = RequiredChild<TPDAUIEngineElementImageList>(kImageList);
}

void TUserControlSatellites::Paint(IDC& dc, int ox, int oy) {
  const int state = widgets::ReadField(app, kCampoEstadoFix).AsInteger();
  // Selected before the base class paints, so the picture matches the state just read; the mark
  // follows that painting to lie on top.
  if (satelliteImages != nullptr) satelliteImages->SetSelectedIndex(state);
  TAppUserControl::Paint(dc, ox, oy);
  const TvarConfig mark(kMarkSetting, 0);
  if (mark.GetValor() != 1 || state != kDifferentialFix || satelliteImages == nullptr) return;
  const TDibIG* strip = satelliteImages->imageBitmap;
  // A strip smaller than 320 by 32 does not contain the mark's cell, so nothing is copied from it.
  if (strip == nullptr || strip->Width() < kMarkRight || strip->AbsHeight() < kMarkBottom) return;
  const TRectIG whole(ox + x, oy + y, ox + x + width, oy + y + height);
  dc.StretchDIBits_Transparent(whole, TRectIG(kMarkLeft, 0, kMarkRight, kMarkBottom), strip,
                               zw_skin::TransparencyColour());
}
