// Reads arbitrary bytes as the queued completion of an image download.
#include <cstddef>
#include <cstdint>
#include <string>

#include "PDAUIEngineDownloadEvent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TDownloadCompletion completion;
  ParseDownloadCompletion(DString((kDownloadCompletionEvent + text).c_str()), completion);
  return 0;
}
