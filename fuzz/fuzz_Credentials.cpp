// Untrusted credential files: opening must refuse what is not sound without
// reading outside the bytes, and what it opens must seal to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "ConfigFile.h"
#include "CredentialStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string text;
  DString error;
  if (!TCredentialStore::Open(bytes, text, error)) return 0;
  std::map<std::string, std::string> settings;
  TConfigFile::Parse(text, settings, error);
  std::string again;
  if (!TCredentialStore::Open(TCredentialStore::Seal(text, std::string(16, 'x')), again, error) || again != text)
    std::abort();
  return 0;
}
