// Tile images for the WMS tests: a PNG and a JPEG of the same small
// picture, made of flat 8 x 8 blocks so that JPEG keeps their colours.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

#include "DibIGformat.h"

namespace wms_test {

// The colour of pixel (x, y) of the test picture.
inline TColorIG TileColour(int x, int y) {
  const int block = (x / 8) + 2 * (y / 8);
  static const TColorIG kColours[] = {TColorIG(200, 30, 30), TColorIG(30, 200, 30), TColorIG(30, 30, 200),
                                      TColorIG(220, 220, 40)};
  return kColours[block % 4];
}

inline std::string MakePng(int width, int height) {
  TDibIGformat bitmap;
  bitmap.Crea(width, -height, 32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, TileColour(x, y));
  std::string bytes;
  bitmap.GuardaMemoria(bytes, "png");
  return bytes;
}

// A progressive file of one scan per coefficient and colour: 190 scans, each
// of them sound, as a file made to keep the decoder busy without a fault.
inline void OneScanPerCoefficient(jpeg_compress_struct& info, std::vector<jpeg_scan_info>& scans) {
  jpeg_scan_info dc{};
  dc.comps_in_scan = 3;
  for (int c = 0; c < 3; ++c) dc.component_index[c] = c;
  scans.push_back(dc);
  for (int k = 1; k < 64; ++k) {
    for (int c = 0; c < 3; ++c) {
      jpeg_scan_info ac{};
      ac.comps_in_scan = 1;
      ac.component_index[0] = c;
      ac.Ss = ac.Se = k;
      scans.push_back(ac);
    }
  }
  info.scan_info = scans.data();
  info.num_scans = static_cast<int>(scans.size());
}

inline std::string MakeJpeg(int width, int height, bool progressive = false, bool manyScans = false) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 98, TRUE);
  for (int i = 0; i < info.num_components; ++i) {
    info.comp_info[i].h_samp_factor = 1;  // full colour resolution: the blocks keep their colours
    info.comp_info[i].v_samp_factor = 1;
  }
  if (progressive) jpeg_simple_progression(&info);
  std::vector<jpeg_scan_info> scans;
  if (manyScans) OneScanPerCoefficient(info, scans);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> line(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const TColorIG c = TileColour(x, y);
      line[3 * x] = c.red;
      line[3 * x + 1] = c.green;
      line[3 * x + 2] = c.blue;
    }
    JSAMPROW row = line.data();
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(out), size);
  jpeg_destroy_compress(&info);
  free(out);
  return bytes;
}

}  // namespace wms_test
