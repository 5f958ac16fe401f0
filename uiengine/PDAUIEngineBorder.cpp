/*
 * Turns a border's skin text or its 12-byte cache record into a kind, width, colours and radius,
 * then answers layout questions and draws from those fields. Parse scales by the UI scale and
 * Decode by the cache scale, so later code works in final pixels. Layout widths come from a table
 * of side factors, while Deflate has its own inset table. Paint draws a dotted border at once and
 * hands the rest to PaintLines, which works inwards one round at a time.
 */
#include "PDAUIEngineBorder.h"

#include <algorithm>

#include "FicheroITV.h"
#include "DibIG.h"
#include "IDC.h"
#include "PDAUIEngineLength.h"
#include "PDAUIEngineSkinSettings.h"
#include "Vectors.h"

namespace {

// Indexed by kind, like kSides, so both tables must keep the enum's order and gain a row with each
// new kind.
const char* const kKindNames[TPDAUIEngineBorder::kKindCount] = {
    "None", "Solid", "Round", "Outset", "Dotted", "Groove", "Top", "Left", "Right", "Bottom",
    "BottomOutset", "LeftRightBottom", "LeftRightTop", "RightBottom", "LeftBottom", "LeftTop"};

// Widths per side (top, bottom, left, right) in units of the line width.
const int kSides[TPDAUIEngineBorder::kKindCount][4] = {
    {0, 0, 0, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1},
    {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {0, 1, 0, 0}, {0, 2, 0, 0}, {0, 1, 1, 1},
    {1, 0, 1, 1}, {0, 1, 0, 1}, {0, 1, 1, 0}, {1, 0, 1, 0}};

// A hostile skin cannot make painting loop for ever: no border is wider.
constexpr int kMaxPaintedWidth = 1024;

using zw_skin::UiScale;

// Widths and radii beyond any bitmap side are cut there, so that side
// widths (twice the width for some kinds) cannot overflow.
int Scaled(const DString& word) {
  // A width of 3 at scale 2 becomes 6. Negative numbers pass through, cut at the negative limit.
  const int32_t v = TruncToInt(static_cast<double>(word.atoi()) * UiScale());
  return std::max(-TDibIG::kMaxSide, std::min(v, TDibIG::kMaxSide));
}

void Pen(IDC& dc, TColorIG colour, int penWidth) {
  dc.SetPen(colour, penWidth, 0, nullptr, false);
}

}  // namespace

// The range check matters because a kind read from a record can be any byte.
const char* TPDAUIEngineBorder::KindName(int k) {
  return k >= 0 && k < kKindCount ? kKindNames[k] : "";
}

// A lone "Radius 6" changes the radius and nothing else, so it can be combined with a border
// parsed separately.
void TPDAUIEngineBorder::Parse(DString text) {
  if (text.IsEmpty()) return;
  if (text.Strcmp("None") == 0) {
    kind = kNone;
    return;
  }
  VectorS<DString> words;
  text.Separa_En_Palabras(" ", words, -1, false, text.GetCodepage());
  const int n = words.Count();
  if (n == 2 && words.At(0)->Strcmp("Radius") == 0) {
    radius = Scaled(*words.At(1));
    return;
  }
  if (n < 3) return;
  // An unknown keyword followed by a width and a colour falls back to a solid border.
  kind = kSolid;
  for (int k = 0; k < kKindCount; ++k) {
    if (words.At(0)->Strcmp(kKindNames[k]) == 0) kind = k;
  }
  if (kind == kRound && n >= 4) radius = Scaled(*words.At(3));
  width = Scaled(*words.At(1));
  // Starts from the present alpha, which stays if decoding leaves it alone. Both colours share one
  // alpha, so a decoded second colour has the last word.
  int decoded = alpha;
  if (color.DecodeFromString(words.At(2)->Get_str(), &decoded)) alpha = decoded;
  // Must follow the decoding of color, from which the second colour is derived when the text gives
  // none.
  if (n == 3) {
    color2 = color.Negative();
  } else if (color2.DecodeFromString(words.At(3)->Get_str(), &decoded)) {
    alpha = decoded;
  }
}

// side runs from 0 to 3 in the column order of kSides; a kind outside the table takes no room.
int TPDAUIEngineBorder::SideFactor(int side) const {
  return kind >= 0 && kind < kKindCount ? kSides[kind][side] : 0;
}

int TPDAUIEngineBorder::GetTopWidth() const { return SideFactor(0) * width; }
int TPDAUIEngineBorder::GetBottomWidth() const { return SideFactor(1) * width; }
int TPDAUIEngineBorder::GetLeftWidth() const { return SideFactor(2) * width; }
int TPDAUIEngineBorder::GetRightWidth() const { return SideFactor(3) * width; }

// The inset is looked up, not equal to the side widths: a solid border of width 4 reports 4 per
// side but moves each edge by 2. Widths outside 0 to 6 give no inset.
void TPDAUIEngineBorder::Deflate(TRectIG& rect) const {
  if (kind == kNone && width == 0) return;
  static const int kInsets[] = {0, 1, 1, 2, 2, 3, 4};
  const int inset = width >= 0 && width <= 6 ? kInsets[width] : 0;
  switch (kind) {
    case kTop:
    case kLeftTop: break;
    case kLeft: rect.left += inset; break;
    case kRight: rect.right -= inset; break;
    case kBottom: rect.bottom -= inset; break;
    case kLeftRightTop: rect.top += inset; break;
    case kLeftBottom:
      rect.left += inset;
      rect.bottom -= inset;
      break;
    default: rect.Inflate(-inset, -inset); break;
  }
}

// A dotted border is a single hatched frame whatever its width.
void TPDAUIEngineBorder::Paint(IDC& dc, const TRectIG& rect) const {
  if (kind == kNone) return;
  if (kind == kDotted) {
    dc.SetBrush(color, 0);
    Pen(dc, color, 1);
    dc.SetHatchBrush(color, 2);
    dc.Rectangle_Vacio(rect);
    return;
  }
  PaintLines(dc, rect);
}

void TPDAUIEngineBorder::PaintLines(IDC& dc, const TRectIG& rect) const {
  // A zero or negative width leaves the loop without a round, so no line is drawn.
  const int w = std::min(width, kMaxPaintedWidth);
  // These kinds choose their pen inside each round; the others keep the one set before the loop.
  const bool penPerRound = kind == kOutset || kind == kGroove || kind == kBottomOutset;
  if (!penPerRound) Pen(dc, color, kind == kRound ? 2 : 1);
  for (int i = 0; i < w; ++i) {
    // Outlines are tried first, then single edges. A kind that neither knows ends the loop in its
    // first round.
    if (!PaintOutlineRound(dc, rect, i, w) && !PaintEdgesRound(dc, rect, i)) return;
  }
}

bool TPDAUIEngineBorder::PaintOutlineRound(IDC& dc, const TRectIG& rect, int i, int w) const {
  const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  switch (kind) {
    // For a rectangle 0, 0, 100, 20 the first round passes 0, 0, 99, 19 and the second 1, 1, 98,
    // 18.
    case kSolid: dc.Rectangle_Vacio(TRectIG(l + i, t + i, r - i - 1, b - i - 1)); return true;
    case kRound: dc.Rectangle_Arrodonit_Vacio(TRectIG(l + i, t + i, r - i, b - i), radius - i); return true;
    case kOutset:
      Pen(dc, color, 1);
      dc.Line(l + i, b - i - 1, l + i, t + i);
      dc.Line(l + i, t + i, r - i - 1, t + i);
      Pen(dc, color2, 1);
      dc.Line(r - i - 1, t + i, r - i - 1, b - i - 1);
      dc.Line(r - i - 1, b - i - 1, l + i, b - i - 1);
      return true;
    case kGroove:
      // The outer half uses color and the inner half color2: with w 4, rounds 0 and 1, then 2 and
      // 3. With w 1 the half is 0, so only color2 shows.
      Pen(dc, i < w / 2 ? color : color2, 1);
      dc.Rectangle_Vacio(TRectIG(l + i, t + i, r - i - 1, b - i - 1));
      return true;
    case kBottomOutset:
      Pen(dc, color, 1);
      // Each round's first line covers the previous round's second. Width 2 thus leaves color on
      // rows b-1 and b-2 and color2 on b-3.
      dc.Line(l, b - i - 1, r, b - i - 1);
      Pen(dc, color2, 1);
      dc.Line(l, b - i - 2, r, b - i - 2);
      return true;
    default: return false;
  }
}

// Uses the pen PaintLines has set, and keeps lines at full length instead of shortening them by i.
bool TPDAUIEngineBorder::PaintEdgesRound(IDC& dc, const TRectIG& rect, int i) const {
  const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  switch (kind) {
    case kTop: dc.Line(l, t + i, r, t + i); return true;
    case kLeft: dc.Line(l + i, t, l + i, b); return true;
    case kRight: dc.Line(r - i, t, r - i, b); return true;
    case kBottom: dc.Line(l, b - i, r, b - i); return true;
    case kLeftRightBottom:
      dc.Line(l + i, t, l + i, b);
      dc.Line(r - i, t, r - i, b);
      dc.Line(l, b - i, r, b - i);
      return true;
    case kLeftRightTop:
      dc.Line(l + i, t, l + i, b);
      dc.Line(r - i, t, r - i, b);
      dc.Line(l, t, r, t);
      return true;
    case kRightBottom:
      dc.Line(r - i, t, r - i, b);
      dc.Line(l, b - i, r - 1, b - i);
      return true;
    case kLeftBottom:
      dc.Line(l, t, l, b);
      dc.Line(l, b - i, r - 1, b - i);
      return true;
    case kLeftTop:
      // Below the top edge, like every other kind (drawing above it would
      // paint outside the element).
      dc.Line(l, t, l, b);
      dc.Line(l, t + i, r - 1, t + i);
      return true;
    default: return false;
  }
}

void TPDAUIEngineBorder::Read(TFicheroITV& stream) {
  // Width and kind, the two colours, alpha and radius.
  if (const unsigned char* span = stream.TakeDirectSpan(kRecordBytes)) {
    Decode(span, CacheScale());
    return;
  }
  // Without a direct span the fields are read singly and put back into the record's layout, so
  // that Decode serves both paths.
  unsigned char bytes[kRecordBytes];
  unsigned long c1 = 0;
  unsigned long c2 = 0;
  stream >> bytes[0] >> bytes[1] >> c1 >> c2 >> bytes[10] >> bytes[11];
  for (int i = 0; i < 4; ++i) {
    // Low byte first, as Decode expects: 0x00FF8040 is stored as 40, 80, FF, 00.
    bytes[2 + i] = static_cast<unsigned char>(c1 >> (8 * i));
    bytes[6 + i] = static_cast<unsigned char>(c2 >> (8 * i));
  }
  Decode(bytes, CacheScale());
}

void TPDAUIEngineBorder::Decode(const unsigned char* bytes, float scale) {
  width = PixelsFromCache(bytes[0], scale);
  // Stored unchecked; SideFactor, KindName and PaintLines each cope with values beyond the enum.
  kind = bytes[1];
  color = TColorIG(LittleEndian32(bytes + 2));
  color2 = TColorIG(LittleEndian32(bytes + 6));
  alpha = bytes[10];
  // The radius is scaled like the width, so that it keeps its share of the
  // border at another UI scale.
  radius = PixelsFromCache(bytes[11], scale);
}

// The field order must match Read and the offsets in Decode. Width and radius go back to cache
// units first, undoing the scaling.
void TPDAUIEngineBorder::Write(TFicheroITV& stream) const {
  stream << static_cast<unsigned char>(PixelsToCache(width)) << static_cast<unsigned char>(kind)
         << static_cast<unsigned long>(color.GetRGB()) << static_cast<unsigned long>(color2.GetRGB())
         << static_cast<unsigned char>(alpha) << static_cast<unsigned char>(PixelsToCache(radius));
}
