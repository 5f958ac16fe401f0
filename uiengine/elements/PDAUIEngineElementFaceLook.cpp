/*
 * Turns a style and a font into the parts of a paint key, so that a kept face is reused only while
 * everything it was drawn from is unchanged. Borders, grounds and colours are added by small
 * helpers, which the whole-style and single-state functions share. A field that affects drawing
 * but is not added here would let an outdated face match.
 */
#include "PDAUIEngineElementFaceLook.h"

#include <iterator>

#include "PDAUIEngineBackground.h"
#include "PDAUIEngineBorder.h"

namespace zw_face {

// Alpha goes above the colour bits: 0x102030 with alpha 255 gives 0xFF102030. It is widened before
// the shift, since 255 << 24 does not fit a signed 32-bit int.
int64_t ColourPart(const TColorIG& c) {
  return static_cast<int64_t>(c.GetRGB()) | (int64_t{c.alpha} << 24);
}

namespace {

void AddState(TPDAUIEnginePaintMemo::Key& key, const TPDAUIEngineStyle& style, int s) {
  AddBorder(key, style.borders[s]);
  AddGround(key, style.backgrounds[s]);
  key.Add(ColourPart(style.foregrounds[s]));
}

}  // namespace

void AddGround(TPDAUIEnginePaintMemo::Key& key, const TPDAUIEngineBackground& g) {
  for (const int32_t value : {g.kind, g.alpha, g.offsetX, g.offsetY, g.splitPercent}) key.Add(value);
  for (const TColorIG& c : {g.color, g.gradient1, g.gradient2}) key.Add(ColourPart(c));
  for (const int32_t param : g.params) key.Add(param);
  key.Add(g.bitmap);
}

void AddBorder(TPDAUIEnginePaintMemo::Key& key, const TPDAUIEngineBorder& b) {
  for (const int32_t value : {b.width, b.kind, b.alpha, b.radius}) key.Add(value);
  for (const TColorIG& c : {b.color, b.color2}) key.Add(ColourPart(c));
}

void AddStyle(TPDAUIEnginePaintMemo::Key& key, const TPDAUIEngineStyle& style) {
  for (const int32_t side : style.padding.pixels) key.Add(side);
  for (int s = 0; s < TPDAUIEngineStyle::kStateCount; ++s) AddState(key, style, s);
}

void AddPaintedState(TPDAUIEnginePaintMemo::Key& key, const TPDAUIEngineStyle& style, int state) {
  for (const int32_t side : style.padding.pixels) key.Add(side);
  // For the normal state this width enters the key twice, which only makes the key longer.
  key.Add(style.borders[TPDAUIEngineStyle::kNormal].width);
  AddState(key, style, state);
}

void AddFont(TPDAUIEnginePaintMemo::Key& key, const TPDAUIEngineFontDescription& font) {
  for (const int32_t value : {font.size, static_cast<int32_t>(font.orientation),
                              static_cast<int32_t>(font.paddingEllipsis), font.stockFontId}) {
    key.Add(value);
  }
  for (const bool flag : {font.bold, font.italic, font.underline, font.upperCase, font.lowercase,
                          font.simplifyCharacters, font.bordered, font.shadowed, font.richText}) {
    key.Add(flag);
  }
  key.AddText(font.name.Get_str());
}

std::vector<const TDibIG*> PicturesWithGrounds(const TDibIG* own, const TPDAUIEngineStyle& style) {
  // One allocation for the whole list, which is built afresh at every paint.
  std::vector<const TDibIG*> pictures;
  pictures.reserve(1 + std::size(style.backgrounds));
  // The first entry is the element's own picture even when null, and grounds without a bitmap add
  // null entries too, so users of the list must expect them.
  pictures.push_back(own);
  for (const TPDAUIEngineBackground& ground : style.backgrounds) pictures.push_back(ground.bitmap);
  return pictures;
}

}  // namespace zw_face
