// An element's background in one visual state: nothing, a solid colour, a
// skin bitmap placed in one of several ways, a gradient or two colour bands.
// The skin text's first character (or a separator it holds) selects the
// kind: "#c", "name", "name(x y w h)", "=name", "-name", "!name", "%name",
// "%%name", "$name", "?name", "??name", "\name", "_name", "*c1*c2",
// "@c1@c2@percent". The bitmap belongs to the resource manager that found it.
#pragma once

#include <cstdint>
#include <vector>

#include "ColorIG.h"
#include "DString.h"
#include "RectIG.h"

class IDC;
class TDibIG;
class TFicheroITV;
class TPDAUIEngineResourceManager;

class TPDAUIEngineBackground {
 public:
  enum Kind : int32_t {
    kNone, kColor, kStretch, kStretchPart, kNineSlice, kThreeSliceH, kTile, kTopLeft, kTopLeftScaled,
    kCentredScaled, kBottomLeft, kBottomLeftScaled, kExtended, kThreeSliceV, kGradient, kBands, kKindCount
  };
  enum Param : int { kX, kY, kW, kH, kCap, kParamCount };

  // Looks bitmaps up through resources when given.
  void Parse(DString text, TPDAUIEngineResourceManager* resources);
  // opacity -1 for none; 0-255 is used by the nine-slice kind only.
  void Paint(IDC& dc, const TRectIG& rect, int opacity = -1) const;
  // Paint, leaving out the covered rectangles that opaque drawing goes over
  // next: a colour is filled where they leave it uncovered, another kind is
  // drawn whole unless they cover all of rect.
  void PaintAround(IDC& dc, const TRectIG& rect, const std::vector<TRectIG>& covered) const;
  // The bitmap is not cached: with resources, Read looks it up again by name.
  void Read(TFicheroITV& stream, TPDAUIEngineResourceManager* resources = nullptr);
  void Write(TFicheroITV& stream) const;
  bool IsBitmapKind() const;
  // Whether the record that run starts (kNamelessRecordBytes long at least)
  // names no image: such a record has a fixed length.
  static bool IsNamelessRecord(const unsigned char* run);
  // What Read leaves of a record without an image name, taken from a
  // background read from the same bytes at the same scale.
  void TakeNamelessRecord(const TPDAUIEngineBackground& read);

  int32_t kind = kNone;
  TColorIG color = TColoresIG::F_White;
  DString imageName;
  TDibIG* bitmap = nullptr;
  int32_t alpha = 255;
  int32_t params[kParamCount] = {};
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  TColorIG gradient1 = TColorIG(0u);
  TColorIG gradient2 = TColorIG(0u);
  int32_t splitPercent = 0;

  // Kind and colour before the image name; alpha, parameters and gradient
  // colours after it. An empty name takes its length and terminator.
  static constexpr int kHeadBytes = 5;
  static constexpr int kTailBytes = 1 + 4 * kParamCount + 8;
  static constexpr int kEmptyNameBytes = 3;
  static constexpr int kNamelessRecordBytes = kHeadBytes + kEmptyNameBytes + kTailBytes;

 private:
  void ReadInParts(TFicheroITV& stream);
  void Decode(const unsigned char* head, const unsigned char* tail);
  void ParseKind(const DString& text);
  void ParseParams(const DString& text);
  void ParseColours(const DString& text, char separator, int parts);
  void PaintBitmap(IDC& dc, const TRectIG& rect, int opacity) const;
  void PaintThreeSliceH(IDC& dc, const TRectIG& rect) const;
  void PaintTiles(IDC& dc, const TRectIG& rect) const;
  void PaintExtended(IDC& dc, const TRectIG& rect) const;
  void PaintThreeSliceV(IDC& dc, const TRectIG& rect) const;
  void PaintNineSlice(IDC& dc, TRectIG rect, int opacity) const;
  void PaintBands(IDC& dc, const TRectIG& rect) const;
  void Draw(IDC& dc, const TRectIG& dst, const TRectIG& src) const;
};
