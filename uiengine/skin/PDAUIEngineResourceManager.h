// Bitmaps of the skin by name, and the skin's text and compiled page files.
// The engine owns one manager for the shared "common" bitmaps and every page
// owns one for its own; a name that contains "common" always goes to the
// engine's. Bitmaps handed out stay owned by the manager and keep their
// address until it is cleared or destroyed: a reload changes their pixels in
// place, so elements that hold them draw the new skin.
#pragma once

#include <memory>

#include <cstdint>
#include <set>

#include "DString.h"
#include "Vectors.h"
#include "skin/PDAUIEngineCompiledFiles.h"

class TDibIG;
class TFicheroITV;
class TPDAUIEngine;

// One cache entry; owns its bitmap.
class TPDAUIEngineResource {
 public:
  TPDAUIEngineResource(const char* resourceName, TDibIG* resourceBitmap);
  ~TPDAUIEngineResource();
  TPDAUIEngineResource(const TPDAUIEngineResource&) = delete;
  TPDAUIEngineResource& operator=(const TPDAUIEngineResource&) = delete;
  int GetMemorySize() const;

  DString name;
  TDibIG* bitmap;
};

// A whole file's bytes, shared with the files kept in memory: they stay
// while the block holds them, whatever happens to the file.
struct TSkinFileBlock {
  std::shared_ptr<const TCompiledFileBytes> bytes;
  const char* Data() const { return bytes ? bytes->data() : nullptr; }
  int32_t Size() const { return bytes ? static_cast<int32_t>(bytes->size()) : 0; }
};

class TPDAUIEngineResourceManager {
 public:
  explicit TPDAUIEngineResourceManager(TPDAUIEngine* owner);
  ~TPDAUIEngineResourceManager();
  TPDAUIEngineResourceManager(const TPDAUIEngineResourceManager&) = delete;
  TPDAUIEngineResourceManager& operator=(const TPDAUIEngineResourceManager&) = delete;

  // The longest bitmap name looked up: the longest path a file can have.
  static constexpr size_t kMaxBitmapName = 32767;

  // literal: never read the name as a strip cell; reload: bypass the cache
  // and refresh a cached bitmap in place. Null when nothing was found (and
  // for a name longer than kMaxBitmapName).
  TDibIG* GetBitmap(const char* name, bool literal = false, bool reload = false);
  // Cell index of a strip of cells w x h; the strip stays cached as well.
  TDibIG* GetSubBitmap(const char* stem, int index, int cellWidth, int cellHeight, bool reload = false);
  // The whole text of a skin file, searched through the landscape variant,
  // the default skin and the base skin; empty when none opened. On success
  // name becomes the file name (with extension) that was read, and path,
  // when given, its whole path.
  DString ReadSkinTextFile(DString& name, DString* error, DString* path = nullptr);
  // A compiled page opened for binary reading (owned by the caller), or
  // null. On success pageName becomes the opened file's name.
  TFicheroITV* OpenSkinFile(DString& pageName, DString* error);
  // The whole compiled page of the first of those candidates that opens,
  // in block, from memory while the file is unchanged since it was read:
  // false when none opened, or when the one that did is empty, larger than
  // maxSize or cannot be read whole. On success pageName becomes the opened
  // file's name.
  bool ReadSkinFileBlock(DString& pageName, int32_t maxSize, TSkinFileBlock& block);
  void Clear();
  int GetMemoryUsed() const;
  // Loads every cached bitmap again from the current skin, in place.
  void ReloadAll();

  // A name under which GetBitmap answers the bitmap itself ("0x" and the
  // address in full-width hexadecimal). The bitmap stays the caller's, who
  // must call ForgetPointerName before it goes.
  DString RegisterPointerName(TDibIG* bitmap);
  void ForgetPointerName(TDibIG* bitmap);
  // The engine is going while the owner of this manager stays: nothing is
  // looked up any more (every name answers null).
  void ForgetEngine() { engine = nullptr; }

  int CachedCount() const { return cache.Count(); }
  bool IsFailedName(const char* name) const;

 private:
  void CompiledCandidates(const DString& pageName, VectorS<DString>& candidates) const;
  bool IsCommonManager() const;
  TDibIG* FindCached(const char* name) const;
  TDibIG* PointerBitmap(const char* name) const;
  TDibIG* GetStripCell(const char* name, bool reload);
  TDibIG* LoadFromSkin(const char* name, DString& loadedPath, DString& error);
  void ApplyThemes(const DString& loadedPath, TDibIG* bitmap);
  TDibIG* Store(const char* name, TDibIG* bitmap, bool reload);

  TPDAUIEngine* engine;
  VectorP<TPDAUIEngineResource> cache{20, 10, true};
  VectorS<DString> failedNames{20, 10};
  std::set<const TDibIG*> pointerBitmaps;
};
