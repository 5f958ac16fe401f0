// The engine's side of a login: the request it makes of the login page
// (command 545) and what it does with the page's answer (command 3066):
// it asks the service's login server, on a download thread, whether the
// login and password are right, and marks the service logged in or tells
// the user why not. A server that answers nothing is given up after the
// configured time; the user-interface thread never waits for it. Command
// 3067 logs out of the service named in its argument. The password lives
// only in the request to the server and is never logged or stored.
//
// The server is asked with GET <server>?service=S&login=L&pwd=P (each value
// percent-encoded) and answers "OK" (logged in) or "DENIED <reason>";
// anything else is refused as an unreadable answer.
#pragma once

#include <atomic>
#include <mutex>

#include "DString.h"
#include "ElementoGPS.h"
#include "ThreadFileDownload.h"

class TConfig;
class TCommandZuntemapadv;
struct TDownloadData;

// The account service's client: the object that the engine's data-changed
// callback names when a login ends, so that a page following the login
// (a progress page) knows it is the login that changed and how it ended.
// It belongs to no data tree. A new login request clears both states.
class TClienteCuenta : public TElementoGPS {
 public:
  TClienteCuenta() : TElementoGPS(kTipoCarpeta, "Account service") {}
  // The user left the login page without logging in.
  bool UsuarioCancelo() const { return m_cancelado; }
  // The login server's answer came (logged in or not).
  bool Terminado() const { return m_terminado; }

 private:
  friend class TServicioLogin;
  std::atomic<bool> m_cancelado{false};
  std::atomic<bool> m_terminado{false};
};

class TServicioLogin {
 public:
  explicit TServicioLogin(TConfig& config);
  // Cancels a login in progress and waits for its end.
  ~TServicioLogin();
  TServicioLogin(const TServicioLogin&) = delete;
  TServicioLogin& operator=(const TServicioLogin&) = delete;

  // The parameter string of the login page for the service; its answer
  // comes back as command 3066.
  DString Solicitud(const char* service);
  // The login page's answer (command 3066); the record's argument is
  // emptied, so that no record of the command keeps the password.
  void Responde(TCommandZuntemapadv& command);
  // Command 3067: the service's login is kept, the user is logged out.
  void Logout(TCommandZuntemapadv& command);
  // Ends a login still waiting for its server (no answer reaches anybody).
  void Cancela();

  // What the user was told last, for tests; empty after a login that worked.
  DString UltimoError() const;
  const TClienteCuenta& Cliente() const { return m_cliente; }

  // The server's answer: "" when it logged in, else why not.
  static DString LeeRespuesta(const char* reply, bool ok);

 private:
  static void OnReply(void* user, const TDownloadData* data, const char* reply, bool ok);
  void Termina(const DString& service, const DString& error);
  void Avisa(const DString& text);

  TConfig& m_config;
  mutable std::mutex m_lock;
  DString m_servicio;
  DString m_error;
  TClienteCuenta m_cliente;
  TThreadFileDownload m_descargas;
};
