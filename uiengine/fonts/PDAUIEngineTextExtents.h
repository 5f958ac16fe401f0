// The measured sizes of plain texts, so that a text is laid out once per
// font, wrap width, flags and direction however often its size is asked
// (layouts and lists ask for the same texts over and over). Rich texts are
// not kept: their pictures come from the skin and may change under them.
// The answers hold for one face, so the cache belongs to its renderer and
// goes with it; it forgets everything once it holds kLimit texts.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "RectIG.h"
#include "fonts/PDAUIEngineFontDescription.h"

class TPDAUIEngineTextExtents {
 public:
  static constexpr size_t kLimit = 4096;

  struct Key {
    // Made with its font: a default font would look up its stock font first.
    explicit Key(const TPDAUIEngineFontDescription& keyFont) : font(keyFont) {}
    std::string text;
    TPDAUIEngineFontDescription font;
    int maximumWidth = 0;
    int flags = 0;
    bool rtl = false;
    bool operator==(const Key& other) const;
  };

  // The kept size of the key's text, or null when it was not measured yet.
  const TPointIG* Find(const Key& key) const;
  void Keep(const Key& key, const TPointIG& size);
  void Clear() { m_sizes.clear(); }
  size_t Size() const { return m_sizes.size(); }

 private:
  struct Hash {
    size_t operator()(const Key& key) const;
  };
  std::unordered_map<Key, TPointIG, Hash> m_sizes;
};
