/*
 * Shows a bitmap that can be zoomed and panned within the content area, with an optional mark on
 * it. Buttons, wheel, drag and double click change zoom or pan and then call Changed, which
 * clamps, raises the command if there is one and invalidates. Paint centres the picture, shifts it
 * by the pan and records the rectangle in imageRect, which OnMouseDown needs to turn a tap into
 * bitmap coordinates. A mark can therefore be set only after a paint.
 */
#include "PDAUIEngineElementImageZoomeableBox.h"

#include <algorithm>

#include "DibIG.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "base/PDAUIEngineElementKindHelpers.h"
#include "PDAUIEngineClipTo.h"

using namespace zw_element;

namespace {

constexpr int kMaximumOriginalSide = 2048;
constexpr int kMarkArm = 6;

}  // namespace

TPDAUIEngineElementImageZoomeableBox::TPDAUIEngineElementImageZoomeableBox() {
  static const DString kTag = DString::Interned("imagezoomeablebox");
  tagName = kTag;
  pack = kStretch;
  align = kStretch;
}

int TPDAUIEngineElementImageZoomeableBox::ContentWidth() {
  return width - 2 * BorderWidth() - style.padding.GetLeft() - style.padding.GetRight();
}

int TPDAUIEngineElementImageZoomeableBox::ContentHeight() {
  return height - 2 * BorderWidth() - style.padding.GetTop() - style.padding.GetBottom();
}

void TPDAUIEngineElementImageZoomeableBox::ClampAxis(int e, int area, int32_t& pan) {
  // This is the same position formula as in Paint, relative to the content area; the two must
  // agree or the limits would not match what is drawn.
  const int l = area / 2 - e / 2 + pan, r = l + e;
  // A picture smaller than the area may move but stays wholly inside. With extent 100 in an area
  // of 300, pan -150 puts the left edge at -50 and is corrected to -100, which puts it at 0.
  if (e < area) {
    if (l < 0) pan = e / 2 - area / 2;
    else if (r > area) pan = area / 2 - e / 2;
  } else if (l < 0 && r < area) {
    pan += area - r;
  } else if (r > area && l > 0) {
    pan -= l;
  }
}

void TPDAUIEngineElementImageZoomeableBox::Clamp() {
  // Zoom comes first because the extents used for the pan limits depend on it.
  zoom = std::min(std::max(zoom, kMinimumZoom), kMaximumZoom);
  if (imageBitmap != nullptr) {
    const TRectIG turned = imageBitmap->RectRot();
    ClampAxis(static_cast<int>(turned.Width() * zoom), ContentWidth(), panX);
    ClampAxis(static_cast<int>(turned.Height() * zoom), ContentHeight(), panY);
  }
  // The command is raised on each call, also when nothing had to be corrected and when there is no
  // bitmap.
  if (!onCommand.IsEmpty()) RaiseCommand(onCommand, 0, 0, true);
}

void TPDAUIEngineElementImageZoomeableBox::Changed() {
  Clamp();
  Invalidate();
}

void TPDAUIEngineElementImageZoomeableBox::ViewFull() {
  if (imageBitmap == nullptr) return;
  const TRectIG turned = imageBitmap->RectRot();
  if (turned.Width() <= 0 || turned.Height() <= 0) return;
  // Fits the width, then falls back to the height if the picture would be too tall. A 400 x 300
  // picture in 200 x 100 first gets 0.5, needs 150 in height and ends at about 0.33. Changed still
  // applies the zoom limits to the result.
  zoom = static_cast<double>(ContentWidth()) / turned.Width();
  if (turned.Height() * zoom > ContentHeight()) zoom = static_cast<double>(ContentHeight()) / turned.Height();
  panX = panY = 0;
  Changed();
}

void TPDAUIEngineElementImageZoomeableBox::ViewOriginal() {
  if (imageBitmap == nullptr) return;
  // The reduction works on the element's bitmap and comes first, so zoom 1.0 refers to the size
  // the bitmap has afterwards.
  imageBitmap->ReduceImageSizeMax(kMaximumOriginalSide, false);
  zoom = 1.0;
  panX = panY = 0;
  Changed();
}

void TPDAUIEngineElementImageZoomeableBox::ZoomIn() {
  if (imageBitmap == nullptr) return;
  zoom += 0.05;
  Changed();
}

void TPDAUIEngineElementImageZoomeableBox::ZoomOut() {
  if (imageBitmap == nullptr) return;
  zoom -= 0.05;
  Changed();
}

// Writes: keeps where the picture was drawn, which taps and the mark read.
void TPDAUIEngineElementImageZoomeableBox::Paint(IDC& dc, int ox, int oy) {
  const TRectIG outer(ox + x, oy + y, ox + x + width, oy + y + height);
  int state = kStateNormal;
  if (!enabled) state = kStateDisabled;
  else if (isFocusable) state = pressed ? kStatePressed : IsFocused() ? kStateFocus : hover ? kStateHover : kStateNormal;
  PaintStateFrame(dc, outer, state);
  if (imageBitmap == nullptr) return;
  const int l = outer.left + BorderWidth() + style.padding.GetLeft();
  const int t = outer.top + BorderWidth() + style.padding.GetTop();
  const TRectIG content(l, t, l + ContentWidth(), t + ContentHeight());
  const TRectIG turned = imageBitmap->RectRot();
  const int e = static_cast<int>(turned.Width() * zoom), g = static_cast<int>(turned.Height() * zoom);
  const int left = l + content.Width() / 2 - e / 2 + panX, top = t + content.Height() / 2 - g / 2 + panY;
  const TRectIG place(left, top, left + e, top + g);
  // A zoomed picture can be larger than the content area. The clip lasts to the end of Paint, so
  // the mark is drawn under it as well.
  const zw_paint::ClipTo clip(dc, content);
  TAdvStetchDIBitsData data;
  data.modo = kAdvRotacionPropia;
  data.alpha = 255;
  dc.StretchDIBits_Adv(place, TRectIG(0, 0, imageBitmap->Width(), imageBitmap->AbsHeight()), imageBitmap, data);
  PaintMark(dc, place);
  imageRect = TRectIG(place.left - ox, place.top - oy, place.right - ox, place.bottom - oy);
}

void TPDAUIEngineElementImageZoomeableBox::PaintMark(IDC& dc, const TRectIG& place) {
  TPointIG mark;
  if (!imageBitmap->GetMarkPoint_Exif(mark) || imageBitmap->Width() <= 0) return;
  // One factor serves both axes because zoom scales them alike. It is the inverse of the factor
  // OnMouseDown uses to store the mark.
  const double f = static_cast<double>(place.Width()) / imageBitmap->Width();
  const int mx = place.left + static_cast<int>(mark.x * f), my = place.top + static_cast<int>(mark.y * f);
  dc.SetPen(TColorIG(255, 0, 0), 2);
  dc.Line(mx - kMarkArm, my, mx + kMarkArm + 1, my);
  dc.Line(mx, my - kMarkArm, mx, my + kMarkArm + 1);
}

void TPDAUIEngineElementImageZoomeableBox::OnMouseDown(int px, int py, int button, int, int) {
  if (button != TPDAUIEngine::kButtonLeft) return;
  // The drag starts here, so the first move measures its distance from the press.
  lastX = px;
  lastY = py;
  SetPressed(true);
  // The drawn rectangle is kept relative to the paint origin: in element
  // coordinates it starts at the element's own position.
  const TRectIG drawn(imageRect.left - x, imageRect.top - y, imageRect.right - x, imageRect.bottom - y);
  if (!markMode || imageBitmap == nullptr || drawn.Width() <= 0) return;
  if (px < drawn.left || px >= drawn.right || py < drawn.top || py >= drawn.bottom) return;
  // Turns drawn pixels into bitmap pixels. With a bitmap 800 wide drawn 200 wide the factor is 4,
  // so a tap 30 from the drawn left edge is stored as 120.
  const double f = static_cast<double>(imageBitmap->Width()) / drawn.Width();
  imageBitmap->SetMarkPoint_Exif(static_cast<int>((px - drawn.left) * f), static_cast<int>((py - drawn.top) * f));
  Invalidate();
}

void TPDAUIEngineElementImageZoomeableBox::OnMouseMove(int px, int py, int, bool&, int, int) {
  if (pressed == 0) return;
  panX += px - lastX;
  panY += py - lastY;
  // Updated on each move, so a distance is counted once. It also follows the pointer while the pan
  // is held at a limit, so moving back pans at once.
  lastX = px;
  lastY = py;
  Changed();
}

void TPDAUIEngineElementImageZoomeableBox::OnMouseWheel(int, int, int delta) {
  // Steps are finer below full size: 0.95 goes to 1.05 and from there to 1.35. A delta of 0 counts
  // as zooming in.
  const double step = zoom < 1.0 ? 0.1 : 0.3;
  zoom += delta < 0 ? -step : step;
  Changed();
}

void TPDAUIEngineElementImageZoomeableBox::OnMouseUp(int, int, int button, bool&) {
  if (button == TPDAUIEngine::kButtonLeft) pressed = 0;
  Invalidate();
}

void TPDAUIEngineElementImageZoomeableBox::OnMouseDoubleClick(int, int, int, uint32_t) {
  // A double click zooms out, for example from 1.0 to 0.7; Clamp stops it at kMinimumZoom.
  zoom -= 0.3;
  Changed();
}
