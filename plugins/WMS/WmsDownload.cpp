#include "WmsDownload.h"

#include <cstring>
#include <string>

#include "PlugInInterface.h"
#include "StringNomFitx.h"
#include "Temps.h"
#include "XmlReader.h"

namespace {

constexpr double kTokenLifetime = 540.0;  // seconds
constexpr size_t kHostErrorSize = 100;
constexpr int kMaxTokenLength = 4096;

struct TServiceToken {
  DString token;
  TTempsLocal time;  // the empty date until first used
};

// Plain statics: they go with the plug-in when the host unloads it.
TServiceToken& Token() {
  static TServiceToken token;
  return token;
}

// Copies a host text that may lack its terminator.
void CopyText(char* to, size_t toSize, const char* from, size_t fromSize) {
  if (!to || toSize == 0) return;
  size_t n = strnlen(from, fromSize);
  if (n >= toSize) n = toSize - 1;
  std::memcpy(to, from, n);
  to[n] = 0;
}

bool Unreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// The token as it may stand in a query: anything but plain characters is
// escaped, so that a strange answer cannot add parameters to the request.
// Built apart and appended once: appending to the URL character by
// character would measure the whole URL on every append.
void AppendEscaped(DString& url, const CDString& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(static_cast<size_t>(text.Length()) * 3);
  for (const char* p = text.Get_str(); *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (Unreserved(*p)) {
      escaped += *p;
    } else {
      escaped += '%';
      escaped += kHex[c >> 4];
      escaped += kHex[c & 15];
    }
  }
  url << escaped.c_str();
}

// Fetches a new token into the process-wide state; false with the message.
bool FetchToken(const TWmsRaster& raster, DString& error) {
  TStringNomFitx file("prova_ign.temp");
  file.Set_Path(WmsSession().tempFolder.Get_str());
  DString url("http://");
  url << AgencyTokenHost() << "/getToken?key=" << raster.serviceKey;
  char hostError[kHostErrorSize] = {};
  if (!DownloadToFile(raster.download, url.Get_str(), file.Get_str(), hostError, sizeof hostError, 0)) {
    error = hostError;
    return false;
  }
  if (!ReadTokenFile(file.Get_str(), Token().token)) {
    error = "Error reading xml jeton file";
    return false;
  }
  // Sent with every tile: a token this long is no token.
  if (Token().token.Length() > kMaxTokenLength) {
    Token().token = "";
    error = "The service token is too long";
    return false;
  }
  return true;
}

// A node without text is no token either.
bool TakeToken(TXmlNode& root, DString& token) {
  TXmlNode* node = root.FindByName("token");
  if (!node || node->value.IsEmpty()) return false;
  token = node->value;
  return true;
}

// The current token, fetched when there is none or it expired.
bool CurrentToken(const TWmsRaster& raster, DString& error) {
  TServiceToken& t = Token();
  TTempsLocal now;
  now.SetNow();
  if (t.time.IsNull()) t.time = now;
  const double age = now - t.time;
  // A clock set back counts as expiry too, or the token would live on.
  if (age > kTokenLifetime || age < 0) {
    t.time = now;
    t.token = "";
  }
  if (!t.token.IsEmpty()) return true;
  return FetchToken(raster, error);
}

}  // namespace

bool ReadTokenFile(const char* file, DString& token) {
  TXmlReader reader;
  TXmlNode root("Token IGN");
  DString parseError;
  return reader.LoadFile(file, root, parseError) && TakeToken(root, token);
}

bool ReadTokenText(const char* data, size_t size, DString& token) {
  TXmlReader reader;
  TXmlNode root("Token IGN");
  DString parseError;
  return reader.ParseBuffer(data, size, "token", root, parseError) && TakeToken(root, token);
}

TWmsSession& WmsSession() {
  static TWmsSession session;
  return session;
}

bool DownloadToFile(TPlugInDownloadService* service, const char* url, const char* file, char* error,
                    size_t errorSize, uint32_t passThrough) {
  if (!service || !service->download) {
    CopyText(error, errorSize, "No download service", sizeof "No download service");
    return false;
  }
  TPlugInDownloadRequest request;
  std::memset(&request, 0, sizeof request);
  request.size = sizeof request;
  request.mode = kPlugInDownloadToFile;
  request.url = url;
  request.passThrough = passThrough;
  request.file = file;
  if (service->download(service->context, &request) != 0) return true;
  CopyText(error, errorSize, request.error, sizeof request.error);
  return false;
}

bool BuildTileUrl(const TWmsRaster& raster, TWmsPoint p1, TWmsPoint p2, int32_t width, int32_t height, DString& url,
                  DString& error) {
  url = raster.web;
  url.SetPrecision_Floats(9);
  url << "&width=" << width << "&height=" << height << raster.params;
  url << "&bbox=" << p1.x << "," << p1.y << "," << p2.x << "," << p2.y;
  if (raster.serviceKey.IsEmpty()) return true;
  if (!CurrentToken(raster, error)) return false;
  url << "&gppkey=";
  AppendEscaped(url, Token().token);
  return true;
}
