// The engine's font operations: forwarders to its font manager, and the
// bitmap lookup the manager's renderers use for rich-text images.
#include "PDAUIEngine.h"
#include "elements/PDAUIEngineElementPage.h"

TDibIG* TPDAUIEngine::FontImageLookup(void* user, const char* name) {
  auto* engine = static_cast<TPDAUIEngine*>(user);
  // The top page caches (or remembers as missing) what its texts show.
  if (TPDAUIEngineElementPage* top = engine->TopPage()) top->resources.GetBitmap(name);
  return engine->commonResources.GetBitmap(name);
}

bool TPDAUIEngine::AddFont(const DString& path) {
  return fontManager.AddFont(path, temporaryFolder, DString());
}

void TPDAUIEngine::SnapFontSize(TPDAUIEngineFontDescription& font) {
  fontManager.SnapFontSize(font);
}

TPointIG& TPDAUIEngine::GetTextExtent(TPointIG& size, const CDString& text, const TPDAUIEngineFontDescription& font,
                                      int maximumWidth, int flags) {
  return fontManager.GetTextExtent(size, font, text, maximumWidth, flags);
}

int TPDAUIEngine::GetFittingFontSize(const CDString& text, const TRectIG& rect, const TPDAUIEngineFontDescription& font,
                                     int flags, int maximumLines) {
  return fontManager.GetFittingFontSize(font, text, rect, flags, maximumLines);
}

int TPDAUIEngine::DrawText(IDC* dc, const CDString& text, TRectIG* rect, const TPDAUIEngineFontDescription& font,
                           TColorIG textColour, const TColorIG* background, int flags, int maximumLines) {
  return fontManager.DrawText(dc, font, textColour, background, text, rect, flags, maximumLines);
}

int TPDAUIEngine::GetLinesHeight(const CDString& text, const TPDAUIEngineFontDescription& font, int lines,
                                 int maximumWidth) {
  return fontManager.GetLinesHeight(font, text, lines, maximumWidth);
}

TDibIG* TPDAUIEngine::GetGlyphBitmap(const CDString& fontName, int code, int size, TRectIG& box, int& advance,
                                     int& top) {
  return fontManager.GetGlyphBitmap(fontName, code, size, box, advance, top);
}

void TPDAUIEngine::RemoveAllFonts() {
  fontManager.RemoveAllFonts();
}
