#include "InternedTexts.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string_view>
#include <unordered_map>

#include "DString.h"
#include "DStringBlock.h"

namespace {

// FNV-1a over the text: the texts are short names.
uint64_t HashOf(const char* s, size_t n) {
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(s[i])) * 1099511628211ull;
  return h;
}

// A new shared block holding the text; it is never freed.
const char* NewSharedBlock(const char* s, size_t n) {
  void* block = std::malloc(sizeof(DStringHeader) + n + 1);
  if (block == nullptr) throw std::bad_alloc();
  auto* header = static_cast<DStringHeader*>(block);
  header->capacity = 0;
  header->codepage = static_cast<uint16_t>(kDefaultCodepage);
  header->decimals = 1;
  char* text = static_cast<char*>(block) + sizeof(DStringHeader);
  std::memcpy(text, s, n);
  text[n] = 0;
  return text;
}

// The process's texts, behind a lock. Made once and never destroyed: strings
// in static storage may still hold its blocks while the process ends.
class TInternTable {
 public:
  const char* Find(const char* s, size_t n, uint64_t hash, int maxTexts) {
    const std::lock_guard<std::mutex> hold(lock);
    const auto found = texts.find(Key{std::string_view(s, n), hash});
    if (found != texts.end()) return found->second;
    if (static_cast<int64_t>(texts.size()) >= maxTexts) return nullptr;
    const char* text = NewSharedBlock(s, n);
    texts.emplace(Key{std::string_view(text, n), hash}, text);
    return text;
  }

 private:
  struct Key {
    std::string_view text;
    uint64_t hash;
    bool operator==(const Key& other) const { return text == other.text; }
  };
  struct KeyHash {
    size_t operator()(const Key& key) const { return static_cast<size_t>(key.hash); }
  };

  std::mutex lock;
  std::unordered_map<Key, const char*, KeyHash> texts;
};

TInternTable& Table() {
  static TInternTable* const table = new TInternTable();
  return *table;
}

// Each thread remembers the texts it met last, so that a name that recurs is
// found without the table's lock. Direct-mapped by the hash.
struct TRecentText {
  uint64_t hash;
  const char* text;
  size_t length;
};
constexpr size_t kRecentSlots = 512;
thread_local TRecentText recent[kRecentSlots];

}  // namespace

const char* InternText(const char* s, size_t n, size_t maxLength, int maxTexts) {
  if (n == 0 || n > maxLength || std::memchr(s, 0, n) != nullptr) return nullptr;
  const uint64_t hash = HashOf(s, n);
  TRecentText& slot = recent[hash % kRecentSlots];
  if (slot.text != nullptr && slot.hash == hash && slot.length == n &&
      std::memcmp(slot.text, s, n) == 0) {
    return slot.text;
  }
  const char* text = Table().Find(s, n, hash, maxTexts);
  if (text != nullptr) slot = TRecentText{hash, text, n};
  return text;
}
