/*
 * Draws one square frame of a horizontal strip at a time and moves on with the element timer.
 * Paint works out the frame size, picks the source slice from currentFrame and starts the timer if
 * it is not running; OnTimer advances currentFrame and invalidates, which leads back to Paint.
 * Both must derive the frame width in the same way, because FrameCount depends on it. Loading,
 * caching and attribute access go through the shared kind helpers with the image box as the base
 * kind.
 */
#include "PDAUIEngineElementImageAnimatedBox.h"

#include <algorithm>

#include "DibIG.h"
#include "FicheroITV.h"
#include "IDC.h"
#include "base/PDAUIEngineAttributeTable.h"
#include "base/PDAUIEngineElementKindHelpers.h"

using namespace zw_element;

namespace {

constexpr uint32_t kFrameTime = 1500;

}  // namespace

TPDAUIEngineElementImageAnimatedBox::TPDAUIEngineElementImageAnimatedBox() {
  static const DString kTag = DString::Interned("imageanimatedbox");
  tagName = kTag;
  timerInterval = 50;
  pack = kCenter;
  align = kCenter;
}

void TPDAUIEngineElementImageAnimatedBox::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                                 TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node,
                                                 TFicheroITV* stream) {
  LoadKind<TPDAUIEngineElementImageBox>(*this, engineIn, pageIn, parentIn, node, stream);
  // Set after the load, so it replaces the 50 from the constructor and whatever interval the load
  // left.
  timerInterval = kFrameTime;
}

const TPDAUIEngineAttributeTable<TPDAUIEngineElementImageAnimatedBox>& TPDAUIEngineElementImageAnimatedBox::Attributes() {
  using K = TPDAUIEngineElementImageAnimatedBox;
  using A = TPDAUIEngineAttribute<K>;
  static const TPDAUIEngineAttributeTable<K> table{
      A::Flag("repeat", &K::repeat, 0),
      A::Int("frames", &K::frames, 1),
      A::Float("imageScale", &K::animatedImageScale, 2),
  };
  return table;
}

void TPDAUIEngineElementImageAnimatedBox::WriteCache(TFicheroITV& stream) {
  WriteKindCache<TPDAUIEngineElementImageBox>(*this, stream);
}

float TPDAUIEngineElementImageAnimatedBox::ImageScale() const {
  return zw_element::OwnImageScale(animatedImageScale, UiScale());
}

int TPDAUIEngineElementImageAnimatedBox::GetPreferredHeight(int) const {
  // The available size is ignored: every frame has the same square size, so the answer depends
  // only on bitmap, scale, frame and limits.
  return SquareStripSize(true);
}

int TPDAUIEngineElementImageAnimatedBox::GetPreferredWidth(int) const {
  return SquareStripSize(false);
}

int TPDAUIEngineElementImageAnimatedBox::FrameCount(int frameWidth) const {
  // A missing bitmap or a zero frame width counts as one frame, which also avoids a division by
  // zero. A strip 128 wide with frames 32 wide holds 4, so frames = 10 gives 4 and frames = 0
  // gives 1.
  const int inStrip = imageBitmap != nullptr && frameWidth > 0 ? imageBitmap->Width() / frameWidth : 1;
  return Limit(frames, 1, std::max(1, inStrip));
}

// Writes: starts its frame timer once it is shown.
void TPDAUIEngineElementImageAnimatedBox::Paint(IDC& dc, int ox, int oy) {
  PaintFrame(dc, ox, oy, true);
  if (imageBitmap == nullptr) return;
  const float ui = UiScale() > 0.0f ? UiScale() : 1.0f;
  const int h = imageBitmap->AbsHeight();
  const int fh = std::min(static_cast<int>(maximumHeight / ui), h);
  // The bitmap's height also caps the width, since frames are square. The maximum is divided by
  // the UI scale because the source is measured in unscaled bitmap pixels.
  const int fw = std::min(static_cast<int>(maximumWidth / ui), h);
  // The bitmap or the frames attribute may have changed since the last tick, so the index is
  // checked again before use.
  if (currentFrame >= FrameCount(fw)) currentFrame = 0;
  // The strip's frames start one pixel in; the last one is clipped to the strip.
  const int sourceLeft = std::min(currentFrame * fw + 1, imageBitmap->Width());
  // With frames 32 wide in a strip of 128, frame 1 covers 33 to 65 and frame 3 covers 97 to 128,
  // one pixel narrower.
  const int sourceRight = std::min((currentFrame + 1) * fw + 1, imageBitmap->Width());
  const TRectIG source(sourceLeft, 0, sourceRight, fh);
  TRectIG place = ContentRect(ox, oy);
  if (pack == kCenter) {
    const int w = static_cast<int>(fh * ui);
    place.left += (place.Width() - w) / 2;
    place.right = place.left + w;
  }
  place = TRectIG(place.left - 1, place.top - 1, place.right - 1, place.bottom - 1);
  if (source.Width() > 0 && source.Height() > 0 && place.Width() > 0 && place.Height() > 0) {
    dc.StretchDIBits_Transparent(place, source, imageBitmap, TransparencyColour());
  }
  if (!timerRunning && timerInterval != 0) StartTimer();
}

void TPDAUIEngineElementImageAnimatedBox::OnTimer(uint32_t, uint32_t) {
  // Without a bitmap the width becomes at most 0, FrameCount answers 1 and currentFrame returns to
  // 0.
  const int h = imageBitmap != nullptr ? imageBitmap->AbsHeight() : 0;
  const float ui = UiScale() > 0.0f ? UiScale() : 1.0f;
  const int count = FrameCount(std::min(static_cast<int>(maximumWidth / ui), h));
  currentFrame = currentFrame + 1 >= count ? 0 : currentFrame + 1;
  Invalidate();
}

void TPDAUIEngineElementImageAnimatedBox::SetAttribute(const char* name, const char* value) {
  SetKindAttribute<TPDAUIEngineElementImageBox>(*this, name, value);
}

DString TPDAUIEngineElementImageAnimatedBox::GetAttribute(const char* name) {
  return GetKindAttribute<TPDAUIEngineElementImageBox>(*this, name);
}

void TPDAUIEngineElementImageAnimatedBox::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElementImageBox::CopyFrom(other);
  // Another kind of element gives only what the base copies. currentFrame is not in the table.
  if (const auto* source = dynamic_cast<const TPDAUIEngineElementImageAnimatedBox*>(&other)) Attributes().Copy(*this, *source);
}
