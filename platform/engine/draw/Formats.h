// The bitmap file formats of TDibIGformat. Decoders take the whole file in
// memory, check every size against it, and fill a 32-bit top-down bitmap
// with straight colours; encoders write the bitmap's pixels in their
// format. On failure both explain why in error and leave the output alone
// (a decoder may leave the bitmap empty).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TDibIG;

namespace zw_draw {

bool DecodePng(const uint8_t* data, size_t size, TDibIG& out, std::string& error);
bool EncodePng(const TDibIG& bitmap, std::string& out, std::string& error);

bool DecodeBmp(const uint8_t* data, size_t size, TDibIG& out, std::string& error);
bool EncodeBmp(const TDibIG& bitmap, std::string& out, std::string& error);

// Reading only: photos are never written back.
bool DecodeJpeg(const uint8_t* data, size_t size, TDibIG& out, std::string& error);

bool DecodeCbmp(const uint8_t* data, size_t size, TDibIG& out, std::string& error);
bool EncodeCbmp(const TDibIG& bitmap, std::string& out, std::string& error);

// A 32-bit top-down copy of bitmap with straight colours (for encoders that
// store straight colours).
bool StraightCopy32(const TDibIG& bitmap, TDibIG& out);

}  // namespace zw_draw
