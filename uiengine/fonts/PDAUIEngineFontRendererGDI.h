// System fonts: the last resort for a ".ttf" that the TrueType renderer
// cannot load. The file is copied into the font copy folder, the copy is
// registered with the system's font table, and text is measured and drawn
// by the system's DrawText with a font made from each description.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "fonts/PDAUIEngineFontManager.h"
#include "windows.h"

class TPDAUIEngineFontRendererGDI : public TPDAUIEngineFontManager::TFontRenderer {
 public:
  TPDAUIEngineFontRendererGDI(const DString& path, const DString& copyFolder);
  // Takes the registration of the copy back.
  ~TPDAUIEngineFontRendererGDI() override;

  TPointIG& GetTextExtent(TPointIG& size, const TPDAUIEngineFontDescription& font, const CDString& text,
                          int maximumWidth, int flags) override;
  int GetFittingFontSize(const TPDAUIEngineFontDescription& font, const CDString& text, const TRectIG& rect,
                         int flags, int maximumLines) override;
  int DrawText(IDC* dc, const TPDAUIEngineFontDescription& font, TColorIG textColour, const TColorIG* background,
               const CDString& text, TRectIG* rect, int flags, int maximumLines) override;
  int GetMemoryUsed() override;

  DString copyPath;

 private:
  // The system font for the description (made once per name, size and style).
  HFONT FontFor(const TPDAUIEngineFontDescription& font);
  // Draws through a memory device context over the bitmap's pixels.
  void DrawOnBitmap(IDC* dc, HFONT font, TColorIG colour, const std::u16string& text, const TRectIG& rect,
                    int flags);

  HDC m_measureDc = nullptr;
  std::map<std::tuple<std::string, int, bool, bool>, HFONT> m_fonts;
};
