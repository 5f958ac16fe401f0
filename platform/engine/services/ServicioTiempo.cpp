/*
 * Asks a configured server for the weather at a position and keeps the latest outcome, which
 * readers copy out under a lock. Each request carries a generation number through the download to
 * its callback, and its outcome is stored only while that number is current, so an old reply
 * cannot replace a newer request. A reply is read as key=value lines and needs both a temperature
 * and a sky. Failures are stored as well, but Informe reports them for a limited time.
 */
#include "ServicioTiempo.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "ConfigEngine.h"
#include "EngineClock.h"
#include "Idioma.h"
#include "LogWriter.h"

namespace {

constexpr double kTemperaturaMin = -90.0;
constexpr double kTemperaturaMax = 60.0;
constexpr double kVientoMax = 500.0;

// The reasons and the hint, in English: the language's own are found by them.
constexpr const char* kSinServidor = "No weather server is set";
constexpr const char* kComoPonerServidor = "Set WeatherServer in ZunteConfig.txt";
constexpr const char* kDireccionMala = "The weather server's address is not valid";
constexpr const char* kSinRespuesta = "The weather server did not answer";
constexpr const char* kNoEsInforme = "The weather server's answer is not a weather report";

bool TieneControl(const std::string& line) {
  for (unsigned char c : line) {
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

std::string Recorta(const std::string& text) {
  size_t a = 0, b = text.size();
  while (a < b && (text[a] == ' ' || text[a] == '\t')) ++a;
  while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t')) --b;
  return text.substr(a, b - a);
}

// A finite number in [low, high] that is the whole text.
bool Numero(const std::string& text, double low, double high, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The end pointer must reach the terminator, so "12abc" is refused, and so are "nan" and "inf",
  // which strtod accepts.
  if (end == text.c_str() || *end != '\0' || !std::isfinite(value)) return false;
  if (value < low || value > high) return false;
  out = value;
  return true;
}

struct TLeidos {
  bool temperatura = false;
  bool cielo = false;
};

// One line into the report; false when the line makes it no report.
bool LeeLinea(std::string line, TServicioTiempo::TInforme& out, TLeidos& leidos) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // One bad line refuses the whole reply, comment lines included. A tab counts as a control
  // character here.
  if (line.size() > static_cast<size_t>(TServicioTiempo::kMaxLinea) || TieneControl(line)) return false;
  if (line.empty() || line[0] == '#') return true;
  const size_t equals = line.find('=');
  // Lines without '=' and unknown keys are skipped, so a server may send more than is read.
  if (equals == std::string::npos) return true;
  const std::string key = Recorta(line.substr(0, equals));
  const std::string value = Recorta(line.substr(equals + 1));
  // The assignment is also the result: a temperature of 75 is over the limit and refuses the whole
  // reply.
  if (key == "temperature") return leidos.temperatura = Numero(value, kTemperaturaMin, kTemperaturaMax, out.temperatura);
  if (key == "wind") return Numero(value, 0.0, kVientoMax, out.viento);
  if (key == "sky") {
    out.cielo = value.c_str();
    // A later sky line replaces an earlier one, and an empty value clears the flag again.
    leidos.cielo = !value.empty();
  } else if (key == "place") {
    out.lugar = value.c_str();
  }
  return true;
}

}  // namespace

// Context of one download, on the heap because it must outlive Pide.
struct TServicioTiempo::TPeticion {
  TServicioTiempo* servicio;
  uint32_t generacion;
};

TServicioTiempo::TServicioTiempo(const TConfig* config) : m_config(config) {}

TServicioTiempo::~TServicioTiempo() {
  ++m_generacion;
  m_descargador.Cancel(nullptr);
}

bool TServicioTiempo::HayServidor() const {
  return m_config != nullptr && m_config->weatherServer.GetValor().Length() > 0;
}

bool TServicioTiempo::Pide(double lat, double lon) {
  // Raised before the cancel, so a late callback of the previous download finds its number stale
  // in Termina.
  const uint32_t generacion = ++m_generacion;
  m_descargador.Cancel(nullptr);
  if (!HayServidor()) {
    TInforme sinServidor;
    sinServidor.estado = kFallido;
    sinServidor.error = TIdiomas::Global().NombreMotor(kSinServidor);
    sinServidor.ayuda = TIdiomas::Global().NombreMotor(kComoPonerServidor);
    LogLine((std::string("Weather: ") + kSinServidor).c_str());
    std::lock_guard<std::mutex> lock(m_lock);
    PonInforme(sinServidor);
    return false;
  }
  const DString server = m_config->weatherServer.GetValor();
  {
    TInforme pidiendo;
    pidiendo.estado = kPidiendo;
    std::lock_guard<std::mutex> lock(m_lock);
    PonInforme(pidiendo);
  }
  DString address(server);
  // Continues a query that the configured address already has instead of starting a second one.
  address << (server.strstr("?") >= 0 ? "&" : "?") << "lat=" << lat << "&lon=" << lon;
  auto request = std::make_unique<TPeticion>(TPeticion{this, generacion});
  // On a false return the unique_ptr still owns the request and frees it.
  if (!m_descargador.DownLoadFile(DString(""), address, DString("weather"), &OnDescarga, request.get(), kMaxBytes,
                                  kTiempoMaxMs)) {
    TInforme fallido;
    fallido.estado = kFallido;
    fallido.error = TIdiomas::Global().NombreMotor(kDireccionMala);
    Termina(generacion, fallido);
    return false;
  }
  request.release();  // the download's callback owns it now
  return true;
}

TServicioTiempo::TInforme TServicioTiempo::Informe() const {
  std::lock_guard<std::mutex> lock(m_lock);
  // An expired failure reads as a default report, while the stored one stays unchanged.
  if (m_informe.estado == kFallido && GetTickCountAdv() - m_fallidoEn >= m_avisoMs) return TInforme();
  return m_informe;
}

void TServicioTiempo::Termina(uint32_t generacion, const TInforme& informe) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (generacion == m_generacion.load()) PonInforme(informe);
}

// The caller must hold m_lock, as it writes the fields that Informe reads.
void TServicioTiempo::PonInforme(const TInforme& informe) {
  m_informe = informe;
  if (informe.estado != kFallido) return;
  m_fallidoEn = GetTickCountAdv();
  // Only the missing-server report carries a hint, so the hint selects how long the notice lasts.
  m_avisoMs = informe.ayuda.Length() > 0 ? kAvisoSinServidorMs : kAvisoFallidoMs;
}

void TServicioTiempo::OnDescarga(void* user, const TDownloadData* data, const char* reply, bool ok) {
  // Takes ownership back, so the request is freed on every path.
  std::unique_ptr<TPeticion> request(static_cast<TPeticion*>(user));
  TInforme informe;
  const size_t size = data != nullptr && data->replySize > 0 ? static_cast<size_t>(data->replySize) : 0;
  if (!ok) {
    informe.estado = kFallido;
    informe.error = TIdiomas::Global().NombreMotor(kSinRespuesta);
  } else if (reply == nullptr || !LeeInforme(reply, size, informe)) {
    // LeeInforme may have filled some fields before refusing, so they are dropped.
    informe = TInforme();
    informe.estado = kFallido;
    informe.error = TIdiomas::Global().NombreMotor(kNoEsInforme);
  }
  if (informe.estado == kFallido) LogLine((std::string("Weather: ") + informe.error.Get_str()).c_str());
  request->servicio->Termina(request->generacion, informe);
}

bool TServicioTiempo::LeeInforme(const char* text, size_t size, TInforme& out) {
  out = TInforme();
  // An embedded null is refused, because the values are later copied through c_str(), which would
  // cut them there.
  if (text == nullptr || size == 0 || std::memchr(text, 0, size) != nullptr) return false;
  TLeidos leidos;
  size_t start = 0;
  while (start < size) {
    const char* newline = static_cast<const char*>(std::memchr(text + start, '\n', size - start));
    const size_t end = newline != nullptr ? static_cast<size_t>(newline - text) : size;
    if (!LeeLinea(std::string(text + start, end - start), out, leidos)) return false;
    // Without a final newline, end equals size and this steps past it, which ends the loop.
    start = end + 1;
  }
  if (!leidos.temperatura || !leidos.cielo) return false;
  out.estado = kListo;
  return true;
}
