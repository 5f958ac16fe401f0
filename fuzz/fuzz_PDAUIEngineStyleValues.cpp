// Parses arbitrary bytes as border and background texts and paints them.
// Each "~" stands for the name of a small registered bitmap, so that the
// bitmap placements run with hostile parameters too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "DibIG.h"
#include "IDC.h"
#include "PDAUIEngineBackground.h"
#include "PDAUIEngineBorder.h"
#include "skin/PDAUIEngineResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TDibIG tile;
  static TPDAUIEngineResourceManager resources(nullptr);
  static const std::string tileName = [] {
    tile.Crea(5, -3, 32);
    tile.SetAllPixels(TColorIG(10, 200, 30));
    return std::string(resources.RegisterPointerName(&tile).Get_str());
  }();
  std::string text;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '~') text += tileName;
    else text += static_cast<char>(data[i]);
  }
  TDibIG canvas;
  canvas.Crea(16, 16, 32);
  IDC dc(&canvas);
  TPDAUIEngineBorder border;
  border.Parse(DString(text.c_str()));
  border.Paint(dc, TRectIG(1, 1, 15, 15));
  TRectIG inner(0, 0, 16, 16);
  border.Deflate(inner);
  TPDAUIEngineBackground background;
  background.Parse(DString(text.c_str()), &resources);
  background.Paint(dc, TRectIG(2, 2, 14, 14), 128);
  background.Paint(dc, TRectIG(-7, 3, 9000, 11), -1);
  return 0;
}
