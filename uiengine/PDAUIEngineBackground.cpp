/*
 * Turns a skin's background text, or the compact binary record made from it, into a kind with its
 * parameters and colours, and paints that kind into a rectangle. Text goes through kind, bitmap
 * lookup, numbers and colours in that order; records go through one decoder however the stream
 * delivers them. The bitmap pointer is not stored: it is looked up again by image name after
 * reading. Painting then branches on the kind alone, so the kind decides how the shared parameter
 * slots are understood.
 */
#include "PDAUIEngineBackground.h"

#include <algorithm>

#include "DibIG.h"
#include "FicheroITV.h"
#include "IDC.h"
#include "PDAUIEngineCoverage.h"
#include "PDAUIEngineLength.h"
#include "PDAUIEngineSkinSettings.h"
#include "Vectors.h"
#include "skin/PDAUIEngineResourceManager.h"
#include "PDAUIEngineClipTo.h"

namespace {

// Skin parameters beyond any bitmap side are cut there, so that the
// placement arithmetic cannot overflow.
int32_t Bounded(int32_t value) {
  return std::max<int32_t>(-TDibIG::kMaxSide, std::min<int32_t>(value, TDibIG::kMaxSide));
}

using zw_skin::UiScale;

using zw_skin::TransparencyColour;

// The name without the first n characters, cut before its first '(' when cut is set.
DString NameFrom(const DString& text, int n, bool cut) {
  // The start is capped at the text's length, so a text shorter than the prefix gives an empty
  // name instead of an index past its end.
  DString name = text.SubString(std::min(n, text.Length()));
  const int open = name.FindChar('(');
  if (cut && open >= 0) name = name.SubString(0, open);
  return name;
}

// The first tile edge at or before the visible edge, counted from origin in
// steps of size (tiles before it are hidden).
int64_t FirstTile(int origin, int visibleEdge, int size) {
  // With origin 10, size 20 and a visible edge at 75, 65 / 20 * 20 is 60, so the result is 70: the
  // tile from 70 to 90 holds the edge. The subtraction is done in 64 bits because two int
  // coordinates can differ by more than an int holds. size must not be zero.
  if (visibleEdge <= origin) return origin;
  return origin + (int64_t(visibleEdge) - origin) / size * size;
}

// The two colours of gradients and bands carry their own opacity. The cache
// stores a colour as 0x00BBGGRR, so the opacity rides in the top byte as
// transparency (255 - alpha): records written before it was kept hold 0
// there and still read as opaque, and readers that ignore the byte still
// find the same red, green and blue.
unsigned long StoredColour(const TColorIG& colour) {
  // The shift binds before the OR, so the complement lands in the top byte alone. An alpha of 128
  // stores 127 there, an alpha of 255 stores 0.
  return static_cast<unsigned long>(colour.GetRGB() | static_cast<uint32_t>(255 - colour.alpha) << 24);
}

// Shifting makes the byte order independent of the host: 0x00BBGGRR is laid down as red, green,
// blue, 0.
void StoreLittleEndian32(unsigned char* p, uint32_t value) {
  for (int b = 0; b < 4; ++b) p[b] = static_cast<unsigned char>(value >> (8 * b));
}

// Inverse of StoredColour. The casts keep the low byte after each shift, so 0x7F0000FF gives red
// 255, green 0, blue 0 and opacity 255 - 127 = 128.
TColorIG ColourFromStore(unsigned long stored) {
  // The stored byte is the transparency: its complement is always an opacity.
  return TColorIG(static_cast<uint8_t>(stored), static_cast<uint8_t>(stored >> 8), static_cast<uint8_t>(stored >> 16),
                  static_cast<uint8_t>(255 - ((stored >> 24) & 0xFF)));
}

}  // namespace

// A range test, so it depends on the numeric order of the kind constants: a new bitmap kind has to
// fall between these two. The numbers are also written to records, so renumbering would change
// what existing records mean.
bool TPDAUIEngineBackground::IsBitmapKind() const {
  return kind >= kStretch && kind <= kThreeSliceV;
}

// Empty text leaves the object as it was, and "None" changes only the kind. Otherwise the order
// matters: ParseKind sets the image name, the name finds the bitmap, and ParseParams takes its
// default sizes from that bitmap.
void TPDAUIEngineBackground::Parse(DString text, TPDAUIEngineResourceManager* resources) {
  if (text.IsEmpty()) return;
  if (text.Strcmp("None") == 0) {
    kind = kNone;
    return;
  }
  ParseKind(text);
  if (IsBitmapKind() && !imageName.IsEmpty() && resources != nullptr) {
    bitmap = resources->GetBitmap(imageName.Get_str());
  }
  ParseParams(text);
  // A gradient needs two pieces, both colours; bands need a third, the split percentage.
  if (kind == kGradient) ParseColours(text, '*', 2);
  if (kind == kBands) ParseColours(text, '@', 3);
}

// The first match wins. Leading characters are tested before characters found anywhere in the
// text, and '=' before '(', so "=box.bmp(0 0 8 8)" is a nine-slice named "box.bmp" and not a
// stretched part. Gradients and bands leave the image name alone.
void TPDAUIEngineBackground::ParseKind(const DString& text) {
  const char c0 = text[0];
  const char c1 = text[1];
  bitmap = nullptr;
  if (c0 == '#') {
    kind = kColor;
    // Starts from the current opacity, so a decoder that finds none in the text can leave it
    // unchanged. When decoding fails the kind is still kColor, with the former opacity.
    int decoded = alpha;
    if (color.DecodeFromString(text.Get_str(), &decoded)) alpha = decoded;
    return;
  }
  struct Prefix {
    char first;
    char second;
    int kindOf;
  };
  // Single-character prefixes drop their character; doubled ones drop two.
  static const Prefix kPrefixes[] = {{'!', 0, kTile},          {'%', '%', kTopLeftScaled}, {'%', 0, kTopLeft},
                                     {'$', 0, kCentredScaled}, {'?', '?', kBottomLeftScaled},
                                     {'?', 0, kBottomLeft},    {'\\', 0, kExtended}};
  // Doubled prefixes stand before their single forms in the table. The other way round, "%%a.bmp"
  // would match '%' first and keep a '%' in its name. A second character of 0 means that anything
  // may follow.
  for (const Prefix& p : kPrefixes) {
    if (c0 != p.first || (p.second != 0 && c1 != p.second)) continue;
    kind = p.kindOf;
    imageName = NameFrom(text, p.second != 0 ? 2 : 1, false);
    return;
  }
  if (c0 == '-') {
    kind = kThreeSliceH;
    imageName = NameFrom(text, 1, true);
  } else if (text.FindChar('=') >= 0) {
    kind = kNineSlice;
    imageName = NameFrom(text, 1, true);
  } else if (text.FindChar('(') >= 0) {
    // There is no prefix to drop here: "a.bmp(0 0 8 8)" gives the name "a.bmp".
    kind = kStretchPart;
    imageName = NameFrom(text, 0, true);
  } else if (text.FindChar('_') >= 0) {
    kind = kThreeSliceV;
    imageName = NameFrom(text, 1, true);
  } else if (text.FindChar('*') >= 0) {
    kind = kGradient;
  } else if (text.FindChar('@') >= 0) {
    kind = kBands;
  } else {
    kind = kStretch;
    imageName = text;
  }
}

// Fills the slots from the numbers between the brackets, or from defaults when no ')' is present.
// A bracketed list with the wrong count matches no branch's condition and leaves the slots as they
// were.
void TPDAUIEngineBackground::ParseParams(const DString& text) {
  const int open = text.FindChar('(');
  const int close = text.FindChar(')');
  const bool closed = close >= 0;
  VectorS<DString> words;
  if (open >= 0 && close > open) text.SubString(open + 1, close).Separa_En_Palabras_SinEspacios(" ", words);
  const int n = words.Count();
  // The index must be below n, which is why each use follows a check of the count.
  auto word = [&](int i) { return Bounded(words.At(i)->atoi()); };
  const int bw = bitmap != nullptr ? bitmap->Width() : 0;
  const int bh = bitmap != nullptr ? bitmap->AbsHeight() : 0;
  auto set = [&](int x, int y, int w, int h) {
    params[kX] = x;
    params[kY] = y;
    params[kW] = w;
    params[kH] = h;
  };
  if (kind == kStretch && bitmap != nullptr) {
    set(0, 0, bw, bh);
  } else if ((kind == kStretchPart || kind == kThreeSliceV) && closed && n == 4) {
    set(word(0), word(1), word(2), word(3));
  } else if (kind == kNineSlice && bitmap != nullptr) {
    // For this kind the width and height slots are the corner size used by PaintNineSlice, so the
    // default is a 16 by 16 corner.
    if (!closed) set(0, 0, 16, 16);
    else if (n == 4) set(word(0), word(1), word(2), word(3));
  } else if (kind == kThreeSliceH) {
    // Without brackets the whole bitmap is used with a cap of 16. With them the cap is the
    // optional fifth number: "(0 0 40 20 12)" gives 12, "(0 0 40 20)" gives 8.
    if (!closed) {
      set(0, 0, bw, bh);
      params[kCap] = 16;
    } else if (n > 3) {
      set(word(0), word(1), word(2), word(3));
      params[kCap] = n > 4 ? word(4) : 8;
    }
  }
}

// Expects the separator before each piece, as in "*c1*c2" or "@c1@c2@25", and ignores what
// precedes the first one. A wrong number of pieces changes no colour, though the kind stays as
// ParseKind set it.
void TPDAUIEngineBackground::ParseColours(const DString& text, char separator, int parts) {
  const int first = text.FindChar(separator);
  if (first < 0 || text.strchr(first + 1, separator) < 1) return;
  VectorS<DString> pieces;
  const char separators[2] = {separator, 0};
  text.SubString(first + 1).Separa_En_Palabras(separators, pieces);
  if (pieces.Count() != parts) return;
  TColorIG* colours[] = {&gradient1, &gradient2};
  for (int i = 0; i < 2; ++i) {
    // The opacity is carried along: the second colour starts from the one the first colour ended
    // with, and the record's own alpha keeps the last value.
    int decoded = alpha;
    if (colours[i]->DecodeFromString(pieces.At(i)->Get_str(), &decoded)) alpha = decoded;
    colours[i]->SetAlpha(alpha);
  }
  // This is the share of the second band: 25 leaves the upper 75 percent to the first.
  if (parts == 3) splitPercent = Bounded(pieces.At(2)->atoi());
}

// The record: kind and colour, the image name, then alpha, the parameters
// and the two gradient colours. Most records have no image name: those come
// from a memory stream as one run with the empty name's length and
// terminator in the middle.
bool TPDAUIEngineBackground::IsNamelessRecord(const unsigned char* run) {
  // Tests the three bytes that follow the head, so the run must reach at least that far.
  return run[kHeadBytes] == 0 && run[kHeadBytes + 1] == 0 && run[kHeadBytes + 2] == 0;
}

// Copies the values of an already decoded record that has no image name. The name and bitmap are
// cleared so that a reused object does not keep its former image; the paint offsets are not
// touched.
void TPDAUIEngineBackground::TakeNamelessRecord(const TPDAUIEngineBackground& read) {
  if (!imageName.IsEmpty()) imageName = "";
  bitmap = nullptr;
  kind = read.kind;
  color = read.color;
  alpha = read.alpha;
  for (int i = 0; i < kParamCount; ++i) params[i] = read.params[i];
  gradient1 = read.gradient1;
  gradient2 = read.gradient2;
  // Only bands carry a split in their record (see Decode).
  if (kind == kBands) splitPercent = read.splitPercent;
}

void TPDAUIEngineBackground::Read(TFicheroITV& stream, TPDAUIEngineResourceManager* resources) {
  // Peeking leaves the stream where it is, so a record that turns out to have a name can still be
  // read from its start by ReadInParts.
  const unsigned char* run = stream.PeekDirectSpan(kNamelessRecordBytes);
  if (run != nullptr && IsNamelessRecord(run)) {
    // Taken only once the name is known to be empty. Decode still reads through run afterwards, so
    // the pointer has to stay valid after the bytes are taken.
    stream.TakeDirectSpan(kNamelessRecordBytes);
    if (!imageName.IsEmpty()) imageName = "";
    Decode(run, run + kHeadBytes + kEmptyNameBytes);
  } else {
    ReadInParts(stream);
  }
  // Cleared before the lookup, otherwise an object read a second time could paint the image of its
  // former record.
  bitmap = nullptr;
  if (resources != nullptr && !imageName.IsEmpty() && IsBitmapKind()) {
    bitmap = resources->GetBitmap(imageName.Get_str());
  }
}

// Head and tail are handled apart because the name between them varies in length. When bytes
// cannot be taken directly, the fields are read one by one and packed into the same layout, so
// Decode remains the one place that interprets a record. The fallback relies on a failed take not
// having moved the stream.
void TPDAUIEngineBackground::ReadInParts(TFicheroITV& stream) {
  unsigned char head[kHeadBytes];
  unsigned char tail[kTailBytes];
  if (!stream.TakeDirectBytes(head, kHeadBytes)) {
    unsigned char storedKind = 0;
    unsigned long storedColour = 0;
    stream >> storedKind >> storedColour;
    head[0] = storedKind;
    StoreLittleEndian32(head + 1, static_cast<uint32_t>(storedColour));
  }
  stream >> imageName;
  if (!stream.TakeDirectBytes(tail, kTailBytes)) {
    unsigned char storedAlpha = 0;
    stream >> storedAlpha;
    tail[0] = storedAlpha;
    for (int i = 0; i < kParamCount; ++i) {
      int32_t p = 0;
      stream >> p;
      // Byte 0 is the alpha, so parameter i starts at 1 + 4 * i, for example parameter 2 at byte
      // 9. Decode uses the same offsets and both must change together.
      StoreLittleEndian32(tail + 1 + 4 * i, static_cast<uint32_t>(p));
    }
    unsigned long g1 = 0;
    unsigned long g2 = 0;
    stream >> g1 >> g2;
    StoreLittleEndian32(tail + 1 + 4 * kParamCount, static_cast<uint32_t>(g1));
    StoreLittleEndian32(tail + 5 + 4 * kParamCount, static_cast<uint32_t>(g2));
  }
  Decode(head, tail);
}

// Parameters are bounded here just as they are when parsed from text, since a record can hold any
// 32-bit value and the painting code adds them up.
void TPDAUIEngineBackground::Decode(const unsigned char* head, const unsigned char* tail) {
  const unsigned char storedAlpha = tail[0];
  for (int i = 0; i < kParamCount; ++i) params[i] = Bounded(static_cast<int32_t>(LittleEndian32(tail + 1 + 4 * i)));
  kind = head[0];
  // Undoes the borrowing done in Write: the cap slot of a bands record holds the split, so it is
  // moved out and the slot returns to 0.
  if (kind == kBands) {
    splitPercent = params[kCap];
    params[kCap] = 0;
  }
  color = TColorIG(LittleEndian32(head + 1));
  alpha = storedAlpha;
  // A colour text gives the fill colour the opacity it gives the record.
  if (kind == kColor) color.alpha = storedAlpha;
  gradient1 = ColourFromStore(LittleEndian32(tail + 1 + 4 * kParamCount));
  gradient2 = ColourFromStore(LittleEndian32(tail + 5 + 4 * kParamCount));
}

// The field order and the cast types must match what ReadInParts extracts. The name is changed in
// a copy, as the method is const; a name already in ".cbmp" contains no ".bmp" and passes through
// unchanged.
void TPDAUIEngineBackground::Write(TFicheroITV& stream) const {
  DString name(imageName);
  name.Sustituye(".bmp", ".cbmp");
  stream << static_cast<unsigned char>(kind) << static_cast<unsigned long>(color.GetRGB()) << name.Get_str()
         << static_cast<unsigned char>(alpha);
  // The record has no field for the bands' split: it travels in the cap
  // slot, which bands never use. Without it a compiled page would paint the
  // first band only.
  for (int i = 0; i < kParamCount; ++i) stream << (kind == kBands && i == kCap ? splitPercent : params[i]);
  stream << StoredColour(gradient1) << StoredColour(gradient2);
}

// --- Painting --------------------------------------------------------------------------

void TPDAUIEngineBackground::Draw(IDC& dc, const TRectIG& dst, const TRectIG& src) const {
  // Uses the bitmap without a check: Paint has already turned away a null or empty one.
  dc.StretchDIBits_Transparent(dst, src, bitmap, TransparencyColour());
}

// The opacity argument is passed on for bitmap kinds only, and of those only the nine-slice uses
// it. Colours, gradients and bands rely on their own stored opacity.
void TPDAUIEngineBackground::Paint(IDC& dc, const TRectIG& rect, int opacity) const {
  if (rect.Width() <= 0 || rect.Height() <= 0 || kind == kNone) return;
  if (IsBitmapKind()) {
    if (bitmap != nullptr && !bitmap->IsEmpty()) PaintBitmap(dc, rect, opacity);
    return;
  }
  if (kind == kColor) {
    dc.SetBrush(color, 0);
    // The pen has the brush's colour, so the outline does not stand out from the fill.
    dc.SetPen(color, 1, 0, nullptr, false);
    if (alpha == 255) dc.Rectangle(rect);
    else dc.RectangleA(rect, alpha);
  } else if (kind == kGradient) {
    dc.RectangleGradient(rect, false, gradient1, gradient2);
  } else if (kind == kBands) {
    PaintBands(dc, rect);
  }
}

// Skips what the covered rectangles hide. Nothing is drawn when they hide everything, whatever the
// kind.
void TPDAUIEngineBackground::PaintAround(IDC& dc, const TRectIG& rect, const std::vector<TRectIG>& covered) const {
  if (covered.empty() || kind == kNone) {
    Paint(dc, rect);
    return;
  }
  TLentRects lent;
  std::vector<TRectIG>& parts = lent.Rects();
  UncoveredParts(rect, covered, parts);
  if (parts.empty()) return;
  // Only a plain colour looks the same when painted piece by piece. Other kinds place their
  // content relative to the whole rectangle, so they are painted in full.
  if (kind != kColor) {
    Paint(dc, rect);
    return;
  }
  dc.SetBrush(color, 0);
  dc.SetPen(color, 1, 0, nullptr, false);
  for (const TRectIG& part : parts) {
    if (alpha == 255) dc.Rectangle(part);
    else dc.RectangleA(part, alpha);
  }
}

void TPDAUIEngineBackground::PaintBitmap(IDC& dc, const TRectIG& rect, int opacity) const {
  const int l = rect.left;
  const int t = rect.top;
  const int b = rect.bottom;
  const int bw = bitmap->Width();
  const int bh = bitmap->AbsHeight();
  const float s = UiScale();
  const TRectIG whole(0, 0, bw, bh);
  switch (kind) {
    case kStretch: Draw(dc, rect, whole); break;
    case kStretchPart:
      Draw(dc, rect, TRectIG(params[kX], params[kY], params[kX] + params[kW], params[kY] + params[kH]));
      break;
    case kNineSlice: PaintNineSlice(dc, rect, opacity); break;
    case kThreeSliceH: PaintThreeSliceH(dc, rect); break;
    case kTile: PaintTiles(dc, rect); break;
    case kTopLeft: Draw(dc, TRectIG(l, t, l + bw, t + bh), whole); break;
    case kTopLeftScaled: Draw(dc, TRectIG(l, t, TruncToInt(l + bw * s), TruncToInt(t + bh * s)), whole); break;
    case kCentredScaled: {
      TRectIG dst(l, t, TruncToInt(l + bw * s), TruncToInt(t + bh * s));
      // A width of 100 and a 20 pixel bitmap at scale 2 give a shift of (100 - 40) / 2 = 30. A
      // bitmap larger than the rectangle gives a negative shift, so it overhangs evenly on both
      // sides.
      dst.Desplaza(TruncToInt((rect.Width() - bw * s) * 0.5), TruncToInt((rect.Height() - bh * s) * 0.5));
      Draw(dc, dst, whole);
      break;
    }
    case kBottomLeft: {
      TRectIG dst(l, b - bh, l + bw, b);
      TRectIG src = whole;
      // A bitmap taller than the rectangle loses its upper rows. With t 10, b 40 and bh 50 the
      // source starts at row 10 + 50 - 40 = 20, and the last 30 rows fill the 30 available.
      if (b - bh < t) {
        dst.top = t;
        src.top = t + bh - b;
      }
      Draw(dc, dst, src);
      break;
    }
    case kBottomLeftScaled: {
      const int top = TruncToInt(b - bh * s);
      TRectIG dst(l, top, TruncToInt(l + bw * s), b);
      TRectIG src = whole;
      if (top < t) {
        dst.top = t;
        // The hidden height is in screen pixels and is divided by the scale to get bitmap rows: 20
        // hidden pixels at scale 2 skip 10 rows.
        src.top = TruncToInt((t - top) / s);
      }
      Draw(dc, dst, src);
      break;
    }
    case kExtended: PaintExtended(dc, rect); break;
    case kThreeSliceV: PaintThreeSliceV(dc, rect); break;
    default: break;
  }
}

// The left slice is all of the source but the cap and is scaled; the right cap keeps its size in
// pixels. With x 0, w 40, cap 8, scale 1 and a rectangle from 0 to 100, the left slice covers 0 to
// 32 and the cap 92 to 100.
void TPDAUIEngineBackground::PaintThreeSliceH(IDC& dc, const TRectIG& rect) const {
  const float s = UiScale();
  const int l = rect.left;
  const int t = rect.top;
  const int r = rect.right;
  const int x = params[kX];
  const int y = params[kY];
  const int w = params[kW];
  const int h = params[kH];
  const int cap = params[kCap];
  // The height comes from the parameters and the scale, not from the rectangle's bottom.
  const int bottom = TruncToInt(t + h * s);
  const int leftEnd = TruncToInt(l + (w - cap) * s);
  Draw(dc, TRectIG(l, t, leftEnd, bottom), TRectIG(x, y, x + w - cap, y + h));
  const TRectIG middle(leftEnd + 1, t, r - cap - 1, bottom);
  // In a narrow rectangle the end slices leave no room, and the middle is left out.
  if (middle.Width() > 0) Draw(dc, middle, TRectIG(w - 2 * cap, y, w - cap, y + h));
  Draw(dc, TRectIG(r - cap, t, r, bottom), TRectIG(w - cap, y, w, y + h));
}

void TPDAUIEngineBackground::PaintTiles(IDC& dc, const TRectIG& rect) const {
  const int bw = bitmap->Width();
  const int bh = bitmap->AbsHeight();
  const int width = rect.Width();
  const int height = rect.Height();
  // One piece of a single tile covers the rectangle, so neither clip nor loop is needed.
  if (bw >= width && height < bh) {
    Draw(dc, rect, TRectIG(0, 0, width, height));
    return;
  }
  // The caller's clip is kept: the tiles' clip goes with the guard.
  const zw_paint::ClipTo clip(dc, rect);
  // Only the tiles that reach the visible part are drawn: a small pattern
  // under a long scrolled box would otherwise cost a draw per hidden tile.
  const TRectIG visible = dc.GetClipRect();
  // The loops below stop at the visible area and never test the rectangle's far edges, so the clip
  // has to be read after the guard has narrowed it.
  if (visible.Width() > 0 && visible.Height() > 0) {
    const int64_t firstY = FirstTile(rect.top, visible.top, bh);
    if (bw < width) {
      // The 64-bit counters let the last step pass the int range without overflowing.
      for (int64_t x = FirstTile(rect.left, visible.left, bw); x < visible.right; x += bw) {
        for (int64_t y = firstY; y < visible.bottom; y += bh) {
          const int px = static_cast<int>(x);
          const int py = static_cast<int>(y);
          Draw(dc, TRectIG(px, py, px + bw, py + bh), TRectIG(0, 0, bw, bh));
        }
      }
    } else {
      // The bitmap is at least as wide as the rectangle here, so a single column cut to that width
      // is enough.
      for (int64_t y = firstY; y < visible.bottom; y += bh) {
        const int py = static_cast<int>(y);
        Draw(dc, TRectIG(rect.left, py, rect.right, py + bh), TRectIG(0, 0, width, bh));
      }
    }
  }
}

// Draws the bitmap once at the top left and fills the rest by stretching its edge pixels. A 20 by
// 10 bitmap in a 50 by 30 box repeats column 19 over x 20 to 50, row 9 over y 10 to 30, and the
// corner pixel over what remains.
void TPDAUIEngineBackground::PaintExtended(IDC& dc, const TRectIG& rect) const {
  const int bw = bitmap->Width();
  const int bh = bitmap->AbsHeight();
  const int l = rect.left;
  const int t = rect.top;
  const int right = std::min(l + bw, rect.right);
  const int bottom = std::min(t + bh, rect.bottom);
  Draw(dc, TRectIG(l, t, right, bottom), TRectIG(0, 0, bw, bh));
  const bool wider = rect.right > l + bw;
  const bool higher = rect.bottom > t + bh;
  if (wider) Draw(dc, TRectIG(l + bw, t, rect.right, bottom), TRectIG(bw - 1, 0, bw, bh));
  if (higher) Draw(dc, TRectIG(l, t + bh, right, rect.bottom), TRectIG(0, bh - 1, bw, bh));
  if (wider && higher) Draw(dc, TRectIG(l + bw, t + bh, rect.right, rect.bottom), TRectIG(bw - 1, bh - 1, bw, bh));
}

void TPDAUIEngineBackground::PaintThreeSliceV(IDC& dc, const TRectIG& rect) const {
  const int bw = bitmap->Width();
  const int bh = bitmap->AbsHeight();
  const int l = rect.left;
  const int t = rect.top;
  const int b = rect.bottom;
  // The end slices never overlap, in the bitmap or in the rectangle.
  const int e = std::max(0, std::min(bh / 2 - 1, rect.Height() / 2));
  // For a bitmap 21 high in a rectangle 100 high, e is min(9, 50) = 9: source rows 0 to 9 and 12
  // to 21 keep their size, and rows 9 to 12 stretch over the 82 between. The width is the
  // bitmap's, not the rectangle's.
  Draw(dc, TRectIG(l, t, l + bw, t + e), TRectIG(0, 0, bw, e));
  Draw(dc, TRectIG(l, t + e, l + bw, b - e), TRectIG(0, e, bw, e + std::max(1, bh - 2 * e)));
  Draw(dc, TRectIG(l, b - e, l + bw, b), TRectIG(0, bh - e, bw, bh));
}

// The rectangle is taken by value because the offsets move it.
void TPDAUIEngineBackground::PaintNineSlice(IDC& dc, TRectIG rect, int opacity) const {
  const int bw = bitmap->Width();
  const int bh = bitmap->AbsHeight();
  int cw = params[kW];
  int ch = params[kH];
  if (bw < 33 || bh <= 32) cw = ch = 10;
  // Corners shrink to just under half of a small rectangle: a height of 20 with corners of 16
  // gives 9. A height below 2 gives -1, which the later limit raises to 0.
  if (rect.Height() / 2 < ch) ch = rect.Height() / 2 - 1;
  if (rect.Width() / 2 < cw) cw = rect.Width() / 2 - 1;
  // Corners stay within half the bitmap and never go negative.
  cw = std::max(0, std::min(cw, bw / 2));
  ch = std::max(0, std::min(ch, bh / 2));
  rect.Desplaza(offsetX, offsetY);
  TAdvStetchDIBitsData data;
  data.colorTransparente = TransparencyColour().GetRGB();
  data.modo = kAdvTransparente;
  data.alpha = 255;
  // A negative opacity means none was asked for, and the mode then stays plain transparency.
  if (opacity >= 0) {
    data.modo = kAdvTransparente | kAdvOpacidad;
    data.alpha = static_cast<uint32_t>(std::min(opacity, 255));
  }
  const int l = rect.left;
  const int t = rect.top;
  const int r = rect.right;
  const int b = rect.bottom;
  // Each pair is source first, destination second, and the drawing call takes them the other way
  // round. The left edge ends at b - ch - 1, exactly where the bottom left corner begins, so those
  // two values must stay equal.
  const TRectIG pieces[9][2] = {
      {{cw, 0, bw - cw, ch}, {l + cw, t, r - cw, t + ch}},
      {{cw, bh - ch, bw - cw, bh}, {l + cw, b - ch, r - cw, b}},
      {{0, ch, cw, bh - ch}, {l, t + ch, l + cw, b - ch - 1}},
      {{bw - cw, ch, bw, bh - ch}, {r - cw, t + ch, r, b - ch}},
      {{0, 0, cw, ch}, {l, t, l + cw, t + ch}},
      {{bw - cw, 0, bw, ch}, {r - cw, t, r, t + ch}},
      {{0, bh - ch, cw, bh}, {l, b - ch - 1, l + cw, b}},
      {{bw - cw, bh - ch, bw, bh}, {r - cw, b - ch, r, b}},
      {{cw, ch, bw - cw, bh - ch}, {l + cw, t + ch, r - cw, b - ch}},
  };
  for (const auto& piece : pieces) dc.StretchDIBits_Adv(piece[1], piece[0], bitmap, data);
}

void TPDAUIEngineBackground::PaintBands(IDC& dc, const TRectIG& rect) const {
  // A height of 200 with a split of 25 gives 200 * 0.75 = 150 for the first band. Both bands use
  // this one rounded edge, so they meet without gap or overlap.
  const int split = rect.top + TruncToInt(rect.Height() * ((100 - splitPercent) * 0.01));
  const TRectIG bands[2] = {{rect.left, rect.top, rect.right, split}, {rect.left, split, rect.right, rect.bottom}};
  const TColorIG colours[2] = {gradient1, gradient2};
  for (int i = 0; i < 2; ++i) {
    dc.SetBrush(colours[i], 0);
    dc.SetPen(colours[i], 1, 0, nullptr, false);
    // Each band is drawn with its own colour's opacity, not with the record's alpha.
    dc.RectangleA(bands[i], colours[i].alpha);
  }
}
