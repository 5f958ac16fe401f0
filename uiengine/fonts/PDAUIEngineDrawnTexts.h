// The layouts of drawn texts, so that a text painted frame after frame (the
// rows of a list, the labels of a page) is laid out once per text, font,
// colour, flags, width and direction, and again only when one of them
// changes. The least recently drawn layouts go first once kLimit layouts or
// kCharacterLimit characters are kept; a longer text, or one its caller
// will not have kept, is only held until the next layout is handed in. The
// layouts point into their renderer's glyph caches, so the cache belongs to
// the renderer and goes with it.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "ColorIG.h"
#include "fonts/PDAUIEngineFontDescription.h"

struct TPDAUIEngineDrawnTextTTF;

class TPDAUIEngineDrawnTexts {
 public:
  static constexpr size_t kLimit = 512;
  static constexpr size_t kCharacterLimit = 32 * 1024;

  // What a layout depends on: the text as given (its bytes and code page)
  // and how it is drawn.
  struct Key {
    std::string text;
    int codePage = 0;
    TPDAUIEngineFontDescription font;
    TColorIG colour;
    int flags = 0;
    int width = 0;
    int maximumLines = 0;
    bool rtl = false;
    bool operator==(const Key& other) const;
  };

  TPDAUIEngineDrawnTexts();
  ~TPDAUIEngineDrawnTexts();
  TPDAUIEngineDrawnTexts(const TPDAUIEngineDrawnTexts&) = delete;
  TPDAUIEngineDrawnTexts& operator=(const TPDAUIEngineDrawnTexts&) = delete;

  // The kept layout of the key, now the most recently drawn; null when
  // none is kept.
  const TPDAUIEngineDrawnTextTTF* Find(const Key& key);
  // Takes a layout just made for its key, kept when reusable and short
  // enough; the answer lives until the next Take at least.
  const TPDAUIEngineDrawnTextTTF& Take(std::unique_ptr<TPDAUIEngineDrawnTextTTF> drawn, bool reusable);
  size_t Size() const { return m_order.size(); }
  // The characters of the kept texts.
  size_t Characters() const { return m_characters; }

 private:
  struct Hash {
    size_t operator()(const Key& key) const;
  };
  using Order = std::list<std::unique_ptr<TPDAUIEngineDrawnTextTTF>>;

  void ForgetOldest();

  // Most recently drawn first.
  Order m_order;
  std::unordered_map<Key, Order::iterator, Hash> m_index;
  size_t m_characters = 0;
  std::unique_ptr<TPDAUIEngineDrawnTextTTF> m_held;
};
