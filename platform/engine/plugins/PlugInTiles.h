// Reading the image files that downloading plug-ins hand back: PNG and
// JPEG, told apart by their first bytes whatever the file is called.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "DString.h"

class TDibIG;
class TDibIGformat;

// Loads the file (a system path) into a 32-bit bitmap; false with the
// reason in error.
bool ReadTileFile(const CDString& path, TDibIGformat& out, DString& error);
// The same over the file's bytes.
bool DecodeTile(const uint8_t* data, size_t size, TDibIGformat& out, DString& error);
// A baseline or progressive JPEG into a 32-bit top-down bitmap; a damaged
// or truncated file fails.
bool DecodeJpeg(const uint8_t* data, size_t size, TDibIG& out, std::string& error);
