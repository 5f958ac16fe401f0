// PNG through libpng's simplified interface, which reports every error in
// its image record instead of jumping out of our code.
#include <png.h>

#include <algorithm>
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

uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// False when the file's compressed image data cannot possibly hold the
// picture its header announces (zlib packs at most about 1032 to 1), so that
// a tiny file never makes us allocate a huge bitmap. A chunk counts with the
// bytes the file holds of it, whatever length it announces.
bool EnoughImageData(const uint8_t* data, size_t size) {
  if (size < 33) return true;  // libpng explains what is wrong
  const uint64_t w = Get32(data + 16), h = Get32(data + 20);
  static const uint64_t kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
  const uint64_t bits = data[24] * (data[25] < 7 ? kChannels[data[25]] : 1);
  const uint64_t raw = h * ((w * bits + 7) / 8);
  uint64_t packed = 0;
  for (size_t pos = 8; pos + 8 <= size;) {
    const uint64_t length = Get32(data + pos);
    if (std::memcmp(data + pos + 4, "IDAT", 4) == 0) packed += std::min<uint64_t>(length, size - (pos + 8));
    pos += size_t(std::min<uint64_t>(length + 12, size));
  }
  return packed * 1040 >= raw;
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
  if (!EnoughImageData(data, size)) {
    error = "PNG: truncated image data";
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
