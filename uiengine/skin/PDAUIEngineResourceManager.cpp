/*
 * Turns names into bitmaps, texts and compiled pages by trying skin folders in a fixed order.
 * GetBitmap goes from the quickest answer to the slowest: registered pointer, shared manager,
 * strip cell, cache, remembered failure, then disk. A freshly loaded bitmap passes the theme rules
 * before it is stored. The cache owns its bitmaps and hands out plain pointers, so a reload swaps
 * new contents into the same object, whereas Clear and the destructor end those pointers. Text and
 * compiled files follow a similar search but are not kept in this cache.
 */
#include "PDAUIEngineResourceManager.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "DibIGformat.h"
#include "FicheroITV.h"
#include "FitxUtils.h"
#include "PDAUIEngine.h"
#include "StringNomFitx.h"
#include "skin/PDAUIEngineSkinNames.h"
#include "skin/PDAUIEngineTheme.h"

namespace {

// Two hexadecimal digits per byte: 16 with 64-bit pointers, 8 with 32-bit ones.
constexpr int kPointerDigits = static_cast<int>(sizeof(void*) * 2);

// skins folder \ skin \ file
DString SkinPath(const TPDAUIEngine& engine, const CDString& skin, const char* file) {
  DString path(engine.skinsFolder);
  path << "\\" << skin << "\\" << file;
  return path;
}

bool TryLoad(TDibIGformat& bitmap, const CDString& path, DString& error) {
  return bitmap.Lee(path, &error);
}

}  // namespace

// Takes ownership of the bitmap, which the destructor deletes; it may be null.
TPDAUIEngineResource::TPDAUIEngineResource(const char* resourceName, TDibIG* resourceBitmap)
    : name(resourceName), bitmap(resourceBitmap) {}

TPDAUIEngineResource::~TPDAUIEngineResource() {
  delete bitmap;
}

// An empty name adds nothing; a name of five characters adds 5 + 1 + 8 = 14 to the size of the
// bitmap.
int TPDAUIEngineResource::GetMemorySize() const {
  const int nameSize = name.IsEmpty() ? 0 : name.Length() + 1 + 8;
  return nameSize + (bitmap != nullptr ? bitmap->GetMemorySize() : 0);
}

TPDAUIEngineResourceManager::TPDAUIEngineResourceManager(TPDAUIEngine* owner) : engine(owner) {}

// Bitmaps registered by pointer are not deleted here; they stay with whoever registered them.
TPDAUIEngineResourceManager::~TPDAUIEngineResourceManager() {
  failedNames.Clear(true);
  cache.Clear(true);
}

// A manager without an engine counts as common, which keeps GetBitmap from reaching through a null
// engine for the shared one.
bool TPDAUIEngineResourceManager::IsCommonManager() const {
  return engine == nullptr || &engine->commonResources == this;
}

// The result stays owned by a manager or, for a pointer name, by its registrar, so the caller must
// not delete it. Null means no bitmap.
TDibIG* TPDAUIEngineResourceManager::GetBitmap(const char* name, bool literal, bool reload) {
  // A name longer than the longest path names no file: it is neither built
  // into paths nor kept among the failures that every later look-up walks.
  if (name == nullptr || std::strlen(name) > kMaxBitmapName) return nullptr;
  if (TDibIG* pointer = PointerBitmap(name)) return pointer;
  // Looked at in place: pages look their names up on every load.
  if (!IsCommonManager() && std::strstr(name, "common") != nullptr) return engine->commonResources.GetBitmap(name);
  if (name[0] == 0 || engine == nullptr) return nullptr;
  // With literal set, a bracket is an ordinary part of the file name.
  if (!literal && std::strchr(name, '[') != nullptr) return GetStripCell(name, reload);
  // A reload passes over the cached copy to read the file again; Store then finds that copy and
  // refreshes it.
  if (!reload) {
    if (TDibIG* cached = FindCached(name)) return cached;
  }
  // A remembered failure costs no disk access, and it holds for a reload too, until ReloadAll
  // empties the list.
  if (IsFailedName(name)) return nullptr;
  DString loadedPath;
  DString error;
  TDibIG* bitmap = LoadFromSkin(name, loadedPath, error);
  if (bitmap == nullptr) {
    // The 29 characters are the whole quoted text. A name that failed for this reason is not
    // remembered and is tried again at the next request.
    if (error.strncmp("Unknown bitmap file extension", 29) != 0) failedNames.Insert(DString(name));
    return nullptr;
  }
  // Done before storing, so the cache holds the changed picture and the rules run once per load.
  ApplyThemes(loadedPath, bitmap);
  return Store(name, bitmap, reload);
}

// Accepts "0x" followed by exactly kPointerDigits hexadecimal digits. The address is only compared
// with the registered ones and is not followed, so a text that merely looks like a pointer gives
// null.
TDibIG* TPDAUIEngineResourceManager::PointerBitmap(const char* name) const {
  // Ordinary names leave here before a string is built for them.
  if (std::strncmp(name, "0x", 2) != 0) return nullptr;
  const DString key(name);
  if (key.strncmp("0x", 2) != 0 || key.Length() != 2 + kPointerDigits || !key.ishex(2)) return nullptr;
  const uintptr_t address = static_cast<uintptr_t>(HexToInt(name + 2, kPointerDigits));
  const auto* candidate = reinterpret_cast<const TDibIG*>(address);
  if (pointerBitmaps.count(candidate) == 0) return nullptr;
  return const_cast<TDibIG*>(candidate);
}

// The bitmap must be taken out with ForgetPointerName before it is deleted, or its name would
// still lead to the old address.
DString TPDAUIEngineResourceManager::RegisterPointerName(TDibIG* bitmap) {
  pointerBitmaps.insert(bitmap);
  char text[2 + kPointerDigits + 1];
  // Padded with zeros to the full width, because PointerBitmap checks the length: on 64 bits,
  // address 0x12ab40 becomes "0x000000000012ab40".
  std::snprintf(text, sizeof text, "0x%0*llx", kPointerDigits,
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(bitmap)));
  return DString(text);
}

void TPDAUIEngineResourceManager::ForgetPointerName(TDibIG* bitmap) {
  pointerBitmaps.erase(bitmap);
}

TDibIG* TPDAUIEngineResourceManager::FindCached(const char* name) const {
  for (int i = 0; i < cache.Count(); ++i) {
    if (cache.At(i)->name.Strcmp(name) == 0) return cache.At(i)->bitmap;
  }
  return nullptr;
}

bool TPDAUIEngineResourceManager::IsFailedName(const char* name) const {
  for (int i = 0; i < failedNames.Count(); ++i) {
    if (failedNames.At(i)->Strcmp(name) == 0) return true;
  }
  return false;
}

// "icons[2,16,16]" asks for cell 2 of the strip "icons", 16 wide and 16 high; the last character
// is dropped as the closing bracket.
TDibIG* TPDAUIEngineResourceManager::GetStripCell(const char* name, bool reload) {
  const DString key(name);
  const int open = key.FindChar('[');
  const DString stem = key.SubString(0, open);
  const DString inner = key.SubString(open + 1, key.Length() - 1);
  VectorS<DString> parts;
  inner.Separa_En_Palabras(",", parts);
  // Fewer than three parts is a container index error, as for any misuse.
  const int index = parts.At(0)->atoi();
  const int w = parts.At(1)->atoi();
  const int h = parts.At(2)->atoi();
  return GetSubBitmap(stem.Get_str(), index, w, h, reload);
}

// Cuts one cell out of a horizontal strip and caches it under the stem and index, such as
// "icons_2". The strip comes through GetBitmap, so it is cached as well and has already passed the
// theme rules, which the cell therefore inherits.
TDibIG* TPDAUIEngineResourceManager::GetSubBitmap(const char* stem, int index, int cellWidth, int cellHeight,
                                                  bool reload) {
  if (index < 0 || cellWidth <= 0 || cellHeight <= 0) return nullptr;
  DString key(stem);
  key << "_" << index;
  if (TDibIG* cached = FindCached(key.Get_str())) return cached;
  TDibIG* strip = GetBitmap(stem, false, reload);
  if (strip == nullptr) return nullptr;
  // A cell that starts at or past the strip's end holds nothing of it.
  if (int64_t(index) * cellWidth >= strip->Width()) return nullptr;
  auto cell = std::make_unique<TDibIGformat>();
  // The sign of a bitmap's height gives its row order, so the cell takes over the strip's.
  const int height = strip->Height() < 0 ? -cellHeight : cellHeight;
  if (!cell->Crea(cellWidth, height, strip->BitsPerPixel())) return nullptr;
  const int left = index * cellWidth;
  // Both rectangles have the same size, so the pixels are copied without scaling.
  cell->StretchDIBits(TRectIG(0, 0, cellWidth, cellHeight), TRectIG(left, 0, left + cellWidth, cellHeight),
                      *strip);
  TDibIG* result = cell.release();
  cache.Insert(new TPDAUIEngineResource(key.Get_str(), result));
  return result;
}

// Tries the skin's file, then the default skin's. path follows each attempt, so on success
// loadedPath names the file actually read, which the theme rules go by; on failure it is left
// alone.
TDibIG* TPDAUIEngineResourceManager::LoadFromSkin(const char* name, DString& loadedPath, DString& error) {
  const TPDAUIEngineSkinSettings& settings = engine->skinSettings;
  const char* ext = settings.bitmapExtension.Get_str();
  TStringNomFitx path(TStringNomFitx(name).Path_Absoluto() ? DString(name)
                                                             : SkinPath(*engine, settings.skinName, name));
  path.Anyade_Ext_sinohay(ext);
  // A landscape file replaces the path only if it exists. The default skin's landscape file is
  // preferred to the upright one of the current skin.
  if (settings.landscape) {
    const DString file = skin_names::LandscapeFileOf(path.nom_fitx_sinext(), path.extension().Get_str());
    const DString candidateA = name[0] == '\\' ? DString(name) : SkinPath(*engine, settings.skinName, file.Get_str());
    const DString candidateB = SkinPath(*engine, settings.defaultSkinName, file.Get_str());
    if (TFitxUtils::Verifica_Existencia_Archivo(candidateA)) {
      path = candidateA;
    } else if (TFitxUtils::Verifica_Existencia_Archivo(candidateB)) {
      path = candidateB;
    }
  }
  auto bitmap = std::make_unique<TDibIGformat>();
  bool loaded = false;
  if (skin_names::IsSkinOfKind(settings.skinName, skin_names::kDarkness)) {
    // Kept because the extension is changed in place. For "icons.bmp" a dark skin tries icons.svg,
    // icons.cbmp and finally icons.bmp.
    const TStringNomFitx asNamed(path);
    path.Cambia_Ext("svg");
    loaded = TryLoad(*bitmap, path, error);
    if (!loaded) path.Cambia_Ext("cbmp");
    if (!loaded) loaded = TryLoad(*bitmap, path, error);
    // Without a dark form the bitmap is read as named: a picture outside
    // the skins (another skin's preview, a path of the user's) has none.
    if (!loaded) path = asNamed;
  }
  if (!loaded) loaded = TryLoad(*bitmap, path, error);
  // Pointless when the current skin is the default one, whose file has just failed.
  if (!loaded && settings.skinName.Strcmp(settings.defaultSkinName.Get_str()) != 0) {
    TStringNomFitx fallback(SkinPath(*engine, settings.defaultSkinName, name));
    TStringNomFitx png(fallback);
    fallback.Anyade_Ext_sinohay(ext);
    png.Anyade_Ext_sinohay("png");
    path = fallback;
    loaded = TryLoad(*bitmap, path, error);
    // If the name brings its own extension both paths are equal, and a second attempt would read
    // the same file.
    if (!loaded && png.Strcmp(fallback.Get_str()) != 0) {
      path = png;
      loaded = TryLoad(*bitmap, path, error);
    }
  }
  if (!loaded) return nullptr;
  loadedPath = path;
  return bitmap.release();
}

// Rules are matched by the stem of the file that was read, not by the requested name. The second
// theme gets its turn only when the first reports false.
void TPDAUIEngineResourceManager::ApplyThemes(const DString& loadedPath, TDibIG* bitmap) {
  if (engine->skinCompiling) return;
  const DString stem = TStringNomFitx(loadedPath).nom_fitx_sinext();
  if (!engine->skinSettings.theme.ApplyImageRules(stem, bitmap)) {
    engine->skinSettings.secondTheme.ApplyImageRules(stem, bitmap);
  }
}

// Takes ownership of bitmap. The caller must go on with the returned pointer, since the one passed
// in may be deleted here.
TDibIG* TPDAUIEngineResourceManager::Store(const char* name, TDibIG* bitmap, bool reload) {
  if (reload) {
    if (TDibIG* cached = FindCached(name)) {
      // The cached object keeps its address, so pointers handed out earlier show the new picture;
      // the old contents go with the deleted object.
      cached->Swap(*bitmap);
      delete bitmap;
      return cached;
    }
  }
  cache.Insert(new TPDAUIEngineResource(name, bitmap));
  return bitmap;
}

// In landscape with a separate default skin there are six candidates: skin, default and "base",
// each with the landscape file before the plain one. The first that opens wins, and name and path
// then tell which it was. If none opens both stay as given and the text is empty.
DString TPDAUIEngineResourceManager::ReadSkinTextFile(DString& name, DString* error, DString* path) {
  if (engine == nullptr) return DString();
  const TPDAUIEngineSkinSettings& settings = engine->skinSettings;
  const TStringNomFitx requested(name);
  const DString stem = requested.nom_fitx_sinext();
  const DString ext = requested.extension();
  DString plain(stem);
  plain << "." << ext;
  const DString landscape = skin_names::LandscapeFileOf(stem, ext.Get_str());
  const bool otherDefault = settings.skinName.Strcmp(settings.defaultSkinName.Get_str()) != 0;
  VectorS<DString> candidates(6, 2);
  // A full path is tried as it stands, but its bare file name is still looked for in the default
  // and "base" folders afterwards.
  if (requested.Path_Absoluto() || name.Get_str()[0] == '\\') {
    candidates.Insert(name);
  } else {
    if (settings.landscape) candidates.Insert(SkinPath(*engine, settings.skinName, landscape.Get_str()));
    candidates.Insert(SkinPath(*engine, settings.skinName, plain.Get_str()));
  }
  // Left out when the skin is the default, as its files are already in the list.
  if (settings.landscape && otherDefault) {
    candidates.Insert(SkinPath(*engine, settings.defaultSkinName, landscape.Get_str()));
  }
  if (otherDefault) candidates.Insert(SkinPath(*engine, settings.defaultSkinName, plain.Get_str()));
  if (settings.landscape) candidates.Insert(SkinPath(*engine, DString("base"), landscape.Get_str()));
  candidates.Insert(SkinPath(*engine, DString("base"), plain.Get_str()));
  DString text;
  for (int i = 0; i < candidates.Count(); ++i) {
    TFicheroITV file;
    if (!file.Abre(*candidates.At(i), kFitxRead | kFitxText, error)) continue;
    file.Lee_Todo_Str(text);
    file.CierraEx(false);
    name = TStringNomFitx(*candidates.At(i)).nom_fitx_ext();
    if (path != nullptr) *path = *candidates.At(i);
    return text;
  }
  return text;
}

// The compiled page's files in the order they are tried: the landscape
// variant first when the skin is in landscape, the skin before the default.
void TPDAUIEngineResourceManager::CompiledCandidates(const DString& pageName, VectorS<DString>& candidates) const {
  const TPDAUIEngineSkinSettings& settings = engine->skinSettings;
  const DString landscape = skin_names::LandscapeFileOf(pageName, "cpage");
  DString plain(pageName);
  plain << ".cpage";
  if (settings.landscape) candidates.Insert(SkinPath(*engine, settings.skinName, landscape.Get_str()));
  candidates.Insert(SkinPath(*engine, settings.skinName, plain.Get_str()));
  if (settings.landscape) candidates.Insert(SkinPath(*engine, settings.defaultSkinName, landscape.Get_str()));
  candidates.Insert(SkinPath(*engine, settings.defaultSkinName, plain.Get_str()));
}

// The caller owns the returned file. pageName changes to the name of the file found, and only on
// success.
TFicheroITV* TPDAUIEngineResourceManager::OpenSkinFile(DString& pageName, DString* error) {
  if (engine == nullptr) return nullptr;
  VectorS<DString> candidates(4, 2);
  CompiledCandidates(pageName, candidates);
  auto file = std::make_unique<TFicheroITV>();
  for (int i = 0; i < candidates.Count(); ++i) {
    if (!file->Abre(*candidates.At(i), kFitxRead | kFitxBinary, error)) continue;
    pageName = TStringNomFitx(*candidates.At(i)).nom_fitx_ext();
    return file.release();
  }
  return nullptr;
}

bool TPDAUIEngineResourceManager::ReadSkinFileBlock(DString& pageName, int32_t maxSize, TSkinFileBlock& block) {
  // An earlier block must not remain when the engine or the file is missing.
  block.bytes.reset();
  if (engine == nullptr) return false;
  VectorS<DString> candidates(4, 2);
  CompiledCandidates(pageName, candidates);
  TPDAUIEngineCompiledFiles& files = TPDAUIEngineCompiledFiles::Shared();
  for (int i = 0; i < candidates.Count(); ++i) {
    const auto read = files.Read(*candidates.At(i), maxSize, block.bytes);
    // Only an absent file moves the search on. One that exists but cannot be read ends it with
    // false, and pageName then names that file.
    if (read == TPDAUIEngineCompiledFiles::TRead::kAbsent) continue;
    pageName = TStringNomFitx(*candidates.At(i)).nom_fitx_ext();
    return read == TPDAUIEngineCompiledFiles::TRead::kRead;
  }
  return false;
}

// Every bitmap pointer handed out from this cache is invalid afterwards. Remembered failures stay.
void TPDAUIEngineResourceManager::Clear() {
  cache.Clear(true);
}

int TPDAUIEngineResourceManager::GetMemoryUsed() const {
  int total = 0;
  for (int i = 0; i < cache.Count(); ++i) total += cache.At(i)->GetMemorySize();
  return total;
}

// Refreshes the cached bitmaps in place after a change of skin, so elements may keep their
// pointers. A bitmap that no longer loads keeps its old picture.
void TPDAUIEngineResourceManager::ReloadAll() {
  // A bitmap missing from the last skin may be in this one.
  failedNames.Clear(true);
  for (int i = cache.Count() - 1; i >= 0; --i) {
    const DString name = cache.At(i)->name;
    // A cached name with a bracket came from a literal request; asked for again without literal,
    // it would be taken for a strip cell.
    if (name.FindChar('[') < 0) GetBitmap(name.Get_str(), false, true);
  }
}
