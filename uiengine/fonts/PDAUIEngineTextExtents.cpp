/*
 * Looks measured text sizes up by text, font, width, flags and direction; a pointer from Find is
 * good only until the map is next emptied.
 */
#include "fonts/PDAUIEngineTextExtents.h"

#include <functional>

bool TPDAUIEngineTextExtents::Key::operator==(const Key& other) const {
  return maximumWidth == other.maximumWidth && flags == other.flags && rtl == other.rtl && text == other.text &&
         font == other.font;
}

size_t TPDAUIEngineTextExtents::Hash::operator()(const Key& key) const {
  size_t h = std::hash<std::string>()(key.text);
  const auto mix = [&h](size_t v) { h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2); };
  mix(static_cast<size_t>(key.font.size));
  mix(static_cast<size_t>(key.maximumWidth));
  mix(static_cast<size_t>(key.flags));
  // Font fields that are not mixed in only cost collisions, because operator== still compares the
  // whole font.
  mix((key.font.bold ? 1u : 0u) | (key.font.italic ? 2u : 0u) | (key.rtl ? 4u : 0u));
  return h;
}

const TPointIG* TPDAUIEngineTextExtents::Find(const Key& key) const {
  const auto found = m_sizes.find(key);
  return found != m_sizes.end() ? &found->second : nullptr;
}

void TPDAUIEngineTextExtents::Keep(const Key& key, const TPointIG& size) {
  if (m_sizes.size() >= kLimit) m_sizes.clear();
  m_sizes[key] = size;
}
