// How the scroll bar looks in each mode. Every bitmap is the skin's and may
// be missing: a missing arrow is not drawn, a thumb without its grip becomes
// a filled rectangle, and a bar with nothing to scroll draws no thumb.
#include <algorithm>

#include "DibIG.h"
#include "IDC.h"
#include "PDAUIEngine.h"
#include "base/PDAUIEngineElementKindHelpers.h"
#include "PDAUIEngineElementVScrollBar.h"

using namespace zw_element;

namespace {

constexpr int kGripCap = 6;

// Thumb top and length along a track, as the drawn bar places them.
struct ThumbPlace {
  int top = 0;
  int length = 0;
};

// Turns the position into a whole percentage of the maximum and applies it to the free travel.
// With track top 10, height 201, length 50 and position 150 of 300, the result is 10 + 150 * 50 /
// 100 = 85. The extra pixel taken off leaves a gap of one below the thumb at 100 percent. A
// maximum of 0 puts the thumb at the top.
ThumbPlace PlaceThumb(const TRectIG& track, int length, float position, float maximum) {
  const int percent = maximum > 0.0f ? static_cast<int>(position * 100.0f / maximum) : 0;
  ThumbPlace place;
  place.length = length;
  place.top = track.top + static_cast<int>((static_cast<int64_t>(track.Height() - length - 1) * percent) / 100);
  return place;
}

// The thumb length of a track of that many pixels; content 0 gives 0.
int ThumbLength(int track, int view, int content, float scale) {
  if (content <= 0) return 0;
  // The lower bound keeps the thumb large enough to see. Content smaller than the view gives a
  // length beyond the track, so the painters cut the thumb off at the track's end.
  return std::max(ToPixels(20.0f * scale), static_cast<int>(static_cast<int64_t>(track) * view / content));
}

int ScaledSize(const TDibIG* bitmap, bool wide, float scale) {
  // A missing bitmap has size 0, which makes an empty rectangle that DrawBitmap then skips.
  if (bitmap == nullptr) return 0;
  return ToPixels(static_cast<float>(wide ? bitmap->Width() : bitmap->AbsHeight()) * scale);
}

}  // namespace

// Writes: a bar bound to a list takes the list's numbers, and the simple track bar steps its auto-scroll.
void TPDAUIEngineElementVScrollBar::Paint(IDC& dc, int ox, int oy) {
  // Runs before the visibility test, so a hidden bar also keeps up with its list.
  CopyFromTarget();
  if (!visible) return;
  const int mode = EffectiveMode();
  // Stepping before drawing lets this frame show the new position. The step also invalidates the
  // parent, which asks for the next frame and keeps the glide going while the arrow is held.
  if (mode == kSimpleTrackBar) AutoScrollStep();
  const TRectIG outer(ox + x, oy + y, ox + x + width, oy + y + height);
  PaintStateFrame(dc, outer, kStateNormal);
  const TRectIG inner = InnerRect(ox, oy);
  // ox and oy are the parent's origin, so this is the parent's whole area. PaintIScroll needs it
  // because its shadows span the content and not just the bar. Without a parent the bar's own size
  // stands in.
  const TRectIG owner(ox, oy, ox + (parent != nullptr ? parent->width : width),
                      oy + (parent != nullptr ? parent->height : height));
  switch (mode) {
    case kSimpleTrackBar: PaintSimpleTrackBar(dc, inner); break;
    case kSimple: PaintSimple(dc, inner); break;
    case kSimpleUpDown: PaintSimpleUpDown(dc, inner); break;
    case kImages: PaintImages(dc, inner); break;
    case kIScroll: PaintIScroll(dc, inner, owner); break;
    case kIScroll3: PaintIScroll3(dc, inner); break;
    default: PaintDefault(dc, inner); break;
  }
}

// Clamps for drawing only; the stored position is not changed.
float TPDAUIEngineElementVScrollBar::ShownPosition() const {
  return std::clamp(position, 0.0f, MaximumPosition());
}

// The area inside border and padding. The kInner padding is taken off at top and bottom but not at
// the sides. If the borders and padding exceed the bar, the result shrinks to zero size instead of
// turning inside out.
TRectIG TPDAUIEngineElementVScrollBar::InnerRect(int ox, int oy) const {
  const int32_t* p = style.padding.pixels;
  const int b = BorderWidth();
  const int l = ox + x + b + p[TPDAUIEnginePadding::kLeft];
  const int t = oy + y + b + p[TPDAUIEnginePadding::kTop] + p[TPDAUIEnginePadding::kInner];
  const int r = ox + x + width - b - p[TPDAUIEnginePadding::kRight];
  const int bottom = oy + y + height - b - p[TPDAUIEnginePadding::kBottom] - p[TPDAUIEnginePadding::kInner];
  return TRectIG(l, t, std::max(l, r), std::max(t, bottom));
}

// A held arrow without a pressed bitmap keeps its normal face. The index returned may still name a
// missing bitmap, which DrawBitmap ignores.
int TPDAUIEngineElementVScrollBar::Face(int normal, int pressedFace, bool held) const {
  return held && bitmaps[pressedFace] != nullptr ? pressedFace : normal;
}

void TPDAUIEngineElementVScrollBar::PaintGroove(IDC& dc, const TRectIG& track) const {
  // The height test matters on short bars, where the arrows can take up the whole track.
  if (bitmaps[kInner] == nullptr || track.Height() <= 0) return;
  TPDAUIEngineBackground groove;
  groove.kind = TPDAUIEngineBackground::kNineSlice;
  groove.bitmap = bitmaps[kInner];
  groove.Paint(dc, track);
}

void TPDAUIEngineElementVScrollBar::DrawBitmap(IDC& dc, int which, const TRectIG& dst) const {
  const TDibIG* bitmap = bitmaps[which];
  // The painters rely on this test: they pass missing bitmaps and empty or inverted rectangles
  // without checking them first.
  if (bitmap == nullptr || dst.Width() <= 0 || dst.Height() <= 0) return;
  dc.StretchDIBits_Transparent(dst, TRectIG(0, 0, bitmap->Width(), bitmap->AbsHeight()), bitmap,
                               TransparencyColour());
}

// The groove is drawn even when everything fits in the view; the arrows and the thumb appear only
// when the content is larger.
void TPDAUIEngineElementVScrollBar::PaintDefault(IDC& dc, const TRectIG& inner) const {
  const bool up = bitmaps[kUp] != nullptr, down = bitmaps[kDown] != nullptr;
  TRectIG track = inner;
  // An arrow's square takes width pixels of the track, the same measure ArrowDown uses for its hit
  // zones.
  if (up) track.top += width;
  if (down) track.bottom -= width;
  PaintGroove(dc, track);
  if (contentExtent < 1 || contentExtent <= viewExtent) return;
  const int upFace = Face(kUp, kUpPressed, scrollingUp);
  const int downFace = Face(kDown, kDownPressed, scrollingDown);
  DrawBitmap(dc, upFace, TRectIG(inner.left, inner.top, inner.right, inner.top + width));
  DrawBitmap(dc, downFace, TRectIG(inner.left, inner.bottom - width, inner.right, inner.bottom));
  if (!scrollTrackVisible || track.Height() <= 0) return;
  const ThumbPlace place = PlaceThumb(track, ThumbLength(track.Height(), viewExtent, contentExtent, UiScale()),
                                      ShownPosition(), MaximumPosition());
  // The arrows' squares bound the thumb; without an arrow the track's end does.
  const int highest = up ? inner.top + inner.Width() : track.top;
  const int lowest = down ? inner.bottom - inner.Width() : track.bottom;
  // PlaceThumb returns a top above the track when the minimum length is more than the track can
  // hold. No thumb is drawn then, so it cannot cover the up arrow.
  if (place.top < highest) return;
  PaintThumb(dc, TRectIG(inner.left, place.top, inner.right, std::min(place.top + place.length, lowest)), inner,
             false);
}

void TPDAUIEngineElementVScrollBar::PaintSimpleTrackBar(IDC& dc, const TRectIG& inner) const {
  const TDibIG* up = bitmaps[kUp];
  const TDibIG* down = bitmaps[kDown];
  TRectIG track = inner;
  // Unlike the default look, the arrows keep their bitmaps' own height, unscaled, in line with the
  // hit zones in ArrowDown.
  if (up != nullptr) track.top += up->AbsHeight();
  if (down != nullptr) track.bottom -= down->AbsHeight();
  PaintGroove(dc, track);
  if (contentExtent < 1 || contentExtent <= viewExtent) return;
  const int upFace = Face(kUp, kUpPressed, scrollingUp);
  const int downFace = Face(kDown, kDownPressed, scrollingDown);
  if (up != nullptr) DrawBitmap(dc, upFace, TRectIG(inner.left, inner.top, inner.right, inner.top + up->AbsHeight()));
  if (down != nullptr) {
    DrawBitmap(dc, downFace, TRectIG(inner.left, inner.bottom - down->AbsHeight(), inner.right, inner.bottom));
  }
  // This look has no filled-rectangle thumb: without both the grip and its back, none is drawn.
  if (!scrollTrackVisible || bitmaps[kTrack] == nullptr || bitmaps[kTrackBack] == nullptr) return;
  // The thumb has the scaled height of its back bitmap, whatever the content's size.
  // ThumbTrackLength uses the same measure for dragging.
  const int length = ScaledSize(bitmaps[kTrackBack], false, UiScale());
  if (track.Height() <= length) return;
  const ThumbPlace place = PlaceThumb(track, length, ShownPosition(), MaximumPosition());
  PaintThumb(dc, TRectIG(inner.left, place.top, inner.right, std::min(place.top + length, track.bottom)), inner,
             false);
}

// There are no arrows here, so the thumb may use the whole inner height. If the content is smaller
// than the view, the thumb is cut to fill the bar.
void TPDAUIEngineElementVScrollBar::PaintSimple(IDC& dc, const TRectIG& inner) {
  const int length = ThumbLength(inner.Height(), viewExtent, contentExtent, UiScale());
  if (length > 0 && scrollTrackVisible) {
    const ThumbPlace place = PlaceThumb(inner, length, ShownPosition(), MaximumPosition());
    // A thumb longer than the track gets a top above it, so both ends are cut to the inner area.
    const int top = std::max(place.top, static_cast<int>(inner.top));
    PaintThumb(dc, TRectIG(inner.left, top, inner.right, std::min(place.top + length, inner.bottom)), inner, true);
  }
  // Drawn last so that the focus border lies over the thumb.
  if (IsFocused()) style.borders[kStateFocus].Paint(dc, inner);
}

void TPDAUIEngineElementVScrollBar::PaintSimpleUpDown(IDC& dc, const TRectIG& inner) const {
  const float scale = UiScale();
  const TDibIG* simple = bitmaps[kTrackSimple];
  // The position strip takes the left column and pushes both arrows to its right. Without its
  // bitmap the arrows start at the left edge.
  const int shift = simple != nullptr ? simple->Width() : 0;
  const int middle = inner.top + inner.Height() / 2;
  // Each large arrow keeps its own size, centred in its half of the bar.
  const int upFace = Face(kUpLarge, kUpLargePressed, scrollingUp);
  const int downFace = Face(kDownLarge, kDownLargePressed, scrollingDown);
  const int uw = ScaledSize(bitmaps[kUpLarge], true, scale), uh = ScaledSize(bitmaps[kUpLarge], false, scale);
  const int dw = ScaledSize(bitmaps[kDownLarge], true, scale), dh = ScaledSize(bitmaps[kDownLarge], false, scale);
  // In a half of 100 pixels an arrow 40 high starts 30 below the top. One taller than its half
  // starts at the half's edge and is squeezed to fit by the std::min below.
  const int upTop = inner.top + std::max(0, (middle - inner.top - uh) / 2);
  const int downTop = middle + std::max(0, (inner.bottom - middle - dh) / 2);
  DrawBitmap(dc, upFace, TRectIG(inner.left + shift, upTop, inner.left + shift + uw, std::min(upTop + uh, middle)));
  DrawBitmap(dc, downFace,
             TRectIG(inner.left + shift, downTop, inner.left + shift + dw, std::min(downTop + dh, inner.bottom)));
  const int length = ThumbLength(inner.Height(), viewExtent, contentExtent, scale);
  if (simple == nullptr || length <= 0) return;
  const ThumbPlace place = PlaceThumb(inner, length, ShownPosition(), MaximumPosition());
  const int top = std::max(place.top, static_cast<int>(inner.top));
  DrawBitmap(dc, kTrackSimple, TRectIG(inner.left, top, inner.left + shift, std::min(place.top + length, inner.bottom)));
}

// Draws just the two arrows, one at each end, with no groove or thumb. The normal bitmap sets the
// size, so a pressed face of other dimensions is stretched to it and the arrow does not change
// size when held.
void TPDAUIEngineElementVScrollBar::PaintImages(IDC& dc, const TRectIG& inner) const {
  const float scale = UiScale();
  const int upFace = Face(kUpLarge, kUpLargePressed, scrollingUp);
  const int downFace = Face(kDownLarge, kDownLargePressed, scrollingDown);
  const TDibIG* up = bitmaps[kUpLarge];
  const TDibIG* down = bitmaps[kDownLarge];
  DrawBitmap(dc, upFace, TRectIG(inner.left, inner.top, inner.left + ScaledSize(up, true, scale),
                                 inner.top + ScaledSize(up, false, scale)));
  DrawBitmap(dc, downFace, TRectIG(inner.left, inner.bottom - ScaledSize(down, false, scale),
                                   inner.left + ScaledSize(down, true, scale), inner.bottom));
}

void TPDAUIEngineElementVScrollBar::PaintIScroll(IDC& dc, const TRectIG& inner, const TRectIG& owner) const {
  if (contentExtent == 0) return;
  // The shadows come first so that the column, thumb and arrows lie over them.
  PaintShadows(dc, owner);
  const float scale = UiScale();
  const TDibIG* grip = bitmaps[kTrack];
  const int column = ScaledSize(bitmaps[kTrackBack], true, scale);
  DrawBitmap(dc, kTrackBack, TRectIG(inner.right - column, inner.top, inner.right, inner.bottom));
  const int length = ThumbLength(inner.Height(), viewExtent, contentExtent, scale);
  if (grip != nullptr && length > 0) {
    const ThumbPlace place = PlaceThumb(inner, length, ShownPosition(), MaximumPosition());
    const int gw = ScaledSize(grip, true, scale);
    const int gh = grip->AbsHeight();
    // Caps of six source rows; a short grip keeps at least one middle row.
    const int sourceCap = std::min(kGripCap, std::max(0, (gh - 1) / 2));
    // Half the thumb is the limit, so the two caps cannot overlap on a short thumb.
    const int cap = std::min(ToPixels(static_cast<float>(sourceCap) * scale), length / 2);
    const int l = inner.right - gw, r = inner.right, t = place.top, b = place.top + length;
    const TColorIG key = TransparencyColour();
    // The caps are scaled by the UI scale alone and the middle part takes up the rest of the
    // length, so the rounded or shaped ends are not distorted as the thumb grows.
    dc.StretchDIBits_Transparent(TRectIG(l, t, r, t + cap), TRectIG(0, 0, grip->Width(), sourceCap), grip, key);
    dc.StretchDIBits_Transparent(TRectIG(l, t + cap, r, b - cap), TRectIG(0, sourceCap, grip->Width(), gh - sourceCap),
                                 grip, key);
    dc.StretchDIBits_Transparent(TRectIG(l, b - cap, r, b), TRectIG(0, gh - sourceCap, grip->Width(), gh), grip, key);
  }
  const int half = inner.Height() / 2;
  const TDibIG* up = bitmaps[kUpLarge];
  const TDibIG* down = bitmaps[kDownLarge];
  // Each arrow shows only while there is something to scroll to in its direction: at the top the
  // up arrow is missing, at the end the down arrow.
  if (up != nullptr && ShownPosition() > 0.0f) {
    const int face = Face(kUpLarge, kUpLargePressed, scrollingUp);
    // Limiting each arrow to half the height keeps the two from overlapping on a low bar.
    const int h = std::min(ScaledSize(up, false, scale), half);
    DrawBitmap(dc, face, TRectIG(inner.right - ScaledSize(up, true, scale), inner.top, inner.right, inner.top + h));
  }
  if (down != nullptr && ShownPosition() < MaximumPosition()) {
    const int face = Face(kDownLarge, kDownLargePressed, scrollingDown);
    const int h = std::min(ScaledSize(down, false, scale), half);
    DrawBitmap(dc, face,
               TRectIG(inner.right - ScaledSize(down, true, scale), inner.bottom - h, inner.right, inner.bottom));
  }
}

void TPDAUIEngineElementVScrollBar::PaintShadows(IDC& dc, const TRectIG& owner) const {
  const TDibIG* shadow = bitmaps[kShadow];
  if (shadow == nullptr || iscrollShadowMode == 0) return;
  // Black quarters on the left half, white on the right; top shadows in the
  // upper half, bottom shadows in the lower.
  const int halfW = shadow->Width() / 2, halfH = shadow->AbsHeight() / 2;
  if (halfW <= 0 || halfH <= 0) return;
  const int sx = iscrollShadowMode == 1 ? 0 : halfW;
  const TColorIG key = TransparencyColour();
  // The bottom shadow is a sign of more content below, so it disappears at the end of the scroll.
  if (ShownPosition() < MaximumPosition()) {
    const int b = owner.bottom - style.margin.bottom;
    dc.StretchDIBits_Transparent(TRectIG(owner.left, b - halfH, owner.right, b),
                                 TRectIG(sx, halfH, sx + halfW, 2 * halfH), shadow, key);
  }
  // The top shadow waits until the content has moved by more than the shadow's own height, so it
  // does not darken the first lines after a tiny scroll.
  if (ShownPosition() > static_cast<float>(shadow->AbsHeight()) / 2.0f) {
    const int t = owner.top + style.margin.top;
    dc.StretchDIBits_Transparent(TRectIG(owner.left, t, owner.right, t + halfH), TRectIG(sx, 0, sx + halfW, halfH),
                                 shadow, key);
  }
}

// Needs no bitmaps: a column in the background colour with a thumb in the foreground colour, both
// at the right edge of the inner area.
void TPDAUIEngineElementVScrollBar::PaintIScroll3(IDC& dc, const TRectIG& inner) const {
  if (contentExtent == 0) return;
  const float scale = UiScale();
  const int unit = engine != nullptr ? engine->LengthToPixels(1, kUnitPhysical, nullptr) : 0;
  // At least one pixel, so that a coarse screen still shows where it is.
  const int thumbWidth = std::max(1, ToPixels(static_cast<float>((unit + 1) / 8) * scale));
  const TRectIG column(inner.right - thumbWidth, inner.top, inner.right, inner.bottom);
  dc.SetBrush(style.backgrounds[kStateNormal].color);
  dc.Rectangle(column);
  const int length = ThumbLength(inner.Height(), viewExtent, contentExtent, scale);
  const ThumbPlace place = PlaceThumb(inner, length, ShownPosition(), MaximumPosition());
  dc.SetBrush(style.foregrounds[kStateNormal]);
  // Both ends are cut to the inner area, as the minimum length can exceed a short column.
  dc.Rectangle(TRectIG(column.left, std::max(place.top, static_cast<int>(inner.top)), column.right,
                       std::min(place.top + length, inner.bottom)));
}

// Builds the thumb from header, footer, a back stretched between them and a centred grip. The grip
// bitmap decides the look: without it the other three are not used either.
void TPDAUIEngineElementVScrollBar::PaintThumb(IDC& dc, const TRectIG& thumb, const TRectIG& inner,
                                               bool outline) const {
  if (thumb.Height() <= 0) return;
  const TDibIG* header = bitmaps[kTrackHeader];
  const TDibIG* footer = bitmaps[kTrackFooter];
  const TDibIG* grip = bitmaps[kTrack];
  if (grip == nullptr) {
    dc.SetBrush(style.foregrounds[kStateNormal]);
    dc.Rectangle(thumb);
    if (outline) {
      dc.SetPen(style.foregrounds[kStateNormal]);
      // One pixel less at the right and bottom places the outline on the rectangle's last column
      // and row instead of just outside it.
      dc.Rectangle_Vacio(TRectIG(thumb.left, thumb.top, thumb.right - 1, thumb.bottom - 1));
    }
    return;
  }
  // Each end piece gets at most half the thumb, so they never overlap. On a thumb of 30, a header
  // and footer of 20 are both squeezed to 15, and the middle is left empty.
  const int hh = header != nullptr ? std::min(header->AbsHeight(), thumb.Height() / 2) : 0;
  const int fh = footer != nullptr ? std::min(footer->AbsHeight(), thumb.Height() / 2) : 0;
  DrawBitmap(dc, kTrackHeader, TRectIG(inner.left, thumb.top, inner.right, thumb.top + hh));
  DrawBitmap(dc, kTrackFooter, TRectIG(inner.left, thumb.bottom - fh, inner.right, thumb.bottom));
  const TRectIG middle(inner.left, thumb.top + hh, inner.right, thumb.bottom - fh);
  DrawBitmap(dc, kTrackBack, middle);
  const float scale = UiScale();
  const int gw = ScaledSize(grip, true, scale), gh = ScaledSize(grip, false, scale);
  const int gl = middle.left + (middle.Width() - gw) / 2, gt = middle.top + (middle.Height() - gh) / 2;
  // The grip is not squeezed: if the middle is lower than the grip, it is left out and the back
  // alone shows.
  if (gh <= middle.Height()) DrawBitmap(dc, kTrack, TRectIG(gl, gt, gl + gw, gt + gh));
}
