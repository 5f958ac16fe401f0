// Saving a frame buffer as PNG.
#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "zw_display.h"

namespace {

// Lets unique_ptr close the file on every return path.
struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

// libpng reports errors by longjmp: nothing with a destructor may live in
// this function's frame.
bool WriteRows(FILE* file, int width, int height, png_bytep* rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // A null info skips setjmp. Later libpng errors jump back here with a nonzero result, so both
  // structs are freed in one place; the file stays open for its owner, the caller.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

namespace zw_display {

bool SaveFramePng(HWND window, const std::string& path) {
  const Frame frame = ReadFrame(window);
  // Checked before fopen, so an empty frame leaves an existing file untouched.
  if (frame.width <= 0 || frame.height <= 0) return false;
  std::vector<png_byte> rgb(static_cast<size_t>(frame.width) * frame.height * 3);
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    const uint32_t pixel = frame.pixels[i];
    // The casts keep the low byte: 0xFF112233 is stored as 0x11, 0x22, 0x33, and the top byte is
    // dropped.
    rgb[3 * i] = static_cast<png_byte>(pixel >> 16);
    rgb[3 * i + 1] = static_cast<png_byte>(pixel >> 8);
    rgb[3 * i + 2] = static_cast<png_byte>(pixel);
  }
  std::vector<png_bytep> rows(static_cast<size_t>(frame.height));
  // The row pointers point into rgb, which must not be resized before WriteRows returns.
  for (int y = 0; y < frame.height; ++y) rows[y] = rgb.data() + static_cast<size_t>(y) * frame.width * 3;
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  const bool written = WriteRows(file.get(), frame.width, frame.height, rows.data());
  // Flushing reports write errors still held in the buffer, such as a full disk, which FileCloser
  // would ignore.
  return std::fflush(file.get()) == 0 && written;
}

}  // namespace zw_display
