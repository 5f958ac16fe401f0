// 16 and 32 bits of an EXIF (TIFF) block in the block's own byte order,
// each read checked against the block's size.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zw_draw {

struct TTiff {
  const uint8_t* p;
  size_t size;
  bool little;
  bool U16(size_t at, unsigned& v) const {
    if (at > size || size - at < 2) return false;
    v = little ? unsigned(p[at] | (p[at + 1] << 8)) : unsigned((p[at] << 8) | p[at + 1]);
    return true;
  }
  bool U32(size_t at, uint32_t& v) const {
    unsigned a, b;
    if (!U16(at, a) || !U16(at + 2, b)) return false;
    v = little ? (uint32_t(b) << 16) | a : (uint32_t(a) << 16) | b;
    return true;
  }
};

}  // namespace zw_draw
