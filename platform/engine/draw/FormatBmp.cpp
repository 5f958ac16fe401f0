// Windows bitmap files: read with 1, 4, 8, 16, 24 and 32 bits per pixel,
// uncompressed or with bit-field masks; written as 24-bit files.
#include <cstring>
#include <vector>

#include "DibIG.h"
#include "Formats.h"

namespace zw_draw {

namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr size_t kFileHeader = 14;

uint32_t Get16(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t Get32(const uint8_t* p) {
  return Get16(p) | Get16(p + 2) << 16;
}

void Put16(std::string& s, uint32_t v) {
  s += char(v & 255);
  s += char((v >> 8) & 255);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// One channel described by a bit mask, widened to 8 bits.
struct Channel {
  // The shift is the position of the lowest set bit and max the largest value of the field: 0x03E0
  // gives 5 and 31. A zero mask must leave first, as the loop would find no bit to stop at.
  explicit Channel(uint32_t m) : mask(m) {
    if (mask == 0) return;
    while (((mask >> shift) & 1) == 0) ++shift;
    const uint32_t bits = mask >> shift;
    max = bits;
  }
  uint32_t Get(uint32_t px) const {
    if (max == 0) return 0;
    // Scales with rounding: 16 of 31 gives (4080 + 15) / 31 = 132, and 31 gives 255. The product
    // is 64-bit because a wide mask times 255 overflows 32 bits.
    return uint32_t((uint64_t((px & mask) >> shift) * 255 + max / 2) / max) & 255;
  }
  uint32_t mask;
  int shift = 0;
  uint32_t max = 0;
};

struct BmpInfo {
  int32_t width = 0;
  int32_t height = 0;
  uint32_t bpp = 0;
  uint32_t compression = kBiRgb;
  uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  size_t paletteOffset = 0;
  uint32_t paletteCount = 0;
  uint32_t paletteEntry = 4;
  size_t pixelOffset = 0;
};

bool Fail(std::string& error, const char* text) {
  error = std::string("BMP: ") + text;
  return false;
}

// The headers: sizes, depth, masks and where the palette and pixels lie.
bool ReadHeaders(const uint8_t* data, size_t size, BmpInfo& info, std::string& error) {
  if (size < kFileHeader + 12 || data[0] != 'B' || data[1] != 'M')
    return Fail(error, "not a BMP file");
  info.pixelOffset = Get32(data + 10);
  const uint8_t* h = data + kFileHeader;
  const uint32_t headerSize = Get32(h);
  if (headerSize < 12 || kFileHeader + size_t(headerSize) > size)
    return Fail(error, "truncated header");
  // The old 12-byte header has 16-bit sizes and 3-byte palette entries. It has no compression or
  // colour count, so those keep their defaults.
  if (headerSize == 12) {
    info.width = int16_t(Get16(h + 4));
    info.height = int16_t(Get16(h + 6));
    info.bpp = Get16(h + 10);
    info.paletteEntry = 3;
  } else {
    // From 52 bytes on, the header has room for the three colour masks at offset 40; sizes between
    // 40 and 52 would hold them only in part.
    if (headerSize < 40 || (headerSize > 40 && headerSize < 52))
      return Fail(error, "unknown header");
    info.width = int32_t(Get32(h + 4));
    info.height = int32_t(Get32(h + 8));
    info.bpp = Get16(h + 14);
    info.compression = Get32(h + 16);
    info.paletteCount = Get32(h + 32);
  }
  size_t afterHeader = kFileHeader + headerSize;
  if (info.compression == kBiBitfields) {
    // With a 40-byte header the masks follow it and push the palette start on by 12 bytes; larger
    // headers contain them.
    if (headerSize == 40) {
      if (afterHeader + 12 > size) return Fail(error, "truncated masks");
      for (int i = 0; i < 3; ++i) info.masks[i] = Get32(data + afterHeader + 4 * i);
      afterHeader += 12;
    } else {
      for (int i = 0; i < 3; ++i) info.masks[i] = Get32(h + 40 + 4 * i);
    }
  }
  // The alpha mask takes bytes 52 to 55, so shorter headers leave it at zero, which means opaque.
  if (headerSize >= 56) info.masks[3] = Get32(h + 52);
  info.paletteOffset = afterHeader;
  return true;
}

// Must follow ReadHeaders and come before any row is decoded: it fills in the default palette
// count and masks, and DecodeRowBits relies on its checks to stay inside the data.
bool CheckInfo(BmpInfo& info, size_t size, std::string& error) {
  // Widened before negating, since the lowest 32-bit value has no positive counterpart.
  const int64_t rows = info.height < 0 ? -int64_t(info.height) : info.height;
  if (info.width < 1 || info.width > TDibIG::kMaxSide || rows < 1 || rows > TDibIG::kMaxSide ||
      int64_t(info.width) * rows > TDibIG::kMaxPixels)
    return Fail(error, "bad image size");
  const uint32_t bpp = info.bpp;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    return Fail(error, "unsupported bits per pixel");
  if (info.compression != kBiRgb && !(info.compression == kBiBitfields && (bpp == 16 || bpp == 32)))
    return Fail(error, "unsupported compression");
  if (bpp <= 8) {
    const uint32_t most = 1u << bpp;
    // A count of zero stands for the full palette, 256 colours at 8 bits, and a larger count than
    // the depth can address is cut to that.
    if (info.paletteCount == 0 || info.paletteCount > most) info.paletteCount = most;
    if (info.paletteOffset + uint64_t(info.paletteCount) * info.paletteEntry > size)
      return Fail(error, "truncated palette");
  }
  // Uncompressed 16-bit pixels hold five bits per colour, with the top bit unused.
  if (info.compression == kBiRgb && bpp == 16) {
    info.masks[0] = 0x7C00;
    info.masks[1] = 0x03E0;
    info.masks[2] = 0x001F;
  }
  if (info.compression == kBiRgb && bpp == 32) {
    info.masks[0] = 0x00FF0000;
    info.masks[1] = 0x0000FF00;
    info.masks[2] = 0x000000FF;
    // The fourth byte is not alpha in an uncompressed file, so a mask from a larger header is
    // dropped.
    info.masks[3] = 0;
  }
  // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, rounded up to 12 bytes.
  const uint64_t stride = ((uint64_t(info.width) * bpp + 31) / 32) * 4;
  // The offset is tested first so that the subtraction can't wrap.
  if (info.pixelOffset > size || stride * rows > size - info.pixelOffset)
    return Fail(error, "truncated pixel data");
  return true;
}

void DecodeRowBits(const BmpInfo& info, const uint8_t* data, const uint8_t* row, uint32_t* out) {
  const int w = info.width;
  if (info.bpp <= 8) {
    const uint8_t* pal = data + info.paletteOffset;
    const uint32_t perByte = 8 / info.bpp, mask = (1u << info.bpp) - 1;
    for (int x = 0; x < w; ++x) {
      // The leftmost pixel sits in the highest bits: at 4 bits, pixel 0 is shifted by 4 and pixel
      // 1 by 0.
      const uint32_t shift = 8 - info.bpp * (x % perByte + 1);
      const uint32_t index = (row[x / perByte] >> shift) & mask;
      const uint8_t* e = pal + size_t(index) * info.paletteEntry;
      // A file may declare fewer colours than its depth allows; an index beyond them becomes
      // opaque black instead of reading past the palette.
      out[x] = index < info.paletteCount
                   ? 0xFF000000u | uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0]
                   : 0xFF000000u;
    }
  } else if (info.bpp == 24) {
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = row + 3 * x;
      out[x] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
  } else {
    const Channel r(info.masks[0]), g(info.masks[1]), b(info.masks[2]), a(info.masks[3]);
    for (int x = 0; x < w; ++x) {
      const uint32_t px = info.bpp == 16 ? Get16(row + 2 * x) : Get32(row + 4 * x);
      const uint32_t alpha = info.masks[3] != 0 ? a.Get(px) : 255;
      out[x] = alpha << 24 | r.Get(px) << 16 | g.Get(px) << 8 | b.Get(px);
    }
  }
}

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, TDibIG& out, std::string& error) {
  BmpInfo info;
  if (!ReadHeaders(data, size, info, error) || !CheckInfo(info, size, error)) return false;
  const int rows = info.height < 0 ? -info.height : info.height;
  if (!out.Crea(info.width, -rows, 32)) return Fail(error, "bad image size");
  const size_t stride = ((size_t(info.width) * info.bpp + 31) / 32) * 4;
  for (int i = 0; i < rows; ++i) {
    // A positive height means the file starts with the bottom row, so with 10 rows the first one
    // goes to y = 9. The bitmap itself is created top-down.
    const int y = info.height < 0 ? i : rows - 1 - i;
    DecodeRowBits(info, data, data + info.pixelOffset + stride * i,
                  reinterpret_cast<uint32_t*>(out.Row(y)));
  }
  // Palette pixels are always decoded as opaque, even when a large header carries an alpha mask.
  out.SetTieneAlphas(info.masks[3] != 0 && info.bpp >= 16);
  return true;
}

// Alpha is lost in the 24-bit file. The output string is replaced only at the end, so a failure
// leaves it as it was.
bool EncodeBmp(const TDibIG& bitmap, std::string& out, std::string& error) {
  TDibIG straight;
  if (!StraightCopy32(bitmap, straight)) return Fail(error, "empty bitmap");
  const int w = straight.Width(), h = straight.AbsHeight();
  const uint32_t stride = ((uint32_t(w) * 24 + 31) / 32) * 4;
  const uint32_t pixels = stride * uint32_t(h);
  std::string s;
  s.reserve(54 + pixels);
  s += "BM";
  // The pixels start at 54: 14 bytes of file header and 40 of image header.
  Put32(s, 54 + pixels);
  Put32(s, 0);
  Put32(s, 54);
  Put32(s, 40);
  Put32(s, uint32_t(w));
  Put32(s, uint32_t(h));  // bottom-up, as most readers expect
  Put16(s, 1);
  Put16(s, 24);
  Put32(s, kBiRgb);
  Put32(s, pixels);
  Put32(s, 2835);  // 72 dpi
  Put32(s, 2835);
  Put32(s, 0);
  Put32(s, 0);
  // Only the first 3 * w bytes are rewritten for each row, so the padding stays zero.
  std::string row(stride, '\0');
  for (int y = h - 1; y >= 0; --y) {
    const uint8_t* p = straight.Row(y);
    // Blue, green and red come first in each 32-bit pixel, in the order the file wants; the fourth
    // byte, alpha, is skipped.
    for (int x = 0; x < w; ++x) std::memcpy(&row[size_t(3 * x)], p + 4 * x, 3);
    s += row;
  }
  out.swap(s);
  return true;
}

}  // namespace zw_draw
