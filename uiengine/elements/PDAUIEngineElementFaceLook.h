// The parts of an element's kept face that come from its style and font:
// what a kept face's key holds of them, and the pictures its frames draw.
// Plain buttons and labels keep their faces by these.
#pragma once

#include <vector>

#include "PDAUIEnginePaintMemo.h"
#include "PDAUIEngineStyle.h"
#include "fonts/PDAUIEngineFontDescription.h"

class TDibIG;

namespace zw_face {

// A colour with its alpha, as one part of a key.
int64_t ColourPart(const TColorIG& c);
// Every state's border, ground and ink, and the padding.
void AddStyle(TPDAUIEnginePaintMemo::Key& key, const TPDAUIEngineStyle& style);
// What a face painted in one state takes of the style: that state's border,
// ground and ink, the padding, and the normal border's width (the content
// lies inside it in every state).
void AddPaintedState(TPDAUIEnginePaintMemo::Key& key, const TPDAUIEngineStyle& style, int state);
// A ground and a border as a key holds them (what AddStyle takes of a state
// besides its ink).
void AddGround(TPDAUIEnginePaintMemo::Key& key, const TPDAUIEngineBackground& ground);
void AddBorder(TPDAUIEnginePaintMemo::Key& key, const TPDAUIEngineBorder& border);
// Every field of the font that decides how a text is drawn.
void AddFont(TPDAUIEnginePaintMemo::Key& key, const TPDAUIEngineFontDescription& font);
// The element's own picture (or null), then those every state's ground may draw.
std::vector<const TDibIG*> PicturesWithGrounds(const TDibIG* own, const TPDAUIEngineStyle& style);

}  // namespace zw_face
