// The heap block behind a DString's text, shared by the string's sources
// only: an 8-byte header right before the first character.
#pragma once

#include <cstdint>

struct DStringHeader {
  int32_t capacity;   // bytes for the characters and the terminator; 0: shared
                      // (an interned, read-only block that is never freed)
  uint16_t codepage;  // 0 = not set
  int16_t decimals;   // digits appended after the point of a double
};
static_assert(sizeof(DStringHeader) == 8, "string header layout");

inline DStringHeader* HeaderOf(char* text) {
  return reinterpret_cast<DStringHeader*>(text - sizeof(DStringHeader));
}

inline const DStringHeader* HeaderOf(const char* text) {
  return reinterpret_cast<const DStringHeader*>(text - sizeof(DStringHeader));
}

// A shared block belongs to no string: strings that hold it only read it.
inline bool IsSharedBlock(const char* text) {
  return text != nullptr && HeaderOf(text)->capacity == 0;
}
