// Resource files: what a Windows library carries in its resource section, a
// Linux library carries as files in the folder "<name>.res" beside it
// ("libWayfenToday.so" -> "WayfenToday.res"): "icon<id>.png" (with alpha),
// "bitmap<id>.bmp" (16, 24 or 32 bits per pixel) and "dialog<id>.txt".
// They are decoded here and registered through zw_resource.
#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Text.h"
#include "winfile.h"
#include "winproc.h"
#include "zw_resource.h"

namespace {

constexpr int kMaxSide = 4096;  // resources are small; anything bigger is broken

struct Pixels {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 32;
  std::vector<uint32_t> argb;  // BGRA in memory, top-down
};

bool ReadWhole(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Reads count bytes, lowest first, into one number: the bytes 36 01 give 0x0136. Nothing is
// checked here, so the caller must have made sure that at + count lies within b.
uint32_t Le(const std::string& b, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(b[at + i]);
  return value;
}

// A channel of `mask` scaled to 0..255.
uint32_t Channel(uint32_t value, uint32_t mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const uint32_t top = mask >> shift;
  const uint64_t raw = (value & mask) >> shift;
  // Adding top / 2 rounds to the nearest step. For mask 0x7C00 top is 31, so a raw 16 becomes
  // (4080 + 15) / 31 = 132 and 31 becomes 255; an 8-bit channel comes out unchanged. The product
  // needs 64 bits because a mask may be up to 32 bits wide.
  return static_cast<uint32_t>((raw * 255 + top / 2) / top);
}

struct BmpLayout {
  int width = 0;
  int height = 0;
  bool topDown = false;
  int bpp = 0;
  // Red, green and blue. These defaults, five bits each, hold for uncompressed 16-bit files;
  // ReadBmpHeader replaces them for bit fields and 32-bit files, and 24-bit pixels don't use them.
  uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  size_t offset = 0;
  size_t stride = 0;
};

bool ReadBmpHeader(const std::string& b, BmpLayout& l) {
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
  const uint32_t headerSize = Le(b, 14, 4);
  if (headerSize < 40 || 14 + static_cast<size_t>(headerSize) > b.size()) return false;
  const int32_t width = static_cast<int32_t>(Le(b, 18, 4));
  const int32_t height = static_cast<int32_t>(Le(b, 22, 4));
  l.bpp = static_cast<int>(Le(b, 28, 2));
  const uint32_t compression = Le(b, 30, 4);
  // The range test comes before height is negated, so the smallest 32-bit value never reaches the
  // minus sign. Height 0 is refused; a negative one means rows stored top-down.
  if (width <= 0 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide) return false;
  if (l.bpp != 16 && l.bpp != 24 && l.bpp != 32) return false;
  if (compression == 3) {  // bit fields: three masks after the 40-byte header
    if (l.bpp == 24 || b.size() < 14 + 40 + 12) return false;
    for (int i = 0; i < 3; ++i) l.masks[i] = Le(b, 54 + 4 * i, 4);
  } else if (compression != 0) {
    return false;
  } else if (l.bpp == 32) {
    l.masks[0] = 0xFF0000;
    l.masks[1] = 0xFF00;
    l.masks[2] = 0xFF;
  }
  l.width = width;
  l.topDown = height < 0;
  l.height = height < 0 ? -height : height;
  l.offset = Le(b, 10, 4);
  // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits take 9 bytes and are stored
  // in 12.
  l.stride = (static_cast<size_t>(width) * l.bpp / 8 + 3) & ~size_t{3};
  // Testing the offset first keeps the subtraction from wrapping below zero. On success the whole
  // pixel array lies inside b, so DecodeBmp reads it without further tests.
  return l.offset <= b.size() && l.stride * l.height <= b.size() - l.offset;
}

bool DecodeBmp(const std::string& b, Pixels& out) {
  BmpLayout l;
  if (!ReadBmpHeader(b, l)) return false;
  out.width = l.width;
  out.height = l.height;
  out.bitsPerPixel = l.bpp;
  out.argb.assign(static_cast<size_t>(l.width) * l.height, 0);
  const int bytes = l.bpp / 8;
  for (int y = 0; y < l.height; ++y) {
    // Unless topDown is set, rows are stored bottom-up: for height 10, output row 0 comes from
    // stored row 9.
    const size_t row = l.offset + l.stride * static_cast<size_t>(l.topDown ? y : l.height - 1 - y);
    for (int x = 0; x < l.width; ++x) {
      const uint32_t v = Le(b, row + static_cast<size_t>(x) * bytes, bytes);
      // Three bytes in the order blue, green, red already read as 0xRRGGBB; the other depths go
      // through their masks.
      const uint32_t rgb = l.bpp == 24 ? v
                                       : (Channel(v, l.masks[0]) << 16) | (Channel(v, l.masks[1]) << 8) |
                                             Channel(v, l.masks[2]);
      // Alpha is forced to opaque: the fourth byte of a 32-bit file is not taken as transparency.
      out.argb[static_cast<size_t>(y) * l.width + x] = 0xFF000000u | rgb;
    }
  }
  return true;
}

struct PngInput {
  const std::string* bytes;
  size_t at;
};

void ReadPngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
  // The position never passes the size, so the subtraction can't wrap. png_error doesn't return;
  // it ends up at the setjmp in DecodePngRows.
  if (length > in->bytes->size() - in->at) png_error(png, "truncated");
  std::memcpy(data, in->bytes->data() + in->at, length);
  in->at += length;
}

// Quietly: a broken file is refused, not reported on the console.
void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp: nothing with a destructor is made in
// this frame after setjmp; the rows go into memory the caller owns.
bool DecodePngRows(png_structp png, png_infop info, PngInput* input, std::vector<uint8_t>& rgba,
                   std::vector<png_bytep>& rows, int& width, int& height) {
  // An error in the libpng calls below comes back here with a nonzero value, and the file is
  // refused.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, input, ReadPngBytes);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
  // These conversions bring palette, grey, 16-bit and alpha-less files to four 8-bit channels,
  // red, green, blue and alpha, with 0xFF where the file has no alpha. They must be requested
  // before png_read_update_info, which works out the new row size.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // png_read_image writes whole rows through the pointers, so a longer row would run past its
  // place in rgba.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  rgba.resize(static_cast<size_t>(w) * h * 4);
  rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = rgba.data() + static_cast<size_t>(y) * w * 4;
  png_read_image(png, rows.data());
  return true;
}

bool DecodePng(const std::string& b, Pixels& out) {
  if (b.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(b.data()), 0, 8) != 0) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  PngInput input{&b, 0};
  std::vector<uint8_t> rgba;
  std::vector<png_bytep> rows;
  int width = 0;
  int height = 0;
  const bool ok = info && DecodePngRows(png, info, &input, rgba, rows, width, height);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) return false;
  out.width = width;
  out.height = height;
  out.bitsPerPixel = 32;
  out.argb.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < out.argb.size(); ++i) {
    const uint8_t* p = &rgba[4 * i];
    // Turns the bytes R, G, B, A into one ARGB number: 10 20 30 80 becomes 0x80102030.
    out.argb[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  }
  return true;
}

// The Linux path of the module's resource folder ("" when unknown).
std::string ResourceFolder(HINSTANCE module) {
  if (!module) return {};
  WCHAR path[4096];
  const DWORD length = GetModuleFileNameW(module, path, 4096);
  // A length that fills the buffer may mean a cut-off path, so it is refused.
  if (length == 0 || length >= 4096) return {};
  const std::string native = zw_path::ToNative(path);
  const size_t slash = native.rfind('/');
  std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
  // Prefix and suffix go in turn: /opt/libFoo.so.2 gives Foo.so.2, then Foo, and in the end the
  // folder /opt/Foo.res.
  if (name.compare(0, 3, "lib") == 0) name.erase(0, 3);
  const size_t so = name.find(".so");
  if (so != std::string::npos) name.erase(so);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);  // "X.exe", "X.dll"
  return (slash == std::string::npos ? std::string(".") : native.substr(0, slash)) + "/" + name + ".res";
}

std::string Trimmed(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r')) --end;
  return text.substr(begin, end - begin);
}

// "<kind> <id> <text>" with kind "static" or "button".
bool ParseDialogItem(const std::string& line, zw_resource::DialogItem& item) {
  const size_t first = line.find(' ');
  if (first == std::string::npos) return false;
  const std::string kind = line.substr(0, first);
  if (kind != "static" && kind != "button") return false;
  const std::string rest = Trimmed(line.substr(first + 1));
  // At most six digits are taken, so std::stoi can't overflow; a seventh digit fails the test for
  // a space below.
  size_t digits = 0;
  while (digits < rest.size() && digits < 6 && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
  if (digits == 0 || (digits < rest.size() && rest[digits] != ' ')) return false;
  item.button = kind == "button";
  item.id = std::stoi(rest.substr(0, digits));
  // The text may be empty or hold spaces: "button 1 Try again" gives id 1 and the text "Try
  // again".
  item.text = zw_ui::text::FromUtf8(Trimmed(rest.substr(digits)));
  return true;
}

}  // namespace

namespace zw_resource {

bool AddBitmapFile(HINSTANCE module, UINT id, const std::string& nativePath) {
  std::string bytes;
  Pixels pixels;
  if (!ReadWhole(nativePath, bytes) || !DecodeBmp(bytes, pixels)) return false;
  AddBitmap(module, id, pixels.width, pixels.height, pixels.bitsPerPixel, pixels.argb.data());
  return true;
}

bool AddIconFile(HINSTANCE module, UINT id, const std::string& nativePath) {
  std::string bytes;
  Pixels pixels;
  if (!ReadWhole(nativePath, bytes) || !DecodePng(bytes, pixels)) return false;
  AddIcon(module, id, pixels.width, pixels.height, pixels.argb.data());
  return true;
}

// Decodes one file and registers it under module and id, so that the caller finds it by a second
// lookup. Cursors share the icon files. False means no folder, no usable file or another type.
bool LoadModuleResource(HINSTANCE module, UINT type, UINT id) {
  const std::string folder = ResourceFolder(module);
  if (folder.empty()) return false;
  const std::string number = std::to_string(id);
  if (type == IMAGE_BITMAP) return AddBitmapFile(module, id, folder + "/bitmap" + number + ".bmp");
  if (type == IMAGE_ICON || type == IMAGE_CURSOR) return AddIconFile(module, id, folder + "/icon" + number + ".png");
  return false;
}

// The first line that is neither empty nor a # remark is the caption, and each such line after it
// is an item. One bad item refuses the whole text, with the items read so far left in dialog. A
// caption without items is accepted.
bool ReadDialogTemplate(const std::string& text, DialogTemplate& dialog) {
  dialog = DialogTemplate{};
  size_t at = 0;
  bool first = true;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trimmed(text.substr(at, end - at));
    at = end + 1;
    if (line.empty() || line[0] == '#') continue;
    if (first) {
      dialog.caption = zw_ui::text::FromUtf8(line);
      first = false;
      continue;
    }
    DialogItem item;
    if (!ParseDialogItem(line, item)) return false;
    dialog.items.push_back(std::move(item));
  }
  return !first;
}

bool LoadDialogTemplate(HINSTANCE module, UINT id, DialogTemplate& dialog) {
  const std::string folder = ResourceFolder(module);
  std::string text;
  return !folder.empty() && ReadWhole(folder + "/dialog" + std::to_string(id) + ".txt", text) &&
         ReadDialogTemplate(text, dialog);
}

}  // namespace zw_resource
