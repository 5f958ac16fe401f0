// Opening GPX files into the data tree: each file becomes a folder of its
// waypoints, tracks and routes, shown on the map; the saved-data folder's
// files come back into the folders of their kinds.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "DatosZuntemap.h"
#include "FicheroITV.h"
#include "Idioma.h"
#include "SafeSave.h"
#include "StringNomFitx.h"
#include "XmlReader.h"

namespace {

// Larger files are not opened (no GPX a handheld records comes near).
constexpr int64_t kMaxBytes = TDatos_Zuntemap::kMaxGpxBytes;

// An attribute or child element's value; null when absent.
const TXmlNode* Child(const TXmlNode& node, const char* name, bool attribute) {
  for (int i = 0; i < node.ChildCount(); ++i) {
    const TXmlNode* c = node.ChildAt(i);
    if ((c->isElement == 0) == attribute && c->name.Strcmp(name) == 0) return c;
  }
  return nullptr;
}

// The whole text must be a finite number (blanks around it allowed).
bool Number(const TXmlNode* node, double& value) {
  if (node == nullptr || node->value.IsEmpty()) return false;
  DString text(node->value);
  text.Saca_Espacios_AntesDespues();
  const char* start = text.Get_str();
  char* end = nullptr;
  value = std::strtod(start, &end);
  return end != start && *end == 0 && std::isfinite(value);
}

// "2026-06-01T07:30:00Z" (fractions of a second ignored); 0 when unreadable.
int64_t Time(const TXmlNode* node) {
  if (node == nullptr) return 0;
  std::tm t{};
  if (std::sscanf(node->value.Get_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &t.tm_year, &t.tm_mon, &t.tm_mday,
                  &t.tm_hour, &t.tm_min, &t.tm_sec) != 6)
    return 0;
  t.tm_year -= 1900;
  t.tm_mon -= 1;
  if (t.tm_mon < 0 || t.tm_mon > 11 || t.tm_mday < 1 || t.tm_mday > 31) return 0;
  return static_cast<int64_t>(timegm(&t));
}

// A point of the element (wpt, trkpt, rtept); false without a valid position.
bool Point(const TXmlNode& node, TPuntoCoord& point, int64_t& time) {
  double lat = 0, lon = 0, ele = 0;
  if (!Number(Child(node, "lat", true), lat) || !Number(Child(node, "lon", true), lon)) return false;
  if (lat < -90.0 || lat > 90.0 || lon < -180.0 || lon > 180.0) return false;
  if (!Number(Child(node, "ele", false), ele) || std::fabs(ele) > 100000.0) ele = 0.0;
  point = TPuntoCoord(lon, lat, ele);
  time = Time(Child(node, "time", false));
  return true;
}

void Name(const TXmlNode& node, TElementoGPS& obj, const char* fallback, int number) {
  const TXmlNode* name = Child(node, "name", false);
  if (name != nullptr && !name->value.IsEmpty()) {
    obj.SetName(name->value.Get_str());
    return;
  }
  char text[64];
  std::snprintf(text, sizeof(text), "%s %d", fallback, number);
  obj.SetName(text);
}

// The points of every child element named pointName, also inside segments.
void Points(const TXmlNode& node, const char* pointName, TTrackRutaBase& path) {
  for (int i = 0; i < node.ChildCount(); ++i) {
    const TXmlNode& c = *node.ChildAt(i);
    if (c.isElement == 0) continue;
    TPuntoCoord point;
    int64_t time = 0;
    if (c.name.Strcmp(pointName) == 0 && Point(c, point, time)) path.AnyadePunto(point, time);
    if (c.name.Strcmp("trkseg") == 0) Points(c, pointName, path);
  }
}

bool EmpiezaPor(const char* text, const char* prefix) {
  return Dstrnicmp(text, prefix, static_cast<int>(std::strlen(prefix))) == 0;
}

// Where a link points: web addresses and absolute paths as written, a
// "file://" address as its path, a relative path inside folder.
DString DestinoEnlace(const char* href, const char* folder) {
  if (EmpiezaPor(href, "http://") || EmpiezaPor(href, "https://")) return DString(href);
  if (EmpiezaPor(href, "file://")) href += 7;
  const bool absolute = href[0] == '/' || href[0] == '\\' || (href[0] != 0 && href[1] == ':');
  if (absolute || folder[0] == 0) return DString(href);
  TStringNomFitx path;
  path.Set_Path_y_Fitx(folder, href);
  return path;
}

// The waypoint's links ("<link href><text>"), at most kMaxAdjuntos.
void Enlaces(const TXmlNode& node, TBaliza& waypoint, const char* folder) {
  constexpr int kMaxAdjuntos = 16;
  for (int i = 0; i < node.ChildCount() && int(waypoint.Adjuntos().size()) < kMaxAdjuntos; ++i) {
    const TXmlNode& c = *node.ChildAt(i);
    if (c.isElement == 0 || c.name.Strcmp("link") != 0) continue;
    const TXmlNode* href = Child(c, "href", true);
    if (href == nullptr || href->value.IsEmpty()) continue;
    const TXmlNode* text = Child(c, "text", false);
    const DString target = DestinoEnlace(href->value.Get_str(), folder);
    waypoint.AnyadeAdjunto(target.Get_str(), text != nullptr ? text->value.Get_str() : "");
  }
}

TElementoGPS* Objeto(const TXmlNode& node, int number, const char* folder) {
  TPuntoCoord point;
  int64_t time = 0;
  if (node.name.Strcmp("wpt") == 0) {
    if (!Point(node, point, time)) return nullptr;
    TBaliza* waypoint = new TBaliza("", point);
    Name(node, *waypoint, "Waypoint", number);
    const TXmlNode* symbol = Child(node, "sym", false);
    if (symbol != nullptr) waypoint->SetSimbolo(symbol->value.Get_str());
    Enlaces(node, *waypoint, folder);
    return waypoint;
  }
  const bool track = node.name.Strcmp("trk") == 0;
  if (!track && node.name.Strcmp("rte") != 0) return nullptr;
  TTrackRutaBase* path = new TTrackRutaBase(track ? kTipoTrack : kTipoRuta, "");
  Points(node, track ? "trkpt" : "rtept", *path);
  if (path->Puntos().empty()) {
    delete path;
    return nullptr;
  }
  Name(node, *path, track ? "Track" : "Route", number);
  return path;
}

// Objeto, with what the object was made from when the file says.
TElementoGPS* ObjetoConOrigen(const TXmlNode& node, int number, const char* folder) {
  TElementoGPS* obj = Objeto(node, number, folder);
  const TXmlNode* origin = obj != nullptr ? Child(node, "src", false) : nullptr;
  if (origin != nullptr) obj->SetOrigen(origin->value.Get_str());
  return obj;
}

// The waypoints, tracks and routes of GPX text, new (the caller owns them);
// false with the reason when the text is no XML.
bool LeeObjetos(const char* data, size_t size, const char* name, const char* gpxFolder,
                std::vector<TElementoGPS*>& objects, DString& error) {
  TXmlNode root;
  TXmlReader reader;
  if (!reader.ParseBuffer(data != nullptr ? data : "", data != nullptr ? size : 0, name, root, error))
    return false;
  const TXmlNode* gpx = root.FindByName("gpx");
  for (int i = 0; gpx != nullptr && i < gpx->ChildCount(); ++i) {
    const TXmlNode& node = *gpx->ChildAt(i);
    if (node.isElement == 0) continue;
    TElementoGPS* obj = ObjetoConOrigen(node, int(objects.size()) + 1, gpxFolder != nullptr ? gpxFolder : "");
    if (obj != nullptr) objects.push_back(obj);
  }
  return true;
}

// The object of the folder that the engine made from origin and that no
// saved file holds yet; null when none.
TElementoGPS* HechoDe(const TElementoGPS& folder, const DString& origin) {
  for (int i = 0; !origin.IsEmpty() && i < folder.NumHijos(); ++i) {
    TElementoGPS* child = folder.Hijo(i);
    if (child->Origen().Strcmp(origin.Get_str()) == 0 && child->ArchivoGuardado().IsEmpty()) return child;
  }
  return nullptr;
}

}  // namespace

int TDatos_Zuntemap::AbreGpx(const char* data, size_t size, const char* name, DString& error,
                             const char* gpxFolder) {
  std::vector<TElementoGPS*> objects;
  if (!LeeObjetos(data, size, name, gpxFolder, objects, error)) return 0;
  if (objects.empty() || GetRaiz() == nullptr) {
    for (TElementoGPS* obj : objects) delete obj;
    error = TIdiomas::Global().Rellena("{K322}", {DString(name)});
    return 0;
  }
  TElementoGPS* folder = new TElementoGPS(kTipoCarpeta, name);
  for (TElementoGPS* obj : objects) {
    obj->Activate();
    folder->AnyadeHijo(obj);
  }
  GetRaiz()->AnyadeHijo(folder);
  m_ultimoAbierto = objects.front();
  error = "";
  return int(objects.size());
}

TElementoGPS* TDatos_Zuntemap::CarpetaDe(const TElementoGPS& obj) const {
  if (obj.GetTipo() == kTipoBaliza) return GetRaizBalizas();
  if (obj.GetTipo() == kTipoTrack) return GetCarpetaTracks();
  if (obj.GetTipo() == kTipoRuta) return GetCarpetaRutas();
  return nullptr;
}

void TDatos_Zuntemap::PonGuardado(TElementoGPS* obj, const char* file) {
  TElementoGPS* folder = CarpetaDe(*obj);
  if (folder == nullptr) {
    delete obj;
    return;
  }
  obj->SetArchivoGuardado(file);
  obj->SetModified(false);
  obj->Activate();
  // A saved copy of one of the engine's own objects takes its place.
  TElementoGPS* made = HechoDe(*folder, obj->Origen());
  const int at = made != nullptr ? folder->IndiceHijo(made) : -1;
  if (made != nullptr && folder->QuitaHijo(made)) delete made;
  folder->AnyadeHijo(obj, at);
}

int TDatos_Zuntemap::CargaGuardados(DString& error) {
  error = "";
  const DString folder = GetCarpetaGuardados();
  std::vector<std::string> files;
  std::error_code code;
  for (const auto& entry : std::filesystem::directory_iterator(EngineNativePath(folder.Get_str()), code)) {
    const std::string file = entry.path().filename().string();
    if (entry.is_regular_file(code) && file.size() > 4 && Dstrnicmp(file.c_str() + file.size() - 4, ".gpx", 4) == 0)
      files.push_back(file);
  }
  std::sort(files.begin(), files.end());
  int loaded = 0;
  for (const std::string& file : files) {
    TStringNomFitx path;
    path.Set_Path_y_Fitx(folder.Get_str(), file.c_str());
    std::string text;
    std::vector<TElementoGPS*> objects;
    DString reason;
    if (!ReadWholeFile(EngineNativePath(path.Get_str()), text, size_t(kMaxBytes), reason) ||
        !LeeObjetos(text.data(), text.size(), file.c_str(), "", objects, reason)) {
      if (!error.IsEmpty()) error << "; ";
      error << reason;
      continue;
    }
    // Only a file of one object is that object's own file.
    const char* own = objects.size() == 1 ? file.c_str() : "";
    for (TElementoGPS* obj : objects) PonGuardado(obj, own);
    loaded += int(objects.size());
  }
  QuitaBorrados(error);
  return loaded;
}

int TDatos_Zuntemap::AbreArchivo(const CDString& path, DString& error) {
  if (TMapaRaster::EsRaster(path)) return AbreMapaRaster(path, error);
  TFicheroITV file;
  if (!file.Abre(DString(path), kFitxRead | kFitxBinary, &error)) return 0;
  const int64_t size = file.FileSize64();
  if (size < 0 || size > kMaxBytes) {
    error = TIdiomas::Global().Rellena("{K314}", {DString(path)});
    return 0;
  }
  std::vector<char> bytes(size_t(size) + 1, 0);
  if (size > 0 && !file.ReadBlock(bytes.data(), int32_t(size))) {
    error = TIdiomas::Global().Rellena("{K320}", {DString(path)});
    return 0;
  }
  const TStringNomFitx name(path);
  return AbreGpx(bytes.data(), size_t(size), name.nom_fitx_ext().Get_str(), error, name.npath().Get_str());
}
