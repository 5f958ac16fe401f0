/*
 * Finds a name by hash and linear probing, copies the kept one on a match, and otherwise interns
 * it.
 */
#include "XmlNameCache.h"

namespace {

// The first slot to try for a name: its length and its first, middle and
// last characters, mixed.
size_t HomeSlot(const char* s, size_t n, size_t slots) {
  const auto at = [s](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(s[i])); };
  // Needs n of at least 1, which Assign checks first; with 0, n - 1 would wrap around.
  const uint32_t h = ((static_cast<uint32_t>(n) * 31u + at(0)) * 31u + at(n / 2)) * 31u + at(n - 1);
  return static_cast<size_t>((h * 2654435761u) >> 16) % slots;
}

bool SameText(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

void TXmlNameCache::Assign(DString& name, const char* text, size_t n) {
  if (n > 0 && n <= kMaxLength) {
    for (size_t i = HomeSlot(text, n, kSlots), probes = 0; probes < kSlots; i = (i + 1) % kSlots, ++probes) {
      TSlot& slot = slots[i];
      if (slot.length == n && SameText(slot.text, text, n)) {
        name = slot.name;
        return;
      }
      // Slots are never emptied, so reaching a free one proves the name is not kept.
      if (slot.length != 0) continue;
      // With 32 names kept, a new one is interned below without a slot.
      if (used == kMaxNames) break;
      slot.name = DString::Interned(text, n);
      slot.text = slot.name.Get_str();
      slot.length = n;
      ++used;
      name = slot.name;
      return;
    }
  }
  name = DString::Interned(text, n);
}
