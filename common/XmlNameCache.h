// The names of the XML reader's elements and attributes, which recur from
// tag to tag: the parse keeps the shared copies of the first names it meets,
// so that a name met before costs a comparison instead of a look-up in the
// process's table of interned texts. Internal to the common library.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DString.h"

class TXmlNameCache {
 public:
  // name = DString::Interned(text, n); text[0..n) holds no zero byte.
  void Assign(DString& name, const char* text, size_t n);

 private:
  struct TSlot {
    DString name;                // the shared copy; empty for a free slot
    const char* text = nullptr;  // name's characters
    size_t length = 0;           // 0 for a free slot
  };
  // An open table: a name goes to the first free slot from its hash on and
  // stays for the whole parse. At most half the slots are taken, so that a
  // look-up meets a free slot soon.
  static constexpr size_t kSlots = 64;
  static constexpr size_t kMaxNames = kSlots / 2;
  // Names longer than this are not kept.
  static constexpr size_t kMaxLength = 32;

  TSlot slots[kSlots];
  size_t used = 0;
};
