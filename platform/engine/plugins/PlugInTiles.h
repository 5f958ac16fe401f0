// Reading the image files that downloading plug-ins hand back: PNG and
// JPEG, told apart by their first bytes whatever the file is called.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DString.h"

class TDibIGformat;

// Loads the file (a system path) into a 32-bit bitmap; false with the
// reason in error.
bool ReadTileFile(const CDString& path, TDibIGformat& out, DString& error);
// The same over the file's bytes. JPEG goes through the bitmap loader's
// decoder, which refuses damaged, truncated and endlessly scanned images.
bool DecodeTile(const uint8_t* data, size_t size, TDibIGformat& out, DString& error);
