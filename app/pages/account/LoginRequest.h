// The engine library's request for a login, read from its parameter string
// ("/service=Name /command=N ..."), and the answer the login page gives
// back as the arguments of an engine command. The password travels only in
// the answer, which nobody logs.
#pragma once

#include <cstdint>

#include "DString.h"

namespace login {

// The service of the system's own accounts.
constexpr const char* kOwnService = "MyWayfen";

struct TLoginRequest {
  DString service;
  DString file;
  DString message;
  int32_t command = 0;
  DString uiCommand;
  DString providerId;
  bool rememberAllowed = true;
  int32_t newRegisterCommand = 0;
  int32_t forgotPasswordCommand = 0;
  bool sendUserCancelled = false;
  DString formats;
  DString provider;
  DString providerName;
  DString credentials;
  bool retryNewRegister = false;
  bool retryLogin = false;
  // The values of a retried new account.
  DString name;
  DString surname;
  DString password;
  bool newsletter = true;

  static TLoginRequest Parse(const DString& parameters);
};

// What the user typed and chose, for the answer.
struct TLoginAnswer {
  DString password;
  bool remember = false;
  DString extra;  // " /facebookLogin" and the like
  bool newAccount = false;
  bool newsletter = false;
  DString name;
  DString surname;
};

// "/pwd=... /remember=... /fitx=...!@ ..." in the order the engine reads.
DString BuildAnswer(const TLoginRequest& request, const TLoginAnswer& answer);

// A login that the services take: at least 5 characters, an "@" after the
// first, a "." at least two characters after the last "@" and at least two
// characters before the end.
bool IsValidEmail(const DString& text);
// Whether a text can travel in its field of the answer: the field's end
// mark (a blank, "!@" or "@") inside it would cut it short and let the rest
// pass for other fields.
bool FitsAnswer(const DString& text, const char* endMark);

}  // namespace login
