// The login of one online service, kept in the engine's configuration. The
// password never is: it goes to the service and is forgotten.
#pragma once

#include "DString.h"
#include "Vectors.h"

class TConfigStore;
class TVisor_ZuntemapPocket;

class Credentials {
 public:
  // store null: the engine's own configuration. The map view is accepted
  // for the callers and not used.
  explicit Credentials(const char* service, TVisor_ZuntemapPocket* visor = nullptr,
                       TConfigStore* store = nullptr);

  DString GetLogin() const;
  // Stores the login; an empty one forgets the service.
  void SetLogin(const char* login);
  // Logged in: a login is stored and the service has not been logged out.
  bool IsLogIn() const;
  void SetLoggedIn(bool in);
  const DString& Service() const { return m_service; }

  // Replaces services with the names of the services that have a stored
  // login, sorted.
  static void GetCredentialServices(VectorP<DString>& services, TConfigStore* store = nullptr);

 private:
  DString m_service;
  TConfigStore* m_store;
};
