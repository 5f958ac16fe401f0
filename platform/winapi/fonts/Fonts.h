// The font services' shared state: the registered font files with their
// FreeType faces, and logical fonts as GDI objects. One mutex guards the
// FreeType library and the faces; take it after the window state's lock.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>
#include <string>

#include "Gdi.h"

namespace zw_font {

struct LogicalFont : zw_ui::FontObject {
  std::string face;  // normalised: lower case, no blanks
  int pixelHeight = 12;
  bool bold = false;
  bool italic = false;
};

std::mutex& FontsMutex();
// Lower case (ASCII) without blanks, from UTF-16.
std::string Normalise(const std::u16string& name);
// The face that draws the font (the default font for a null font or an
// unknown face), its pixel size set; null when not even the default font
// opens. FontsMutex held.
FT_Face FaceForLocked(const LogicalFont* font);

}  // namespace zw_font
