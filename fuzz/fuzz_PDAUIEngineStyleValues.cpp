// Parses arbitrary bytes as border and background texts and paints them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "DibIG.h"
#include "IDC.h"
#include "PDAUIEngineBackground.h"
#include "PDAUIEngineBorder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TDibIG canvas;
  canvas.Crea(16, 16, 32);
  IDC dc(&canvas);
  TPDAUIEngineBorder border;
  border.Parse(DString(text.c_str()));
  border.Paint(dc, TRectIG(1, 1, 15, 15));
  TRectIG inner(0, 0, 16, 16);
  border.Deflate(inner);
  TPDAUIEngineBackground background;
  background.Parse(DString(text.c_str()), nullptr);
  background.Paint(dc, TRectIG(2, 2, 14, 14), 128);
  return 0;
}
