/*
 * Logs the user in to a service by asking the configured login server. Solicitud remembers the
 * service and builds the text for the login page; Responde takes the page's answer and starts a
 * download whose reply reaches OnReply, is read by LeeRespuesta and ends in Termina. Termina
 * stores the outcome, tells the user of a failure and fires datosModif with m_cliente, whose flags
 * say how the login ended. The remembered service and the last error are shared under m_lock.
 */
#include "ServicioLogin.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "Comandas.h"
#include "ComandasZuntemap.h"
#include "ConfigEngine.h"
#include "Credentials.h"
#include "EngineRegistrations.h"
#include "EngineRequests.h"
#include "Idioma.h"
#include "LogWriter.h"

namespace {

constexpr char kOwnService[] = "MyWayfen";
// The engine's message-box flags: without waiting, an error.
constexpr int kErrorBoxFlags = kMessageBoxNoWait | 0x2000;
constexpr char kNoServer[] = "No login server is set up for this service.";
// A login server's answer is a line; anything longer is not one.
constexpr uint64_t kMaxReply = 4096;

std::string Encode(const char* text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned type keeps bytes above 127 from becoming negative, which isalnum does not accept
  // and which would index outside kHex. A '+' is 0x2B: 2 and 11 pick '2' and 'B', giving "%2B".
  for (const unsigned char c : std::string(text != nullptr ? text : "")) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

TServicioLogin::TServicioLogin(TConfig& config) : m_config(config), m_servicio(kOwnService) {}

TServicioLogin::~TServicioLogin() {
  // A download holds this object as its user pointer, so it is cancelled before the object goes.
  Cancela();
}

void TServicioLogin::Cancela() {
  m_descargas.Cancel(this);
}

DString TServicioLogin::Solicitud(const char* service) {
  std::lock_guard<std::mutex> lock(m_lock);
  // Both flags are cleared for each new request; otherwise the end of the previous login would be
  // read as the end of this one.
  m_cliente.m_cancelado = false;
  m_cliente.m_terminado = false;
  m_servicio = service != nullptr && service[0] != 0 ? service : kOwnService;
  DString text("/service=");
  text << m_servicio << " /command=" << static_cast<int>(kCmdLoginAnswer);
  // Without a server the answer could only fail: the page says so first.
  if (m_config.loginServer.GetValor().IsEmpty()) text << " /msg=" << TIdiomas::Global().NombreMotor(kNoServer) << "!@";
  return text;
}

DString TServicioLogin::UltimoError() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_error;
}

// Returns an empty text for a login accepted, otherwise the message for the user; Termina relies
// on that to tell the two apart.
DString TServicioLogin::LeeRespuesta(const char* reply, bool ok) {
  if (!ok) return TIdiomas::Global().Rellena("{K333}", {DString(reply != nullptr ? reply : "")});
  std::string text = reply != nullptr ? reply : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  if (text == "OK") return DString();
  // "DENIED " is 7 characters long, so the reason starts at 7 and must not be empty. A reply of
  // several lines, or of 200 characters or more, counts as unreadable.
  if (text.compare(0, 7, "DENIED ") == 0 && text.size() > 7 && text.size() < 200 &&
      text.find_first_of("\r\n") == std::string::npos) {
    return TIdiomas::Global().Rellena("{K334}", {DString(text.substr(7).c_str())});
  }
  return TIdiomas::Global().NombreMotor("The login server's answer cannot be read.");
}

void TServicioLogin::Responde(TCommandZuntemapadv& command) {
  const DString password = command.argumento.GetParam("/pwd=", " ");
  const bool cancelled = command.argumento.strstr("/userCancelled") >= 0;
  // Emptied only after both values are read, so that the password does not stay in the command.
  command.argumento = "";
  if (cancelled) {
    // Cancelling leaves the stored login state and the last error as they were.
    m_cliente.m_cancelado = true;
    EngineCallbacks().datosModif.Fire(&m_cliente, 0);
    return;
  }
  DString service;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    service = m_servicio;
  }
  const DString server = m_config.loginServer.GetValor();
  if (server.IsEmpty()) {
    Termina(service, TIdiomas::Global().NombreMotor(kNoServer));
    return;
  }
  std::string address = server.Get_str();
  address += address.find('?') == std::string::npos ? "?" : "&";
  address += "service=" + Encode(service.Get_str());
  address += "&login=" + Encode(Credentials(service.Get_str()).GetLogin().Get_str());
  address += "&pwd=" + Encode(password.Get_str());
  // The lower limit is applied before the cast: a setting of -5 gives 1 ms, where the cast alone
  // would give over four thousand million.
  const uint32_t timeout = static_cast<uint32_t>(std::max(1, m_config.loginTimeoutMs.GetValor()));
  // A download that cannot start brings no reply, so the login is ended here instead.
  if (!m_descargas.DownLoadFile(DString(), DString(address.c_str()), service, &OnReply, this, kMaxReply, timeout))
    Termina(service, TIdiomas::Global().NombreMotor("The login server cannot be asked."));
}

void TServicioLogin::OnReply(void* user, const TDownloadData* data, const char* reply, bool ok) {
  auto* self = static_cast<TServicioLogin*>(user);
  if (data == nullptr) return;
  // A cancelled download is no refusal: the login state stays and nobody is told.
  if (!ok && reply != nullptr && std::string(reply) == "cancelled") return;
  self->Termina(data->key, LeeRespuesta(reply, ok));
}

void TServicioLogin::Termina(const DString& service, const DString& error) {
  {
    // The lock covers the assignment alone; the message box and the callback below run without it,
    // so they may call UltimoError.
    std::lock_guard<std::mutex> lock(m_lock);
    m_error = error;
  }
  Credentials credentials(service.Get_str());
  credentials.SetLoggedIn(error.IsEmpty());
  if (!error.IsEmpty()) {
    DString line("Login to ");
    line << service << " failed: " << error;
    LogLine(line.Get_str());
    Avisa(error);
  }
  // Set before datosModif fires, so that whoever listens finds the login already finished.
  m_cliente.m_terminado = true;
  EngineCallbacks().datosModif.Fire(&m_cliente, 0);
}

void TServicioLogin::Avisa(const DString& text) {
  PideMessageBox(text.Get_str(), "", kErrorBoxFlags, 0, nullptr);
}

void TServicioLogin::Logout(TCommandZuntemapadv& command) {
  Credentials credentials(command.argumento.Get_str());
  credentials.SetLoggedIn(false);
  // Logged out now all the same; the user hears that a new start may
  // differ.
  if (!credentials.SaveError().IsEmpty()) {
    DString text;
    TIdiomas::Global().TextoClave("{K153}", text);
    Avisa(text << credentials.SaveError());
  }
  EngineCallbacks().datosModif.Fire(nullptr, 0);
}
