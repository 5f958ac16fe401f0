/*
 * Draws a sky picture and places a numbered label on it for each satellite in the page's list.
 * Paint works out the centre and radius once, and PaintSatellite turns each satellite's angles
 * into a point with SkyPoint, then draws the satellite bitmap and the label box over it. The list
 * is read at paint time and not copied, so it must stay valid during the paint. Labels are drawn
 * in list order, and a later one covers an earlier one where they overlap.
 */
#include "GadgetMapaSatelites.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "DibIG.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineSkinSettings.h"
#include "elements/PDAUIEngineElementPage.h"

namespace {

constexpr const char* kSatelliteBitmap = "pageSatellitesSkySatellite";
constexpr int kHorizonInset = 7;
constexpr int kLabelWidthLimit = 100;
constexpr int kLabelExtraWidth = 3;
// Label boxes of the satellites in use, by system; an unknown system takes
// the last.
constexpr uint32_t kSystemColours[] = {7895160, 13080875, 5556010, 2844359, 7154631};
constexpr uint32_t kOtherSystemColour = 11753291;
constexpr int kGalileo = 3;
constexpr double kPi = 3.14159265358979323846;

}  // namespace

TGadgetMapaSatelites::TGadgetMapaSatelites(TWayfenApp* appIn) : TAppWidget(appIn) {}

void TGadgetMapaSatelites::OnContentLoaded() {
  // Null without a page; the labels are then drawn without the satellite picture.
  satelliteBitmap = page != nullptr ? page->resources.GetBitmap(kSatelliteBitmap) : nullptr;
}

TPointIG TGadgetMapaSatelites::SkyPoint(const TPointIG& c, int radius, double azimuth, double elevation) {
  // Each angle is checked on its own: a bad azimuth becomes north but keeps its elevation, and a
  // bad elevation becomes the horizon but keeps its azimuth.
  if (!std::isfinite(azimuth)) azimuth = 0.0;
  elevation = std::isfinite(elevation) ? std::clamp(elevation, 0.0, 90.0) : 0.0;
  // Azimuth runs clockwise from north, while cosine and sine run anticlockwise from east, hence
  // the subtraction from a quarter turn. With centre (100, 100) and radius 97 the horizon lies at
  // 90, so azimuth 90 and elevation 0 give (190, 100).
  const double a = kPi / 2 - std::fmod(azimuth, 360.0) * kPi / 180;
  const double r = (90 - elevation) * (radius - kHorizonInset) / 90;
  return TPointIG(static_cast<int>(c.x + r * std::cos(a)), static_cast<int>(c.y - r * std::sin(a)));
}

void TGadgetMapaSatelites::LabelColours(const TInfoSatelite& satellite, TColorIG& box, TColorIG& text) {
  const int type = satellite.GetTipoSatelite();
  if (satellite.enUso != 0) {
    // The range test guards the table index, since the type comes from the satellite data and may
    // be negative or beyond the last entry.
    const bool known = type >= 0 && type < static_cast<int>(sizeof kSystemColours / sizeof kSystemColours[0]);
    box = TColorIG(known ? kSystemColours[type] : kOtherSystemColour);
    text = TColoresIG::F_White;
    return;
  }
  // A satellite not in use gets a white box, except that type 3 keeps its system colour; the black
  // text still tells it from one in use.
  box = type == kGalileo ? TColorIG(kSystemColours[kGalileo]) : TColoresIG::F_White;
  text = TColoresIG::F_Black;
}

DString TGadgetMapaSatelites::LabelText(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", number);
  return DString(text);
}

void TGadgetMapaSatelites::Paint(IDC& dc, int ox, int oy) {
  const TRectIG outer(ox + x, oy + y, ox + x + width, oy + y + height);
  if (outer.Width() <= 0 || outer.Height() <= 0) return;
  PaintStateFrame(dc, outer, kStateNormal);
  PaintSky(dc, outer);
  if (satellites == nullptr) return;
  const TRectIG content = ContentRectOf(outer);
  const TPointIG c((outer.left + outer.right) / 2, (outer.top + outer.bottom) / 2);
  const int radius = std::min(content.Width(), content.Height()) / 2;
  // At or below the inset SkyPoint's distance would be zero or negative, which would pile up the
  // labels or mirror them through the centre.
  if (radius <= kHorizonInset) return;
  for (int i = 0; i < satellites->Count(); ++i) {
    const TInfoSatelite* satellite = satellites->At(i);
    if (satellite != nullptr) PaintSatellite(dc, *satellite, c, radius);
  }
}

void TGadgetMapaSatelites::PaintSky(IDC& dc, const TRectIG& outer) const {
  if (imageBitmap == nullptr || imageBitmap->Width() <= 0 || imageBitmap->AbsHeight() <= 0) return;
  const double ratio = static_cast<double>(imageBitmap->Width()) / imageBitmap->AbsHeight();
  double w = outer.Width(), h = outer.Height();
  // The element's shorter side sets one dimension and the picture's ratio the other: a square
  // picture in 300 by 200 becomes 200 by 200 before the scale is applied.
  if (w > h) w = h * ratio;
  else h = w / ratio;
  const float scale = UiScale();
  const int sw = static_cast<int>(w * scale), sh = static_cast<int>(h * scale);
  const int cx = (outer.left + outer.right) / 2, cy = (outer.top + outer.bottom) / 2;
  // The right side is the left plus the full width, so an odd size keeps its last pixel: a width
  // of 5 runs from cx - 2 to cx + 3.
  dc.StretchDIBits_Transparent(TRectIG(cx - sw / 2, cy - sh / 2, cx - sw / 2 + sw, cy - sh / 2 + sh),
                               TRectIG(0, 0, imageBitmap->Width(), imageBitmap->AbsHeight()), imageBitmap,
                               zw_skin::TransparencyColour());
}

void TGadgetMapaSatelites::PaintSatellite(IDC& dc, const TInfoSatelite& satellite, const TPointIG& c, int radius) {
  const TPointIG at = SkyPoint(c, radius, satellite.azimut, satellite.elevacion);
  const DString text = LabelText(satellite.numero);
  TPointIG size(0, 0);
  if (engine != nullptr) engine->GetTextExtent(size, text, font, kLabelWidthLimit, 0);
  // The bitmap starts at the text's top-left corner and is not centred on the point; only the text
  // size is centred there.
  const int left = at.x - size.x / 2, top = at.y - size.y / 2;
  if (satelliteBitmap != nullptr) {
    const TRectIG whole(0, 0, satelliteBitmap->Width(), satelliteBitmap->AbsHeight());
    dc.StretchDIBits_Transparent(TRectIG(left, top, left + whole.right, top + whole.bottom), whole, satelliteBitmap,
                                 zw_skin::TransparencyColour());
  }
  // The extra width goes to the right: text of 20 by 12 at (100, 100) gives a box of 90, 94, 113,
  // 106.
  TRectIG box(left, top, left + size.x + kLabelExtraWidth, top + size.y);
  TColorIG fill, ink;
  LabelColours(satellite, fill, ink);
  dc.SetBrush(fill);
  dc.Rectangle(box);
  if (engine != nullptr) engine->DrawText(&dc, text, &box, font, ink, nullptr, IDC::kDtCenter | IDC::kDtVCenter, 1);
}
