// The TrueType renderer's text layout: line feeds, wrapping at break
// characters, ellipsis, tabs, pair adjustments, floating and inline images
// and the rich-text mark-up ("\zunterichtext;" then commands between a
// backslash and ';'). One walk measures and places; drawing reads the
// placed items and the per-line records.
#pragma once

#include <string>
#include <vector>

#include "ColorIG.h"
#include "fonts/PDAUIEngineDrawnTexts.h"
#include "fonts/PDAUIEngineFontRendererTTF.h"

class TPDAUIEngineTextLayoutTTF {
 public:
  // Horizontal alignment of a line.
  enum Align : uint8_t { kLeft, kRight, kCenter, kJustify };

  struct TLine {
    int width = 0;
    int spaces = 0;
    bool hardBreak = false;
    int height = 0;
    int maxGlyphHeight = 0;
    int top = 0;
    uint8_t align = kLeft;
  };
  // A placed glyph or image; x is relative to the line's start.
  struct TItem {
    int textIndex = 0;
    int line = 0;
    int x = 0;
    int advance = 0;
    const TPDAUIEngineFontRendererTTF::TCachedChar* glyph = nullptr;
    const TPDAUIEngineFontRendererTTF::TCachedSize* size = nullptr;
    bool underline = false;
    bool space = false;
    TColorIG colour;
    bool hasBackground = false;
    TColorIG background;
    // Images: floating ones carry their own top (y, from the text's top).
    TDibIG* image = nullptr;
    bool floating = false;
    int y = 0;
    int imageWidth = 0;
    int imageHeight = 0;
    int rotation = 0;
  };

  // font is the description as the renderer uses it (its richText set when
  // the text carries the marker); colour is the text colour drawing starts with.
  TPDAUIEngineTextLayoutTTF(TPDAUIEngineFontRendererTTF& renderer, const TPDAUIEngineFontDescription& font,
                            TColorIG colour = TColorIG());

  // Lays out text, which gains soft breaks (code 3) and "..." where the
  // rules put them. maxWidth <= 0: no maximum; maxLines -1: no limit. With
  // wrap off, text that is already broken is only placed.
  void Run(std::u16string& text, int flags, int maxWidth, int maxLines, bool wrap = true);
  // In right-to-left mode, reverses each line of the laid-out text.
  static void ReverseLines(std::u16string& text);
  // Position of the character in the text as it was given (soft breaks left out).
  int OriginalIndex(int textIndex) const;

  int width = 0;
  int height = 0;
  std::vector<TLine> lines;
  std::vector<TItem> items;

 private:
  struct TState;
  class TWalker;

  TPDAUIEngineFontRendererTTF& m_renderer;
  TPDAUIEngineFontDescription m_font;
  TColorIG m_colour;
  std::vector<int> m_inserted;
};

// A drawn text as DrawText laid it out, kept by the renderer so that a text
// painted again is not laid out again until what it depends on changes.
struct TPDAUIEngineDrawnTextTTF {
  TPDAUIEngineDrawnTextTTF(TPDAUIEngineFontRendererTTF& renderer, const TPDAUIEngineDrawnTexts::Key& keyIn)
      : key(keyIn), layout(renderer, keyIn.font, keyIn.colour) {}

  // Holds a picture of the skin, which may go before the text is drawn again.
  bool HasImages() const;

  TPDAUIEngineDrawnTexts::Key key;
  // The text with its soft breaks and ellipses, the flags drawing goes by
  // and the placed items.
  std::u16string laid;
  int drawFlags = 0;
  TPDAUIEngineTextLayoutTTF layout;
};
