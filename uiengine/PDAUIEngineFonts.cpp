// The engine's font operations: forwarders to its font manager, and the
// bitmap lookup the manager's renderers use for rich-text images.
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "LogWriter.h"
#include "PDAUIEngine.h"
#include "elements/PDAUIEngineElementPage.h"

namespace {

// The first text key ("{H1304}": a capital and up to seven digits in
// braces) in the text, or an empty one.
std::string FirstTextKey(const char* text) {
  for (const char* open = std::strchr(text, '{'); open != nullptr; open = std::strchr(open + 1, '{')) {
    if (open[1] < 'A' || open[1] > 'Z') continue;
    size_t end = 2;
    while (end < 9 && open[end] >= '0' && open[end] <= '9') ++end;
    if (end > 2 && open[end] == '}') return std::string(open, end + 1);
  }
  return std::string();
}

// A text key drawn as it stands was never translated: the log names each
// such key once, so that a run can tell that a user saw one.
void NoteUntranslatedKey(const CDString& text) {
  if (text.IsEmpty() || std::strchr(text.Get_str(), '{') == nullptr) return;
  const std::string key = FirstTextKey(text.Get_str());
  if (key.empty()) return;
  static std::mutex lock;
  static std::set<std::string> noted;
  {
    std::lock_guard<std::mutex> guard(lock);
    if (!noted.insert(key).second) return;
  }
  LogLine((std::string("A text key was drawn untranslated: ") + key).c_str());
}

}  // namespace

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
  NoteUntranslatedKey(text);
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
