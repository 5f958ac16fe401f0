// The size of a picture from its file's header, read before anything is
// decoded, so that a caller can refuse a picture too large for memory at
// the cost of a few bytes.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DibIGformat.h"
#include "FicheroITV.h"
#include "Idioma.h"

namespace {

// Each byte is widened before shifting, since a first byte of 0x80 or more would otherwise be
// shifted into the sign bit of int.
uint32_t Big32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
uint32_t Big16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t Little32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

bool Png(const uint8_t* d, size_t n, int64_t& w, int64_t& h) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // 24 bytes reach the end of the height: signature (8), chunk length (4), chunk name at 12, sizes
  // at 16 and 20.
  if (n < 24 || std::memcmp(d, kSignature, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
  w = Big32(d + 16);
  h = Big32(d + 20);
  return true;
}

bool Bmp(const uint8_t* d, size_t n, int64_t& w, int64_t& h) {
  if (n < 26 || d[0] != 'B' || d[1] != 'M') return false;
  w = static_cast<int32_t>(Little32(d + 18));
  // A top-down BMP stores a negative height. The absolute value is taken in 64 bits, so INT32_MIN
  // becomes 2147483648, which LeeCabecera refuses, instead of overflowing.
  h = std::llabs(static_cast<int32_t>(Little32(d + 22)));
  return true;
}

bool Cbmp(const uint8_t* d, size_t n, int64_t& w, int64_t& h) {
  if (n < 16 || std::memcmp(d, "CBMP", 4) != 0) return false;
  w = static_cast<int32_t>(Little32(d + 8));
  h = static_cast<int32_t>(Little32(d + 12));
  return true;
}

// The markers that start a frame (SOF0 .. SOF15 but DHT, JPG and DAC).
bool IsFrameMarker(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// Walks from segment to segment until a frame header gives the size. After a segment of length 16
// at offset 2, the next marker is expected at 2 + 2 + 16 = 20.
bool Jpeg(const uint8_t* d, size_t n, int64_t& w, int64_t& h) {
  if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
  size_t at = 2;
  while (at + 4 <= n) {
    if (d[at] != 0xFF) return false;
    const uint8_t marker = d[at + 1];
    // Fill bytes of 0xFF may precede a marker; they are skipped one at a time.
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    // These markers stand alone, with no length after them.
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return false;
    const size_t length = Big16(d + at + 2);
    // The length counts its own two bytes, so a smaller one is malformed.
    if (length < 2) return false;
    if (IsFrameMarker(marker)) {
      if (at + 9 > n || length < 7) return false;
      // After the marker, the length and one precision byte, a frame header holds the height
      // first, then the width.
      h = Big16(d + at + 5);
      w = Big16(d + at + 7);
      return true;
    }
    at += 2 + length;
  }
  return false;
}

}  // namespace

bool TDibIGformat::LeeCabecera(const void* data, size_t size, int& width, int& height, DString* error) {
  const auto* d = static_cast<const uint8_t*>(data);
  int64_t w = 0, h = 0;
  const bool known = d != nullptr && (Png(d, size, w, h) || Bmp(d, size, w, h) || Cbmp(d, size, w, h) ||
                                      Jpeg(d, size, w, h));
  // A recognised header can still be refused here, for instance a JPEG frame with height 0. The
  // caller's width and height stay untouched on failure.
  if (!known || w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) {
    if (error != nullptr) *error = TIdiomas::Global().NombreMotor(known ? "The picture's header gives no size" : "No picture header of a known kind");
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool TDibIGformat::LeeCabeceraFichero(const CDString& path, int& width, int& height, DString* error) {
  TFicheroITV file;
  DString openError;
  if (!file.Abre(DString(path), kFitxRead | kFitxBinary, &openError)) {
    if (error != nullptr) {
      *error = TIdiomas::Global().Rellena("{K311}", {DString(path), openError});
    }
    return false;
  }
  const int64_t size = file.FileSize64();
  // A JPEG whose frame header starts beyond kHeaderBytes is therefore reported as unknown. A size
  // of zero or less gives an empty buffer, which LeeCabecera refuses.
  std::vector<uint8_t> head(static_cast<size_t>(std::max<int64_t>(0, std::min<int64_t>(size, kHeaderBytes))));
  if (!head.empty() && !file.ReadBlock(head.data(), static_cast<int32_t>(head.size()))) {
    if (error != nullptr) *error = TIdiomas::Global().NombreMotor("Cannot read the picture's header");
    return false;
  }
  return LeeCabecera(head.data(), head.size(), width, height, error);
}
