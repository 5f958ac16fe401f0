// The part of a text that a place on the screen can show, so that a text of
// any length costs what is visible, not what is stored: a list row, a menu
// item or a message box lays out at most that part, ended with an ellipsis
// when the text goes on.
#pragma once

#include <cstddef>
#include <string>

#include "DString.h"

namespace zw_shown_text {

// The most bytes one character takes in UTF-8.
constexpr size_t kMostBytesPerCharacter = 4;
// Every glyph drawn takes at least a pixel of its line.
constexpr int kLeastGlyphWidth = 1;

// The most bytes that lines of widthPx pixels can show; at least one line
// and one character.
size_t MostBytes(int widthPx, int lines);
// Whether the text has more than mostBytes bytes; reads at most mostBytes + 1.
bool Longer(const DString& text, size_t mostBytes);
// The text when it has at most mostBytes bytes; else its first mostBytes
// bytes, cut back to a character's start, and an ellipsis.
DString Cut(const DString& text, size_t mostBytes);

}  // namespace zw_shown_text

// The shown part of one text, kept until the text or the room changes.
// Checking whether it still serves reads only the bytes the room can show.
class TPDAUIEngineShownText {
 public:
  // The text as a room of mostBytes shows it: the text itself when it fits,
  // else the kept cut. The answer lives as long as text and this object do,
  // until the next call.
  const DString& Of(const DString& text, size_t mostBytes);
  // Cuts made so far: a kept cut that serves makes none.
  int Cuts() const { return m_cuts; }

 private:
  // The first bytes of the text the cut was made from, one past the room:
  // the cut depends on nothing else.
  std::string m_source;
  size_t m_room = 0;
  DString m_shown;
  int m_cuts = 0;
};
