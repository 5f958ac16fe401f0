/*
 * Draws a rounded badge with a text in the top right corner of a rectangle, through one shared
 * object made on first use. The badge is as high as the rectangle's shorter side and grows to the
 * left for longer texts.
 */
#include "AppIcon.h"

#include <algorithm>

#include "EstadoDC.h"
#include "FontIG.h"
#include "IDC.h"
#include "PalabrasStr.h"

namespace {

constexpr int kMaxFuente = 512;
constexpr long long kMaxLado = 0x3FFFFFFF;

// Light colours take black text; the rest white.
TColorIG ColorTexto(TColorIG colour) {
  // The weights add up to 256, so the shift gives a brightness from 0 to 255: pure green gives 149
  // and takes white text.
  const int luma = (77 * colour.red + 150 * colour.green + 29 * colour.blue) >> 8;
  return luma > 186 ? TColoresIG::F_Black : TColoresIG::F_White;
}

}  // namespace

TAppIcon* TAppIcon::GetThis() {
  static TAppIcon* icon = new TAppIcon();  // lives for the whole process
  return icon;
}

bool TAppIcon::Pinta_IconoBadgeNumber(IDC& dc, const TRectIG& rect, const char* text, TColorIG colour,
                                      bool ring) {
  if (text == nullptr || text[0] == 0 || rect.IsEmpty()) return false;
  // Differences are taken in 64 bits, since far apart edges could overflow an int.
  const long long rectWidth = static_cast<long long>(rect.right) - rect.left;
  const long long rectHeight = static_cast<long long>(rect.bottom) - rect.top;
  const int side = static_cast<int>(std::min({rectWidth, rectHeight, kMaxLado}));
  TFontIG font("arial", static_cast<int>(std::clamp<long long>(side * 3LL / 5, 1, kMaxFuente)), true);
  const int textWidth = TPalabrasStr::Ancho(dc, font, text);
  // A short text gives a circle, a longer one a pill. In a 60 by 20 rectangle a 30 pixel text
  // needs 30 + 10 = 40, so the badge takes the right 40 pixels; the rectangle's width is the
  // limit.
  const long long width = std::min(rectWidth, std::max<long long>(side, textWidth + side / 2LL));
  const TRectIG badge(static_cast<int>(rect.right - width), rect.top, rect.right,
                      zw_pictures::Suma(rect.top, side));

  zw_pictures::TEstadoDC keep(dc);
  dc.SetBrush(colour);
  dc.Rectangle_Arrodonit(badge, side / 2);
  if (ring) {
    dc.SetPen(TColoresIG::F_White, std::max(1, side / 10));
    dc.Rectangle_Arrodonit_Vacio(badge, side / 2);
  }
  dc.SetFont(&font);
  dc.SetTextColor(ColorTexto(colour));
  dc.SetBkMode(IDC::kBkTransparent);
  TRectIG area = badge;
  dc.DrawTextA(text, -1, area, IDC::kDtCenter | IDC::kDtVCenter | IDC::kDtSingleLine);
  return true;
}
