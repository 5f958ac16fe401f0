/*
 * Keeps the login, the logged-in flag and the remember flag of a service as three settings under a
 * common prefix. The settings live in a store given by the caller or, without one, in the global
 * credential store. Changes to the global store are written to disk at once through Persist, while
 * a caller's store is left for the caller to save. Failures are not returned but left as text in
 * m_saveError.
 */
#include "Credentials.h"

#include <string>

#include "Config.h"
#include "CredentialStore.h"

namespace {

constexpr char kPrefix[] = "Credentials/";
constexpr char kLogin[] = "/login";
constexpr char kLoggedIn[] = "/in";
constexpr char kRemember[] = "/remember";

std::string Key(const DString& service, const char* suffix) {
  return std::string(kPrefix) + service.Get_str() + suffix;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

Credentials::Credentials(const char* service, TVisor_ZuntemapPocket*, TConfigStore* store)
    : m_service(service != nullptr ? service : ""),
      m_store(store != nullptr ? store : &TCredentialStore::Global().Settings()),
      m_ownStore(store == nullptr) {}

// A successful save also clears the error text of an earlier failure.
void Credentials::Persist() {
  if (!m_ownStore) return;
  DString error;
  m_saveError = TCredentialStore::Global().Save(error) ? DString() : error;
}

DString Credentials::GetLogin() const {
  DString login;
  m_store->Get(Key(m_service, kLogin).c_str(), login);
  return login;
}

void Credentials::SetLogin(const char* login) {
  if (login == nullptr || login[0] == 0) {
    // An empty login forgets the service: both flags go with it, so no flag outlives its login.
    m_store->Remove(Key(m_service, kLogin).c_str());
    m_store->Remove(Key(m_service, kLoggedIn).c_str());
    m_store->Remove(Key(m_service, kRemember).c_str());
    Persist();
    return;
  }
  const DString before = GetLogin();
  // A new login also counts as logged in. If either setting is refused, the login is put back
  // below, so a failed second Set does not leave the new name behind.
  if (m_store->Set(Key(m_service, kLogin).c_str(), login) && m_store->Set(Key(m_service, kLoggedIn).c_str(), 1)) {
    Persist();
    return;
  }
  // Past the file's limit: the logins stay as they were, the user is told.
  if (before.IsEmpty()) m_store->Remove(Key(m_service, kLogin).c_str());
  else m_store->Set(Key(m_service, kLogin).c_str(), before.Get_str());
  m_saveError = TCredentialStore::Global().StoreFullText();
}

bool Credentials::IsLogIn() const {
  DString in;
  return !GetLogin().IsEmpty() && m_store->Get(Key(m_service, kLoggedIn).c_str(), in) &&
         in.Strcmp("1") == 0;
}

void Credentials::SetLoggedIn(bool in) {
  // Without a login there is nothing to be logged in to, so no flag is stored.
  if (GetLogin().IsEmpty()) return;
  m_store->Set(Key(m_service, kLoggedIn).c_str(), in ? 1 : 0);
  Persist();
}

bool Credentials::GetRemember() const {
  DString remember;
  return m_store->Get(Key(m_service, kRemember).c_str(), remember) && remember.Strcmp("1") == 0;
}

void Credentials::SetRemember(bool remember) {
  // A missing flag reads as false, so setting false on a new service writes nothing and saves
  // nothing.
  if (GetRemember() == remember) return;
  if (!m_store->Set(Key(m_service, kRemember).c_str(), remember ? 1 : 0)) {
    m_saveError = TCredentialStore::Global().StoreFullText();
    return;
  }
  Persist();
}

void Credentials::GetCredentialServices(VectorP<DString>& services, TConfigStore* store) {
  services.Clear(true);
  TConfigStore& settings = store != nullptr ? *store : TCredentialStore::Global().Settings();
  const std::string prefix = kPrefix;
  for (const auto& setting : settings.Snapshot()) {
    const std::string& key = setting.first;
    // A service is listed once its login is stored and not empty, even when it is logged out.
    if (key.compare(0, prefix.size(), prefix) != 0 || !EndsWith(key, kLogin) || setting.second.empty())
      continue;
    // sizeof(kLogin) counts the closing zero, which the + 1 gives back. "Credentials/mail/login"
    // has 22 characters: 22 - 12 - 7 + 1 leaves 4, "mail".
    const std::string name = key.substr(prefix.size(), key.size() - prefix.size() - sizeof(kLogin) + 1);
    services.Insert(new DString(name.c_str()));
  }
}
