// The element's geometry: preferred sizes, bounds with their unit kinds,
// hit testing, screen rectangles and the walks over siblings.
#include <algorithm>

#include "PDAUIEngine.h"
#include "PDAUIEngineElement.h"
#include "elements/PDAUIEngineElementBox.h"
#include "PDAUIEngineElementKindHelpers.h"
#include "elements/PDAUIEngineElementPage.h"

namespace {

// Raised to the minimum, then lowered to the maximum (the maximum wins).
using zw_element::Limit;

}  // namespace

// A height in a unit goes through the engine and skips the limits. Otherwise the element needs its
// padding and both borders: padding 3 and 5 with a border of 1 gives 10, which a minimum of 24
// raises to 24 and a maximum of 20 would then cut to 20.
int TPDAUIEngineElement::GetPreferredHeight(int) const {
  if (heightUnit != 0 && engine != nullptr) return engine->LengthToPixels(rawHeight, heightUnit, this);
  const int own = style.padding.GetTop() + style.padding.GetBottom() + 2 * BorderWidth();
  return Limit(own, minimumHeight, maximumHeight);
}

int TPDAUIEngineElement::GetPreferredWidth(int) const {
  if (widthUnit != 0 && engine != nullptr) return engine->LengthToPixels(rawWidth, widthUnit, this);
  const int own = style.padding.GetLeft() + style.padding.GetRight() + 2 * BorderWidth();
  return Limit(own, minimumWidth, maximumWidth);
}

void TPDAUIEngineElement::SetBounds(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
  x = newX;
  y = newY;
  // One negative size empties both: 40 by -1 becomes 0 by 0. A size in a unit is still worked out
  // from its raw value below, whatever the caller passed.
  if (newWidth < 0 || newHeight < 0) newWidth = newHeight = 0;
  width = newWidth;
  if (widthUnit != 0 && engine != nullptr) width = engine->LengthToPixels(rawWidth, widthUnit, this);
  height = newHeight;
  if (heightUnit != 0 && engine != nullptr) height = engine->LengthToPixels(rawHeight, heightUnit, this);
}

bool TPDAUIEngineElement::SetBoundsAhead(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
  SetBounds(newX, newY, newWidth, newHeight);
  return false;
}

// The point is in the same coordinates as x and y, those of the parent. The right and bottom edges
// are outside: x 10 with width 20 takes 10 to 29, and an empty element is never hit.
TPDAUIEngineElement* TPDAUIEngineElement::HitTest(int px, int py) {
  if (!isClickable) return nullptr;
  const bool inside = px >= x && px < x + GetWidth() && py >= y && py < y + GetHeight();
  return inside ? this : nullptr;
}

TPDAUIEngineElement* TPDAUIEngineElement::GetNextSibling() {
  // The cast gives null for a missing parent as well as for one that is no box, so neither needs
  // its own check.
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(parent);
  if (box == nullptr) return nullptr;
  const int index = box->IndexOfChild(this);
  return index >= 0 && index + 1 < box->ChildCount() ? box->ChildAt(index + 1) : nullptr;
}

TPDAUIEngineElement* TPDAUIEngineElement::GetPreviousSibling() {
  auto* box = dynamic_cast<TPDAUIEngineElementBox*>(parent);
  if (box == nullptr) return nullptr;
  const int index = box->IndexOfChild(this);
  // An index above 0 rules out both the first child and a negative index for one not found.
  return index > 0 ? box->ChildAt(index - 1) : nullptr;
}

// Adds the origins of the parents on the way up: x 5 in a parent at 100 gives 105. The walk ends
// at a popup, whose own x and y are taken as absolute already. The size is the stored one, not
// GetWidth().
void TPDAUIEngineElement::GetAbsoluteRect(TRectIG& rect) {
  rect = TRectIG(x, y, x + width, y + height);
  if (parent == nullptr || IsPopup()) return;
  TRectIG outer;
  parent->GetAbsoluteRect(outer);
  rect = TRectIG(rect.left + outer.left, rect.top + outer.top, rect.right + outer.left, rect.bottom + outer.top);
}

// The same walk as GetAbsoluteRect for the other rectangle type; a change to one belongs in both.
void TPDAUIEngineElement::GetAbsoluteBounds(TBounds& bounds) {
  bounds = TBounds{x, y, x + width, y + height};
  if (parent == nullptr || IsPopup()) return;
  TBounds outer;
  parent->GetAbsoluteBounds(outer);
  bounds.left += outer.left;
  bounds.right += outer.left;
  bounds.top += outer.top;
  bounds.bottom += outer.top;
}

// On false, pixels is left untouched, so the caller must have its own size ready.
bool TPDAUIEngineElement::SizeInUnit(bool vertical, int& pixels) const {
  const int32_t unit = vertical ? heightUnit : widthUnit;
  if (unit == 0 || engine == nullptr) return false;
  pixels = engine->LengthToPixels(vertical ? rawHeight : rawWidth, unit, this);
  return true;
}

// With minimum and maximum equal, Limit returns this height for any content. The units are cleared
// so that the values count as pixels; a height that has a unit of its own still bypasses the
// limits.
void TPDAUIEngineElement::FixHeight(int32_t pixels) {
  minimumHeight = maximumHeight = rawMinimumHeight = rawMaximumHeight = pixels;
  minimumHeightUnit = maximumHeightUnit = 0;
}

void TPDAUIEngineElement::SetMinimumSize(int32_t widthPixels, int32_t heightPixels) {
  minimumWidth = rawMinimumWidth = widthPixels;
  minimumHeight = rawMinimumHeight = heightPixels;
  minimumWidthUnit = minimumHeightUnit = 0;
}

// A width in a unit is worked out on each call rather than taken from what SetBounds stored.
int TPDAUIEngineElement::GetWidth() {
  if (widthUnit != 0 && engine != nullptr) return engine->LengthToPixels(rawWidth, widthUnit, this);
  return width;
}

int TPDAUIEngineElement::GetHeight() {
  if (heightUnit != 0 && engine != nullptr) return engine->LengthToPixels(rawHeight, heightUnit, this);
  return height;
}

void TPDAUIEngineElement::ClearSizeCache() {
  // The memo's block is kept for the next layout.
  if (sizeCache != nullptr) sizeCache->count = 0;
}

// Returns -1 when the pair is not held, so a stored result of -1 would look like a miss.
int TPDAUIEngineElement::CachedSize(int availableWidth, int availableHeight) const {
  if (sizeCache == nullptr) return -1;
  for (int i = 0; i < sizeCache->count; ++i) {
    const cacheData& entry = sizeCache->entries[i];
    if (entry.availableWidth == availableWidth && entry.availableHeight == availableHeight) {
      return entry.result;
    }
  }
  return -1;
}

void TPDAUIEngineElement::StoreSize(int availableWidth, int availableHeight, int result) const {
  if (sizeCache == nullptr) sizeCache = std::make_unique<SizeMemo>();
  // A handful of keys is all a layout pass asks for; the memo stays small.
  if (sizeCache->count >= SizeMemo::kCapacity) sizeCache->count = 0;
  // A full memo was emptied just above, so the index stays below kCapacity. Keys are not compared
  // here: a pair stored twice takes two places, and CachedSize finds the older one.
  sizeCache->entries[sizeCache->count++] = cacheData{availableWidth, availableHeight, result};
}

// Counts the base object alone, without a derived kind's fields or the memo's separate block.
int TPDAUIEngineElement::GetMemorySize() {
  return static_cast<int>(sizeof(*this));
}
