// Untrusted packed blocks (font atlases) through the inflater, and untrusted
// text through the right-to-left reversal: nothing may be read or written
// outside the buffers, whatever the stream claims.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "DUString.h"
#include "Desenzipa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int32_t room = data[0] | (data[1] << 8);  // the size the caller expects
  std::vector<uint8_t> out(static_cast<size_t>(room));
  const int32_t produced = Desenzipa_MEM_MEM(data + 2, static_cast<int32_t>(size - 2), out.data(), room);
  if (produced > room) __builtin_trap();
  std::vector<WCHAR> text(size / 2);
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<WCHAR>(data[2 * i] | (data[2 * i + 1] << 8));
  DUString::ReverseFrase(text.data(), static_cast<int>(text.size()));
  return 0;
}
