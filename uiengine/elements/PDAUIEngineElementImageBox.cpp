/*
 * Measures and draws a single bitmap inside the element's border and padding. Preferred sizes go
 * through Measure and StripSize and are remembered per available size; painting goes from
 * ContentRect to ImageRect and then to one stretched blit of the whole bitmap. ImageScale is
 * virtual, so the strip kinds built on this class reuse the same size arithmetic with their own
 * scale. Mouse presses only change the look, and the release raises the command.
 */
#include "PDAUIEngineElementImageBox.h"

#include <algorithm>

#include "DibIG.h"
#include "FicheroITV.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "base/PDAUIEngineAttributeTable.h"
#include "base/PDAUIEngineElementKindHelpers.h"

using namespace zw_element;

TPDAUIEngineElementImageBox::TPDAUIEngineElementImageBox() {
  static const DString kTag = DString::Interned("imagebox");
  tagName = kTag;
  pack = kStretch;
  align = kStretch;
}

void TPDAUIEngineElementImageBox::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                         TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  LoadKind<TPDAUIEngineElement>(*this, engineIn, pageIn, parentIn, node, stream);
}

const TPDAUIEngineAttributeTable<TPDAUIEngineElementImageBox>& TPDAUIEngineElementImageBox::Attributes() {
  using K = TPDAUIEngineElementImageBox;
  using A = TPDAUIEngineAttribute<K>;
  static const TPDAUIEngineAttributeTable<K> table{
      A::Flag("maintainAspect", &K::maintainAspect, 0),
      A::Float("imageScale", &K::imageScale, 1),
      A::Flag("maximizeImageSize", &K::maximizeImageSize, 2),
      A::Flag("avoidAutoCalculateMinimumSize", &K::avoidAutoCalculateMinimumSize, 3),
  };
  return table;
}

void TPDAUIEngineElementImageBox::WriteCache(TFicheroITV& stream) {
  WriteKindCache<TPDAUIEngineElement>(*this, stream);
}

float TPDAUIEngineElementImageBox::ImageScale() const {
  return zw_element::OwnImageScale(imageScale, UiScale());
}

int TPDAUIEngineElementImageBox::FrameAlong(bool vertical) const {
  const TPDAUIEnginePadding& p = style.padding;
  // Despite the single word frame, this is the total for both ends: border 1 with paddings 3 and 4
  // gives 2 + 7 = 9.
  return 2 * BorderWidth() + (vertical ? p.GetTop() + p.GetBottom() : p.GetLeft() + p.GetRight());
}

int TPDAUIEngineElementImageBox::SquareStripSize(bool vertical) const {
  return StripSize(imageBitmap != nullptr ? imageBitmap->AbsHeight() : 0, vertical);
}

int TPDAUIEngineElementImageBox::StripSize(int bitmapSide, bool vertical) const {
  const int frame = FrameAlong(vertical);
  const int minimum = vertical ? minimumHeight : minimumWidth, maximum = vertical ? maximumHeight : maximumWidth;
  // Without a bitmap bitmapSide is ignored and only border and padding count, still held within
  // the limits.
  if (imageBitmap == nullptr) return Limit(frame, minimum, maximum);
  // Only the picture is scaled, not border and padding. A side of 32 at scale 2 with a frame of 8
  // gives 72 before the limits apply.
  return Limit(frame + static_cast<int>(bitmapSide * ImageScale()), minimum, maximum);
}

int TPDAUIEngineElementImageBox::Measure(int available, bool vertical) const {
  const int minimum = vertical ? minimumHeight : minimumWidth, maximum = vertical ? maximumHeight : maximumWidth;
  if (imageBitmap == nullptr) return StripSize(0, vertical);
  // The picture's own size is left out here; the minimum is the answer unless the maximum is
  // smaller.
  if (avoidAutoCalculateMinimumSize) return std::min(maximum, minimum);
  const int w = imageBitmap->Width(), h = imageBitmap->AbsHeight();
  // The other axis: what is left of the given width for a height, and back.
  const int across = available - FrameAlong(!vertical);
  const int acrossSide = vertical ? w : h;
  // The fitted size is used only when the space across is smaller than the bitmap's side. For a
  // 200 x 100 bitmap, an available width of 120 and a frame of 20, across is 100 and the ratio 2,
  // so the height side is 50. StripSize then applies the scale, the frame and the limits.
  if (maintainAspect && maximizeImageSize && across < acrossSide && w > 0 && h > 0) {
    const double ratio = static_cast<double>(w) / h;
    return StripSize(vertical ? static_cast<int>(across / ratio) : static_cast<int>(ratio * across),
                     vertical);
  }
  return StripSize(vertical ? h : w, vertical);
}

int TPDAUIEngineElementImageBox::GetPreferredHeight(int availableWidth) const {
  // The -1 marks the axis that was not given, so widths and heights have separate entries. A
  // negative answer means nothing is stored, while 0 is a valid stored size.
  const int memo = CachedSize(availableWidth, -1);
  if (memo >= 0) return memo;
  const int result = Measure(availableWidth, true);
  StoreSize(availableWidth, -1, result);
  return result;
}

int TPDAUIEngineElementImageBox::GetPreferredWidth(int availableHeight) const {
  const int memo = CachedSize(-1, availableHeight);
  if (memo >= 0) return memo;
  const int result = Measure(availableHeight, false);
  StoreSize(-1, availableHeight, result);
  return result;
}

TRectIG TPDAUIEngineElementImageBox::ContentRect(int ox, int oy) {
  const TPDAUIEnginePadding& p = style.padding;
  const int b = BorderWidth();
  // The element's own position is added to the paint origin, then border and padding are taken off
  // each side. In a very small element the result can have a negative width or height, which Paint
  // checks for after ImageRect.
  return TRectIG(ox + x + b + p.GetLeft(), oy + y + b + p.GetTop(), ox + x + width - b - p.GetRight(),
                 oy + y + height - b - p.GetBottom());
}

void TPDAUIEngineElementImageBox::PaintFrame(IDC& dc, int ox, int oy, bool stateLook) {
  int state = kStateNormal;
  // Disabled wins over everything. Pressed, focus and hover show, in that order, only on a
  // focusable element; one that is not focusable keeps the normal look.
  if (stateLook && !enabled) state = kStateDisabled;
  else if (stateLook && isFocusable) state = pressed ? kStatePressed : IsFocused() ? kStateFocus
                                                                        : hover ? kStateHover : kStateNormal;
  PaintStateFrame(dc, TRectIG(ox + x, oy + y, ox + x + width, oy + y + height), state);
}

// Needs a bitmap, which Paint checks before the call. Horizontal placement follows align and
// vertical placement follows pack.
TRectIG TPDAUIEngineElementImageBox::ImageRect(const TRectIG& c) {
  const int w = imageBitmap->Width(), h = imageBitmap->AbsHeight();
  const double a = h > 0 ? static_cast<double>(w) / h : 1.0;
  const float s = ImageScale();
  TRectIG r;
  if (maximizeImageSize) {
    int iw = static_cast<int>((c.bottom - c.top) * a), ih = c.bottom - c.top;
    // The height is filled first and the width gives way if it does not fit. A 200 x 100 bitmap in
    // a 100 x 100 area starts as 200 x 100 and ends as 100 x 50, with top 25 lower when pack is
    // kCenter. The scale plays no part in this branch.
    if (iw > c.Width()) iw = c.Width(), ih = a > 0 ? static_cast<int>(c.Width() / a) : ih;
    int left = c.left, top = c.top;
    if (align == kEnd) left = c.right - iw;
    else if (align == kCenter) left = c.left + (c.Width() - iw) / 2;
    if (pack == kEnd) top = c.bottom - ih;
    else if (pack == kCenter) top = c.top + (c.Height() - ih) / 2;
    return TRectIG(left, top, left + iw, top + ih);
  }
  int iw = static_cast<int>(w * s), ih = static_cast<int>(h * s);
  // Height is limited before width, and the width test then sees the width already reduced for the
  // aspect. Without maintainAspect each side is cut on its own and the picture is distorted.
  if (ih > c.Height()) {
    ih = c.Height();
    if (maintainAspect) iw = static_cast<int>(ih * a);
  }
  if (iw > c.Width()) {
    iw = c.Width();
    if (maintainAspect && a > 0) ih = static_cast<int>(iw / a);
  }
  int left = c.left;
  // A stretched picture that keeps its aspect can be narrower than the area, so it is centred
  // rather than left at the start.
  if (align == kCenter || (align == kStretch && maintainAspect)) left = c.left + (c.Width() - iw) / 2;
  else if (align == kEnd) left = c.right - iw;
  const int natural = static_cast<int>(h * s);
  int top = c.top;
  // These three placements go back to the scaled bitmap height. Only the remaining case, such as
  // kStretch, keeps the height fitted above and starts at the top.
  if (pack == kStart) ih = natural;
  else if (pack == kCenter) ih = natural, top = c.top + (c.Height() - natural) / 2;
  else if (pack == kEnd) ih = natural, top = c.bottom - natural;
  r = TRectIG(left, top, left + iw, top + ih);
  return r;
}

void TPDAUIEngineElementImageBox::Paint(IDC& dc, int ox, int oy) {
  PaintFrame(dc, ox, oy, true);
  if (imageBitmap == nullptr) return;
  const TRectIG place = ImageRect(ContentRect(ox, oy));
  // A scale or an area that leaves nothing to draw ends here, before the blit gets an empty
  // rectangle.
  if (place.Width() <= 0 || place.Height() <= 0) return;
  const TRectIG source(0, 0, imageBitmap->Width(), imageBitmap->AbsHeight());
  dc.StretchDIBits_Transparent(place, source, imageBitmap, TransparencyColour());
}

void TPDAUIEngineElementImageBox::SetAttribute(const char* name, const char* value) {
  SetKindAttribute<TPDAUIEngineElement>(*this, name, value);
}

DString TPDAUIEngineElementImageBox::GetAttribute(const char* name) {
  return GetKindAttribute<TPDAUIEngineElement>(*this, name);
}

void TPDAUIEngineElementImageBox::OnMouseDown(int px, int py, int button, int a, int b) {
  TPDAUIEngineElement::OnMouseDown(px, py, button, a, b);
  SetPressed(true);
  Invalidate();
}

void TPDAUIEngineElementImageBox::OnMouseUp(int px, int py, int button, bool& handled) {
  SetPressed(false);
  Invalidate();
  // With no command to raise, or when disabled, the release gets the ordinary element handling.
  // The pressed look has been cleared before this on either path.
  if (!enabled || onCommand.IsEmpty()) {
    TPDAUIEngineElement::OnMouseUp(px, py, button, handled);
    return;
  }
  // The base handler is not called on this path, so the parent is told of the release here, before
  // the command is raised.
  if (PropagatesState() && parent != nullptr) parent->OnMouseUp(px, py, button, handled);
  RaiseCommand(onCommand, 0, 0, false);
}

void TPDAUIEngineElementImageBox::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElement::CopyFrom(other);
  // The table is copied only from another image box or a kind derived from it; other elements give
  // just their common part.
  if (const auto* source = dynamic_cast<const TPDAUIEngineElementImageBox*>(&other)) Attributes().Copy(*this, *source);
}
