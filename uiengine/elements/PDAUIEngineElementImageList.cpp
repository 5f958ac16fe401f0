/*
 * Shows one square picture out of a horizontal strip, chosen by selectedIndex. The side of a
 * picture is the bitmap's height, which Paint uses both to find the slice and to size the target.
 * Loading, setting an attribute and SetSelectedIndex each raise a negative index to 0, while an
 * index beyond the strip is kept and simply paints no picture. No timer is started here.
 */
#include "PDAUIEngineElementImageList.h"

#include <algorithm>

#include "DibIG.h"
#include "FicheroITV.h"
#include "IDC.h"
#include "base/PDAUIEngineAttributeTable.h"
#include "base/PDAUIEngineElementKindHelpers.h"

using namespace zw_element;

TPDAUIEngineElementImageList::TPDAUIEngineElementImageList() {
  static const DString kTag = DString::Interned("imagelist");
  tagName = kTag;
  timerInterval = 50;
  pack = kCenter;
  align = kCenter;
}

void TPDAUIEngineElementImageList::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                          TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node,
                                          TFicheroITV* stream) {
  // The base part is read from the stream before this kind's own attributes, so the cache record
  // has to keep that order.
  TPDAUIEngineElementImageBox::OnLoad(engineIn, pageIn, parentIn, node, stream);
  if (stream == nullptr) return;
  Attributes().Read(*this, *stream);
  // A record can hold a negative index, so the value is corrected after reading.
  selectedIndex = std::max(0, selectedIndex);
}

const TPDAUIEngineAttributeTable<TPDAUIEngineElementImageList>& TPDAUIEngineElementImageList::Attributes() {
  using K = TPDAUIEngineElementImageList;
  using A = TPDAUIEngineAttribute<K>;
  static const TPDAUIEngineAttributeTable<K> table{
      A::Int("selectedIndex", &K::selectedIndex, 0),
      A::Float("imageScale", &K::listImageScale, 1),
  };
  return table;
}

void TPDAUIEngineElementImageList::WriteCache(TFicheroITV& stream) {
  WriteKindCache<TPDAUIEngineElementImageBox>(*this, stream);
}

float TPDAUIEngineElementImageList::ImageScale() const {
  return zw_element::OwnImageScale(listImageScale, UiScale());
}

int TPDAUIEngineElementImageList::GetPreferredHeight(int) const {
  // The size comes from the bitmap's height and not from the index, so choosing another picture
  // needs a repaint but no new layout.
  return SquareStripSize(true);
}

int TPDAUIEngineElementImageList::GetPreferredWidth(int) const {
  return SquareStripSize(false);
}

void TPDAUIEngineElementImageList::SetSelectedIndex(int index) {
  // A negative index shows the first picture; comparing after the clamp
  // keeps a caller that sets it on every paint from repainting for ever.
  const int clamped = std::max(0, index);
  if (clamped == selectedIndex) return;
  selectedIndex = clamped;
  Invalidate();
}

void TPDAUIEngineElementImageList::Paint(IDC& dc, int ox, int oy) {
  // The false keeps the normal frame even when the element is disabled, pressed or focused.
  PaintFrame(dc, ox, oy, false);
  if (imageBitmap == nullptr) return;
  const int u = imageBitmap->AbsHeight();
  // An index past the strip's last picture draws nothing.
  const int64_t left = static_cast<int64_t>(selectedIndex) * u;
  // In a strip 96 wide and 32 high, index 2 starts at 64 and ends exactly at 96, so it is drawn;
  // index 3 would end at 128 and is not. After this test left fits an int again.
  if (u <= 0 || selectedIndex < 0 || left + u > imageBitmap->Width()) return;
  const TRectIG source(static_cast<int>(left), 0, static_cast<int>(left) + u, u);
  const float s = ImageScale();
  const int w = static_cast<int>(u * s), h = static_cast<int>(u * s);
  const TRectIG c = ContentRect(ox, oy);
  // The picture is centred on both axes whatever align and pack say. With a content width of 40
  // and a picture of 32 it starts 4 in; a larger picture sticks out evenly on both sides.
  const int l = c.left + (c.Width() - w) / 2, t = c.top + (c.Height() - h) / 2;
  dc.StretchDIBits_Transparent(TRectIG(l, t, l + w, t + h), source, imageBitmap, TransparencyColour());
}

void TPDAUIEngineElementImageList::SetAttribute(const char* name, const char* value) {
  if (name == nullptr || value == nullptr) return;
  SetKindAttribute<TPDAUIEngineElementImageBox>(*this, name, value);
  // The first image at least.
  selectedIndex = std::max(0, selectedIndex);
}

DString TPDAUIEngineElementImageList::GetAttribute(const char* name) {
  return GetKindAttribute<TPDAUIEngineElementImageBox>(*this, name);
}

void TPDAUIEngineElementImageList::CopyFrom(const TPDAUIEngineElement& other) {
  TPDAUIEngineElementImageBox::CopyFrom(other);
  // The selected index is part of the table, so a copy from another image list takes over its
  // current picture too.
  if (const auto* source = dynamic_cast<const TPDAUIEngineElementImageList*>(&other)) Attributes().Copy(*this, *source);
}
