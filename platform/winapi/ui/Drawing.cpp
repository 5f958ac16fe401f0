// Drawing through device contexts: fills, rectangles, blits from DIBs and
// from other contexts, transparent blits and icons.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Gdi.h"

using zw_ui::DeviceContext;
using zw_ui::State;
using zw_ui::TheState;
namespace raster = zw_ui::raster;

namespace {

constexpr int kMaxPalette = 256;

// Clamps to the ends of the 32-bit range instead of letting the conversion wrap.
LONG Saturate(int64_t value) {
  return static_cast<LONG>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The rectangle an area covers, for the recorder; it saturates at the ends
// of the int range.
RECT AreaRect(const raster::Area& area) {
  // The fields are 64-bit, so adding a position and an extent that came from ints cannot overflow.
  // A negative extent means a mirrored blit, and min and max put the edges back in order: x 100
  // with width -30 gives left 70 and right 100.
  const int64_t right = area.x + area.width;
  const int64_t bottom = area.y + area.height;
  return RECT{Saturate(std::min(area.x, right)), Saturate(std::min(area.y, bottom)),
              Saturate(std::max(area.x, right)), Saturate(std::max(area.y, bottom))};
}

// Reads a DIB header into a source; false for what is not supported or
// not sane (sizes, depths, compressions).
bool DibSource(const void* bits, const BITMAPINFO* info, UINT usage, raster::Source& source) {
  if (!bits || !info || usage != DIB_RGB_COLORS) return false;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  const int bpp = header.biBitCount;
  // INT32_MIN is refused because the code below negates a negative height, and that value has no
  // positive counterpart in 32 bits.
  if (header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN) return false;
  if (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  const bool fields = header.biCompression == BI_BITFIELDS;
  // Bit fields are accepted only at 16 and 32 bits per pixel; apart from them, only uncompressed
  // data passes.
  if (header.biCompression != BI_RGB && !(fields && (bpp == 16 || bpp == 32))) return false;
  source = raster::Source{};
  source.bits = static_cast<const uint8_t*>(bits);
  source.width = header.biWidth;
  source.height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  // The sign of the height carries the row order: positive means that the first row in memory is
  // the bottom one.
  source.bottomUp = header.biHeight > 0;
  source.bitsPerPixel = bpp;
  // DIB rows are padded to a multiple of four bytes. Five pixels at 24 bits need 120 bits, or 15
  // bytes, and (120 + 31) / 32 * 4 gives 16.
  source.stride = ((static_cast<size_t>(source.width) * bpp + 31) / 32) * 4;
  if (bpp == 16 && fields) {
    std::memcpy(source.masks, info->bmiColors, sizeof source.masks);
  }
  if (bpp == 8) {
    // Points into the caller's header instead of copying, so the header must outlive the source.
    source.palette = info->bmiColors;
    // A count of zero stands for the full table, and anything from 256 up is held to 256, the most
    // an 8-bit pixel can index. A count of 16 stays 16.
    source.paletteSize = header.biClrUsed && header.biClrUsed < kMaxPalette
                             ? static_cast<int>(header.biClrUsed)
                             : kMaxPalette;
  }
  return true;
}

// The raster operations that need no source: they fill the destination.
bool FillRop(const DeviceContext& dc, DWORD rop, uint32_t& pixel) {
  switch (rop) {
    case BLACKNESS: pixel = raster::kOpaque; return true;
    case WHITENESS: pixel = 0xFFFFFFFF; return true;
    case PATCOPY: {
      COLORREF colour = 0;
      // A hollow or unknown brush gives no fill colour, so the operation is reported as no fill.
      // BlitFromDc then goes on to try it as an operation with a source.
      if (!zw_ui::BrushColourLocked(static_cast<HBRUSH>(dc.brush), colour)) return false;
      pixel = raster::FromColorRef(colour);
      return true;
    }
    default: return false;
  }
}

// Converts the source area of a DIB (lower-left origin when bottom-up) to
// top-down coordinates, moving a negative source height onto the
// destination as a mirror.
void ToTopDown(const raster::Source& source, raster::Area& from, raster::Area& dest) {
  // A source y of 50 with height -50 becomes y 0 with height 50, and the destination height
  // changes sign to keep the mirroring.
  if (from.height < 0) {
    from.y += from.height;
    from.height = -from.height;
    dest.height = -dest.height;
  }
  // Counts from the top instead of the bottom. In a bottom-up DIB 100 rows high, y 10 with height
  // 20 becomes 100 - 10 - 20 = 70. The height must already be positive here, so this comes after
  // the step above.
  if (source.bottomUp) from.y = source.height - from.y - from.height;
}

// Blits from another context, copying the source first when it is the
// destination's own surface.
bool BlitFromDc(HDC destDc, raster::Area dest, HDC sourceDc, raster::Area from, DWORD rop,
                const uint32_t* key, const char* op, COLORREF keyColour) {
  State& state = TheState();
  // Held to the end of the blit, because the surfaces below are raw pointers into frames and
  // bitmaps that other calls could resize or free.
  std::lock_guard<std::mutex> guard(state.lock);
  const auto target = zw_ui::FindDcLocked(destDc);
  if (!target) return false;
  // Recorded before the surface is looked up, so a blit to a context without pixels is still seen
  // by the recorder.
  zw_ui::Record(op, destDc, *target, AreaRect(dest), AreaRect(from), keyColour,
                static_cast<int>(rop), nullptr);
  raster::Target surface{};
  if (!zw_ui::TargetLocked(state, *target, surface)) return false;
  uint32_t fill = 0;
  // Tried before the source context is looked up, so BLACKNESS, WHITENESS and PATCOPY work with a
  // null source.
  if (FillRop(*target, rop, fill)) {
    raster::Fill(surface, dest, fill);
    return true;
  }
  raster::Rop mode;
  const auto source = zw_ui::FindDcLocked(sourceDc);
  raster::Source pixels;
  if (!raster::SourceRop(rop, mode) || !source || !zw_ui::SourceLocked(state, *source, pixels)) {
    return false;
  }
  std::vector<uint8_t> copy;
  // Both addresses are the start of a whole surface, so comparing them finds a shared surface even
  // when the two contexts differ. Without the copy, an overlapping blit would read pixels it had
  // already overwritten.
  if (pixels.bits == reinterpret_cast<const uint8_t*>(surface.pixels)) {
    copy.assign(pixels.bits, pixels.bits + pixels.stride * pixels.height);
    pixels.bits = copy.data();
  }
  raster::Stretch(surface, dest, pixels, from, mode, key);
  return true;
}

// Stretches a DIB onto a context; false for a bad header, raster operation
// or context.
bool DrawDib(HDC dc, raster::Area dest, raster::Area from, const void* bits,
             const BITMAPINFO* info, UINT usage, DWORD rop) {
  raster::Source source;
  raster::Rop mode;
  // Checked before locking and recording, so a call with a bad header or raster operation leaves
  // no record.
  if (!DibSource(bits, info, usage, source) || !raster::SourceRop(rop, mode)) return false;
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto context = zw_ui::FindDcLocked(dc);
  if (!context) return false;
  // Recorded before ToTopDown changes the areas, so the recorder gets the coordinates as the
  // caller gave them.
  zw_ui::Record("StretchDIBits", dc, *context, AreaRect(dest), AreaRect(from), 0,
                static_cast<int>(rop), nullptr);
  raster::Target target{};
  if (!zw_ui::TargetLocked(state, *context, target)) return false;
  ToTopDown(source, from, dest);
  raster::Stretch(target, dest, source, from, mode, nullptr);
  return true;
}

}  // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (!rect) return 0;
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto context = zw_ui::FindDcLocked(dc);
  if (!context) return 0;
  COLORREF colour = 0;
  const bool paints = zw_ui::BrushColourLocked(brush, colour);
  zw_ui::Record("FillRect", dc, *context, *rect, RECT{}, colour, 0, brush);
  raster::Target target{};
  if (!zw_ui::TargetLocked(state, *context, target)) return 0;
  // A hollow or unknown brush paints nothing, yet the call still succeeds if the context has a
  // surface.
  if (paints) raster::Fill(target, *rect, raster::FromColorRef(colour));
  return 1;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto context = zw_ui::FindDcLocked(dc);
  if (!context) return FALSE;
  const zw_ui::PenObject* pen = context->penObject.get();
  COLORREF fill = 0;
  const bool fills = zw_ui::BrushColourLocked(static_cast<HBRUSH>(context->brush), fill);
  // The value field carries the fill colour, or -1 when the inside is not filled. The two cannot
  // be confused for an RGB colour, whose top byte is zero.
  zw_ui::Record("Rectangle", dc, *context, RECT{left, top, right, bottom}, RECT{},
                pen ? pen->colour : 0, fills ? static_cast<int>(fill) : -1, context->brush);
  raster::Target target{};
  if (!zw_ui::TargetLocked(state, *context, target)) return FALSE;
  // An empty or reversed rectangle counts as success with nothing drawn. Past this point both
  // extents are positive.
  if (right <= left || bottom <= top) return TRUE;
  // Widened first, since the distance between two ints may not fit in an int.
  const int64_t width = int64_t{right} - left;
  const int64_t height = int64_t{bottom} - top;
  int64_t inset = 0;
  if (pen && !pen->hollow) {
    // The border is drawn wholly inside the rectangle and held to half of each side, rounded up.
    // For 10 by 5 with a pen 4 wide, min(4, 5, 3) gives 3: the top and bottom bars meet over the
    // middle row and none of them reaches outside.
    inset = std::min<int64_t>({pen->width, (width + 1) / 2, (height + 1) / 2});
    const uint32_t line = raster::FromColorRef(pen->colour);
    raster::Fill(target, raster::Area{left, top, width, inset}, line);
    raster::Fill(target, raster::Area{left, bottom - inset, width, inset}, line);
    raster::Fill(target, raster::Area{left, top, inset, height}, line);
    raster::Fill(target, raster::Area{right - inset, top, inset, height}, line);
  }
  // Fills only if something is left between the borders: 10 by 8 with a pen 2 wide leaves 6 by 4.
  // With a hollow pen the inset is 0 and the fill takes the whole rectangle.
  if (fills && width > 2 * inset && height > 2 * inset) {
    raster::Fill(target, raster::Area{left + inset, top + inset, width - 2 * inset, height - 2 * inset},
                 raster::FromColorRef(fill));
  }
  return TRUE;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto context = zw_ui::FindDcLocked(dc);
  raster::Source source;
  // Points outside the surface are refused here, since the index below has no check of its own.
  // Reading goes through SourceLocked, so it does not mark a window's frame dirty.
  if (!context || !zw_ui::SourceLocked(state, *context, source) || x < 0 || y < 0 ||
      x >= source.width || y >= source.height) {
    return CLR_INVALID;
  }
  const auto* pixels = reinterpret_cast<const uint32_t*>(source.bits);
  // Rows lie end to end without padding, as SourceLocked sets them up, so the width serves as the
  // row length.
  return raster::ToColorRef(pixels[static_cast<size_t>(y) * source.width + x]);
}

int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info,
                  UINT usage, DWORD rop) {
  if (!DrawDib(dc, {xDest, yDest, destWidth, destHeight}, {xSrc, ySrc, srcWidth, srcHeight}, bits,
               info, usage, rop)) {
    return 0;
  }
  // Reports the height asked for, not the rows that landed on the surface. Widening before abs
  // keeps INT_MIN from overflowing, and the result is then capped to fit an int.
  return static_cast<int>(std::min<int64_t>(std::abs(int64_t{srcHeight}), INT32_MAX));
}

int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc,
                      int ySrc, UINT startScan, UINT lines, const void* bits,
                      const BITMAPINFO* info, UINT usage) {
  // The count becomes a signed biHeight below, so it must fit one; zero lines would make a header
  // that DibSource refuses.
  if (!info || lines == 0 || lines > INT32_MAX) return 0;
  // The bits hold only the band of lines from startScan on.
  BITMAPINFO band = *info;
  const LONG bandLines = static_cast<LONG>(lines);
  // The band's height replaces the image's, but the sign stays so that the row order is kept.
  band.bmiHeader.biHeight = info->bmiHeader.biHeight < 0 ? -bandLines : bandLines;
  const BITMAPINFO* used = info;
  std::vector<uint8_t> copy;
  if (info->bmiHeader.biBitCount == 8 || info->bmiHeader.biCompression == BI_BITFIELDS) {
    // The colour table or masks follow the header: keep them with it.
    const DWORD colours = info->bmiHeader.biClrUsed;
    // Uses the same rule as DibSource, so the copied table holds as many entries as will be read
    // through it.
    const size_t entries = colours && colours < kMaxPalette ? colours : kMaxPalette;
    const size_t extra = info->bmiHeader.biBitCount == 8 ? entries * sizeof(RGBQUAD) : 3 * sizeof(DWORD);
    copy.resize(sizeof(BITMAPINFOHEADER) + extra);
    std::memcpy(copy.data(), info, copy.size());
    // Overwrites just the header part of the copy; the colours or masks behind it stay as the
    // caller gave them.
    std::memcpy(copy.data(), &band.bmiHeader, sizeof(BITMAPINFOHEADER));
    used = reinterpret_cast<const BITMAPINFO*>(copy.data());
  } else {
    used = &band;
  }
  const int64_t w = std::min<DWORD>(width, INT32_MAX);
  const int64_t h = std::min<DWORD>(height, INT32_MAX);
  // The source row is made relative to the band: with startScan 40, row 50 of the image is row 10
  // of the bits. On success the result is the number of lines supplied, whatever height was drawn.
  return DrawDib(dc, {xDest, yDest, w, h}, {xSrc, int64_t{ySrc} - startScan, w, h}, bits, used,
                 usage, SRCCOPY)
             ? static_cast<int>(lines)
             : 0;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc,
            DWORD rop) {
  return BlitFromDc(dest, {x, y, width, height}, source, {xSrc, ySrc, width, height}, rop, nullptr,
                    "BitBlt", 0);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc,
                int srcWidth, int srcHeight, DWORD rop) {
  return BlitFromDc(dest, {x, y, width, height}, source, {xSrc, ySrc, srcWidth, srcHeight}, rop,
                    nullptr, "StretchBlt", 0);
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc,
                    int ySrc, int srcWidth, int srcHeight, UINT transparent) {
  // The key is turned into the surface's pixel format so that it can be compared with source
  // pixels. The recorder still gets the caller's COLORREF.
  const uint32_t key = raster::FromColorRef(transparent);
  return BlitFromDc(dest, {x, y, width, height}, source, {xSrc, ySrc, srcWidth, srcHeight},
                    SRCCOPY, &key, "TransparentBlt", transparent);
}

BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HANDLE source, int xSrc,
                      int ySrc, int srcWidth, int srcHeight, COLORREF transparent) {
  HDC sourceDc = static_cast<HDC>(source);
  bool temporary = false;
  {
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    // The handle may name a context or a bitmap. Both kinds draw their values from one counter in
    // the GDI tables, so a handle cannot match in both.
    if (!zw_ui::FindDcLocked(sourceDc)) {
      // A bitmap: blit through a context of its own.
      if (!std::dynamic_pointer_cast<zw_ui::BitmapObject>(zw_ui::FindObjectLocked(source))) return FALSE;
      sourceDc = zw_ui::NewDcLocked(nullptr, true);
      temporary = true;
    }
  }
  // SelectObject, TransparentBlt and DeleteDC each take the state lock themselves, and it is a
  // plain mutex, so the block above has to release it first.
  if (temporary) SelectObject(sourceDc, source);
  const BOOL done = TransparentBlt(dest, x, y, width, height, sourceDc, xSrc, ySrc, srcWidth,
                                   srcHeight, transparent);
  // The temporary context goes whether or not the blit worked; the caller's bitmap stays.
  if (temporary) DeleteDC(sourceDc);
  return done;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto context = zw_ui::FindDcLocked(dc);
  const auto object = std::dynamic_pointer_cast<zw_ui::IconObject>(zw_ui::FindObjectLocked(icon));
  if (!context || !object) return FALSE;
  // A width or height of zero or less means the icon's own, each taken separately.
  if (width <= 0) width = object->width;
  if (height <= 0) height = object->height;
  const raster::Area dest{x, y, width, height};
  zw_ui::Record("DrawIconEx", dc, *context, AreaRect(dest), RECT{}, 0, 0, icon);
  raster::Target target{};
  if (!zw_ui::TargetLocked(state, *context, target)) return FALSE;
  // An icon without pixels draws nothing but still counts as drawn.
  if (!object->pixels.empty()) {
    raster::Blend(target, dest, object->pixels.data(), object->width, object->height);
  }
  return TRUE;
}
