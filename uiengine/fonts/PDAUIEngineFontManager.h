// The engine's fonts: one renderer per loaded font file, chosen for a text by
// the family name of its font description. The manager owns its renderers;
// they are added one by one and only ever removed all together.
#pragma once

#include <cstdint>

#include "ColorIG.h"
#include "DString.h"
#include "RectIG.h"
#include "Vectors.h"

class IDC;
class TDibIG;
class TPDAUIEngine;
class TPDAUIEngineFontDescription;

// How renderers reach bitmaps by name (rich-text images).
struct TPDAUIEngineImageCallback {
  void* user = nullptr;
  TDibIG* (*function)(void* user, const char* name) = nullptr;
};

class TPDAUIEngineFontManager {
 public:
  // One font file and what measures and draws with it.
  class TFontRenderer {
   public:
    virtual ~TFontRenderer() = default;
    // Leaves the size as it is: a renderer that draws every size keeps it.
    virtual void SnapFontSize(TPDAUIEngineFontDescription& font);
    // size.x is the width, size.y the height.
    virtual TPointIG& GetTextExtent(TPointIG& size, const TPDAUIEngineFontDescription& font,
                                    const CDString& text, int maximumWidth, int flags) = 0;
    virtual int GetFittingFontSize(const TPDAUIEngineFontDescription& font, const CDString& text,
                                   const TRectIG& rect, int flags, int maximumLines) = 0;
    // background may be null; maximumLines -1 is no limit. 1 when drawn.
    virtual int DrawText(IDC* dc, const TPDAUIEngineFontDescription& font, TColorIG textColour,
                         const TColorIG* background, const CDString& text, TRectIG* rect, int flags,
                         int maximumLines) = 0;
    // lines lines of the font's size each (kept within 0..INT32_MAX); -1
    // asks for the whole text's height, word-wrapped at maximumWidth.
    virtual int GetLinesHeight(const TPDAUIEngineFontDescription& font, const CDString& text, int lines,
                               int maximumWidth);
    virtual int GetMemoryUsed() = 0;
    // The glyph's bitmap (owned by the renderer) or null; null unless the
    // renderer keeps glyph bitmaps.
    virtual TDibIG* GetGlyphBitmap(int code, int size, TRectIG& box, int& advance, int& top);

    DString familyName;
    DString alias;
    DString filePath;
    VectorS<DString> fileNames{3, 3};
    uint8_t valid = 0;
    TPDAUIEngineFontManager* manager = nullptr;

   protected:
    // DrawText asked only to measure (kTextCalcRect): the text's extent at
    // the rectangle's width becomes the rectangle's size, from its top left
    // corner. Answers 1, as a drawn text does.
    int MeasureIntoRect(const TPDAUIEngineFontDescription& font, const CDString& text, TRectIG& rect,
                        int flags);
  };

  // Builders of the three renderer kinds; each returns a new renderer (check
  // its valid flag) or null when no builder of that kind is set.
  struct TRendererFactories {
    TFontRenderer* (*bitmapFont)(const DString& path, const DString& copyFolder) = nullptr;
    TFontRenderer* (*trueType)(const DString& path, const DString& copyFolder,
                               const DString& extraFolder) = nullptr;
    TFontRenderer* (*systemFont)(const DString& path, const DString& copyFolder) = nullptr;
  };
  static TRendererFactories DefaultFactories();

  explicit TPDAUIEngineFontManager(TPDAUIEngine* owner);
  ~TPDAUIEngineFontManager();
  TPDAUIEngineFontManager(const TPDAUIEngineFontManager&) = delete;
  TPDAUIEngineFontManager& operator=(const TPDAUIEngineFontManager&) = delete;

  // The first renderer whose family name or alias is name (case ignored), or -1.
  int FindRenderer(const CDString& name) const;
  // A bitmap font that fails falls back to the ".ttf" of the same name.
  bool AddFont(const DString& path, const DString& copyFolder, const DString& alias);
  void SnapFontSize(TPDAUIEngineFontDescription& font);
  TPointIG& GetTextExtent(TPointIG& size, const TPDAUIEngineFontDescription& font, const CDString& text,
                          int maximumWidth, int flags);
  int GetFittingFontSize(const TPDAUIEngineFontDescription& font, const CDString& text, const TRectIG& rect,
                         int flags, int maximumLines);
  int DrawText(IDC* dc, const TPDAUIEngineFontDescription& font, TColorIG textColour, const TColorIG* background,
               const CDString& text, TRectIG* rect, int flags, int maximumLines);
  int GetLinesHeight(const TPDAUIEngineFontDescription& font, const CDString& text, int lines, int maximumWidth);
  // The named renderer's glyph; an unknown name takes the first renderer.
  TDibIG* GetGlyphBitmap(const CDString& fontName, int code, int size, TRectIG& box, int& advance, int& top);
  int GetMemoryUsed() const;
  // Deletes every renderer and empties the default font name.
  void RemoveAllFonts();
  // Position of ".ttf" (".cfont") in the first renderer's path that holds it, else -1.
  int HasTrueTypeFont() const;
  int HasCFontFont() const;
  bool SetDefaultFont(const DString& name);
  // Does nothing without fonts.
  void SetDefaultFontToFirst();
  void SetDefaultFontFromConfig();

  int RendererCount() const { return renderers.Count(); }
  // The owning engine (may be null for a manager of its own).
  TPDAUIEngine* Engine() const { return engine; }
  TFontRenderer* RendererAt(int index) const { return renderers.At(index); }

  // The process-wide default font name that new font descriptions take.
  static const DString& DefaultFontName();
  static void SetDefaultFontName(const char* name);

  TPDAUIEngineImageCallback imageCallback;
  TRendererFactories factories;
  DString defaultFontName;

 private:
  TFontRenderer* RendererFor(const CDString& name) const;
  bool Append(TFontRenderer* renderer, const DString& alias);
  int FindInPaths(const char* extension) const;
  void SetDefault(const CDString& name);

  VectorP<TFontRenderer> renderers{2, 2, true};
  TPDAUIEngine* engine;
};
