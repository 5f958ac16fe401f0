// An untrusted TrueType file registered with the system's fonts, as a skin
// or a map folder registers its own: a font that registers is selected at a
// size from the first byte, measures and draws wrapped text on a memory
// canvas, and is removed again, so that every input starts from the same
// registry.
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzTempFolder.h"
#include "windows.h"
#include "winfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string native = FuzzTempFolder() + "/FuzzFace.ttf";
  std::ofstream(native, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::u16string path = zw_path::FromNative(native);
  if (AddFontResourceW(path.c_str()) <= 0) return 0;
  LOGFONTW lf{};
  lf.lfHeight = -(3 + data[0] % 60);
  lf.lfWeight = (data[0] & 0x80) != 0 ? FW_BOLD : FW_NORMAL;
  const std::u16string face = u"FuzzFace";
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  HFONT font = CreateFontIndirectW(&lf);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 64, 32);
  SelectObject(dc, bitmap);
  SelectObject(dc, font);
  // A few glyphs of several kinds: a hostile glyph program costs FreeType
  // its full budget at every glyph drawn.
  const char16_t text[] = u"Ab \u00E9\u0416 \u20AC\U0001F600";
  RECT measure{0, 0, 40, 1000};
  DrawTextW(dc, text, -1, &measure, DT_CALCRECT | DT_WORDBREAK);
  RECT place{0, 0, 64, 32};
  DrawTextW(dc, text, -1, &place, DT_WORDBREAK | DT_CENTER);
  DeleteDC(dc);
  DeleteObject(bitmap);
  DeleteObject(font);
  RemoveFontResourceW(path.c_str());
  return 0;
}
