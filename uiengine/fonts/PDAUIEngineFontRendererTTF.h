// TrueType and OpenType fonts drawn through FreeType. The renderer keeps the
// regular file and up to three style variants found beside it in memory as
// FreeType faces, caches one size record per requested size and style and,
// per size, one grey bitmap per character, and lays text out itself (rich
// text included, see PDAUIEngineTextLayoutTTF.h). The glyph caches only
// grow; the measured sizes and drawn layouts of texts are bounded. All of
// it goes with the renderer.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "DibIG.h"
#include "fonts/PDAUIEngineDrawnTexts.h"
#include "fonts/PDAUIEngineFontDescription.h"
#include "fonts/PDAUIEngineFontManager.h"
#include "fonts/PDAUIEngineTextExtents.h"

struct FT_LibraryRec_;
struct TPDAUIEngineDrawnTextTTF;
struct FT_FaceRec_;

class TPDAUIEngineFontRendererTTF : public TPDAUIEngineFontManager::TFontRenderer {
 public:
  enum Style { kRegular, kBold, kItalic, kBoldItalic, kStyleCount };

  struct TCachedChar;
  // The metrics of one requested size of one style.
  struct TCachedSize {
    int requestedSize = 0;
    int pixelSize = 0;
    int ascender = 0;
    int descender = 0;  // negative
    int underlinePosition = 0;
    int underlineThickness = 0;
    int lineHeight = 0;
    int style = kRegular;
    std::vector<std::unique_ptr<TCachedChar>> chars;
    // The same records by code, for the lookup; chars owns them.
    std::unordered_multimap<uint32_t, TCachedChar*> byCode;
  };
  // One rendered character: metrics and an 8-bit grey bitmap, white with
  // the glyph as 255 - coverage at (1, 1); null for a character FreeType
  // could not load.
  struct TCachedChar {
    uint16_t code = 0;
    int width = 0;
    int advance = 0;
    int top = 0;
    int left = 0;
    int bitmapWidth = 0;
    int bitmapRows = 0;
    std::unique_ptr<TDibIG> bitmap;
    TPDAUIEngineFontDescription font;
    TCachedSize* size = nullptr;
  };

  TPDAUIEngineFontRendererTTF(const DString& path, const DString& copyFolder, const DString& extraFolder);
  ~TPDAUIEngineFontRendererTTF() override;

  TPointIG& GetTextExtent(TPointIG& size, const TPDAUIEngineFontDescription& font, const CDString& text,
                          int maximumWidth, int flags) override;
  int GetFittingFontSize(const TPDAUIEngineFontDescription& font, const CDString& text, const TRectIG& rect,
                         int flags, int maximumLines) override;
  int DrawText(IDC* dc, const TPDAUIEngineFontDescription& font, TColorIG textColour, const TColorIG* background,
               const CDString& text, TRectIG* rect, int flags, int maximumLines) override;
  int GetLinesHeight(const TPDAUIEngineFontDescription& font, const CDString& text, int lines,
                     int maximumWidth) override;
  int GetMemoryUsed() override;
  TDibIG* GetGlyphBitmap(int code, int size, TRectIG& box, int& advance, int& top) override;

  // The style whose face draws the description (no style is synthesised).
  int StyleFor(const TPDAUIEngineFontDescription& font) const;
  // The size record for the description's size and style (made on first use).
  TCachedSize* GetSize(const TPDAUIEngineFontDescription& font);
  // The character record (made on first use); never null.
  TCachedChar* GetChar(const TPDAUIEngineFontDescription& font, TCachedSize* size, int code);
  bool HasFace(int style) const { return m_faces[style] != nullptr; }
  // How many times DrawText laid a text out (kept layouts drawn again do not count).
  int DrawLayoutsRun() const { return m_drawLayoutsRun; }
  // How many drawn layouts, and how many characters of their texts, DrawText keeps.
  size_t DrawnLayoutsKept() const { return m_drawnTexts.Size(); }
  size_t DrawnCharactersKept() const { return m_drawnTexts.Characters(); }
  // How many measured texts GetTextExtent keeps.
  size_t TextExtentsKept() const { return m_extents.Size(); }

 private:
  bool OpenFace(int style, const DString& path);
  void FindVariants(const DString& path);
  void SetPixelSize(int style, int pixelSize);
  // The walk of a new size record: the first pixel size whose line height
  // reaches the requested size, or where FreeType fails, or the last.
  int FindPixelSize(int style, int requested);
  // FreeType's answer for one step of that walk: the line height of the
  // pixel size, or kProbeFailed; each pixel size is asked once per face.
  int ProbePixelSize(int style, int pixelSize);
  void RenderInto(TCachedChar& glyph, int style);
  // Whether the walk of FindPixelSize for the font's size ends past the
  // pixel size limit; asks FreeType of the sizes up to the limit only.
  bool PixelSizePast(const TPDAUIEngineFontDescription& font, int limit);
  // Whether any layout of a text in the trial font with the flags is taller
  // than height, known without laying it out; false when that is not sure.
  bool TallerThan(const TPDAUIEngineFontDescription& trial, int flags, int height);
  // Whether the prepared text laid out in the trial font fits the room.
  bool Fits(const TPDAUIEngineFontDescription& trial, const std::u16string& prepared, int flags, int availableWidth,
            int availableHeight, int maximumLines);
  // GetTextExtent's layout of the text, without the kept sizes.
  TPointIG& MeasuredExtent(TPointIG& size, const TPDAUIEngineFontDescription& font, const CDString& text,
                           int maximumWidth, int flags);
  // DrawText's layout of the key's text: the kept one, or a new one.
  const TPDAUIEngineDrawnTextTTF& DrawnLayout(const TPDAUIEngineDrawnTexts::Key& key, const CDString& text);
  // Lays out original, the text prepared for its direction.
  void LayOut(TPDAUIEngineDrawnTextTTF& drawn, const std::u16string& original);

  FT_LibraryRec_* m_library = nullptr;
  FT_FaceRec_* m_faces[kStyleCount] = {};
  // The file images the faces read from; they live as long as the faces.
  std::vector<uint8_t> m_files[kStyleCount];
  int m_facePixelSize[kStyleCount] = {};
  // ProbePixelSize's answers by pixel size (0: not asked yet); a face gives
  // the same answer for a size every time, and each new size record walks
  // the sizes from the smallest up.
  static constexpr int kProbeFailed = -1;
  std::vector<int> m_probedHeights[kStyleCount];
  std::vector<std::unique_ptr<TCachedSize>> m_sizes[kStyleCount];
  TPDAUIEngineDrawnTexts m_drawnTexts;
  int m_drawLayoutsRun = 0;
  TPDAUIEngineTextExtents m_extents;
};
