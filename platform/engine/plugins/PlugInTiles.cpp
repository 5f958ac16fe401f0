/*
 * Turns an image file handed back by a plug-in into a bitmap of the requested size. ReadTileFile
 * checks and reads the bytes and passes them to DecodeZoneTile, which compares the size in the
 * header with the wanted one, decodes, and compares again. The leading bytes decide the format,
 * and small parsers here read the PNG and JPEG sizes without decoding pixels.
 */
#include "PlugInTiles.h"

#include <cstring>
#include <string>
#include <vector>

#include "DibIGformat.h"
#include "FicheroITV.h"

namespace {

constexpr size_t kPngSizeEnd = 24;  // signature, IHDR length and name, width, height
constexpr uint8_t kJpegMarker = 0xFF;
constexpr uint8_t kJpegStartOfScan = 0xDA;
constexpr uint8_t kJpegEndOfImage = 0xD9;
constexpr char kWrongSize[] = "the tile's size is not the zone's";

bool IsPng(const uint8_t* data, size_t size) {
  static const uint8_t kMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return size >= 8 && std::memcmp(data, kMagic, 8) == 0;
}

bool IsJpeg(const uint8_t* data, size_t size) {
  return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

uint32_t BigEndian16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | p[1]; }

bool PngSize(const uint8_t* data, size_t size, int32_t& width, int32_t& height) {
  // The length test comes first because the name at offset 12 and the sizes at 16 and 20 are read
  // without further checks.
  if (size < kPngSizeEnd || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
  const uint32_t w = BigEndian32(data + 16), h = BigEndian32(data + 20);
  // Larger values would not fit the signed results.
  if (w > INT32_MAX || h > INT32_MAX) return false;
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  return true;
}

// Frame headers: every start-of-frame marker but the three that share
// their range (huffman tables, arithmetic coding conditioning, reserved).
bool IsJpegFrame(uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the segments up to the frame header, which gives the size.
bool JpegSize(const uint8_t* data, size_t size, int32_t& width, int32_t& height) {
  size_t at = 2;
  while (at + 4 <= size) {
    if (data[at] != kJpegMarker) return false;
    const uint8_t marker = data[at + 1];
    if (marker == kJpegMarker) {  // fill byte
      ++at;
      continue;
    }
    if (marker == kJpegStartOfScan || marker == kJpegEndOfImage) return false;
    const size_t length = BigEndian16(data + at + 2);
    if (IsJpegFrame(marker)) {
      // Height sits at offset 5 and width at 7, two bytes each, so nine bytes counted from the
      // marker must be present.
      if (length < 7 || at + 9 > size) return false;
      height = static_cast<int32_t>(BigEndian16(data + at + 5));
      width = static_cast<int32_t>(BigEndian16(data + at + 7));
      return true;
    }
    if (length < 2) return false;
    // The length counts its own two bytes but not the marker's two: a segment at 2 with length 16
    // puts the next marker at 20.
    at += 2 + length;
  }
  return false;
}

}  // namespace

bool ReadTileFile(const CDString& path, int32_t width, int32_t height, TDibIGformat& out, DString& error) {
  TFicheroITV file;
  if (!file.Abre(DString(path), kFitxRead | kFitxBinary)) {
    error = "cannot open the tile ";
    error << path;
    return false;
  }
  const int64_t size = file.FileSize64();
  // The upper bound limits the allocation below and keeps the size within the int32_t that
  // ReadBlock is given.
  if (size <= 0 || size > kMaxTileBytes) {
    error = "the tile is empty or too large: ";
    error << path;
    return false;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (!file.ReadBlock(bytes.data(), static_cast<int32_t>(size))) {
    error = "cannot read the tile ";
    error << path;
    return false;
  }
  file.CierraEx();
  return DecodeZoneTile(bytes.data(), bytes.size(), width, height, out, error);
}

bool DecodeZoneTile(const uint8_t* data, size_t size, int32_t width, int32_t height, TDibIGformat& out,
                    DString& error) {
  int32_t announcedWidth = 0, announcedHeight = 0;
  const bool image = IsPng(data, size) || IsJpeg(data, size);
  // Bytes of neither format pass by both header checks and are refused by DecodeTile with its own
  // message.
  if (image && !TileHeaderSize(data, size, announcedWidth, announcedHeight)) {
    error = "the tile announces no size";
    return false;
  }
  if (image && (announcedWidth != width || announcedHeight != height)) {
    error = kWrongSize;
    return false;
  }
  if (!DecodeTile(data, size, out, error)) return false;
  // The decoded size is compared too, since the header only announces one. AbsHeight leaves out
  // the sign that tells the row order, and on a mismatch the bitmap is released.
  if (out.Width() == width && out.AbsHeight() == height) return true;
  out.Libera();
  error = kWrongSize;
  return false;
}

bool DecodeTile(const uint8_t* data, size_t size, TDibIGformat& out, DString& error) {
  if (IsPng(data, size)) return out.LeeMemoria(data, size, "png", &error);
  if (IsJpeg(data, size)) return out.LeeMemoria(data, size, "jpg", &error);
  error = "the tile is not a PNG or JPEG image";
  return false;
}

bool TileHeaderSize(const uint8_t* data, size_t size, int32_t& width, int32_t& height) {
  if (IsPng(data, size)) return PngSize(data, size, width, height);
  if (IsJpeg(data, size)) return JpegSize(data, size, width, height);
  return false;
}
