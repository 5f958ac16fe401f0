// The position a camera wrote into a JPEG photo's EXIF block (its GPS
// directory). Photos are outside input: every offset and count is checked
// against the bytes given, and a damaged block is simply no position.
#pragma once

#include <cstddef>
#include <cstdint>

// The JPEG's own markers are walked up to the first scan; only the first
// "Exif" APP1 block is read. False, lon and lat untouched, without a
// complete, finite position inside -180 .. 180 and -90 .. 90.
bool LeePosicionExif(const uint8_t* data, size_t size, double& lon, double& lat);

// The same for the head of a file: reads at most the first kCabeceraExif
// bytes (an APP1 block is at most 64 KB and comes before the picture).
constexpr size_t kCabeceraExif = 128 * 1024;
bool LeePosicionExifFichero(const char* path, double& lon, double& lat);
