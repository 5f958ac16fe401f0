// The engine's bitmap: a device-independent bitmap of 8, 16, 24 or 32 bits
// per pixel.
//
// Formats (rows padded to a multiple of 4 bytes, LineBytes apart):
//   8  grey levels (0 black .. 255 white);
//   16 RGB565 (red in the high bits);
//   24 blue, green, red bytes;
//   32 blue, green, red, alpha bytes (the value 0xAARRGGBB).
// A positive height stores the rows bottom-up (the last row first), a
// negative one top-down; every coordinate below counts rows from the top.
//
// Alpha: a 32-bit bitmap's fourth byte is opacity (255 opaque) when
// Tiene_Alphas says so, and meaningless otherwise. An 8- or 16-bit bitmap
// may carry a separate plane of one byte per pixel holding transparency
// (0 opaque, 255 clear), rows in the same order and with the same pitch in
// pixels as the pixel rows. Colours are either straight or pre-multiplied
// by their opacity; the bitmap remembers which.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "ColorIG.h"
#include "RectIG.h"

class TDibIG {
 public:
  // The largest side and pixel count Crea accepts.
  static constexpr int kMaxSide = 32767;
  static constexpr int64_t kMaxPixels = int64_t(1) << 26;

  TDibIG();
  virtual ~TDibIG();
  TDibIG(const TDibIG&) = delete;
  TDibIG& operator=(const TDibIG&) = delete;

  // A new black bitmap (no alpha, straight colours). The height is negative
  // for top-down rows. False, leaving the bitmap empty, for a zero or
  // too large size or another depth.
  bool Crea(int width, int height, int bitsPerPixel);
  // A 32-bit top-down bitmap over width x height pixels that it does not
  // own, rows width * 4 bytes apart: drawing into it draws into them. They
  // must outlive it, or its next Crea or Libera. False, leaving the bitmap
  // empty, for null pixels or a size Crea refuses.
  bool Vista32(uint32_t* pixels, int width, int height);
  // Frees the pixels; the bitmap is empty.
  void Libera();

  int Width() const { return m_width; }
  // Signed: negative for top-down rows.
  int Height() const { return m_height; }
  int AbsHeight() const { return m_height < 0 ? -m_height : m_height; }
  int BitsPerPixel() const { return m_bpp; }
  int LineBytes() const { return m_lineBytes; }
  int BufferBytes() const { return m_lineBytes * AbsHeight(); }
  bool IsEmpty() const { return m_width == 0; }
  // True when the pixels carry opacity: a 32-bit bitmap marked so, or an
  // 8- or 16-bit bitmap with an alpha plane.
  bool Tiene_Alphas() const;
  // Marks whether a 32-bit bitmap's fourth byte is opacity; other depths
  // ignore it (their alpha is the plane).
  void SetTieneAlphas(bool on);
  bool IsPreMultiplied() const { return m_preMultiplied; }
  // Bytes held, this object included.
  virtual int GetMemorySize() const;

  // Pixel access with y counted from the top. Outside the bitmap SetPixel
  // does nothing and GetPixel answers transparent black. SetPixel stores
  // the colour as given (alpha too where the format has alpha); GetPixel
  // answers the stored colour, opacity 255 without alpha.
  void SetPixel(int x, int y, const TColorIG& colour);
  TColorIG GetPixel(int x, int y) const;
  void SetAllPixels(const TColorIG& colour);
  // The first byte of row y (0 = top row); null outside.
  uint8_t* Row(int y);
  const uint8_t* Row(int y) const;
  // The alpha-plane byte of row y; null without a plane or outside.
  uint8_t* AlphaRow(int y);
  const uint8_t* AlphaRow(int y) const;

  // Exchanges everything (pixels, size, depth, flags) with other.
  void Swap(TDibIG& other);
  // Makes this bitmap a copy of other. False when other is empty.
  bool Asigna(const TDibIG& other);
  // Copies the source rectangle of source into the destination rectangle
  // of this bitmap, scaled (nearest pixel). Pixels whose source lies outside
  // source, or whose destination lies outside this bitmap, are left alone;
  // empty or inverted rectangles copy nothing. Equal depths copy the stored
  // values (alpha plane included; a source without one is opaque); a 32-bit
  // target takes any source, opacity kept. Colours are copied as stored:
  // the target takes on the source's pre-multiplied state (and, at 32
  // bits, whether it has alpha). False for other depth pairs.
  bool StretchDIBits(const TRectIG& dst, const TRectIG& src, const TDibIG& source);

  // Depth conversions in place; all keep the size, the row order and the
  // pre-multiplied state. False for an empty bitmap.
  // To 24 bits; alpha is dropped.
  bool ConvertDIB_32_24();
  // To 8-bit grey ((77 R + 150 G + 29 B + 128) / 256); alpha, when present,
  // goes to the plane.
  bool ConvertDIB_Grises();
  // To RGB565 with an alpha plane (opaque when the source has no alpha).
  bool ConvertDIB_16xAlpha();
  // To 32 bits; alpha, when present, kept as opacity.
  bool ConvertDIB_32();

  // Multiply the colours by their opacity, or divide them back. Each does
  // its work once: the bitmap remembers its state, so repeated calls change
  // nothing. Bitmaps without alpha only change the state.
  void Set_PreMultiplied();
  void Cancel_PreMultiplied();

  // The bitmap's own orientation in clockwise quarter turns (0-3), as a
  // photo records how it is to be shown.
  int GetRotacion() const { return m_rotation; }
  void SetRotacion(int quarterTurns);
  // (0, 0, w, h) of the bitmap as shown: width and height exchanged for an
  // odd number of quarter turns.
  TRectIG RectRot() const;
  // Shrinks the bitmap so that its longer side is at most maxSide, keeping
  // the proportions; smooth averages the covered pixels (24 and 32 bits),
  // otherwise the nearest pixel is taken. Nothing happens when it already
  // fits. False on failure (the bitmap is unchanged).
  bool ReduceImageSizeMax(int maxSide, bool smooth);

  // The mark point of a photo, in bitmap pixels.
  void SetMarkPoint_Exif(int x, int y);
  void RemoveMarkPoint_Exif();
  // False when no mark is set.
  bool GetMarkPoint_Exif(TPointIG& point) const;

 private:
  friend class TGetTDibBits;

  static bool SizeAllowed(int width, int height);
  bool Allocate(int width, int height, int bitsPerPixel, bool alphaPlane);
  bool ConvertTo(int bitsPerPixel, bool alphaPlane);
  void MultiplyAlpha(bool multiply);
  int AlphaPitch() const;
  int StoredRow(int y) const;

  int m_width = 0;
  int m_height = 0;
  int m_bpp = 0;
  int m_lineBytes = 0;
  // Pixel rows start on a cache line: the drawing loops store whole
  // vectors, and a vector split across two lines costs two stores.
  struct TLineAlignedDelete {
    void operator()(uint8_t* p) const;
  };
  std::unique_ptr<uint8_t[], TLineAlignedDelete> m_bits;
  std::unique_ptr<uint8_t[]> m_alpha;
  bool m_alpha32 = false;
  bool m_preMultiplied = false;
  bool m_view = false;  // m_bits are another's pixels (Vista32)
  int m_rotation = 0;
  bool m_hasMark = false;
  TPointIG m_mark;
};

// Hands out the planes of a bitmap for code that works on them directly.
// The pointers stay valid until the bitmap is re-created, converted,
// swapped or freed.
class TGetTDibBits {
 public:
  explicit TGetTDibBits(TDibIG& bitmap) : m_bitmap(bitmap) {}
  // The pixel rows as stored (bottom-up for a positive height), LineBytes
  // apart, BufferBytes in all; null for an empty bitmap.
  void* GetBits() const;
  // The alpha plane (transparency), one byte per pixel, LineBytes /
  // (bytes per pixel) bytes per row; null when there is none.
  uint8_t* GetBitsAlpha() const;

 private:
  TDibIG& m_bitmap;
};
