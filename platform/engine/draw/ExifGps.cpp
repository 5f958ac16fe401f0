/*
 * Finds the GPS position that a camera stored in a JPEG and returns it as signed decimal degrees.
 * The search walks the JPEG segments to the first Exif block, treats its content as a TIFF
 * structure, and follows the pointer in the first directory to the GPS directory. All offsets
 * inside that structure count from the TIFF header, not from the start of the file. Missing or
 * damaged data gives false with no reason, and the caller's longitude and latitude are written
 * only on success.
 */
#include "ExifGps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "FicheroITV.h"
#include "TiffBytes.h"

namespace {

constexpr uint8_t kMarker = 0xFF;
constexpr uint8_t kSoi = 0xD8;
constexpr uint8_t kSos = 0xDA;
constexpr uint8_t kEoi = 0xD9;
constexpr uint8_t kApp1 = 0xE1;
constexpr unsigned kTagGpsIfd = 0x8825;
constexpr unsigned kTagLatRef = 1;
constexpr unsigned kTagLat = 2;
constexpr unsigned kTagLonRef = 3;
constexpr unsigned kTagLon = 4;
constexpr unsigned kTypeAscii = 2;
constexpr unsigned kTypeRational = 5;
// A directory with more entries than this is damaged, not a camera's.
constexpr unsigned kMaxEntries = 512;

using zw_draw::TTiff;

struct TEntrada {
  unsigned type = 0;
  uint32_t count = 0;
  size_t valueAt = 0;  // where the value (or its offset) is stored
};

// The first entry with the tag wins. Type and count are overwritten by every entry passed on the
// way, so the result means something only when true is returned.
bool BuscaEntrada(const TTiff& t, uint32_t dir, unsigned tag, TEntrada& out) {
  unsigned entries;
  if (!t.U16(dir, entries) || entries > kMaxEntries) return false;
  for (unsigned i = 0; i < entries; ++i) {
    // A directory is a 2-byte count followed by 12-byte entries: tag, type, count and value. Entry
    // 2 of a directory at 100 starts at 126.
    const size_t e = size_t(dir) + 2 + 12 * size_t(i);
    unsigned id;
    if (!t.U16(e, id) || !t.U16(e + 2, out.type) || !t.U32(e + 4, out.count)) return false;
    if (id != tag) continue;
    out.valueAt = e + 8;
    return true;
  }
  return false;
}

// 'N', 'S', 'E' or 'W' stored in place; 0 when missing or damaged.
char Referencia(const TTiff& t, uint32_t dir, unsigned tag) {
  TEntrada e;
  // TIFF keeps values of up to four bytes inside the entry itself, so a longer text would have an
  // offset here, not the letter.
  if (!BuscaEntrada(t, dir, tag, e) || e.type != kTypeAscii || e.count < 1 || e.count > 4) return 0;
  if (e.valueAt >= t.size) return 0;
  return static_cast<char>(t.p[e.valueAt]);
}

// Degrees, minutes and seconds as three rationals; a zero denominator or a
// value past the scale is damage.
bool Grados(const TTiff& t, uint32_t dir, unsigned tag, double& degrees) {
  TEntrada e;
  uint32_t offset;
  // Three rationals take 24 bytes and can't fit in the entry, so it holds their offset.
  if (!BuscaEntrada(t, dir, tag, e) || e.type != kTypeRational || e.count != 3 || !t.U32(e.valueAt, offset))
    return false;
  const double scale[3] = {1.0, 60.0, 3600.0};
  degrees = 0.0;
  for (size_t i = 0; i < 3; ++i) {
    uint32_t num, den;
    if (!t.U32(size_t(offset) + 8 * i, num) || !t.U32(size_t(offset) + 8 * i + 4, den) || den == 0) return false;
    // 41 degrees, 24 minutes, 36 seconds add up as 41 + 0.4 + 0.01 = 41.41. The parts are
    // unsigned; the hemisphere letter gives the sign later.
    degrees += double(num) / double(den) / scale[i];
  }
  return std::isfinite(degrees);
}

bool PosicionTiff(const uint8_t* data, size_t size, double& lon, double& lat) {
  // Six bytes of signature and the 8-byte TIFF header are the least that can be read.
  if (size < 14 || std::memcmp(data, "Exif\0\0", 6) != 0) return false;
  if (data[6] != data[7] || (data[6] != 'I' && data[6] != 'M')) return false;
  // "II" means little-endian numbers, "MM" big-endian. The view starts after the signature, which
  // makes the stored offsets usable as they are.
  const TTiff t{data + 6, size - 6, data[6] == 'I'};
  uint32_t ifd0, gps;
  TEntrada pointer;
  if (!t.U32(4, ifd0) || !BuscaEntrada(t, ifd0, kTagGpsIfd, pointer) || !t.U32(pointer.valueAt, gps)) return false;
  const char latRef = Referencia(t, gps, kTagLatRef);
  const char lonRef = Referencia(t, gps, kTagLonRef);
  double la, lo;
  if ((latRef != 'N' && latRef != 'S') || (lonRef != 'E' && lonRef != 'W')) return false;
  if (!Grados(t, gps, kTagLat, la) || !Grados(t, gps, kTagLon, lo)) return false;
  if (latRef == 'S') la = -la;
  if (lonRef == 'W') lo = -lo;
  // Each part may be valid by itself while the sum lies off the globe.
  if (la < -90.0 || la > 90.0 || lo < -180.0 || lo > 180.0) return false;
  lon = lo;
  lat = la;
  return true;
}

}  // namespace

bool LeePosicionExif(const uint8_t* data, size_t size, double& lon, double& lat) {
  if (data == nullptr || size < 4 || data[0] != kMarker || data[1] != kSoi) return false;
  size_t at = 2;
  // Four bytes, marker and length, must be present, which also keeps the subtraction below from
  // wrapping.
  while (at + 4 <= size) {
    if (data[at] != kMarker) return false;
    const uint8_t marker = data[at + 1];
    if (marker == kMarker) {  // fill byte
      ++at;
      continue;
    }
    // After the start of scan comes compressed image data, which can't be walked as segments.
    if (marker == kSos || marker == kEoi) return false;
    const size_t length = size_t(data[at + 2]) << 8 | data[at + 3];
    // The big-endian length counts its own two bytes but not the marker: a length of 16 moves on
    // by 18.
    if (length < 2 || length > size - at - 2) return false;
    // APP1 also carries other data, such as XMP, so the signature is needed; such segments are
    // stepped over.
    if (marker == kApp1 && length >= 8 && std::memcmp(data + at + 4, "Exif\0\0", 6) == 0)
      return PosicionTiff(data + at + 4, length - 2, lon, lat);
    at += 2 + length;
  }
  return false;
}

bool LeePosicionExifFichero(const char* path, double& lon, double& lat) {
  if (path == nullptr) return false;
  TFicheroITV file;
  if (!file.Abre(DString(path), kFitxRead | kFitxBinary)) return false;
  const int64_t size = file.FileSize64();
  if (size <= 0) return false;
  // Only the head of the file is read. A segment that runs past it fails the length test, so the
  // position is reported as missing.
  std::vector<uint8_t> head(size_t(std::min<int64_t>(size, int64_t(kCabeceraExif))));
  if (!file.ReadBlock(head.data(), int32_t(head.size()))) return false;
  return LeePosicionExif(head.data(), head.size(), lon, lat);
}
