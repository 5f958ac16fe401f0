/*
 * Shows the picture of the next manoeuvre, or an arrow to the target when there is none to show at
 * full size. Paint reads the field each time and FullPictureWanted picks the layout: the large
 * picture alone, placed by FullPicturePlace, or the arrow with the picture small in a corner. The
 * arrow is an owned gadget that is loaded, sized and painted from here, so its rectangle has to
 * follow this one.
 */
#include "GadgetNextManuobre.h"

#include <algorithm>

#include "DibIG.h"
#include "GadgetArrowGoto.h"
#include "IDC.h"
#include "WayfenApp.h"
#include "WidgetSupport.h"

namespace {

// Below this the content is too small to keep a picture's own size.
constexpr int kSmallContent = 32;
// A picture this much taller than the content is fitted into it.
constexpr int kTallExcess = 20;
// A picture without alpha has a margin of its own drawn off.
constexpr int kOpaqueInset = 4;
constexpr int kOpaqueShift = 3;

TRectIG Centred(const TRectIG& content, int w, int h) {
  // A picture larger than the content gets a negative offset and sticks out about equally on both
  // sides.
  const int left = content.left + (content.Width() - w) / 2;
  const int top = content.top + (content.Height() - h) / 2;
  return TRectIG(left, top, left + w, top + h);
}

// The picture scaled to fit the content with its aspect ratio kept.
TRectIG Fitted(const TRectIG& content, int iw, int ih) {
  const long long cw = content.Width(), ch = content.Height();
  // Compares the two ratios by cross-multiplying, in long long so that the products do not
  // overflow. A 40 by 40 picture in 100 by 50 gives 2000 < 4000, so the height rules and the
  // result is 50 by 50. The caller has already ruled out zero sizes, which would divide by zero.
  if (iw * ch < ih * cw) return Centred(content, static_cast<int>(iw * ch / ih), static_cast<int>(ch));
  return Centred(content, static_cast<int>(cw), static_cast<int>(ih * cw / iw));
}

}  // namespace

TGadgetNextManuobre::TGadgetNextManuobre(TWayfenApp* appIn, int32_t field)
    : TAppWidget(appIn), arrow(std::make_unique<TGadgetArrowGoto>(appIn)), fieldId(field) {
  widgets::SetPadding(*this, 0);
  SetMinimumSize(64, 64);
  align = kCenter;
  pack = kCenter;
}

TGadgetNextManuobre::~TGadgetNextManuobre() = default;

void TGadgetNextManuobre::OnContentLoaded() {
  // Copied before the arrow loads, and only here: a later change of this gadget's colour does not
  // reach the arrow by itself.
  arrow->style.foregrounds[kStateNormal] = style.foregrounds[kStateNormal];
  arrow->OnLoad(engine, page, this, nullptr, nullptr);
}

void TGadgetNextManuobre::SetBounds(int32_t px, int32_t py, int32_t w, int32_t h) {
  TAppWidget::SetBounds(px, py, w, h);
  // The arrow takes the same position and not (0, 0), because Paint hands it the same origin.
  arrow->SetBounds(px, py, w, h);
}

bool TGadgetNextManuobre::FullPictureWanted(const TDibIG* icon, bool manoeuvre) const {
  if (!manoeuvre) return false;
  // With this setting at 1 the full layout is chosen even without a picture; Paint then leaves
  // just the frame.
  if (app != nullptr && app->EngineDoor().Config().manoeuvreDisplay.GetValor() == 1) return true;
  return icon != nullptr && icon->Width() >= kFullIconWidth;
}

TRectIG TGadgetNextManuobre::FullPicturePlace(const TRectIG& content, int iw, int ih, bool hasAlpha, bool centred) {
  TRectIG place = content;
  if (iw <= 0 || ih <= 0) return TRectIG(content.left, content.top, content.left, content.top);
  // In a content 60 high, a picture 80 high is still handled below, while one of 81 is fitted
  // here.
  if (content.Width() < kSmallContent || content.Height() < kSmallContent || ih > content.Height() + kTallExcess) {
    place = Fitted(content, iw, ih);
  } else if (centred) {
    place = iw > content.Width() || ih > content.Height() ? Fitted(content, iw, ih) : Centred(content, iw, ih);
  } else {
    // When not centred, the picture's own size is ignored: it fills a square in the middle of a
    // wide content, 60 by 60 in one of 100 by 60.
    const int excess = content.Width() - content.Height();
    if (excess > 0) {
      place.left += excess / 2;
      place.right -= excess - excess / 2;
    }
  }
  if (!hasAlpha) {
    // A place of 0, 0, 64, 64 becomes 7, 4, 63, 60: four pixels less on each side, then three to
    // the right.
    place = TRectIG(place.left + kOpaqueInset + kOpaqueShift, place.top + kOpaqueInset,
                    place.right - kOpaqueInset + kOpaqueShift, place.bottom - kOpaqueInset);
  }
  return place;
}

void TGadgetNextManuobre::Paint(IDC& dc, int ox, int oy) {
  PaintStateFrame(dc, widgets::OuterRect(*this, ox, oy), VisualState());
  const TRectIG content = widgets::ContentRect(*this, ox, oy);
  const TValCampo value = widgets::ReadField(app, fieldId);
  const TDibIG* icon = static_cast<const TDibIG*>(value.objeto);
  // A picture without size counts as none, so the code below never divides by or blits from an
  // empty one.
  if (icon != nullptr && (icon->Width() <= 0 || icon->AbsHeight() <= 0)) icon = nullptr;
  const bool manoeuvre = value.TieneValor() && value.numero >= 0;
  if (!FullPictureWanted(icon, manoeuvre)) {
    // Painted first, so that the small picture lies on top of it.
    arrow->Paint(dc, ox, oy);
    if (icon == nullptr || content.Width() <= 0 || content.Height() <= 0) return;
    const int third = content.Width() / 3, thirdHigh = content.Height() / 3;
    const TRectIG corner(content.right - third, content.top, content.right, content.top + thirdHigh);
    dc.StretchDIBits(corner, TRectIG(0, 0, icon->Width(), icon->AbsHeight()), icon);
    return;
  }
  if (icon == nullptr || content.Height() <= 0) return;
  const TRectIG place =
      FullPicturePlace(content, icon->Width(), icon->AbsHeight(), icon->Tiene_Alphas(), align == kCenter);
  dc.StretchDIBits_Transparent(place, TRectIG(0, 0, icon->Width(), icon->AbsHeight()), icon,
                               TColorIG(widgets::kSkinTransparent));
}
