// The engine library's login parameter string: any text parses, and the
// answer built from it names no field the page did not write.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pages/account/LoginRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const login::TLoginRequest request = login::TLoginRequest::Parse(DString(text.c_str()));
  login::TLoginAnswer answer;
  answer.password = request.password;
  answer.name = request.name;
  answer.newAccount = request.retryNewRegister;
  login::BuildAnswer(request, answer);
  login::IsValidEmail(request.service);
  return 0;
}
