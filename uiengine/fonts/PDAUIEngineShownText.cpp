/*
 * Limits the work on a long text to the bytes its place on screen can show. The room in pixels and
 * lines becomes a byte budget, and a text over it is cut at a character boundary and given an
 * ellipsis. The class keeps the last cut and reuses it while the budget and the leading bytes
 * match.
 */
#include "fonts/PDAUIEngineShownText.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6";

bool ContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

namespace zw_shown_text {

size_t MostBytes(int widthPx, int lines) {
  const size_t characters = static_cast<size_t>(std::max(widthPx / kLeastGlyphWidth, 1));
  return characters * static_cast<size_t>(std::max(lines, 1)) * kMostBytesPerCharacter;
}

bool Longer(const DString& text, size_t mostBytes) {
  // memchr stops at the terminator, so a shorter text is not read past its end.
  return std::memchr(text.Get_str(), '\0', mostBytes + 1) == nullptr;
}

DString Cut(const DString& text, size_t mostBytes) {
  if (!Longer(text, mostBytes)) return text;
  const char* begin = text.Get_str();
  // begin[cut] is the first byte dropped; while it continues a character, the cut moves back to
  // that character's start. With a budget of 2, "aéb" is cut to "a". The ellipsis comes on top of
  // the budget.
  size_t cut = mostBytes;
  while (cut > 0 && ContinuationByte(begin[cut])) --cut;
  std::string shown(begin, cut);
  shown += kEllipsis;
  return DString(shown.c_str());
}

}  // namespace zw_shown_text

const DString& TPDAUIEngineShownText::Of(const DString& text, size_t mostBytes) {
  if (!zw_shown_text::Longer(text, mostBytes)) return text;
  const char* begin = text.Get_str();
  // The sizes are compared first, so memcmp never reads past m_source.
  const bool kept = m_room == mostBytes && m_source.size() == mostBytes + 1 &&
                    std::memcmp(m_source.data(), begin, mostBytes + 1) == 0;
  if (kept) return m_shown;
  m_room = mostBytes;
  m_source.assign(begin, mostBytes + 1);
  m_shown = zw_shown_text::Cut(text, mostBytes);
  ++m_cuts;
  return m_shown;
}
