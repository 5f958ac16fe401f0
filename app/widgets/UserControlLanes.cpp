#include "UserControlLanes.h"

#include <cctype>

#include "ConfigEngine.h"
#include "DibIG.h"
#include "IDC.h"
#include "ImagenesCarril.h"
#include "WayfenApp.h"
#include "WidgetSupport.h"

namespace {

constexpr int kNarrowStep = 4;
constexpr int kWideStep = 32;
constexpr int kPadding = 8;
constexpr int kTopGap = 4;
constexpr int kKeptBefore = 7;
constexpr int kKeptLead = 3;
constexpr int kLeadFrom = 4;

bool Narrow(char c) {
  return (c >= '1' && c <= '9') || c == '(' || c == ')';
}

// The capitals that directly follow a digit: the lanes to take.
void ActiveLanes(const DString& text, int& first, int& last) {
  first = last = -1;
  const char* s = text.Get_str();
  for (int i = 1; s[i] != 0; ++i) {
    if (std::isupper(static_cast<unsigned char>(s[i])) && std::isdigit(static_cast<unsigned char>(s[i - 1]))) {
      if (first < 0) first = i;
      last = i;
    }
  }
}

}  // namespace

TUserControlLanes::TUserControlLanes(TWayfenApp* appIn) : TAppUserControl(appIn, "usercontrolLanes") {}

DString TUserControlLanes::Shortened(const DString& text) {
  const int n = text.Length();
  if (n <= kLongText) return text;
  int first = 0, last = 0;
  ActiveLanes(text, first, last);
  if (first < 0) return text;
  if (first < n - last) {
    const int cut = std::max(kKeptBefore, last + 1);
    if (cut >= n) return text;
    DString out = text.SubString(0, cut);
    out << ")";
    return out;
  }
  if (first < kLeadFrom) return text;
  DString out("(");
  out << text.SubString(first - kKeptLead + 1);
  return out;
}

int TUserControlLanes::TextWidth(const DString& text, float s) {
  int width = 0;
  int kind = -1;
  for (const char* c = text.Get_str(); *c != 0; ++c) {
    const int now = Narrow(*c) ? 0 : 1;
    if (now == kind) continue;
    kind = now;
    width += static_cast<int>((now == 0 ? kNarrowStep : kWideStep) * s);
  }
  return width;
}

TPDAUIEngineElement* TUserControlLanes::HitTest(int px, int py) {
  return lanesShown ? TAppUserControl::HitTest(px, py) : nullptr;
}

void TUserControlLanes::Paint(IDC& dc, int ox, int oy) {
  lanesShown = false;
  if (app == nullptr || !app->EngineDoor().Config().laneDisplay.IsOn()) return;
  const TValCampo distance = widgets::ReadField(app, 300, true, false);
  if (!distance.TieneValor() || distance.numero < kNearest || distance.numero > kFarthest) return;
  DString text = widgets::ReadField(app, 364).texto;
  if (text.IsEmpty()) return;
  const float s = widgets::SkinScale();
  if (height < kMinimumHeight * s) height = static_cast<int>(kMinimumHeight * s);
  if (text.Get_str()[0] == '#') text = text.SubString(1);
  text = Shortened(text);
  const TRectIG outer = widgets::OuterRect(*this, ox, oy);
  PaintStateFrame(dc, TRectIG(outer.left, outer.top, outer.left + TextWidth(text, s) + static_cast<int>(kPadding * s),
                              outer.bottom), VisualState());
  const TRectIG content = widgets::ContentRect(*this, ox, oy);
  int left = content.left;
  const int top = content.top + static_cast<int>(kTopGap * s);
  int kind = -1, lastWidth = 0;
  for (const char* c = text.Get_str(); *c != 0; ++c) {
    const int now = Narrow(*c) ? 0 : 1;
    if (kind >= 0 && now != kind) left += lastWidth;
    kind = now;
    const TDibIG* picture = TImagenesCarril::GetDibLaneInfoChar(*c);
    if (picture == nullptr) continue;
    const int w = static_cast<int>(picture->Width() * s), h = static_cast<int>(picture->AbsHeight() * s);
    dc.StretchDIBits_Transparent(TRectIG(left, top, left + w, top + h),
                                 TRectIG(0, 0, picture->Width(), picture->AbsHeight()), picture,
                                 TColorIG(widgets::kSkinTransparent));
    lastWidth = w;
  }
  lanesShown = true;
}
