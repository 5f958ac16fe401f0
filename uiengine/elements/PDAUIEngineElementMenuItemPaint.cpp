// A menu item's look: its state's frame, the label, the image, the check
// mark, the sub-menu arrow and the tool bar's overflow triangle.
#include <algorithm>

#include "DibIG.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineElementMenuItem.h"
#include "PDAUIEngineSkinSettings.h"

namespace {

constexpr int kLabelFlags = 262176;
constexpr int kOverflowLeftX = 201;
constexpr int kOverflowDownY = 49;
constexpr uint32_t kDisabledAlpha = 128;

// The skin's transparency colour, by this file's short name.
constexpr auto Transparency = &zw_skin::TransparencyColour;

// Brush and pen take the same colour, so the outline doesn't stand out from the filling.
void Triangle(IDC& dc, TColorIG colour, TPointIG a, TPointIG b, TPointIG c) {
  const TPointIG points[] = {a, b, c};
  dc.SetBrush(colour);
  dc.SetPen(colour);
  dc.Polygon(points, 3);
}

}  // namespace

int TPDAUIEngineElementMenuItem::LookState() {
  if (!enabled) return kStateDisabled;
  // Inside a tool bar the focus is never shown. In a menu it shows only when the item isn't
  // pressed, checked or holding an open sub-menu, and it comes before hover.
  if (inToolBar) {
    if (SubMenuOpen() || pressed || checked) return kStatePressed;
    return hover ? kStateHover : kStateNormal;
  }
  if (pressed || SubMenuOpen() || checked) return kStatePressed;
  if (IsFocused()) return kStateFocus;
  return hover ? kStateHover : kStateNormal;
}

void TPDAUIEngineElementMenuItem::Paint(IDC& dc, int ox, int oy) {
  if (!visible) return;
  // The element's x and y are relative to the origin passed in, so both are added to get the place
  // on the canvas.
  const TRectIG outer(ox + x, oy + y, ox + x + width, oy + y + height);
  const int state = LookState();
  // A pressed tool bar entry keeps its normal text colour.
  const TColorIG colour = style.foregrounds[inToolBar && pressed ? kStateNormal : state];
  // The frame goes first because the label, arrow, check mark and image are drawn over it.
  PaintStateFrame(dc, outer, state);
  const int border = BorderWidth();
  const TRectIG text(outer.left + border + style.padding.GetLeft(), outer.top + border + style.padding.GetTop(),
                     outer.right - border - style.padding.GetRight(),
                     outer.bottom - border - style.padding.GetBottom());
  // From here on 2 means right, 1 centre and 0 left; the open value 4 is settled by the skin's
  // direction.
  const int alignment = textAlign == 4 ? (g_skinSettings != nullptr && g_skinSettings->rightToLeft ? 2 : 0) : textAlign;
  const float s = ImageScale();
  // The tool bar's overflow entry shows a triangle for its label.
  const bool overflow = label.Strcmp("AAA") == 0;
  if (!overflow && showLabel && engine != nullptr) PaintLabel(dc, text, alignment, colour);
  if (overflow && imageBitmap == nullptr) PaintOverflowMark(dc, text, ox, oy, colour);
  if (!inToolBar && ChildCount() > 0) {
    // At scale 2 the arrow is 8 wide and 16 high and starts 16 pixels before the right edge. In a
    // text area from 10 to 50 its top lies at 10 + (40 - 16) / 2 = 22 and its tip at 30, the
    // middle of the area.
    const int w = static_cast<int>(4 * s), h = static_cast<int>(8 * s);
    const int left = outer.right - static_cast<int>(8 * s), top = text.top + (text.Height() - h) / 2;
    Triangle(dc, colour, TPointIG(left, top), TPointIG(left, top + h), TPointIG(left + w, top + h / 2));
  }
  // In a right-aligned item the check mark and the image move over to the right: with a text area
  // 100 wide at scale 1 they are shifted by 104. An empty label leaves them at the left.
  const int rtlShift = alignment == 2 && !label.IsEmpty() ? text.Width() + static_cast<int>(4 * s) : 0;
  if (showcheck && checked && checkMark != nullptr) PaintCheckMark(dc, outer, text, rtlShift);
  if (showImage && imageBitmap != nullptr) PaintImage(dc, outer, rtlShift);
}

void TPDAUIEngineElementMenuItem::PaintLabel(IDC& dc, const TRectIG& text, int alignment, TColorIG colour) {
  TRectIG area = text;
  // The label gives up the side where the image stands, by the same amount that
  // GetPreferredWidth() adds for it.
  if (showImage && imageBitmap != nullptr) {
    const int room = static_cast<int>(imageBitmap->Width() * ImageScale()) + style.padding.GetInner();
    (alignment == 2 ? area.right : area.left) += alignment == 2 ? -room : room;
  }
  int flags = kLabelFlags | (alignment == 1 ? 1 : alignment == 2 ? 2 : 0);
  flags |= textVAlign == 1 ? 4 : textVAlign == 2 ? 8 : 0;
  // Paint() has tested the engine before coming here.
  engine->DrawText(&dc, ShownLabel(), &area, font, colour, nullptr, flags, 0);
}

void TPDAUIEngineElementMenuItem::PaintOverflowMark(IDC& dc, const TRectIG& text, int ox, int oy,
                                                    TColorIG colour) const {
  const float s = ImageScale();
  // These are the sizes of a triangle lying flat, twice as wide as high: 16 by 8 at scale 2.
  const int w = static_cast<int>(8 * s), h = static_cast<int>(4 * s);
  const int left = text.left + static_cast<int>(s), top = text.top + static_cast<int>(2 * s);
  // Up when the bar is low on the screen, down when it is high; left when
  // the bar stands at the right.
  if (ox < kOverflowLeftX && oy > kOverflowDownY) {
    Triangle(dc, colour, TPointIG(left, top + h), TPointIG(left + w, top + h), TPointIG(left + w / 2, top));
  } else if (ox < kOverflowLeftX) {
    Triangle(dc, colour, TPointIG(left, top), TPointIG(left + w, top), TPointIG(left + w / 2, top + h));
  } else {
    // Pointing left, the triangle stands upright, so w and h change places: at scale 2 it is 8
    // wide and 16 high.
    Triangle(dc, colour, TPointIG(left + h, top), TPointIG(left + h, top + w), TPointIG(left, top + w / 2));
  }
}

void TPDAUIEngineElementMenuItem::PaintCheckMark(IDC& dc, const TRectIG& outer, const TRectIG& text,
                                                 int rtlShift) const {
  const TRectIG source(0, 0, checkMark->Width(), checkMark->AbsHeight());
  // The mark takes the place of a missing image, in a square whose side is the item's height. With
  // images turned off it goes to the right end of the text area, at its own width but stretched to
  // the item's height. An item that shows an image gets no mark; its checked state can then show
  // through imagePressed.
  if (showImage && imageBitmap == nullptr) {
    const int left = outer.left + rtlShift;
    dc.StretchDIBits_Transparent(TRectIG(left, outer.top, left + height, outer.bottom), source, checkMark,
                                 Transparency());
  } else if (!showImage) {
    dc.StretchDIBits_Transparent(TRectIG(text.right - checkMark->Width(), outer.top, text.right, outer.bottom),
                                 source, checkMark, Transparency());
  }
}

void TPDAUIEngineElementMenuItem::PaintImage(IDC& dc, const TRectIG& outer, int rtlShift) {
  const float s = ImageScale();
  const int w = static_cast<int>(imageBitmap->Width() * s), h = static_cast<int>(imageBitmap->AbsHeight() * s);
  TRectIG place;
  // Beside a label the image stands at the edge and is centred in height: 24 high in an item of
  // 40, it leaves 8 above. Without a label it is centred both ways and raised by one pixel.
  if (showLabel) {
    const int left = outer.left + BorderWidth() + rtlShift;
    place = TRectIG(left, outer.top + (height - h) / 2, left + w, outer.top + (height - h) / 2 + h);
  } else {
    const int left = outer.left + (width - w) / 2, top = outer.top + (height - h) / 2 - 1;
    place = TRectIG(left, top, left + w, top + h);
  }
  // The place was sized from the element's image, while the source rectangle below comes from the
  // bitmap chosen here, so a pressed or disabled image of another size is stretched to the same
  // place.
  TDibIG* bitmap = imageBitmap;
  // An open sub-menu brings out the pressed image only in a tool bar; in a menu the item must be
  // checked or pressed.
  if (enabled && imagePressed != nullptr && ((inToolBar && SubMenuOpen()) || checked || pressed)) bitmap = imagePressed;
  if (!enabled && imageDisabled != nullptr) bitmap = imageDisabled;
  const TRectIG source(0, 0, bitmap->Width(), bitmap->AbsHeight());
  if (enabled || imageDisabled != nullptr) {
    dc.StretchDIBits_Transparent(place, source, bitmap, Transparency());
    return;
  }
  // Without a disabled image the element image shows half transparent.
  TAdvStetchDIBitsData data;
  data.modo = kAdvTransparente | kAdvOpacidad;
  data.colorTransparente = Transparency().GetRGB();
  data.alpha = kDisabledAlpha;
  dc.StretchDIBits_Adv(place, source, bitmap, data);
}
