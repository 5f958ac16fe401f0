/*
 * Fetches a text list of banners and hands it to a callback as AdsData entries. DownloadBanner
 * starts the download with a heap-allocated request as its user pointer; OnDescarga takes that
 * request back, parses the reply with LeeLista and calls the callback. Each request carries the
 * generation it was started in, and CancelDownload moves the generation on, so replies to older
 * requests are dropped.
 */
#include "InAppAds.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ConfigEngine.h"

namespace {

constexpr char kSeparador = '\t';

// An empty field is kept, so "a", two tabs and "b" give "a", "" and "b". There is at least one
// field even for an empty line, which lets LeeLinea read fields[0] unchecked.
std::vector<std::string> Campos(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find(kSeparador, start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

std::string Recorta(const std::string& text) {
  size_t a = 0, b = text.size();
  while (a < b && text[a] == ' ') ++a;
  while (b > a && text[b - 1] == ' ') --b;
  return text.substr(a, b - a);
}

bool TieneControl(const std::string& line) {
  // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, do not look negative and pass
  // for controls.
  for (unsigned char c : line) {
    if (c < 0x20 && c != static_cast<unsigned char>(kSeparador)) return true;
    if (c == 0x7F) return true;
  }
  return false;
}

int32_t Segundos(const std::string& text) {
  if (text.empty()) return InAppAdsController::kSegundosDefecto;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // Text that is not wholly a number, such as "12x", gives the default. A number out of range is
  // clamped instead: "0" gives 1, and an overflow, which strtol turns into its largest value,
  // gives kSegundosMax.
  if (end == text.c_str() || *end != '\0') return InAppAdsController::kSegundosDefecto;
  if (value < 1) return 1;
  return value > InAppAdsController::kSegundosMax ? InAppAdsController::kSegundosMax : static_cast<int32_t>(value);
}

// The folder part of the list's address, with its final "/"; the host's
// root for an address that names a host only.
std::string Carpeta(const DString& base) {
  const std::string text = base.Get_str();
  const size_t scheme = text.find("://");
  const size_t host = scheme == std::string::npos ? 0 : scheme + 3;
  const size_t slash = text.rfind('/');
  if (slash != std::string::npos && slash >= host) return text.substr(0, slash + 1);
  return scheme == std::string::npos ? std::string() : text + "/";
}

std::string Resuelve(const std::string& image, const DString& base) {
  // image must not be empty; LeeLinea has turned such lines away.
  if (image.find("://") != std::string::npos || image[0] == '/') return image;
  return Carpeta(base) + image;
}

// One line of the list into a banner; false when it holds none.
bool LeeLinea(const std::string& raw, const DString& base, AdsData& banner) {
  std::string line = raw;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty() || line[0] == '#') return false;
  if (line.size() > static_cast<size_t>(InAppAdsController::kMaxLinea) || TieneControl(line)) return false;
  const std::vector<std::string> fields = Campos(line);
  const std::string image = Recorta(fields[0]);
  if (image.empty()) return false;
  banner.imagen = Resuelve(image, base).c_str();
  banner.segundos = Segundos(fields.size() > 1 ? Recorta(fields[1]) : std::string());
  // Recorta's result lives only to the end of the statement, so the assignment has to copy the
  // characters.
  banner.enlace = fields.size() > 2 ? Recorta(fields[2]).c_str() : "";
  banner.clave = fields.size() > 3 ? Recorta(fields[3]).c_str() : "";
  return true;
}

}  // namespace

struct InAppAdsController::TPeticion {
  InAppAdsController* controller;
  TAdsCallback callback;
  void* user;
  uint32_t generacion;
  DString base;
};

InAppAdsController::InAppAdsController(const TConfig* config) : m_config(config) {}

InAppAdsController::~InAppAdsController() { CancelDownload(); }

bool InAppAdsController::DownloadBanner(DString& key, int width, int height, float scale, bool landscape,
                                        TAdsCallback callback, void* user) {
  if (callback == nullptr || m_config == nullptr) return false;
  const DString address = m_config->adsServer.GetValor();
  if (address.Length() == 0) return false;
  DString requestKey(key);
  // Size, scale and orientation are part of the key, so requests that differ in them do not share
  // one. The caller's key is left as it was.
  requestKey << ";" << width << "x" << height << ";" << scale << ";" << (landscape ? "landscape" : "portrait");
  auto request = std::make_unique<TPeticion>(TPeticion{this, callback, user, m_generacion.load(), address});
  if (!m_descargador.DownLoadFile(DString(""), address, requestKey, &OnDescarga, request.get(), kMaxBytesLista,
                                  kTiempoMaxMs)) {
    // On a refusal the unique_ptr still owns the request and frees it.
    return false;
  }
  request.release();  // the download's callback owns it now
  ++m_descargas;
  return true;
}

void InAppAdsController::CancelDownload() {
  // Moved on before the downloads are cancelled, so that a callback made during Cancel already
  // finds its request out of date.
  ++m_generacion;
  m_descargador.Cancel(nullptr);
}

void InAppAdsController::OnDescarga(void* user, const TDownloadData* data, const char* reply, bool ok) {
  // Owned from the first line, so the request is freed on each way out, a stale one included.
  std::unique_ptr<TPeticion> request(static_cast<TPeticion*>(user));
  if (request->generacion != request->controller->m_generacion.load()) return;
  VectorS<AdsData> list(10, 2);
  const size_t size = data != nullptr && data->replySize > 0 ? static_cast<size_t>(data->replySize) : 0;
  const bool read = ok && reply != nullptr && LeeLista(reply, size, request->base, list);
  // After a failure the callback is still called, with an empty list and false.
  if (!read) list.Clear(true);
  request->callback(list, request->user, read);
}

bool InAppAdsController::LeeLista(const char* text, size_t size, const DString& base, VectorS<AdsData>& out) {
  out.Clear(true);
  // A zero byte anywhere marks the reply as no text list, and the whole of it is refused.
  if (text == nullptr || std::memchr(text, 0, size) != nullptr) return false;
  size_t start = 0;
  // Only lines that gave a banner count towards kMaxBanners; comments and malformed lines do not.
  while (start < size && out.Count() < kMaxBanners) {
    const char* newline = static_cast<const char*>(std::memchr(text + start, '\n', size - start));
    const size_t end = newline != nullptr ? static_cast<size_t>(newline - text) : size;
    AdsData banner;
    if (LeeLinea(std::string(text + start, end - start), base, banner)) out.Insert(banner);
    // Without a final newline end is size, so start becomes size + 1 and the loop ends: "a\nb" of
    // size 3 gives starts 0, 2 and 4.
    start = end + 1;
  }
  return out.Count() > 0;
}
