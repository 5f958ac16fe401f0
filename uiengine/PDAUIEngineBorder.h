// An element's border in one visual state: its kind, line width, colours and
// corner radius, parsed from skin text such as "Solid 2 #FF0000". Layout asks
// it how much of each side it takes; painting draws it after the background
// and shrinks the content rectangle with Deflate.
#pragma once

#include <cstdint>

#include "ColorIG.h"
#include "DString.h"
#include "RectIG.h"

class IDC;
class TFicheroITV;

class TPDAUIEngineBorder {
 public:
  enum Kind : int32_t {
    kNone, kSolid, kRound, kOutset, kDotted, kGroove, kTop, kLeft, kRight, kBottom,
    kBottomOutset, kLeftRightBottom, kLeftRightTop, kRightBottom, kLeftBottom, kLeftTop, kKindCount
  };

  // "None"; kind, width, colour [and second colour or radius]; or "Radius n".
  // Widths and radii are multiplied by the UI scale. Other texts change nothing.
  void Parse(DString text);
  int GetTopWidth() const;
  int GetBottomWidth() const;
  int GetLeftWidth() const;
  int GetRightWidth() const;
  // Shrinks the rectangle by the border's inset.
  void Deflate(TRectIG& rect) const;
  void Paint(IDC& dc, const TRectIG& rect) const;
  void Read(TFicheroITV& stream);
  void Write(TFicheroITV& stream) const;
  // The record's bytes as Read takes them from a binary memory stream, at
  // the cache scale given.
  static constexpr int kRecordBytes = 12;
  void Decode(const unsigned char* bytes, float scale);

  // The keyword of a kind, "" outside the table.
  static const char* KindName(int kind);

  int32_t width = 0;
  int32_t kind = kNone;
  TColorIG color = TColoresIG::F_Black;
  TColorIG color2 = TColorIG(0u);
  int32_t alpha = 255;
  int32_t radius = 8;

 private:
  // 0 none, 1 the width, 2 twice the width, by kind and side.
  int SideFactor(int side) const;
  void PaintLines(IDC& dc, const TRectIG& rect) const;
  // Round i (counted inwards) of an outlining kind, or of a kind that
  // draws single edges; false when the kind is not one of them.
  bool PaintOutlineRound(IDC& dc, const TRectIG& rect, int i, int w) const;
  bool PaintEdgesRound(IDC& dc, const TRectIG& rect, int i) const;
};
