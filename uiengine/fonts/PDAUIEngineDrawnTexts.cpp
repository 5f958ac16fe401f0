/*
 * Keeps finished text layouts in a list ordered by last use, with a hash index from key to list
 * place. A caller tries Find first and hands a newly made layout to Take on a miss. List, index
 * and character count must change together.
 */
#include "fonts/PDAUIEngineDrawnTexts.h"

#include <functional>

#include "fonts/PDAUIEngineTextLayoutTTF.h"

TPDAUIEngineDrawnTexts::TPDAUIEngineDrawnTexts() = default;
TPDAUIEngineDrawnTexts::~TPDAUIEngineDrawnTexts() = default;

bool TPDAUIEngineDrawnTexts::Key::operator==(const Key& other) const {
  return flags == other.flags && width == other.width && maximumLines == other.maximumLines &&
         rtl == other.rtl && codePage == other.codePage && colour == other.colour && text == other.text &&
         font == other.font;
}

// Line limit and code page are left out: keys differing only there share a hash, and operator==
// tells them apart.
size_t TPDAUIEngineDrawnTexts::Hash::operator()(const Key& key) const {
  size_t h = std::hash<std::string>()(key.text);
  const auto mix = [&h](size_t v) { h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2); };
  mix(static_cast<size_t>(key.font.size));
  mix(static_cast<size_t>(key.width));
  mix(static_cast<size_t>(key.flags));
  mix(static_cast<size_t>(key.colour.GetRGB()));
  mix((key.font.bold ? 1u : 0u) | (key.font.italic ? 2u : 0u) | (key.rtl ? 4u : 0u));
  return h;
}

const TPDAUIEngineDrawnTextTTF* TPDAUIEngineDrawnTexts::Find(const Key& key) {
  const auto found = m_index.find(key);
  if (found == m_index.end()) return nullptr;
  // Splicing moves the node without invalidating its iterator, so the index stays right.
  m_order.splice(m_order.begin(), m_order, found->second);
  return m_order.front().get();
}

const TPDAUIEngineDrawnTextTTF& TPDAUIEngineDrawnTexts::Take(std::unique_ptr<TPDAUIEngineDrawnTextTTF> drawn,
                                                             bool reusable) {
  const size_t characters = drawn->key.text.size();
  if (!reusable || characters > kCharacterLimit || m_index.count(drawn->key) != 0) {
    m_held = std::move(drawn);
    return *m_held;
  }
  // With 32000 characters kept, a text of 1000 passes 32768, so the oldest go until it fits.
  while (!m_order.empty() && (m_order.size() >= kLimit || m_characters + characters > kCharacterLimit)) {
    ForgetOldest();
  }
  m_order.push_front(std::move(drawn));
  m_index.emplace(m_order.front()->key, m_order.begin());
  m_characters += characters;
  return *m_order.front();
}

void TPDAUIEngineDrawnTexts::ForgetOldest() {
  m_characters -= m_order.back()->key.text.size();
  // Erase before pop_back, which destroys the key used here.
  m_index.erase(m_order.back()->key);
  m_order.pop_back();
}
