/*
 * Converts skin lengths between raw units, screen pixels and the scale-1 values of the compiled
 * cache. Margins and paddings are read either straight from a span of record bytes (Decode) or
 * value by value from the stream, and both ways must give the same result. Plain pixels pass
 * through PixelsToCache and PixelsFromCache, while values with a unit or percent flag skip the
 * scaling. Such paddings are resolved later by LengthToPixels, from the geometry at the time of
 * the call. Results are truncated toward zero, and out-of-range values are saturated by
 * TruncToInt.
 */
#include "PDAUIEngineLength.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "FicheroITV.h"
#include "PDAUIEngine.h"
#include "PDAUIEngineSkinSettings.h"
#include "elements/base/PDAUIEngineElement.h"

namespace {

// Indexed by TPDAUIEngineUnit, so the order here must follow the enum's.
const char* const kSuffixes[kUnitCount] = {"", "mpa", "hmpa", "ompa", "#", "#w", "#h", "%", "%w", "%h", "@", "@w", "@h"};

using zw_skin::UiScale;

int ScreenWidth() {
  return g_skinSettings != nullptr ? g_skinSettings->screenWidth : 0;
}

int ScreenHeight() {
  return g_skinSettings != nullptr ? g_skinSettings->screenHeight : 0;
}

// Percent of a dimension in the engine's float steps; mean halves the sum.
int Percent(int n, float dimension, bool mean) {
  // The narrowing to float at each step is part of the result, since truncation follows. For a
  // mean the caller passes the sum of both sides: 50 percent of a 200 x 100 element is 0.5 * 300 =
  // 150, halved to 75.
  const float share = static_cast<float>(n * 0.01);
  float value = share * dimension;
  if (mean) value = static_cast<float>(value * 0.5);
  return BoundSkinLength(TruncToInt(value));
}

// A value that a float holds exactly: scaling it by 1 gives it back, which
// spares the compiled records' many lengths the float round trip.
bool IsExactFloat(int32_t value) {
  constexpr int32_t kExact = 1 << 24;
  return value >= -kExact && value <= kExact;
}

// A stored value as a read gives it: times the scale, truncated toward zero.
int64_t ScaledFromCache(int64_t stored, float scale) {
  return TruncToInt(static_cast<float>(stored) * scale);
}

}  // namespace

const char* UnitSuffix(int kind) {
  return kind >= 0 && kind < kUnitCount ? kSuffixes[kind] : "";
}

int32_t TruncToInt(double value) {
  // NaN fails both range tests below, and casting it or an out-of-range value to an integer is
  // undefined, so all three cases are settled before the cast.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

int32_t BoundLayoutLength(int64_t value) {
  return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(value, -kMaxLayoutLength), kMaxLayoutLength));
}

float BoundSkinScale(float scale) {
  // Written as a negated comparison so that NaN, for which every comparison is false, also ends up
  // as 0.
  if (!(scale > 0.0f)) return 0.0f;
  return std::min(std::max(scale, kMinSkinScale), kMaxSkinScale);
}

int32_t PixelsToCache(int32_t value) {
  const float scale = UiScale();
  if (scale == 1.0f && IsExactFloat(value)) return value;
  // A zero, negative or NaN scale cannot be divided by, so the value is stored unscaled.
  if (!(scale > 0.0f)) return value;
  // The pixels were cut down from stored x scale: the smallest stored value
  // that scales to them again is written, so that a read gives them back
  // exactly (a plain division often gives one less). Signs are symmetric.
  const int64_t magnitude = std::abs(static_cast<int64_t>(value));
  // The rounded-up quotient is only a first guess; the two loops correct it by the same float
  // arithmetic a read uses. For 10 pixels at scale 1.5, 10 / 1.5 rounds up to 7, which reads back
  // as 10.5, cut to 10; storing 6 would read back as 9.
  int64_t stored = std::min<int64_t>(static_cast<int64_t>(std::ceil(static_cast<double>(magnitude) / scale)), INT32_MAX);
  while (stored > 0 && ScaledFromCache(stored - 1, scale) >= magnitude) --stored;
  while (stored < INT32_MAX && ScaledFromCache(stored, scale) < magnitude) ++stored;
  return static_cast<int32_t>(value < 0 ? -stored : stored);
}

float CacheScale() {
  return UiScale();
}

int32_t PixelsFromCache(int32_t value) {
  const float scale = UiScale();
  if (scale == 1.0f && IsExactFloat(value)) return value;
  return TruncToInt(static_cast<float>(value) * scale);
}

bool RectContainsPoint(const TRectIG& rect, const TPointIG& point) {
  return rect.left <= point.x && point.x < rect.right && rect.top <= point.y && point.y < rect.bottom;
}

// --- Margin ----------------------------------------------------------------------

void TPDAUIEngineMargin::Clear() {
  left = top = right = bottom = 0;
}

int TPDAUIEngineMargin::GetLeft() const {
  // The product is formed in 64 bits before the division: 15 percent of a 480 pixel width is 7200
  // / 100 = 72. Without skin settings the screen counts as 0 wide, and so does a percentage
  // margin.
  return leftPercent ? TruncToInt(int64_t(left) * ScreenWidth() / 100) : left;
}

int TPDAUIEngineMargin::GetTop() const {
  return topPercent ? TruncToInt(int64_t(top) * ScreenHeight() / 100) : top;
}

int TPDAUIEngineMargin::GetRight() const {
  return rightPercent ? TruncToInt(int64_t(right) * ScreenWidth() / 100) : right;
}

int TPDAUIEngineMargin::GetBottom() const {
  return bottomPercent ? TruncToInt(int64_t(bottom) * ScreenHeight() / 100) : bottom;
}

void TPDAUIEngineMargin::Read(TFicheroITV& stream) {
  // A null span means the bytes cannot be had in one piece; the record is then read field by field
  // in the same order.
  if (const unsigned char* bytes = stream.TakeDirectSpan(kRecordBytes)) {
    Decode(bytes, CacheScale());
    return;
  }
  int32_t* values[] = {&left, &top, &right, &bottom};
  bool* flags[] = {&leftPercent, &topPercent, &rightPercent, &bottomPercent};
  signed char stored[4] = {};
  for (signed char& b : stored) stream >> b;
  for (bool* flag : flags) stream >> *flag;
  const float scale = CacheScale();
  // The flags come after all four values in the record, so no value can be scaled until everything
  // has been read.
  for (int i = 0; i < 4; ++i) *values[i] = *flags[i] ? stored[i] : PixelsFromCache(stored[i], scale);
}

void TPDAUIEngineMargin::Decode(const unsigned char* bytes, float scale) {
  int32_t* values[] = {&left, &top, &right, &bottom};
  bool* flags[] = {&leftPercent, &topPercent, &rightPercent, &bottomPercent};
  for (int i = 0; i < 4; ++i) {
    // Bytes 0 to 3 are the values and 4 to 7 their flags. The signed cast matters: byte 0xFE is a
    // margin of -2, not 254.
    const signed char stored = static_cast<signed char>(bytes[i]);
    *flags[i] = bytes[4 + i] != 0;
    *values[i] = *flags[i] ? stored : PixelsFromCache(stored, scale);
  }
}

void TPDAUIEngineMargin::Write(TFicheroITV& stream) const {
  const int32_t values[] = {left, top, right, bottom};
  const bool flags[] = {leftPercent, topPercent, rightPercent, bottomPercent};
  // One signed byte each: values outside -128..127 at UI scale 1 wrap.
  for (int i = 0; i < 4; ++i) {
    stream << static_cast<signed char>(static_cast<uint8_t>(flags[i] ? values[i] : PixelsToCache(values[i])));
  }
  for (bool flag : flags) stream << flag;
}

// --- Padding ----------------------------------------------------------------------

TPDAUIEnginePadding::TPDAUIEnginePadding(TPDAUIEngine* ownerEngine, TPDAUIEngineElement* ownerElement)
    : engine(ownerEngine), element(ownerElement) {}

void TPDAUIEnginePadding::Clear() {
  for (int i = 0; i < kSideCount; ++i) pixels[i] = raw[i] = unit[i] = 0;
}

int TPDAUIEnginePadding::Get(int side) const {
  if (side < 0 || side >= kSideCount) return 0;
  // Without an engine nothing can convert a unit, so the pixels last stored are the answer.
  if (unit[side] == kUnitPixels || engine == nullptr) return pixels[side];
  pixels[side] = engine->LengthToPixels(raw[side], unit[side], element);
  return pixels[side];
}

void TPDAUIEnginePadding::AddToAll(int n) {
  for (int32_t& p : pixels) p += n;
}

void TPDAUIEnginePadding::Read(TFicheroITV& stream) {
  // Units one signed byte each, then pixels and raw values four bytes each.
  if (const unsigned char* bytes = stream.TakeDirectSpan(kRecordBytes)) {
    Decode(bytes, CacheScale());
    return;
  }
  for (int32_t& u : unit) {
    signed char kind = 0;
    stream >> kind;
    u = kind;
  }
  for (int32_t& p : pixels) stream >> p;
  for (int32_t& r : raw) stream >> r;
  const float scale = CacheScale();
  for (int i = 0; i < kSideCount; ++i) {
    // Bounding applies to every side, with or without a unit, and comes before the scaling; Decode
    // keeps the same order so both paths agree.
    pixels[i] = BoundSkinLength(pixels[i]);
    raw[i] = BoundSkinLength(raw[i]);
    if (unit[i] != kUnitPixels) continue;
    pixels[i] = PixelsFromCache(pixels[i], scale);
    raw[i] = PixelsFromCache(raw[i], scale);
  }
}

void TPDAUIEnginePadding::Decode(const unsigned char* bytes, float scale) {
  for (int i = 0; i < kSideCount; ++i) {
    unit[i] = static_cast<signed char>(bytes[i]);
    // Five unit bytes come first, then five 4-byte pixel values from offset 5 and five raw values
    // from offset 25. The bottom side (3) thus has its pixels at 17 and its raw value at 37, in a
    // record of 45 bytes.
    int32_t p = BoundSkinLength(static_cast<int32_t>(LittleEndian32(bytes + kSideCount + 4 * i)));
    int32_t r = BoundSkinLength(static_cast<int32_t>(LittleEndian32(bytes + kSideCount * 5 + 4 * i)));
    if (unit[i] == kUnitPixels) {
      p = PixelsFromCache(p, scale);
      r = PixelsFromCache(r, scale);
    }
    pixels[i] = p;
    raw[i] = r;
  }
}

void TPDAUIEnginePadding::Write(TFicheroITV& stream) const {
  for (int32_t u : unit) stream << static_cast<unsigned char>(u);
  // Pixels of a side with a unit are only the memo of its last conversion, so they are written
  // unscaled, just as Read leaves them unscaled.
  for (int i = 0; i < kSideCount; ++i) stream << (unit[i] == kUnitPixels ? PixelsToCache(pixels[i]) : pixels[i]);
  for (int i = 0; i < kSideCount; ++i) stream << (unit[i] == kUnitPixels ? PixelsToCache(raw[i]) : raw[i]);
}

// --- Engine operations -----------------------------------------------------------------

int TPDAUIEngine::PhysicalToPixels(int n, int kind) {
  if (kind < kUnitPhysical || kind > kUnitEighthPhysical) return -1;
  const float density = static_cast<float>((physicalWidth / 25.4 + physicalHeight / 25.4) * 0.5);
  const float perUnit = lengthFactor * density;
  double factor = perUnit;
  if (kind == kUnitHalfPhysical) factor = factor * 0.5;
  if (kind == kUnitEighthPhysical) factor = factor * 0.125;
  // The size of one unit is cut to whole pixels before multiplying, so lengths grow in even steps:
  // with 15 pixels per full unit, a half unit is 7.5, cut to 7, and ten of them give 70, not 75.
  return BoundSkinLength(TruncToInt(static_cast<double>(n) * TruncToInt(factor)));
}

// A missing element or parent counts as 0 x 0, so percentages of it give 0, whereas an unknown
// unit gives -1. Plain pixels come back unchanged and unbounded.
int TPDAUIEngine::LengthToPixels(int n, int kind, const TPDAUIEngineElement* element) {
  const bool hasElement = element != nullptr;
  const TPDAUIEngineElement* parentElement = hasElement ? element->parent : nullptr;
  const float w = hasElement ? static_cast<float>(element->width) : 0.0f;
  const float h = hasElement ? static_cast<float>(element->height) : 0.0f;
  const float pw = parentElement != nullptr ? static_cast<float>(parentElement->width) : 0.0f;
  const float ph = parentElement != nullptr ? static_cast<float>(parentElement->height) : 0.0f;
  const float sw = static_cast<float>(skinSettings.screenWidth);
  const float sh = static_cast<float>(skinSettings.screenHeight);
  switch (kind) {
    case kUnitPixels: return n;
    case kUnitPhysical:
    case kUnitHalfPhysical:
    case kUnitEighthPhysical: return PhysicalToPixels(n, kind);
    case kUnitElementMean: return Percent(n, w + h, true);
    case kUnitElementWidth: return Percent(n, w, false);
    case kUnitElementHeight: return Percent(n, h, false);
    case kUnitScreenMean: return Percent(n, sw + sh, true);
    case kUnitScreenWidth: return Percent(n, sw, false);
    case kUnitScreenHeight: return Percent(n, sh, false);
    case kUnitParentMean: return Percent(n, pw + ph, true);
    case kUnitParentWidth: return Percent(n, pw, false);
    case kUnitParentHeight: return Percent(n, ph, false);
    default: return -1;
  }
}

DString TPDAUIEngine::LengthToText(int n, int kind) {
  DString text;
  if (kind == kUnitPixels) {
    // Pixels are shown at scale 1, so 30 pixels at a UI scale of 1.5 become the number 20; raw
    // values with a unit are written as they are, and an unknown kind leaves the text empty.
    text << static_cast<float>(n / skinSettings.uiScale);
  } else if (kind > kUnitPixels && kind < kUnitCount) {
    text << n << UnitSuffix(kind);
  }
  return text;
}
