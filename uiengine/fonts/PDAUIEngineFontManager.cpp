/*
 * Loads font files into renderers and passes each measuring or drawing call to the renderer that
 * the font's name selects. AddFont tries the builders in turn, and Append takes over the first
 * renderer that loads. The first font added also triggers the choice of a default, which may load
 * a second font through the same path. The default name is held twice, in the manager and in a
 * static shared by the whole process, so with several managers the last one to set it decides what
 * new font descriptions take.
 */
#include "fonts/PDAUIEngineFontManager.h"

#include <memory>

#include "PDAUIEngine.h"
#include "fonts/PDAUIEngineFontDescription.h"

namespace {

// A family name that equals a stem as a whole, once lowercased, is replaced by the family given
// here. Stems must therefore be written in lower case.
struct DisplayName {
  const char* stem;
  const char* family;
};

const DisplayName kDisplayNames[] = {
    {"couriernew", "Courier New"},
    {"liberationmono-regular", "Liberation Mono"},
    {"liberationsans-regular", "Liberation Sans"},
    {"freesans", "FreeSans"},
    {"freemono", "Free Mono"},
    {"freeserif", "Free Serif"},
    {"droidsans", "Droid Sans"},
    {"arialuni", "arialuni"},
    {"gbsn00lp", "AR PLSungtil GB"},
};

// A static inside the function is built on first use, so static initialisers elsewhere may already
// ask for the name.
DString& ProcessDefaultFontName() {
  static DString name;
  return name;
}

// Deletes a renderer that did not load; true when it did.
bool Keep(std::unique_ptr<TPDAUIEngineFontManager::TFontRenderer>& renderer) {
  // A null renderer, left when no builder is set or the builder gave none, counts as not loaded.
  if (renderer != nullptr && renderer->valid) return true;
  renderer.reset();
  return false;
}

}  // namespace

const DString& TPDAUIEngineFontManager::DefaultFontName() {
  return ProcessDefaultFontName();
}

void TPDAUIEngineFontManager::SetDefaultFontName(const char* name) {
  // Interned: every element's two font descriptions copy it.
  ProcessDefaultFontName() = DString::Interned(name);
}

TPDAUIEngineFontManager::TPDAUIEngineFontManager(TPDAUIEngine* owner)
    : factories(DefaultFactories()), engine(owner) {}

TPDAUIEngineFontManager::~TPDAUIEngineFontManager() {
  renderers.Clear(true);
}

// Renderers are tried in the order they are held, family before alias within each one, so an
// earlier renderer's alias wins over a later one's family name. Empty aliases are skipped, or an
// empty name would match a renderer that has none.
int TPDAUIEngineFontManager::FindRenderer(const CDString& name) const {
  for (int i = 0; i < renderers.Count(); ++i) {
    const TFontRenderer* r = renderers.At(i);
    if (r->familyName.CompareNoCase(name) == 0) return i;
    if (!r->alias.IsEmpty() && r->alias.CompareNoCase(name) == 0) return i;
  }
  return -1;
}

TPDAUIEngineFontManager::TFontRenderer* TPDAUIEngineFontManager::RendererFor(const CDString& name) const {
  const int index = FindRenderer(name);
  return index >= 0 ? renderers.At(index) : nullptr;
}

// The steps fall through: a ".cfont" that does not load is renamed to ".ttf" and goes on to the
// TrueType builder, then to the system one. An ".otf" or ".TTF" file gets the TrueType builder
// only. False means that no renderer was added.
bool TPDAUIEngineFontManager::AddFont(const DString& path, const DString& copyFolder, const DString& alias) {
  DString file(path);
  std::unique_ptr<TFontRenderer> renderer;
  if (file.strstr(".cfont") >= 0) {
    if (factories.bitmapFont != nullptr) renderer.reset(factories.bitmapFont(file, copyFolder));
    if (Keep(renderer)) return Append(renderer.release(), alias);
    file.Sustituye(".cfont", ".ttf");
  }
  if (file.strstr(".ttf") >= 0 || file.strstr(".TTF") >= 0 || file.strstr(".otf") >= 0) {
    const DString extra = engine != nullptr ? engine->skinSettings.extraFontFolder : DString();
    if (factories.trueType != nullptr) renderer.reset(factories.trueType(file, copyFolder, extra));
    if (Keep(renderer)) return Append(renderer.release(), alias);
  }
  if (file.strstr(".ttf") >= 0) {
    if (factories.systemFont != nullptr) renderer.reset(factories.systemFont(file, copyFolder));
    if (Keep(renderer)) return Append(renderer.release(), alias);
  }
  return false;
}

// Takes ownership of the renderer, which AddFont has released from its unique_ptr.
bool TPDAUIEngineFontManager::Append(TFontRenderer* renderer, const DString& alias) {
  DString lower(renderer->familyName);
  lower.A_Minusculas();
  for (const DisplayName& d : kDisplayNames) {
    if (lower.Strcmp(d.stem) == 0) renderer->familyName = d.family;
  }
  renderer->manager = this;
  renderer->alias = alias;
  renderers.Insert(renderer);
  // Insertion must come before this call, which can come back here through SetDefaultFont and
  // AddFont. The count is then 2, so the nested call does not choose a default again. If
  // "freesans" is added first and the settings name "arial", arial.ttf is loaded as the second
  // renderer and becomes the default.
  if (renderers.Count() == 1) SetDefaultFontFromConfig();
  return true;
}

void TPDAUIEngineFontManager::SnapFontSize(TPDAUIEngineFontDescription& font) {
  if (TFontRenderer* r = RendererFor(font.name)) r->SnapFontSize(font);
}

TPointIG& TPDAUIEngineFontManager::GetTextExtent(TPointIG& size, const TPDAUIEngineFontDescription& font,
                                                 const CDString& text, int maximumWidth, int flags) {
  // Cleared first, so that a font without a renderer measures as nothing instead of keeping the
  // caller's old value.
  size = TPointIG(0, 0);
  if (TFontRenderer* r = RendererFor(font.name)) r->GetTextExtent(size, font, text, maximumWidth, flags);
  return size;
}

int TPDAUIEngineFontManager::GetFittingFontSize(const TPDAUIEngineFontDescription& font, const CDString& text,
                                                const TRectIG& rect, int flags, int maximumLines) {
  TFontRenderer* r = RendererFor(font.name);
  // Without a renderer the size asked for comes back unchanged.
  return r != nullptr ? r->GetFittingFontSize(font, text, rect, flags, maximumLines) : font.size;
}

int TPDAUIEngineFontManager::DrawText(IDC* dc, const TPDAUIEngineFontDescription& font, TColorIG textColour,
                                      const TColorIG* background, const CDString& text, TRectIG* rect, int flags,
                                      int maximumLines) {
  TFontRenderer* r = RendererFor(font.name);
  return r != nullptr ? r->DrawText(dc, font, textColour, background, text, rect, flags, maximumLines) : 0;
}

int TPDAUIEngineFontManager::GetLinesHeight(const TPDAUIEngineFontDescription& font, const CDString& text,
                                            int lines, int maximumWidth) {
  TFontRenderer* r = RendererFor(font.name);
  return r != nullptr ? r->GetLinesHeight(font, text, lines, maximumWidth) : 0;
}

TDibIG* TPDAUIEngineFontManager::GetGlyphBitmap(const CDString& fontName, int code, int size, TRectIG& box,
                                                int& advance, int& top) {
  TFontRenderer* r = RendererFor(fontName);
  if (r == nullptr && renderers.Count() > 0) r = renderers.At(0);
  return r != nullptr ? r->GetGlyphBitmap(code, size, box, advance, top) : nullptr;
}

int TPDAUIEngineFontManager::GetMemoryUsed() const {
  int total = 48;
  for (int i = 0; i < renderers.Count(); ++i) total += renderers.At(i)->GetMemoryUsed();
  return total;
}

// With the count back at zero, the next font added chooses a default again. Until then, a new font
// description that finds the name empty sets it to "arial".
void TPDAUIEngineFontManager::RemoveAllFonts() {
  renderers.Clear(true);
  SetDefault(DString());
}

// The answer is a place within the path, not a renderer's index: "fonts\arial.ttf" gives 11 for
// ".ttf". Callers must test for >= 0, as 0 is a hit too.
int TPDAUIEngineFontManager::FindInPaths(const char* extension) const {
  for (int i = 0; i < renderers.Count(); ++i) {
    const int position = renderers.At(i)->filePath.strstr(extension);
    if (position >= 0) return position;
  }
  return -1;
}

int TPDAUIEngineFontManager::HasTrueTypeFont() const {
  return FindInPaths(".ttf");
}

int TPDAUIEngineFontManager::HasCFontFont() const {
  return FindInPaths(".cfont");
}

void TPDAUIEngineFontManager::SetDefault(const CDString& name) {
  defaultFontName = name;
  SetDefaultFontName(name.Get_str());
}

// A name no renderer answers to is loaded as name.ttf from the engine's fonts folder, or from the
// bare file name without one. When that fails, the default stays as it was.
bool TPDAUIEngineFontManager::SetDefaultFont(const DString& name) {
  if (FindRenderer(name) < 0) {
    DString path;
    if (engine != nullptr && !engine->fontsFolder.IsEmpty()) path << engine->fontsFolder << "\\";
    path << name << ".ttf";
    const DString copyFolder = engine != nullptr ? engine->temporaryFolder : DString();
    if (!AddFont(path, copyFolder, DString())) return false;
  }
  SetDefault(name);
  return true;
}

void TPDAUIEngineFontManager::SetDefaultFontToFirst() {
  if (renderers.Count() > 0) SetDefault(renderers.At(0)->familyName);
}

void TPDAUIEngineFontManager::SetDefaultFontFromConfig() {
  const DString name = engine != nullptr ? engine->skinSettings.fontName : DString("arial");
  // An empty name must not reach SetDefaultFont, which would look for a file called ".ttf". A
  // configured font that cannot be loaded gives way to the first renderer.
  if (name.IsEmpty() || !SetDefaultFont(name)) SetDefaultFontToFirst();
}
