// The flags of every text measuring and drawing call: the system's DrawText
// format bits, and three of the engine's own that only the TrueType
// renderer reads.
#pragma once

#include <cstdint>
#include <vector>

#include "ColorIG.h"
#include "DString.h"

class TPDAUIEngineFontManager;
class TPDAUIEngineFontDescription;

enum TPDAUIEngineTextFlag : int32_t {
  kTextCenter = 0x1,
  kTextRight = 0x2,
  kTextVCenter = 0x4,
  kTextBottom = 0x8,
  kTextWordBreak = 0x10,
  kTextCalcRect = 0x400,
  kTextWordEllipsis = 0x40000,
  // The last line is only as high as the size's pixel size.
  kTextLastLinePixelSize = 0x400000,
  kTextJustify = 0x800000,
  // Reports where every character went, for the text boxes' caret.
  kTextReportCaret = 0x1000000,
};

// The text that marks a rich text.
constexpr const char kRichTextMarker[] = "\\zunterichtext;";

// Sizes at or below this measure nothing and draw nothing: the skin's size
// increment (plus the right-to-left one in right-to-left mode) plus 2.
int MinimumFontSize(const TPDAUIEngineFontManager* manager);
bool RightToLeft(const TPDAUIEngineFontManager* manager);
float UiScale(const TPDAUIEngineFontManager* manager);
int FontSizeIncrementRTL(const TPDAUIEngineFontManager* manager);

// True for the characters after which a line may be broken.
inline bool IsBreakCharacter(int c) {
  switch (c) {
    case ' ': case '(': case ')': case '+': case '-': case '.': case ':': case '[': case ']': case '_':
      return true;
    default:
      return false;
  }
}

// Shadows and borders of text brighter than this in all three components are
// dark, of other text light.
inline bool IsBrightText(TColorIG c) {
  return c.red > 125 && c.green > 125 && c.blue > 125;
}
// The four places a bordered glyph is copied to around its own.
constexpr int kBorderOffsets[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

// The whole file in memory (binary read); false when it does not open or read.
bool ReadWholeFontFile(const DString& path, std::vector<uint8_t>& out);
// path, else the same file name in the sibling folder "base" of its folder;
// empty when neither exists.
DString FindFontFile(const DString& path);
