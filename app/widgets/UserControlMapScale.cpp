#include "UserControlMapScale.h"

#include <algorithm>

#include "ConfigEngine.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "VisorPocket.h"
#include "WayfenApp.h"
#include "WidgetSupport.h"

namespace {

constexpr int kMinimumWidth = 60;
constexpr int kCells = 4;
// Text drawn centred over the bar (the flags of a centred single line).
constexpr int kScaleTextFlags = 33;

}  // namespace

TUserControlMapScale::TUserControlMapScale(TWayfenApp* appIn)
    : TAppUserControl(appIn, "usercontrolMapScale") {
  SetMinimumSize(kMinimumWidth, minimumHeight);
}

int TUserControlMapScale::GetPreferredHeight(int) const {
  TPointIG size(0, 0);
  if (engine != nullptr) engine->GetTextExtent(size, label.IsEmpty() ? DString("A") : label, font, 1024, 0);
  const int h = 2 * BorderWidth() + style.padding.GetTop() + style.padding.GetBottom() + size.y * 3 / 2;
  return std::clamp(h, minimumHeight, std::max(minimumHeight, maximumHeight));
}

int TUserControlMapScale::GetPreferredWidth(int) const {
  TPointIG size(0, 0);
  if (engine != nullptr && !label.IsEmpty()) engine->GetTextExtent(size, label, font, 1024, 0);
  const int w = size.x + style.padding.GetLeft() + style.padding.GetRight() + 2 * BorderWidth();
  return std::clamp(w, minimumWidth, std::max(minimumWidth, maximumWidth));
}

void TUserControlMapScale::Paint(IDC& dc, int ox, int oy) {
  if (app == nullptr || app->EngineDoor().Config().mapScaleDisplay.GetValor() == 0) return;
  PaintStateFrame(dc, widgets::OuterRect(*this, ox, oy), VisualState());
  TVisor_ZuntemapPocket* visor = app->EngineDoor().MapView();
  const TRectIG content = widgets::ContentRect(*this, ox, oy);
  if (visor == nullptr || content.Width() <= 0 || content.Height() <= 0) return;
  TPointIG first(content.left, content.top + font.size);
  TPointIG second(content.right, content.bottom);
  DString text;
  double metres = 0;
  if (!visor->DatosEscala(first, second, text, metres)) return;
  const int length = std::min(second.x - first.x, maximumWidth);
  const TRectIG bar(content.right - length, first.y, content.right, content.bottom);
  if (bar.Width() <= 0 || bar.Height() <= 0) return;
  TRectIG textPlace(bar.left, content.top, bar.right, bar.top);
  if (engine != nullptr) {
    engine->DrawText(&dc, text, &textPlace, font, style.foregrounds[kStateNormal].Negative(), nullptr,
                     kScaleTextFlags, 1);
  }
  PaintBar(dc, bar);
}

void TUserControlMapScale::PaintBar(IDC& dc, const TRectIG& bar) {
  dc.SetBrush(TColorIG(0u));
  dc.Rectangle(bar);
  const TColorIG dark(kDarkCell);
  const TColorIG light = style.foregrounds[kStateNormal];
  const int rowHeight = bar.Height() / 2 + 1;
  const int cell = std::max(1, bar.Width() / kCells);
  for (int row = 0; row < 2; ++row) {
    const int top = bar.top + row * (bar.Height() / 2);
    for (int i = 0; i < kCells; ++i) {
      const int left = bar.left + i * cell;
      const int right = i == kCells - 1 ? bar.right : left + cell;
      dc.SetBrush((i + row) % 2 == 0 ? dark : light);
      dc.Rectangle(TRectIG(left, top, right, std::min(top + rowHeight, bar.bottom)));
    }
  }
  dc.SetPen(dark, 1);
  dc.Rectangle_Vacio(bar);
}
