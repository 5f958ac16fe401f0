// The renderer kinds the font manager builds, and what they share.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "FicheroITV.h"
#include "FitxUtils.h"
#include "PDAUIEngine.h"
#include "StringNomFitx.h"
#include "fonts/PDAUIEngineFontDescription.h"
#include "fonts/PDAUIEngineFontManager.h"
#include "fonts/PDAUIEngineFontRendererCFONT.h"
#include "fonts/PDAUIEngineFontRendererGDI.h"
#include "fonts/PDAUIEngineFontRendererTTF.h"
#include "fonts/PDAUIEngineTextFlags.h"

namespace {

constexpr int kMinimumSizeMargin = 2;
// Font files larger than this are refused rather than read into memory.
constexpr int64_t kMaxFontFileBytes = 64 * 1024 * 1024;

// Null when there is no manager or it has no engine, so each accessor below has a fallback of its
// own. The settings stay inside the engine, so the pointer must not outlive it.
const TPDAUIEngineSkinSettings* SettingsOf(const TPDAUIEngineFontManager* manager) {
  if (manager == nullptr || manager->Engine() == nullptr) return nullptr;
  return &manager->Engine()->skinSettings;
}

TPDAUIEngineFontManager::TFontRenderer* MakeBitmapFont(const DString& path, const DString& copyFolder) {
  return new TPDAUIEngineFontRendererCFONT(path, copyFolder);
}

TPDAUIEngineFontManager::TFontRenderer* MakeTrueType(const DString& path, const DString& copyFolder,
                                                     const DString& extraFolder) {
  return new TPDAUIEngineFontRendererTTF(path, copyFolder, extraFolder);
}

TPDAUIEngineFontManager::TFontRenderer* MakeSystemFont(const DString& path, const DString& copyFolder) {
  return new TPDAUIEngineFontRendererGDI(path, copyFolder);
}

}  // namespace

// A renderer that doesn't override this leaves the requested size as it is.
void TPDAUIEngineFontManager::TFontRenderer::SnapFontSize(TPDAUIEngineFontDescription&) {}

int TPDAUIEngineFontManager::TFontRenderer::GetLinesHeight(const TPDAUIEngineFontDescription& font,
                                                           const CDString& text, int lines,
                                                           int maximumWidth) {
  // The product is taken in 64 bits and clamped, so a huge line count can't overflow and a
  // negative size gives 0: 3 lines of size 20 give 60.
  if (lines >= 0) return static_cast<int>(std::clamp<int64_t>(int64_t(lines) * font.size, 0, INT32_MAX));
  // -1 asks for the whole text, as the TrueType renderer answers it.
  TPointIG size;
  return GetTextExtent(size, font, text, maximumWidth, kTextWordBreak).y;
}

// The default has no glyph to give and leaves box, advance and top unwritten, so a caller must
// test the pointer before reading them.
TDibIG* TPDAUIEngineFontManager::TFontRenderer::GetGlyphBitmap(int, int, TRectIG&, int&, int&) {
  return nullptr;
}

// The rectangle's width on entry is the maximum width for the measure; its height is not
// consulted. The top left corner stays and the other two edges move to the measured size.
int TPDAUIEngineFontManager::TFontRenderer::MeasureIntoRect(const TPDAUIEngineFontDescription& font,
                                                            const CDString& text, TRectIG& rect, int flags) {
  TPointIG size;
  GetTextExtent(size, font, text, rect.Width(), flags);
  rect.right = rect.left + size.x;
  rect.bottom = rect.top + size.y;
  return 1;
}

// Each factory returns an object made with new, which passes to the caller. Only the TrueType one
// takes the extra folder.
TPDAUIEngineFontManager::TRendererFactories TPDAUIEngineFontManager::DefaultFactories() {
  TRendererFactories factories;
  factories.bitmapFont = MakeBitmapFont;
  factories.trueType = MakeTrueType;
  factories.systemFont = MakeSystemFont;
  return factories;
}

// The bitmap renderer draws nothing at this size or below. With an increment of 3 and a
// right-to-left increment of 1 the result is 5, or 6 when the skin runs right to left; without
// settings it is the margin alone.
int MinimumFontSize(const TPDAUIEngineFontManager* manager) {
  const TPDAUIEngineSkinSettings* settings = SettingsOf(manager);
  if (settings == nullptr) return kMinimumSizeMargin;
  const int64_t minimum = int64_t(settings->fontSizeIncrement) +
                          (settings->rightToLeft ? settings->fontSizeIncrementRTL : 0) + kMinimumSizeMargin;
  return static_cast<int>(std::clamp<int64_t>(minimum, INT32_MIN, INT32_MAX));
}

bool RightToLeft(const TPDAUIEngineFontManager* manager) {
  const TPDAUIEngineSkinSettings* settings = SettingsOf(manager);
  return settings != nullptr && settings->rightToLeft != 0;
}

float UiScale(const TPDAUIEngineFontManager* manager) {
  const TPDAUIEngineSkinSettings* settings = SettingsOf(manager);
  return settings != nullptr ? settings->uiScale : 1.0f;
}

// Returned whatever the skin's direction, so the caller must check RightToLeft before adding it,
// as the bitmap renderer's DrawText does.
int FontSizeIncrementRTL(const TPDAUIEngineFontManager* manager) {
  const TPDAUIEngineSkinSettings* settings = SettingsOf(manager);
  return settings != nullptr ? settings->fontSizeIncrementRTL : 0;
}

// On failure out is left empty, but an empty file succeeds with an empty out too, so callers must
// look at the result to tell them apart.
bool ReadWholeFontFile(const DString& path, std::vector<uint8_t>& out) {
  out.clear();
  TFicheroITV file;
  if (!file.Abre(path, kFitxRead | kFitxBinary)) return false;
  const int64_t size = file.FileSize64();
  // Checked before the resize, so a refused file costs no memory; the limit also keeps the size
  // within the int32_t passed to ReadBlock.
  if (size < 0 || size > kMaxFontFileBytes) return false;
  out.resize(static_cast<size_t>(size));
  const bool ok = size == 0 || file.ReadBlock(out.data(), static_cast<int32_t>(size));
  file.CierraEx(false);
  if (!ok) out.clear();
  return ok;
}

// When the path itself doesn't exist, the same file name is tried in a folder called base next to
// the file's own: skins/blue/a.ttf falls back to skins/base/a.ttf. The result is empty when
// neither is there.
DString FindFontFile(const DString& path) {
  if (TFitxUtils::FileExistsOnDisk(path)) return path;
  TStringNomFitx base(path);
  const DString file = base.nom_fitx_ext();
  base = base.npath();
  if (!base.cd("..") || !base.cd("base")) return DString();
  base.Set_Final_Slash();
  base << file;
  return TFitxUtils::FileExistsOnDisk(base) ? DString(base) : DString();
}
