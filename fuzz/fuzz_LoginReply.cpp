// The login server's answer as the download hands it over (a text of at
// most the reply limit, or the reason a download failed): any text gives a
// message, "OK" alone none, and a refusal's reason comes back bounded.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ServicioLogin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool ok = (data[0] & 1) != 0;
  const std::string reply(reinterpret_cast<const char*>(data + 1), size - 1);
  const DString error = TServicioLogin::LeeRespuesta(reply.c_str(), ok);
  const size_t shown = static_cast<size_t>(error.Length());
  // The message quotes at most the reply and a sentence of its own.
  if (shown > reply.size() + 64) __builtin_trap();
  if (ok && reply == "OK" && shown != 0) __builtin_trap();
  if (ok && shown == 0 && reply.compare(0, 2, "OK") != 0) __builtin_trap();
  return 0;
}
