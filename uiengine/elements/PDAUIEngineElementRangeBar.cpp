/*
 * Common ground for bars: a plain starting style, clamping of the value and label-based sizes.
 * Clamping is off while the base loads, so a derived class calls KeepValueInRange once its values
 * are in.
 */
#include "PDAUIEngineElementRangeBar.h"

#include <algorithm>

#include "PDAUIEngine.h"
#include "base/PDAUIEngineElementKindHelpers.h"

using namespace zw_element;

namespace {

// The least side of a bar, before the UI scale.
constexpr float kLeastSide = 16.0f;

}  // namespace

TPDAUIEngineElementRangeBar::TPDAUIEngineElementRangeBar(TColorIG ink) {
  style.borders[kStateNormal].width = 0;
  style.borders[kStateNormal].kind = TPDAUIEngineBorder::kNone;
  style.backgrounds[kStateNormal].kind = TPDAUIEngineBackground::kNone;
  style.foregrounds[kStateNormal] = ink;
  minimumHeight = minimumWidth = ToPixels(kLeastSide * UiScale());
  for (int side = 0; side < TPDAUIEnginePadding::kSideCount; ++side) style.padding.pixels[side] = 0;
}

void TPDAUIEngineElementRangeBar::OnLoad(TPDAUIEngine* engineIn, TPDAUIEngineElementPage* pageIn,
                                        TPDAUIEngineElement* parentIn, TPDAUIEngineXml* node, TFicheroITV* stream) {
  m_loading = true;
  try {
    TPDAUIEngineElement::OnLoad(engineIn, pageIn, parentIn, node, stream);
  } catch (...) {
    // Without this reset a failed load would leave clamping off for good.
    m_loading = false;
    throw;
  }
  m_loading = false;
}

void TPDAUIEngineElementRangeBar::KeepValueInRange() {
  // Value 150 arriving before its maximum of 200 would otherwise be cut to the earlier maximum.
  if (!m_loading) value = Clamped(value);
}

int TPDAUIEngineElementRangeBar::Clamped(int v) const {
  // The minimum is applied last and wins over a lower maximum: bounds 50 and 20 give 50.
  return std::max(std::min(v, maximumValue), minimumValue);
}

int TPDAUIEngineElementRangeBar::LabelHeight(int availableWidth) const {
  TPointIG size;
  if (engine != nullptr) engine->GetTextExtent(size, label, font, availableWidth, 0);
  // Text 20 high, paddings of 2 and a border of 1 make 20 + 4 + 2 = 26.
  return std::max(size.y + style.padding.GetTop() + style.padding.GetBottom() + 2 * BorderWidth(),
                  static_cast<int>(minimumHeight));
}

int TPDAUIEngineElementRangeBar::LabelWidth() const {
  TPointIG size;
  if (engine != nullptr) engine->GetTextExtent(size, label, font, -1, 0);
  return std::max(size.x + style.padding.GetLeft() + style.padding.GetRight() + 2 * BorderWidth(),
                  static_cast<int>(minimumWidth));
}
