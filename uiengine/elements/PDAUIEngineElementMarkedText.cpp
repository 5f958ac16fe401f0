/*
 * Sizes and states for elements that show a mark beside a text. The preferred width is the text's
 * extent plus padding, both borders and what the derived kind reports through MarkRoom(), held
 * within the minimum and maximum and then stored per available height.
 */
#include "PDAUIEngineElementMarkedText.h"

#include "PDAUIEngine.h"
#include "base/PDAUIEngineElementKindHelpers.h"

using namespace zw_element;

namespace {

// The room between the mark and the text, before the UI scale.
constexpr float kMarkToText = 4.0f;

}  // namespace

TPDAUIEngineElementMarkedText::TPDAUIEngineElementMarkedText(bool breaksWords) : wordBreak(breaksWords) {
  align = kAuto;
  pack = kCenter;
  isFocusable = true;
  style.padding.pixels[TPDAUIEnginePadding::kInner] = ToPixels(kMarkToText * UiScale());
}

int TPDAUIEngineElementMarkedText::GetPreferredWidth(int availableHeight) const {
  // A negative memo means no size is stored for this height. Without an engine the text can't be
  // measured, so that negative value goes back to the caller and nothing is stored.
  const int memo = CachedSize(-1, availableHeight);
  if (memo >= 0 || engine == nullptr) return memo;
  const TPDAUIEnginePadding& p = style.padding;
  TPointIG size;
  engine->GetTextExtent(size, label, font, -1, wordBreak ? kFlagWordBreak : 0);
  const int w = size.x + p.GetLeft() + p.GetRight() + 2 * BorderWidth() + MarkRoom();
  const int result = Limit(w, minimumWidth, maximumWidth);
  StoreSize(-1, availableHeight, result);
  return result;
}

float TPDAUIEngineElementMarkedText::MarkScale() const {
  return OwnImageScale(imageScale, UiScale());
}

int TPDAUIEngineElementMarkedText::ShownState() {
  if (!enabled) return kStateDisabled;
  if (IsFocused()) return kStateFocus;
  return hover ? kStateHover : kStateNormal;
}
