// JPEG photos through libjpeg(-turbo): any colour space it reads (grey,
// YCbCr, CMYK), loaded as 32 bits. The EXIF block gives the photo's
// orientation (TDibIG::SetRotacion) and its mark point (the subject
// location). Warnings about corrupt or missing data fail the load: a
// photo shown with grey holes would pass for a good one.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "DibIG.h"
#include "Formats.h"
#include "Idioma.h"
#include "jpeglib.h"
#include "TiffBytes.h"

namespace {

constexpr int kApp1 = JPEG_APP0 + 1;
// Real photos and map tiles have a dozen scans at most; a progressive image
// reads each scan over the whole picture, so a hostile one repeats scans to
// keep the decoder busy.
constexpr int kMaxScans = 100;

// Room for libjpeg's own message behind our prefix.
constexpr size_t kMessageSize = JMSG_LENGTH_MAX + 32;

struct TJpegError {
  jpeg_error_mgr base;
  jmp_buf exit;
  char message[kMessageSize];
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
  TJpegError* e = reinterpret_cast<TJpegError*>(cinfo->err);
  char reason[JMSG_LENGTH_MAX];
  e->base.format_message(cinfo, reason);
  std::snprintf(e->message, sizeof(e->message), "Broken JPEG file: %s", reason);
  std::longjmp(e->exit, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
  // Level -1 is a warning about the data (corrupt, truncated, a bogus scan):
  // fatal at once, so that a damaged file costs no more decoding.
  if (level >= 0) return;
  TJpegError* e = reinterpret_cast<TJpegError*>(cinfo->err);
  std::snprintf(e->message, sizeof(e->message), "JPEG image damaged or truncated");
  std::longjmp(e->exit, 1);
}

void OnProgress(j_common_ptr cinfo) {
  if (cinfo->is_decompressor &&
      reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
    TJpegError* e = reinterpret_cast<TJpegError*>(cinfo->err);
    std::snprintf(e->message, sizeof(e->message), "JPEG image has too many scans");
    std::longjmp(e->exit, 1);
  }
}

using zw_draw::TTiff;

// Looks for a SHORT tag of a directory; the first value and, for two
// values stored in place, the second.
bool FindShort(const TTiff& t, uint32_t dir, unsigned tag, unsigned& v0, unsigned* v1) {
  unsigned entries;
  if (!t.U16(dir, entries)) return false;
  for (unsigned i = 0; i < entries && i < 512; ++i) {
    const size_t e = size_t(dir) + 2 + 12 * size_t(i);
    unsigned id, type;
    uint32_t count;
    if (!t.U16(e, id) || !t.U16(e + 2, type) || !t.U32(e + 4, count)) return false;
    if (id != tag || type != 3 || count < (v1 != nullptr ? 2u : 1u)) continue;
    return t.U16(e + 8, v0) && (v1 == nullptr || t.U16(e + 10, *v1));
  }
  return false;
}

// Orientation and subject location of an APP1 "Exif" block; quietly
// nothing when the block is damaged.
void ReadExif(const uint8_t* data, size_t size, TDibIG& out) {
  if (size < 14 || std::memcmp(data, "Exif\0\0", 6) != 0) return;
  TTiff t{data + 6, size - 6, data[6] == 'I'};
  uint32_t ifd0 = 0;
  if ((data[6] != 'I' && data[6] != 'M') || !t.U32(4, ifd0)) return;
  unsigned orientation = 1;
  if (FindShort(t, ifd0, 0x0112, orientation, nullptr)) {
    if (orientation == 6) out.SetRotacion(1);
    if (orientation == 3) out.SetRotacion(2);
    if (orientation == 8) out.SetRotacion(3);
  }
  unsigned entries;
  if (!t.U16(ifd0, entries)) return;
  for (unsigned i = 0; i < entries && i < 512; ++i) {
    const size_t e = size_t(ifd0) + 2 + 12 * size_t(i);
    unsigned id;
    uint32_t sub;
    if (!t.U16(e, id) || id != 0x8769 || !t.U32(e + 8, sub)) continue;
    unsigned x, y;
    if (FindShort(t, sub, 0xA214, x, &y) && int(x) < out.Width() && int(y) < out.AbsHeight())
      out.SetMarkPoint_Exif(int(x), int(y));
    return;
  }
}

// CMYK as the usual Adobe files store it (inverted) to blue, green, red.
void CmykRow(const JSAMPLE* in, uint8_t* row, int width, bool inverted) {
  for (int x = 0; x < width; ++x, in += 4, row += 4) {
    int c = in[0], m = in[1], y = in[2], k = in[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    row[0] = uint8_t(y * k / 255);
    row[1] = uint8_t(m * k / 255);
    row[2] = uint8_t(c * k / 255);
    row[3] = 255;
  }
}

// The picture of the header just set up into out; false with the reason
// in message. libjpeg's own errors leave through OnError.
bool ReadPicture(jpeg_decompress_struct& cinfo, TDibIG& out, char* message) {
  jpeg_read_header(&cinfo, TRUE);
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  const int64_t pixels = int64_t(cinfo.image_width) * cinfo.image_height;
  if (pixels == 0) {
    std::snprintf(message, kMessageSize, "Broken JPEG file: no image in the file");
    return false;
  }
  // Checked before libjpeg sets aside memory for the whole picture.
  if (cinfo.image_width > unsigned(TDibIG::kMaxSide) || cinfo.image_height > unsigned(TDibIG::kMaxSide) ||
      pixels > TDibIG::kMaxPixels || !out.Crea(int(cinfo.image_width), -int(cinfo.image_height), 32)) {
    std::snprintf(message, kMessageSize, "JPEG image too large");
    return false;
  }
  jpeg_start_decompress(&cinfo);
  JSAMPARRAY cmykRow =
      cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                        cinfo.output_width * 4, 1)
           : nullptr;
  while (cinfo.output_scanline < cinfo.output_height) {
    uint8_t* row = out.Row(int(cinfo.output_scanline));
    JSAMPROW target = cmyk ? cmykRow[0] : row;
    if (jpeg_read_scanlines(&cinfo, &target, 1) != 1) {
      std::snprintf(message, kMessageSize, "Broken JPEG file: truncated");
      return false;
    }
    if (cmyk) CmykRow(cmykRow[0], row, int(cinfo.output_width), cinfo.saw_Adobe_marker);
  }
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m != nullptr; m = m->next)
    if (m->marker == kApp1) ReadExif(m->data, m->data_length, out);
  jpeg_finish_decompress(&cinfo);
  return true;
}

// The decoder proper. Only plain data lives across setjmp.
bool DecodeJpegRaw(const uint8_t* data, size_t size, TDibIG& out, char* message) {
  jpeg_decompress_struct cinfo;
  jpeg_progress_mgr progress;
  TJpegError error;
  cinfo.err = jpeg_std_error(&error.base);
  error.base.error_exit = OnError;
  error.base.emit_message = OnMessage;
  error.message[0] = 0;
  progress.progress_monitor = OnProgress;
  if (setjmp(error.exit) != 0) {
    std::snprintf(message, kMessageSize, "%s", error.message);
    jpeg_destroy_decompress(&cinfo);
    out.Libera();
    return false;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_save_markers(&cinfo, kApp1, 0xFFFF);
  const bool read = ReadPicture(cinfo, out, message);
  jpeg_destroy_decompress(&cinfo);
  if (!read) out.Libera();
  return read;
}

}  // namespace

namespace zw_draw {

bool DecodeJpeg(const uint8_t* data, size_t size, TDibIG& out, std::string& error) {
  out.Libera();
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) {
    error = TIdiomas::Global().NombreMotor("Not a JPEG file").Get_str();
    return false;
  }
  char message[kMessageSize];
  if (DecodeJpegRaw(data, size, out, message)) return true;
  error = message;
  return false;
}

}  // namespace zw_draw
