// Folder macros in texts and folders read from the configuration file: the
// expansion ends, and a text without any macro name stays as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Config.h"
#include "ConfigEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input: the data, tracks and photo folders and the text, split at zero bytes.
  std::string parts[4];
  size_t part = 0;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && part < 3) {
      ++part;
    } else if (data[i] != 0) {
      parts[part] += static_cast<char>(data[i]);
    }
  }
  static TConfigStore store;
  store.Clear();
  TConfig config(&store);
  config.dataFolder.SetValor(parts[0].c_str());
  config.tracksFolder.SetValor(parts[1].c_str());
  config.photoFolder.SetValor(parts[2].c_str());
  DString text(parts[3].c_str());
  const bool changed = config.Decodifica_MacrosZuntemap(text);
  if (!changed && text.Strcmp(parts[3].c_str()) != 0) __builtin_trap();
  return 0;
}
