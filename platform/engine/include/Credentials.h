// The login of one online service, kept in the engine's credential store
// (TCredentialStore, a file of its own in the user's data folder) unless a
// caller hands another store. The password never is kept: it goes to the
// service and is forgotten.
#pragma once

#include "DString.h"
#include "Vectors.h"

class TConfigStore;
class TVisor_ZuntemapPocket;

class Credentials {
 public:
  // store null: the engine's credential store, saved at each change. The map
  // view is accepted for the callers and not used.
  explicit Credentials(const char* service, TVisor_ZuntemapPocket* visor = nullptr,
                       TConfigStore* store = nullptr);

  DString GetLogin() const;
  // Stores the login; an empty one forgets the service.
  void SetLogin(const char* login);
  // Why the last change could not be saved (the previous file stays);
  // empty when it was.
  const DString& SaveError() const { return m_saveError; }
  // Logged in: a login is stored and the service has not been logged out.
  bool IsLogIn() const;
  void SetLoggedIn(bool in);
  // The login form's "remember me" choice for the service (off until set).
  bool GetRemember() const;
  void SetRemember(bool remember);
  const DString& Service() const { return m_service; }

  // Replaces services with the names of the services that have a stored
  // login, sorted.
  static void GetCredentialServices(VectorP<DString>& services, TConfigStore* store = nullptr);

 private:
  // Writes the credential store after a change to it.
  void Persist();

  DString m_service;
  TConfigStore* m_store;
  bool m_ownStore;
  DString m_saveError;
};
