/*
 * Measures and draws text through the system's own font calls. The constructor copies the font
 * file, registers the copy and sets valid if that worked; the destructor undoes the registration.
 * Measuring and drawing both get their font handle from FontFor, which caches handles in m_fonts
 * until destruction. DrawText then either draws straight to a device context or, when the target
 * is a bitmap, goes through DrawOnBitmap.
 */
#include "fonts/PDAUIEngineFontRendererGDI.h"

#include <algorithm>
#include <vector>

#include "DUString.h"
#include "FicheroITV.h"
#include "IDC.h"
#include "StringNomFitx.h"
#include "fonts/PDAUIEngineFontDescription.h"
#include "fonts/PDAUIEngineTextFlags.h"

namespace {

constexpr int kUnlimited = 99999;
constexpr int kMemoryUsed = 64;

std::u16string Wide(const CDString& text) {
  const DUString wide(text);
  return std::u16string(wide.Get_str(), static_cast<size_t>(wide.Length()));
}

std::u16string WidePath(const DString& path) {
  // 65001 is the UTF-8 code page, so names and paths with non-ASCII characters survive the
  // conversion to UTF-16.
  const DUString wide(path.Get_str(), 65001);
  return std::u16string(wide.Get_str(), static_cast<size_t>(wide.Length()));
}

bool WriteCopy(const DString& path, const std::vector<uint8_t>& data) {
  TFicheroITV file;
  if (!file.Abre(path, kFitxWrite | kFitxBinary)) return false;
  const bool written = data.empty() || file.WriteBlock(data.data(), static_cast<int32_t>(data.size()));
  // CierraEx comes first in the expression so that the file is closed even when the write failed.
  // The copy counts as good only if both succeeded.
  return file.CierraEx(true) && written;
}

}  // namespace

TPDAUIEngineFontRendererGDI::TPDAUIEngineFontRendererGDI(const DString& path, const DString& copyFolder) {
  const TStringNomFitx name(path);
  familyName = name.nom_fitx_sinext();
  TStringNomFitx copy(copyFolder);
  copy.Set_Final_Slash();
  copy << name.nom_fitx_ext();
  // Kept for the destructor, which must unregister the same path that was registered here.
  copyPath = copy;
  const DString found = FindFontFile(path);
  if (found.IsEmpty()) return;
  filePath = found;
  std::vector<uint8_t> data;
  if (ReadWholeFontFile(found, data) && WriteCopy(copyPath, data)) {
    // AddFontResourceW returns the number of fonts added, so zero means that the system took
    // nothing from the copy.
    valid = AddFontResourceW(WidePath(copyPath).c_str()) != 0 ? 1 : 0;
  }
  fileNames.Insert(TStringNomFitx(found).nom_fitx_ext());
}

// The font handles go before the registration they were made under. They can be deleted because
// each drawing method selects the previous font back before it returns.
TPDAUIEngineFontRendererGDI::~TPDAUIEngineFontRendererGDI() {
  for (const auto& entry : m_fonts) DeleteObject(entry.second);
  if (m_measureDc != nullptr) ReleaseDC(nullptr, m_measureDc);
  if (valid) RemoveFontResourceW(WidePath(copyPath).c_str());
  valid = 0;
}

HFONT TPDAUIEngineFontRendererGDI::FontFor(const TPDAUIEngineFontDescription& font) {
  // Orientation is not part of the key, and the font made below does not turn with it either.
  const auto key = std::make_tuple(std::string(font.name.Get_str()), font.size, font.bold, font.italic);
  const auto found = m_fonts.find(key);
  if (found != m_fonts.end()) return found->second;
  LOGFONTW logFont{};
  // A negative height asks the system for the character height, without the internal leading that
  // a positive (cell) height includes. Size 20 is passed as -20.
  logFont.lfHeight = -font.size;
  logFont.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  logFont.lfItalic = font.italic ? 1 : 0;
  const std::u16string face = WidePath(font.name);
  // The name is cut to LF_FACESIZE - 1 = 31 characters; the zeroed structure then supplies the
  // terminator.
  std::copy_n(face.begin(), std::min<size_t>(face.size(), LF_FACESIZE - 1), logFont.lfFaceName);
  const HFONT handle = CreateFontIndirectW(&logFont);
  m_fonts[key] = handle;
  return handle;
}

TPointIG& TPDAUIEngineFontRendererGDI::GetTextExtent(TPointIG& size, const TPDAUIEngineFontDescription& font,
                                                     const CDString& text, int maximumWidth, int flags) {
  // Empty text still has the height of a line, so an empty label keeps its place.
  if (text.IsEmpty()) {
    size = TPointIG(0, font.size);
    return size;
  }
  size = TPointIG(0, 0);
  // The screen's device context is fetched on first use and held until the destructor releases it.
  if (m_measureDc == nullptr) m_measureDc = GetDC(nullptr);
  RECT rect{0, 0, maximumWidth < 1 ? kUnlimited : maximumWidth, kUnlimited};
  const HGDIOBJ previous = SelectObject(m_measureDc, FontFor(font));
  const std::u16string wide = Wide(text);
  // DT_CALCRECT makes the system resize rect to the text without drawing. The other flags pass
  // through unchanged, so their bits must have the meanings that DrawTextW gives them.
  if (DrawTextW(m_measureDc, wide.c_str(), static_cast<int>(wide.size()), &rect,
                static_cast<UINT>(flags) | DT_CALCRECT) != 0) {
    size = TPointIG(rect.right - rect.left, rect.bottom - rect.top);
  }
  SelectObject(m_measureDc, previous);
  size.y = std::max(size.y, font.size);
  return size;
}

int TPDAUIEngineFontRendererGDI::GetFittingFontSize(const TPDAUIEngineFontDescription& font, const CDString&,
                                                    const TRectIG&, int, int) {
  return font.size;
}

int TPDAUIEngineFontRendererGDI::DrawText(IDC* dc, const TPDAUIEngineFontDescription& font, TColorIG textColour,
                                          const TColorIG*, const CDString& text, TRectIG* rect, int flags, int) {
  // Zero is returned only here; past this test the result is 1, even if there is no device context
  // to draw on.
  if (dc == nullptr || rect == nullptr || font.size <= MinimumFontSize(manager)) return 0;
  const HFONT handle = FontFor(font);
  const std::u16string wide = Wide(text);
  if (dc->GetTarget() != nullptr) {
    DrawOnBitmap(dc, handle, textColour, wide, *rect, flags);
    return 1;
  }
  const HDC hdc = dc->Obten_hdc();
  if (hdc == nullptr) return 1;
  const HGDIOBJ previous = SelectObject(hdc, handle);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, RGB(textColour.red, textColour.green, textColour.blue));
  // The system gets a copy, so the caller's rectangle stays as it was.
  RECT copy = rect->ToRECT();
  DrawTextW(hdc, wide.c_str(), static_cast<int>(wide.size()), &copy, static_cast<UINT>(flags));
  SelectObject(hdc, previous);
  return 1;
}

// The engine's drawing context draws into a bitmap, not into a device
// context: the covered pixels go into a memory device context, the system
// draws the text there, and the changed pixels come back.
void TPDAUIEngineFontRendererGDI::DrawOnBitmap(IDC* dc, HFONT font, TColorIG colour, const std::u16string& text,
                                               const TRectIG& rect, int flags) {
  const TDibIG* target = dc->GetTarget();
  // Limits the work to pixels that are inside the text rectangle, the clip and the bitmap, so the
  // reads and writes below stay in bounds.
  const TRectIG area = rect.Intersect(dc->GetClipRect()).Intersect(TRectIG(0, 0, target->Width(), target->AbsHeight()));
  if (area.IsEmpty()) return;
  const int w = area.Width(), h = area.Height();
  std::vector<uint32_t> before(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const TColorIG p = target->GetPixel(area.left + x, area.top + y);
      before[static_cast<size_t>(y) * w + x] = 0xFF000000u | (p.red << 16) | (p.green << 8) | p.blue;
    }
  }
  const HDC memory = CreateCompatibleDC(nullptr);
  const HBITMAP bitmap = CreateCompatibleBitmap(memory, w, h);
  const HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  // A negative height means the first row is the top one, which is the order in which before was
  // filled.
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  SetDIBitsToDevice(memory, 0, 0, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0, static_cast<UINT>(h),
                    before.data(), &info, DIB_RGB_COLORS);
  const HGDIOBJ oldFont = SelectObject(memory, font);
  SetBkMode(memory, TRANSPARENT);
  SetTextColor(memory, RGB(colour.red, colour.green, colour.blue));
  // The full text rectangle, moved to the area's origin, not the clipped area: alignment and
  // wrapping must not change with the clip. With rect.left = -5 and area.left = 0, local.left is
  // -5.
  RECT local{rect.left - area.left, rect.top - area.top, rect.right - area.left, rect.bottom - area.top};
  DrawTextW(memory, text.c_str(), static_cast<int>(text.size()), &local, static_cast<UINT>(flags));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const COLORREF after = GetPixel(memory, x, y);
      const uint32_t was = before[static_cast<size_t>(y) * w + x];
      const TColorIG now(GetRValue(after), GetGValue(after), GetBValue(after));
      if (now.red != ((was >> 16) & 0xFF) || now.green != ((was >> 8) & 0xFF) || now.blue != (was & 0xFF)) {
        dc->SetPixel(area.left + x, area.top + y, now, 255);
      }
    }
  }
  // The old objects go back first, because a bitmap cannot be deleted while selected. The font is
  // not deleted here: it belongs to m_fonts.
  SelectObject(memory, oldFont);
  SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

int TPDAUIEngineFontRendererGDI::GetMemoryUsed() {
  return kMemoryUsed;
}
