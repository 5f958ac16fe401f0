/*
 * Draws a vertical bar with a pointer for the measured value and a mark with its text, both placed
 * relative to a reference value at the bar's middle. Loading fetches the bitmaps from the page and
 * sets ready, which Paint relies on before using them. Each paint reads a fresh radar record,
 * stores the bar's geometry in the members, and only then asks PositionOf for places, since that
 * method works from those members alone.
 */
#include "UserControlRadarBar.h"

#include <algorithm>
#include <cmath>

#include "DibIG.h"
#include "IDC.h"
#include "PDAUIEngineSkinSettings.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "elements/PDAUIEngineElementPage.h"

namespace {

constexpr const char* kRadarBarName = "usercontrolRadarBar";
constexpr const char* kBaseBitmap = "userControlRadaBarBase";
constexpr const char* kDistBitmap = "userControlRadaBarDist";
constexpr const char* kPointer1Bitmap = "userControlRadaBarPointer1";
constexpr const char* kPointer2Bitmap = "userControlRadaBarPointer2";
constexpr const char* kRadarBitmap = "userControlRadaBarRadar";
// The bar spans 100 units of the record from top to bottom.
constexpr double kUnitsPerBar = 0.01;
// The pointer starts this many pixels left of the bar's left edge.
constexpr int kPointerOverhang = 6;
// Offset from the bar's left edge at which the mark ends and its text begins.
constexpr int kRadarRight = 16;
constexpr int kTextBox = 40;
constexpr uint32_t kYellow = 0x00FFFF;

TRectIG Whole(const TDibIG& bitmap) {
  return TRectIG(0, 0, bitmap.Width(), bitmap.AbsHeight());
}

}  // namespace

TUserControlRadarBar::TUserControlRadarBar(TWayfenApp* appIn) : TAppUserControl(appIn, kRadarBarName) {}

void TUserControlRadarBar::OnContentLoaded() {
  if (page == nullptr) return;
  base = page->resources.GetBitmap(kBaseBitmap);
  distance = page->resources.GetBitmap(kDistBitmap);
  pointer1 = page->resources.GetBitmap(kPointer1Bitmap);
  pointer2 = page->resources.GetBitmap(kPointer2Bitmap);
  radar = page->resources.GetBitmap(kRadarBitmap);
  // One missing bitmap keeps the whole bar unpainted, so Paint can use the pointers without
  // testing them.
  ready = base != nullptr && distance != nullptr && pointer1 != nullptr && pointer2 != nullptr && radar != nullptr;
}

// Larger quantities sit lower. With top 0, bottom 200 and reference 50, scale is 2 and middle 100:
// 70 lands at 140, while 120 would give 240 and is clamped to 200.
int TUserControlRadarBar::PositionOf(double quantity) const {
  const double offset = (quantity - reference) * scale;
  // Converting a NaN to int is undefined, so it is caught here; an infinite offset goes to the end
  // its sign points to.
  if (!std::isfinite(offset)) return std::isnan(offset) ? middle : (offset < 0 ? top : bottom);
  const double at = std::clamp(middle + offset, static_cast<double>(top), static_cast<double>(bottom));
  return static_cast<int>(at);
}

void TUserControlRadarBar::Paint(IDC& dc, int ox, int oy) {
  if (app == nullptr || !ready || !app->EngineDoor().SpeedRadarBar_Visible()) return;
  TVisor_ZuntemapPocket::TRadar record;
  if (app->EngineDoor().MapView() == nullptr || !app->EngineDoor().MapView()->GetRadar(record)) return;
  const TPDAUIEnginePadding& p = style.padding;
  const int b = BorderWidth();
  const int left = ox + x + b + p.GetLeft();
  // The paint offset is included, so these and every result of PositionOf are in the coordinates
  // of dc.
  top = oy + y + b + p.GetTop();
  bottom = oy + y + height - b - p.GetBottom();
  // Border and padding can use up the whole height; std::clamp also needs its low bound not above
  // its high one.
  if (bottom <= top) return;
  middle = (top + bottom) / 2;
  scale = static_cast<float>((bottom - top) * kUnitsPerBar);
  reference = record.referencia;
  TPDAUIEngineBackground ground;
  ground.kind = TPDAUIEngineBackground::kNineSlice;
  ground.bitmap = base;
  ground.Paint(dc, TRectIG(left, top, left + base->Width(), bottom));
  // A value equal to the reference still gets pointer1; only a greater one switches to pointer2.
  TDibIG* pointer = record.referencia < record.valor ? pointer2 : pointer1;
  const int at = PositionOf(record.valor);
  const int ph = pointer->AbsHeight();
  // Centred on the position, with the bottom taken from the top plus ph so that odd heights
  // survive: ph 15 at 100 covers 93 to 108.
  dc.StretchDIBits_Transparent(TRectIG(left - kPointerOverhang, at - ph / 2, left + pointer->Width(), at - ph / 2 + ph),
                               Whole(*pointer), pointer, zw_skin::TransparencyColour());
  const int mark = PositionOf(record.marcador);
  const int rh = radar->AbsHeight();
  // Aligned by its right edge, so a wider bitmap grows to the left: 20 pixels wide, it starts 4
  // left of the bar.
  const TRectIG radarRect(left + kRadarRight - radar->Width(), mark - rh / 2, left + kRadarRight, mark - rh / 2 + rh);
  dc.StretchDIBits_Transparent(radarRect, Whole(*radar), radar, zw_skin::TransparencyColour());
  DrawMarkerText(dc, record.texto, left, radarRect.top);
}

// Colours, background mode and font are saved and put back, because whatever is painted next uses
// the same dc. Empty text returns before anything is changed.
void TUserControlRadarBar::DrawMarkerText(IDC& dc, const DString& text, int left, int radarTop) const {
  if (text.IsEmpty()) return;
  const TColorIG keptBk = dc.GetBkColor();
  const int keptMode = dc.GetBkMode();
  const TColorIG keptText = dc.GetTextColor();
  TFontIG* keptFont = dc.GetFont();
  dc.SetTextColor(style.foregrounds[kStateNormal]);
  // Without a stock font the text uses whichever font the dc already holds.
  if (font.stockFont != nullptr) dc.SetFont(font.stockFont);
  dc.SetBkColor(TColorIG(kYellow));
  dc.SetBkMode(IDC::kBkOpaque);
  TRectIG box(left + kRadarRight, radarTop, left + kRadarRight + kTextBox, radarTop + kTextBox);
  dc.DrawTextA(text, box, IDC::kDtWordBreak);
  dc.SetBkColor(keptBk);
  dc.SetBkMode(keptMode);
  dc.SetFont(keptFont);
  dc.SetTextColor(keptText);
}
