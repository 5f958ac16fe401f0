// Module resources. Linux libraries carry no resource section, so a module
// registers the icons and bitmaps it would have carried; LoadIconW,
// LoadImageW and LoadBitmapW then find them by module and id. A registration
// under a null module answers for every module.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "wintypes.h"

namespace zw_resource {
// pixels: width * height values, BGRA in memory, top-down; copied.
// Icons are drawn alpha-blended; bitmaps are opaque and report bitsPerPixel
// (what the resource was stored with) through GetObjectW.
void AddBitmap(HINSTANCE module, UINT id, int width, int height, int bitsPerPixel,
               const uint32_t* pixels);
void AddIcon(HINSTANCE module, UINT id, int width, int height, const uint32_t* pixels);
}  // namespace zw_resource

// ---- Resource files ----
// A Linux library carries its resources as files in the folder "<name>.res"
// beside it ("libWayfenToday.so" -> "WayfenToday.res"): "icon<id>.png",
// "bitmap<id>.bmp" (16, 24 or 32 bits per pixel, kept as GetObjectW's
// bmBitsPixel) and "dialog<id>.txt". LoadIconW, LoadImageW and LoadBitmapW
// read them when nothing was registered for the module and id.
namespace zw_resource {
// Decode a file (a Linux path) and register it; false when it is missing or
// malformed, and then nothing is registered.
bool AddBitmapFile(HINSTANCE module, UINT id, const std::string& nativePath);
bool AddIconFile(HINSTANCE module, UINT id, const std::string& nativePath);
// The module's own file of that type (IMAGE_BITMAP, IMAGE_ICON) and id.
bool LoadModuleResource(HINSTANCE module, UINT type, UINT id);

// A dialog template: the caption on the first line, then one item a line,
// "static <id> <text>" or "button <id> <text>"; "#" starts a comment line.
struct DialogItem {
  bool button = false;
  int id = 0;
  std::u16string text;
};
struct DialogTemplate {
  std::u16string caption;
  std::vector<DialogItem> items;
};
// False for a text without a caption or with a line of another form.
bool ReadDialogTemplate(const std::string& text, DialogTemplate& dialog);
bool LoadDialogTemplate(HINSTANCE module, UINT id, DialogTemplate& dialog);
}  // namespace zw_resource
