// JPEG tiles through libjpeg. Its errors arrive through longjmp, so the
// decoding runs in a function that holds nothing that needs destroying.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "DibIG.h"
#include "PlugInTiles.h"

namespace {

struct TJpegErrors {
  jpeg_error_mgr base;  // first: libjpeg hands this pointer back
  jmp_buf escape;
  char message[JMSG_LENGTH_MAX];
};

void OnFatal(j_common_ptr info) {
  auto* errors = reinterpret_cast<TJpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  longjmp(errors->escape, 1);
}

void OnMessage(j_common_ptr info, int level) {
  if (level < 0) ++info->err->num_warnings;  // damaged or truncated data
}

// One scan line of red, green, blue bytes into blue, green, red, opacity.
void StoreRow(const JSAMPLE* rgb, uint8_t* row, JDIMENSION width) {
  for (JDIMENSION x = 0; x < width; ++x, rgb += 3, row += 4) {
    row[0] = rgb[2];
    row[1] = rgb[1];
    row[2] = rgb[0];
    row[3] = 255;
  }
}

// 0 on success, else a short reason; the bitmap holds the picture.
const char* Decode(jpeg_decompress_struct& info, const uint8_t* data, size_t size, TDibIG& out, JSAMPLE* line) {
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return "not a JPEG image";
  // Checked before libjpeg sets aside memory for the whole picture.
  if (info.image_width > static_cast<JDIMENSION>(TDibIG::kMaxSide) ||
      info.image_height > static_cast<JDIMENSION>(TDibIG::kMaxSide) ||
      int64_t(info.image_width) * info.image_height > TDibIG::kMaxPixels) {
    return "JPEG image too large";
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != 3 ||
      !out.Crea(static_cast<int>(info.output_width), -static_cast<int>(info.output_height), 32)) {
    return "JPEG image too large";
  }
  while (info.output_scanline < info.output_height) {
    const JDIMENSION y = info.output_scanline;
    JSAMPROW rows[1] = {line};
    if (jpeg_read_scanlines(&info, rows, 1) != 1) return "JPEG image truncated";
    StoreRow(line, out.Row(static_cast<int>(y)), info.output_width);
  }
  jpeg_finish_decompress(&info);
  return info.err->num_warnings > 0 ? "JPEG image damaged or truncated" : nullptr;
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, TDibIG& out, std::string& error) {
  static_assert(sizeof(JSAMPLE) == 1, "8-bit samples");
  if (!data || size == 0) {
    error = "empty JPEG image";
    return false;
  }
  jpeg_decompress_struct info;
  TJpegErrors errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnFatal;
  errors.base.emit_message = OnMessage;
  // The line buffer is plain memory so that an escape leaks nothing.
  static thread_local JSAMPLE line[TDibIG::kMaxSide * 3];
  const char* failure = nullptr;
  if (setjmp(errors.escape) != 0) {
    failure = errors.message;
  } else {
    jpeg_create_decompress(&info);
    failure = Decode(info, data, size, out, line);
  }
  jpeg_destroy_decompress(&info);
  if (failure) {
    error = failure;
    out.Libera();
    return false;
  }
  return true;
}
