// The program's own pre-rendered bitmap fonts (".cfont"): one or more pixel
// heights, each with 256-character ranges holding a glyph table and a
// compressed 8-bit atlas (255 empty, 0 full ink) that is inflated on first
// use. The renderer lays text out itself (line feeds, wrap, ellipsis,
// Arabic shaping, right-to-left) and draws pixel by pixel.
//
// File: 5 header bytes, a flag byte, int32 height count, the heights, then
// "CFONTEND". Height: int32 pixel height, int32 range count, the ranges.
// Range: int32 first code, bold byte, 256 glyphs of 8 bytes (int16 x, y;
// uint8 width, height, before, after), int32 packed size, int32 unpacked
// size, the packed atlas (256 pixels a row). All little-endian.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fonts/PDAUIEngineFontManager.h"

class TPDAUIEngineFontRendererCFONT : public TPDAUIEngineFontManager::TFontRenderer {
 public:
  static constexpr int kAtlasWidth = 256;
  static constexpr int kRangeSize = 256;

  struct TGlyph {
    int16_t x = 0;
    int16_t y = 0;
    uint8_t width = 0;
    uint8_t height = 0;
    uint8_t before = 0;
    uint8_t after = 0;
    // The box lies inside the atlas; a glyph outside it draws as missing.
    bool inAtlas = false;
    int Advance() const { return width + before + after; }
  };
  struct TRange {
    int32_t firstCode = 0;
    bool bold = false;
    TGlyph glyphs[kRangeSize];
    std::unique_ptr<uint8_t[]> atlas;
    bool inflateTried = false;
    int64_t atlasOffset = 0;
    int32_t unpackedSize = 0;
    int32_t packedSize = 0;
  };
  struct THeight {
    int32_t pixelHeight = 0;
    std::vector<std::unique_ptr<TRange>> ranges;
  };
  // What the layout gives drawing.
  struct TLayoutResult {
    int width = 0;
    int height = 0;
    std::vector<int> lineWidths;
    int lines = 1;
  };

  TPDAUIEngineFontRendererCFONT(const DString& path, const DString& copyFolder);
  ~TPDAUIEngineFontRendererCFONT() override;

  void SnapFontSize(TPDAUIEngineFontDescription& font) override;
  TPointIG& GetTextExtent(TPointIG& size, const TPDAUIEngineFontDescription& font, const CDString& text,
                          int maximumWidth, int flags) override;
  int GetFittingFontSize(const TPDAUIEngineFontDescription& font, const CDString& text, const TRectIG& rect,
                         int flags, int maximumLines) override;
  int DrawText(IDC* dc, const TPDAUIEngineFontDescription& font, TColorIG textColour, const TColorIG* background,
               const CDString& text, TRectIG* rect, int flags, int maximumLines) override;
  int GetMemoryUsed() override;

  // The first height at least size tall, else the last; null without heights.
  THeight* FindHeight(int size) const;
  // The glyph of the character in the height's ranges for the style (its
  // atlas inflated), or null for a missing glyph; range receives its range.
  const TGlyph* FindGlyph(THeight* height, int code, bool bold, const TRange** range);
  // Lays out text in place (it may gain line feeds and dots).
  TLayoutResult Layout(std::u16string& text, const TPDAUIEngineFontDescription& font, THeight* height, int flags,
                       int maximumWidth, int maximumLines);
  int HeightCount() const { return static_cast<int>(m_heights.size()); }

 private:
  bool Parse(const std::vector<uint8_t>& data);
  void Inflate(TRange& range);
  // The atlas value at (x, y); 255 (empty) outside.
  static int AtlasAt(const TRange& range, int x, int y);
  friend class TCFontPainter;

  std::vector<std::unique_ptr<THeight>> m_heights;
  TRange* m_lastRange = nullptr;
};
