// A bitmap that reads and writes itself as a file. The format follows the
// file name's extension (any case):
//   ".png"  PNG (any colour type; loaded as 32 bits, with alpha when the
//           file has transparency; saved as RGB or, with alpha, RGBA);
//   ".bmp"  Windows bitmap (1, 4, 8, 16, 24, 32 bits, uncompressed or bit
//           fields; loaded as 32 bits; saved as 24 bits, alpha dropped);
//   ".cbmp" the engine's own format (below), 32 bits with the alpha state;
//   ".jpg", ".jpeg", ".jpe"  JPEG photos (grey, colour or CMYK; loaded as
//           32 bits, with the EXIF orientation as the bitmap's rotation and
//           the EXIF subject location as its mark point); read only: saving
//           fails, so a photo is never written over;
//   ".svg"  not supported: loading fails with an error text;
//   anything else fails with a text beginning
//           "Unknown bitmap file extension".
// Loaded bitmaps are stored top-down; their colours are straight (not
// pre-multiplied) unless a ".cbmp" file records otherwise. A failed load
// leaves the bitmap empty and explains why in the error text; a failed
// save leaves no partial file behind.
//
// ".cbmp", all numbers little-endian:
//   0  "CBMP"
//   4  uint16 version (1)
//   6  uint16 flags: 1 = the fourth byte is opacity, 2 = pre-multiplied
//   8  int32  width  (1 .. TDibIG::kMaxSide)
//   12 int32  height (1 .. TDibIG::kMaxSide; rows top-down)
//   16 uint32 size of the compressed pixels
//   20 the pixels, blue, green, red, alpha per pixel, rows top-down,
//      without padding, as one zlib stream; nothing may follow it.
#pragma once

#include <cstddef>
#include <string>

#include "DString.h"
#include "DibIG.h"

class TDibIGformat : public TDibIG {
 public:
  TDibIGformat() = default;

  // Loads the file; the path goes through the system's file layer.
  bool Lee(const CDString& path, DString* error = nullptr);
  // Loads size bytes of a file in the format of extension ("png", ".PNG").
  bool LeeMemoria(const void* data, size_t size, const char* extension, DString* error = nullptr);
  // Saves the bitmap in the format of the path's extension.
  bool Guarda(const CDString& path, DString* error = nullptr) const;
  // The picture's size from the header of a file in memory, without
  // decoding it: PNG, BMP, the engine's format and JPEG (from the first
  // frame header). False, with the reason, when the bytes hold no header of
  // a known format. The height is positive.
  static bool LeeCabecera(const void* data, size_t size, int& width, int& height, DString* error = nullptr);
  // The same from the first bytes of a file (at most kHeaderBytes read).
  static bool LeeCabeceraFichero(const CDString& path, int& width, int& height, DString* error = nullptr);
  static constexpr size_t kHeaderBytes = 256 * 1024;

  // The bytes of the file that Guarda would write.
  bool GuardaMemoria(std::string& out, const char* extension, DString* error = nullptr) const;
};
