#include "LoginRequest.h"

namespace login {

namespace {

bool HasFlag(const DString& parameters, const char* flag) { return parameters.strstr(flag) >= 0; }

// Flags that count only after the string's first character.
bool HasLaterFlag(const DString& parameters, const char* flag) { return parameters.strstrpos(flag, 1) >= 1; }

int32_t Number(const DString& parameters, const char* key) { return parameters.GetParam(key, " ").atoi(); }

}  // namespace

TLoginRequest TLoginRequest::Parse(const DString& p) {
  TLoginRequest r;
  r.service = p.GetParam("/service=", " ");
  r.file = p.GetParam("/fitx=", "!@");
  r.message = p.GetParam("/msg=", "!@");
  r.command = Number(p, "/command=");
  r.uiCommand = p.GetParam("/UICommand=", "#@#");
  r.providerId = p.GetParam("/providerId=", "!@");
  r.rememberAllowed = !HasFlag(p, "/hideRememberButton");
  r.newRegisterCommand = Number(p, "/showNewRegister:");
  r.forgotPasswordCommand = Number(p, "/showRememberPassword:");
  r.sendUserCancelled = HasLaterFlag(p, "/sendUserCancelled");
  r.formats = p.GetParam("/formats=", " ");
  r.provider = p.GetParam("/provider=", " ");
  r.providerName = p.GetParam("/providerName=", "@");
  r.credentials = p.GetParam("/credentials=", " ");
  r.retryNewRegister = HasFlag(p, "/retryNewRegister") || HasLaterFlag(p, "/errorFBRegister");
  r.retryLogin = HasFlag(p, "/retryUserLogin") || HasLaterFlag(p, "/errorFBLogin");
  if (r.retryNewRegister) {
    r.name = p.GetParam("/name=", "!@");
    r.surname = p.GetParam("/surname=", "!@");
    r.password = p.GetParam("/pwd=", " ");
    r.newsletter = Number(p, "/newsletter=") == 1;
  }
  return r;
}

DString BuildAnswer(const TLoginRequest& r, const TLoginAnswer& a) {
  DString text("/pwd=");
  text << a.password << " /remember=" << a.remember;
  text << " /fitx=" << r.file << "!@";
  text << " /providerId=" << r.providerId << "!@";
  text << " /formats=" << r.formats;
  text << " /provider=" << r.provider;
  text << " /providerName=" << r.providerName << "@";
  text << " /credentials=" << r.credentials;
  text << a.extra;
  if (a.newAccount) {
    text << " /newsletter=" << (a.newsletter ? 1 : 0);
    text << " /name=" << a.name << "!@";
    text << " /surname=" << a.surname << "!@";
  }
  return text;
}

bool IsValidEmail(const DString& text) {
  const int length = text.Length();
  int at = -1, dot = -1;
  for (int i = 0; i < length; ++i) {
    if (text[i] == '@') at = i;
    if (text[i] == '.') dot = i;
  }
  return length >= 5 && dot <= length - 2 && at >= 1 && at < dot - 1;
}

bool FitsAnswer(const DString& text, const char* endMark) {
  return text.strstr(endMark) < 0 && text.strstr(" /") < 0;
}

}  // namespace login
