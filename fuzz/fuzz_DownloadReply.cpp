// Untrusted http replies as the downloader reads them: header lines (the
// input up to its first empty line), then the body in the pieces the network
// might bring, decoded from whatever encoding the headers name into a sink
// with a small limit. Must end with the bytes or a reason, never read or
// write out of bounds, never keep more than the limit.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "DownloadSink.h"
#include "HttpReply.h"

namespace {

constexpr uint64_t kLimit = 256 * 1024;
constexpr size_t kPiece = 113;  // odd, so pieces cut the encodings anywhere

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  DownloadSink sink(DString(), kLimit);
  DString error;
  if (!sink.Open(error)) return 0;
  HttpReply reply(sink);
  size_t at = 0;
  while (at < size) {
    const void* found = std::memchr(text + at, '\n', size - at);
    const size_t end = found ? static_cast<size_t>(static_cast<const char*>(found) - text) + 1 : size;
    const size_t length = end - at;
    const bool blank = length <= 2 && (text[at] == '\n' || text[at] == '\r');
    if (!reply.Header(text + at, length)) return 0;
    at = end;
    if (blank) break;
  }
  for (; at < size; at += kPiece) {
    if (!reply.Body(text + at, size - at < kPiece ? size - at : kPiece)) return 0;
  }
  reply.Finish();
  if (sink.Memory().size() > kLimit) __builtin_trap();
  return 0;
}
