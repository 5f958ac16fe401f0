#include "PlugInTiles.h"

#include <cstring>
#include <string>
#include <vector>

#include "DibIGformat.h"
#include "FicheroITV.h"

namespace {

// Tiles are small; anything bigger than this is not one.
constexpr int32_t kMaxTileBytes = 64 * 1024 * 1024;

bool IsPng(const uint8_t* data, size_t size) {
  static const uint8_t kMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return size >= 8 && std::memcmp(data, kMagic, 8) == 0;
}

bool IsJpeg(const uint8_t* data, size_t size) {
  return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

}  // namespace

bool ReadTileFile(const CDString& path, TDibIGformat& out, DString& error) {
  TFicheroITV file;
  if (!file.Abre(DString(path), kFitxRead | kFitxBinary)) {
    error = "cannot open the tile ";
    error << path;
    return false;
  }
  const int64_t size = file.FileSize64();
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
  return DecodeTile(bytes.data(), bytes.size(), out, error);
}

bool DecodeTile(const uint8_t* data, size_t size, TDibIGformat& out, DString& error) {
  if (IsPng(data, size)) return out.LeeMemoria(data, size, "png", &error);
  if (IsJpeg(data, size)) {
    std::string why;
    if (DecodeJpeg(data, size, out, why)) return true;
    error = why.c_str();
    return false;
  }
  error = "the tile is not a PNG or JPEG image";
  return false;
}
