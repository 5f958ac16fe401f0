// Untrusted key files: any bytes read as a key file either load or leave
// the definitions alone, and the commands they load read as command texts.
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzTempFolder.h"
#include "PDAUIEngineCommandText.h"
#include "skin/PDAUIEngineKeysManager.h"
#include "winfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzTempFolder() + "/keys.cxml";
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  TPDAUIEngineKeysManager keys(nullptr);
  keys.LoadKeyDefinitions(DString(zw_path::FromNative(path).c_str()));
  for (int i = 0; i < keys.definitions.Count(); ++i) {
    keys.TranslateKey(keys.definitions.At(i)->key);
    // A definition's command is read as the key selector and the engine-command hook read it.
    TEngineCommandText command;
    if (ParseEngineCommandText(keys.definitions.At(i)->command, command)) command.Id();
  }
  return 0;
}
