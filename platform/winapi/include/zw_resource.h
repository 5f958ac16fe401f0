// Module resources. Linux libraries carry no resource section, so a module
// registers the icons and bitmaps it would have carried; LoadIconW,
// LoadImageW and LoadBitmapW then find them by module and id. A registration
// under a null module answers for every module.
#pragma once
#include <cstdint>

#include "wintypes.h"

namespace zw_resource {
// pixels: width * height values, BGRA in memory, top-down; copied.
// Icons are drawn alpha-blended; bitmaps are opaque and report bitsPerPixel
// (what the resource was stored with) through GetObjectW.
void AddBitmap(HINSTANCE module, UINT id, int width, int height, int bitsPerPixel,
               const uint32_t* pixels);
void AddIcon(HINSTANCE module, UINT id, int width, int height, const uint32_t* pixels);
}  // namespace zw_resource
