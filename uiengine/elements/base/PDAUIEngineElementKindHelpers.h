// Small helpers that the element kinds share: attribute words, limits and
// the skin's drawing settings.
#pragma once

#include <algorithm>
#include <cstring>

#include "ColorIG.h"
#include "PDAUIEngineKeyCodes.h"
#include "PDAUIEngineLength.h"
#include "PDAUIEngineSkinSettings.h"

namespace zw_element {

inline bool Is(const char* a, const char* b) {
  return std::strcmp(a, b) == 0;
}

inline bool IsTrue(const char* value) {
  return Is(value, "true");
}

inline int Limit(int value, int minimum, int maximum) {
  return std::min(std::max(value, minimum), maximum);
}

// A kind's own image scale where its skin sets one (above 0.1, at most
// kMaxSkinScale), else the UI scale it is given.
constexpr float kLeastOwnImageScale = 0.1f;
inline float OwnImageScale(float own, float uiScale) {
  return own > kLeastOwnImageScale ? std::min(own, kMaxSkinScale) : uiScale;
}

// A kind's line limit from a skin: any negative number means no limit (-1);
// a limit is kept within the skin's length bound, so that lines times a line
// height stays well within 32 bits.
inline int BoundLineLimit(int lines) {
  return lines < 0 ? -1 : std::min(lines, static_cast<int>(kMaxSkinLength));
}

// A length in pixels from a scaled value; a broken scale (not a number, or
// far beyond any screen) gives 0 rather than an undefined conversion.
inline int ToPixels(float value) {
  return value == value && value > -1e6f && value < 1e6f ? static_cast<int>(value) : 0;
}

using zw_skin::RightToLeft;
using zw_skin::TransparencyColour;

// The skin's name for a common bitmap, or fallback without skin settings.
inline const char* CommonBitmapName(int which, const char* fallback) {
  return g_skinSettings != nullptr ? g_skinSettings->commonBitmapNames[which].Get_str() : fallback;
}
constexpr int kFlagCenter = 0x1;
constexpr int kFlagRight = 0x2;
constexpr int kFlagVCenter = 0x4;
constexpr int kFlagBottom = 0x8;
constexpr int kFlagWordBreak = 0x10;
constexpr int kFlagSingleLine = 0x20;
constexpr int kFlagEllipsis = 0x40000;

}  // namespace zw_element
