// PNG through libpng's simplified interface, which reports every error in
// its image record instead of jumping out of our code.
#include <png.h>

#include <cstring>
#include <vector>

#include "DibIG.h"
#include "Formats.h"

namespace zw_draw {

namespace {

// Frees the reader's state on every way out.
struct PngImage {
  PngImage() {
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
  }
  ~PngImage() { png_image_free(&image); }
  png_image image;
};

std::string Message(const png_image& image, const char* fallback) {
  return image.message[0] != 0 ? std::string("PNG: ") + image.message : fallback;
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, TDibIG& out, std::string& error) {
  PngImage png;
  if (!png_image_begin_read_from_memory(&png.image, data, size)) {
    error = Message(png.image, "PNG: not a PNG file");
    return false;
  }
  const png_uint_32 w = png.image.width, h = png.image.height;
  if (w > png_uint_32(TDibIG::kMaxSide) || h > png_uint_32(TDibIG::kMaxSide) ||
      int64_t(w) * h > TDibIG::kMaxPixels) {
    error = "PNG: image too large";
    return false;
  }
  const bool alpha = (png.image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  png.image.format = PNG_FORMAT_BGRA;
  if (!out.Crea(static_cast<int>(w), -static_cast<int>(h), 32)) {
    error = "PNG: empty image";
    return false;
  }
  TGetTDibBits bits(out);
  if (!png_image_finish_read(&png.image, nullptr, bits.GetBits(), out.LineBytes(), nullptr)) {
    error = Message(png.image, "PNG: damaged image data");
    out.Libera();
    return false;
  }
  out.SetTieneAlphas(alpha);
  return true;
}

bool EncodePng(const TDibIG& bitmap, std::string& out, std::string& error) {
  TDibIG straight;
  if (!StraightCopy32(bitmap, straight)) {
    error = "PNG: empty bitmap";
    return false;
  }
  const bool alpha = straight.Tiene_Alphas();
  const int w = straight.Width(), h = straight.AbsHeight();
  // Without alpha the rows are packed to blue, green, red first.
  std::vector<uint8_t> packed;
  const void* pixels = straight.Row(0);
  int stride = straight.LineBytes();
  if (!alpha) {
    packed.resize(size_t(w) * 3 * h);
    for (int y = 0; y < h; ++y) {
      const uint8_t* s = straight.Row(y);
      uint8_t* d = packed.data() + size_t(y) * w * 3;
      for (int x = 0; x < w; ++x) std::memcpy(d + 3 * x, s + 4 * x, 3);
    }
    pixels = packed.data();
    stride = w * 3;
  }
  PngImage png;
  png.image.width = static_cast<png_uint_32>(w);
  png.image.height = static_cast<png_uint_32>(h);
  png.image.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
  png_alloc_size_t bytes = 0;
  if (!png_image_write_get_memory_size(png.image, bytes, 0, pixels, stride, nullptr)) {
    error = Message(png.image, "PNG: cannot encode");
    return false;
  }
  std::string buffer(bytes, '\0');
  if (!png_image_write_to_memory(&png.image, &buffer[0], &bytes, 0, pixels, stride, nullptr)) {
    error = Message(png.image, "PNG: cannot encode");
    return false;
  }
  buffer.resize(bytes);
  out.swap(buffer);
  return true;
}

}  // namespace zw_draw
