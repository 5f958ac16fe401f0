// The engine's own bitmap files: a 20-byte header and the 32-bit pixels as
// one zlib stream (the layout is described in DibIGformat.h).
#include <zlib.h>

#include <cstring>

#include "DibIG.h"
#include "Formats.h"

namespace zw_draw {

namespace {

constexpr size_t kHeader = 20;
constexpr uint32_t kVersion = 1;
constexpr uint32_t kFlagAlpha = 1;
constexpr uint32_t kFlagPremultiplied = 2;
// Slightly above zlib's real limit, so rounding never refuses a valid file.
constexpr uint64_t kMaxRatio = 1040;

uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Writes the low byte first whatever the byte order of the machine, to match Get32.
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

bool Fail(std::string& error, const char* text) {
  error = std::string("CBMP: ") + text;
  return false;
}

// Inflates exactly outSize bytes from exactly size bytes.
bool InflateExact(const uint8_t* data, size_t size, uint8_t* out, size_t outSize,
                  std::string& error) {
  z_stream z;
  std::memset(&z, 0, sizeof(z));
  if (inflateInit(&z) != Z_OK) return Fail(error, "cannot start decompression");
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  z.next_out = out;
  z.avail_out = static_cast<uInt>(outSize);
  // Input and output are both complete, so a single call must reach the end of the stream; any
  // other status is a failure.
  const int status = inflate(&z, Z_FINISH);
  // The stream must end exactly when both buffers are used up, which catches a short image as well
  // as extra bytes after the stream.
  const bool whole = status == Z_STREAM_END && z.avail_out == 0 && z.avail_in == 0;
  inflateEnd(&z);
  if (whole) return true;
  if (status == Z_STREAM_END)
    return Fail(error, z.avail_out != 0 ? "too few pixels" : "trailing bytes");
  return Fail(error, status == Z_DATA_ERROR ? "damaged pixel data" : "truncated pixel data");
}

}  // namespace

bool DecodeCbmp(const uint8_t* data, size_t size, TDibIG& out, std::string& error) {
  if (size < kHeader || std::memcmp(data, "CBMP", 4) != 0) return Fail(error, "not a CBMP file");
  const uint32_t version = data[4] | uint32_t(data[5]) << 8;
  const uint32_t flags = data[6] | uint32_t(data[7]) << 8;
  // Held in 64 bits so that the products below can't overflow before they are compared.
  const int64_t w = int32_t(Get32(data + 8)), h = int32_t(Get32(data + 12));
  const uint64_t packed = Get32(data + 16);
  if (version != kVersion) return Fail(error, "unknown version");
  // Unknown flags are refused rather than ignored, since they could change what the pixels mean.
  if ((flags & ~(kFlagAlpha | kFlagPremultiplied)) != 0) return Fail(error, "unknown flags");
  if (w < 1 || h < 1 || w > TDibIG::kMaxSide || h > TDibIG::kMaxSide || w * h > TDibIG::kMaxPixels)
    return Fail(error, "bad image size");
  // The stored length must match the rest of the file exactly; the size test above keeps the
  // subtraction from wrapping.
  if (packed != size - kHeader)
    return Fail(error, packed > size - kHeader ? "truncated file" : "trailing bytes");
  // zlib packs at most about 1032 to 1: fewer bytes cannot hold the pixels,
  // and are refused before the bitmap is allocated.
  if (packed * kMaxRatio < uint64_t(w * h * 4)) return Fail(error, "truncated pixel data");
  if (!out.Crea(int(w), -int(h), 32)) return Fail(error, "bad image size");
  TGetTDibBits bits(out);
  if (!InflateExact(data + kHeader, size_t(packed), static_cast<uint8_t*>(bits.GetBits()),
                    size_t(out.BufferBytes()), error)) {
    // Inflating may have written some of the rows, so the half-filled bitmap is dropped.
    out.Libera();
    return false;
  }
  out.SetTieneAlphas((flags & kFlagAlpha) != 0);
  if (flags & kFlagPremultiplied) {
    // The pixels already are; only the state is recorded.
    const bool alpha = out.Tiene_Alphas();
    // The alpha state is lowered around the next call and restored after it. Multiplying here
    // would darken colours that the file already stores multiplied.
    out.SetTieneAlphas(false);
    out.Set_PreMultiplied();
    out.SetTieneAlphas(alpha);
  }
  return true;
}

// Unlike the BMP writer, this keeps alpha and any premultiplied state, and records both as flags
// for DecodeCbmp.
bool EncodeCbmp(const TDibIG& bitmap, std::string& out, std::string& error) {
  TDibIG top;
  if (!top.Crea(bitmap.Width(), -bitmap.AbsHeight(), 32)) return Fail(error, "empty bitmap");
  const TRectIG all(0, 0, bitmap.Width(), bitmap.AbsHeight());
  top.StretchDIBits(all, all, bitmap);
  const uLong raw = uLong(top.BufferBytes());
  // The worst-case size, used to reserve the space; compress2 replaces it with the real length.
  // The header is therefore filled in afterwards and the string cut to fit.
  uLongf packed = compressBound(raw);
  std::string s(kHeader + packed, '\0');
  uint8_t* p = reinterpret_cast<uint8_t*>(&s[0]);
  TGetTDibBits bits(top);
  if (compress2(p + kHeader, &packed, static_cast<const Bytef*>(bits.GetBits()), raw,
                Z_DEFAULT_COMPRESSION) != Z_OK)
    return Fail(error, "cannot compress");
  std::memcpy(p, "CBMP", 4);
  // Taken from the copy, because its pixels are the ones that were packed.
  const uint32_t flags =
      (top.Tiene_Alphas() ? kFlagAlpha : 0) | (top.IsPreMultiplied() ? kFlagPremultiplied : 0);
  p[4] = uint8_t(kVersion);
  p[5] = 0;
  p[6] = uint8_t(flags);
  p[7] = 0;
  Put32(p + 8, uint32_t(top.Width()));
  Put32(p + 12, uint32_t(top.AbsHeight()));
  Put32(p + 16, uint32_t(packed));
  s.resize(kHeader + packed);
  // The caller's string changes only here, once everything has succeeded.
  out.swap(s);
  return true;
}

}  // namespace zw_draw
