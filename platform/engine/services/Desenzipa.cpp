#include "Desenzipa.h"

#include <zlib.h>

int32_t Desenzipa_MEM_MEM(const void* packed, int32_t packedSize, void* out, int32_t outSize) {
  if (packed == nullptr || packedSize <= 0 || outSize < 0 || (out == nullptr && outSize > 0)) return -1;
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return -1;
  zs.next_in = static_cast<Bytef*>(const_cast<void*>(packed));
  zs.avail_in = static_cast<uInt>(packedSize);
  // With out full, a stream may still owe its end marker and check value. A
  // one-byte spare past the caller's room lets it finish; a stream that
  // writes into the spare has more output than expected and is refused.
  unsigned char spare = 0;
  zs.next_out = static_cast<Bytef*>(out);
  zs.avail_out = static_cast<uInt>(outSize);
  int status = inflate(&zs, Z_FINISH);
  if (status != Z_STREAM_END && zs.avail_out == 0) {
    zs.next_out = &spare;
    zs.avail_out = 1;
    status = inflate(&zs, Z_FINISH);
    if (zs.avail_out == 0) status = Z_BUF_ERROR;
  }
  const int32_t produced = static_cast<int32_t>(zs.total_out);
  const bool exact = status == Z_STREAM_END && zs.avail_in == 0;
  inflateEnd(&zs);
  return exact ? produced : -1;
}
