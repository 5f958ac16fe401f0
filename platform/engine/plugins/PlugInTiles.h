// Reading the image files that downloading plug-ins hand back: PNG and
// JPEG, told apart by their first bytes whatever the file is called.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DString.h"

class TDibIGformat;

// Tiles are small; a file bigger than this is not one, and no download for
// a plug-in may write more.
constexpr int32_t kMaxTileBytes = 16 * 1024 * 1024;

// Loads the file (a system path) into a 32-bit bitmap of exactly width x
// height pixels; false with the reason in error. The size is checked in the
// image's header, before any pixel is decoded.
bool ReadTileFile(const CDString& path, int32_t width, int32_t height, TDibIGformat& out, DString& error);
// The same over the file's bytes.
bool DecodeZoneTile(const uint8_t* data, size_t size, int32_t width, int32_t height, TDibIGformat& out,
                    DString& error);
// The bytes as an image of any size. JPEG goes through the bitmap loader's
// decoder, which refuses damaged, truncated and endlessly scanned images.
bool DecodeTile(const uint8_t* data, size_t size, TDibIGformat& out, DString& error);
// The pixel size an image's header announces; false when it announces none.
bool TileHeaderSize(const uint8_t* data, size_t size, int32_t& width, int32_t& height);
