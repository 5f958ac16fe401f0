// Skin lengths and the spacing records of every element. A raw length is a
// number and a unit kind: plain pixels, physical units that follow the
// screen's density, or a percentage of the element, the screen or the parent
// element. The engine turns raw lengths into pixels (LengthToPixels) and
// back into skin text (LengthToText).
//
// Pixel values go into the compiled skin cache at UI scale 1: divided by the
// UI scale when written, multiplied by it when read. Values with a unit, or
// with a percent flag, are stored as they are.
#pragma once

#include <cstdint>

#include "DibIG.h"
#include "RectIG.h"

class TFicheroITV;
class TPDAUIEngine;
class TPDAUIEngineElement;

// Unit kinds of raw lengths, with their skin suffixes.
enum TPDAUIEngineUnit : int {
  kUnitPixels = 0,
  kUnitPhysical = 1,         // "mpa"
  kUnitHalfPhysical = 2,     // "hmpa"
  kUnitEighthPhysical = 3,   // "ompa"
  kUnitElementMean = 4,      // "#"
  kUnitElementWidth = 5,     // "#w"
  kUnitElementHeight = 6,    // "#h"
  kUnitScreenMean = 7,       // "%"
  kUnitScreenWidth = 8,      // "%w"
  kUnitScreenHeight = 9,     // "%h"
  kUnitParentMean = 10,      // "@"
  kUnitParentWidth = 11,     // "@w"
  kUnitParentHeight = 12,    // "@h"
  kUnitCount = 13,
};

// The skin suffix of a unit kind; "" for pixels and unknown kinds.
const char* UnitSuffix(int kind);

// A pixel value as the cache stores it (divided by the UI scale) and back
// (multiplied by it), truncated toward zero and kept within 32 bits.
int32_t PixelsToCache(int32_t value);
int32_t PixelsFromCache(int32_t value);
// PixelsFromCache for a record's many lengths: the scale is asked once
// (CacheScale) and a value the scale leaves alone costs no call.
float CacheScale();
inline int32_t PixelsFromCache(int32_t value, float scale) {
  constexpr int32_t kExact = 1 << 24;  // what a float holds exactly
  if (scale == 1.0f && value >= -kExact && value <= kExact) return value;
  return PixelsFromCache(value);
}
// A float truncated toward zero, saturated to the 32-bit range.
int32_t TruncToInt(double value);

// The largest length a skin may give, in pixels or in its unit's numbers: a
// few times the largest bitmap side, so that the layout's sums and doublings
// of lengths stay well within 32 bits. Lengths read from a compiled page are
// kept within -kMaxSkinLength..kMaxSkinLength.
constexpr int32_t kMaxSkinLength = 4 * TDibIG::kMaxSide;
inline int32_t BoundSkinLength(int32_t value) {
  return value < -kMaxSkinLength ? -kMaxSkinLength : value > kMaxSkinLength ? kMaxSkinLength : value;
}

// The box layout's positions, extents and sums over many children: worked in
// 64 bits and kept within -kMaxLayoutLength..kMaxLayoutLength, so that a
// position plus a few skin lengths still fits in 32 bits. Normal sizes are
// far below the bound and come out unchanged.
constexpr int32_t kMaxLayoutLength = 1 << 29;
int32_t BoundLayoutLength(int64_t value);

// A box's own UI scale: 0 (none) stays 0, anything not positive or not a
// number becomes 0, the rest is kept within kMinSkinScale..kMaxSkinScale.
constexpr float kMinSkinScale = 0.125f;
constexpr float kMaxSkinScale = 8.0f;
float BoundSkinScale(float scale);

// Left and top edges inside, right and bottom outside.
bool RectContainsPoint(const TRectIG& rect, const TPointIG& point);

// An element's outer spacing. A value whose percent flag is set is a
// percentage of the screen width (left, right) or height (top, bottom).
class TPDAUIEngineMargin {
 public:
  // The values become zero; the flags stay.
  void Clear();
  int GetLeft() const;
  int GetTop() const;
  int GetRight() const;
  int GetBottom() const;
  // Each value is one signed byte in the cache.
  void Read(TFicheroITV& stream);
  void Write(TFicheroITV& stream) const;
  // The record's bytes as Read takes them from a binary memory stream, at
  // the cache scale given.
  static constexpr int kRecordBytes = 8;
  void Decode(const unsigned char* bytes, float scale);

  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  bool leftPercent = false;
  bool topPercent = false;
  bool rightPercent = false;
  bool bottomPercent = false;
};

// An element's inner spacing, per side: 0 left, 1 top, 2 right, 3 bottom,
// 4 inner (between a box's children). A side with a unit is converted on
// every read, so a percentage follows the current geometry.
class TPDAUIEnginePadding {
 public:
  enum Side : int { kLeft, kTop, kRight, kBottom, kInner, kSideCount };

  TPDAUIEnginePadding(TPDAUIEngine* ownerEngine = nullptr, TPDAUIEngineElement* ownerElement = nullptr);
  // The fifteen numbers become zero; the pointers stay.
  void Clear();
  int GetLeft() const { return Get(kLeft); }
  int GetTop() const { return Get(kTop); }
  int GetRight() const { return Get(kRight); }
  int GetBottom() const { return Get(kBottom); }
  int GetInner() const { return Get(kInner); }
  // A side with a unit is converted at every read, and its pixels keep the
  // last conversion for those who read them straight.
  int Get(int side) const;
  // Adds n to the pixel values only; a side with a unit recomputes on read.
  void AddToAll(int n);
  void Read(TFicheroITV& stream);
  void Write(TFicheroITV& stream) const;
  // As the margin's: a unit byte per side, then pixels and raw values.
  static constexpr int kRecordBytes = kSideCount * 9;
  void Decode(const unsigned char* bytes, float scale);

  // Mutable: for a side with a unit, the memo of its last conversion.
  mutable int32_t pixels[kSideCount] = {};
  int32_t raw[kSideCount] = {};
  int32_t unit[kSideCount] = {};
  // Neither is owned: the engine converts, the element's geometry is used.
  TPDAUIEngine* engine;
  TPDAUIEngineElement* element;
};
