// JPEG files made in memory with libjpeg for the tests, so that each case
// shows what its file holds.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "jpeglib.h"

struct TPhoto {
  int width = 16, height = 8;
  J_COLOR_SPACE space = JCS_RGB;
  int components = 3;
  std::vector<uint8_t> pixels;  // rows top-down
  std::string app1;             // an APP1 block to write, when not empty
};

inline std::string Encode(const TPhoto& photo) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = JDIMENSION(photo.width);
  c.image_height = JDIMENSION(photo.height);
  c.input_components = photo.components;
  c.in_color_space = photo.space;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 98, TRUE);
  if (photo.space == JCS_CMYK) c.write_Adobe_marker = TRUE;
  jpeg_start_compress(&c, TRUE);
  if (!photo.app1.empty())
    jpeg_write_marker(&c, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(photo.app1.data()),
                      unsigned(photo.app1.size()));
  for (int y = 0; y < photo.height; ++y) {
    JSAMPROW row = const_cast<JSAMPROW>(&photo.pixels[size_t(y * photo.width * photo.components)]);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::string out(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return out;
}

// A small grey JPEG with the APP1 block given (none when empty).
inline std::string GreyJpeg(const std::string& app1, int width = 16, int height = 8) {
  TPhoto photo;
  photo.width = width;
  photo.height = height;
  photo.space = JCS_GRAYSCALE;
  photo.components = 1;
  photo.pixels.assign(size_t(width) * size_t(height), 128);
  photo.app1 = app1;
  return Encode(photo);
}

// An EXIF block with a GPS directory: latitude and longitude as degrees,
// minutes and seconds (seconds in thousandths), in either byte order.
struct TExifGps {
  bool little = false;
  char latRef = 'N';
  uint32_t lat[3] = {40, 0, 54000};
  char lonRef = 'E';
  uint32_t lon[3] = {1, 0, 21600};
  uint32_t denominator = 1000;  // of the seconds
  uint16_t latType = 5;
  uint32_t gpsOffset = 26;
};

inline std::string GpsExifBlock(const TExifGps& g) {
  std::string b("Exif\0\0", 6);
  auto u16 = [&](uint32_t v) {
    const char lo = char(v & 0xFF), hi = char((v >> 8) & 0xFF);
    b += g.little ? lo : hi;
    b += g.little ? hi : lo;
  };
  auto u32 = [&](uint32_t v) {
    if (g.little) u16(v & 0xFFFF), u16(v >> 16);
    else u16(v >> 16), u16(v & 0xFFFF);
  };
  b += g.little ? "II" : "MM";
  u16(42), u32(8);
  u16(1), u16(0x8825), u16(4), u32(1), u32(g.gpsOffset), u32(0);  // IFD0 at 8
  u16(4);                                                         // GPS at 26
  u16(1), u16(2), u32(2), b += g.latRef, b += std::string(3, '\0');
  u16(2), u16(g.latType), u32(3), u32(80);
  u16(3), u16(2), u32(2), b += g.lonRef, b += std::string(3, '\0');
  u16(4), u16(5), u32(3), u32(104);
  u32(0);
  for (const uint32_t* dms : {g.lat, g.lon}) {  // at 80 and 104
    u32(dms[0]), u32(1), u32(dms[1]), u32(1), u32(dms[2]), u32(g.denominator);
  }
  return b;
}
