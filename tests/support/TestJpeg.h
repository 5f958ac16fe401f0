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
