// Saving the data tree's changed objects as GPX files, one per object.
#include <cstdio>
#include <ctime>
#include <string>

#include "DatosZuntemap.h"
#include "FicheroITV.h"
#include "StringNomFitx.h"
#include "windows.h"

namespace {

bool Guardable(const TElementoGPS* obj) {
  const TTipoObjetoGPS t = obj->GetTipo();
  return t == kTipoBaliza || t == kTipoTrack || t == kTipoRuta;
}

// Depth first, in tree order.
void Cambiados(const TElementoGPS* node, bool tracks, VectorP<TElementoGPS>& out) {
  for (int i = 0; i < node->NumHijos(); ++i) {
    TElementoGPS* child = node->Hijo(i);
    if (child->IsModified() && Guardable(child) && (child->GetTipo() == kTipoTrack) == tracks)
      out.Insert(child);
    Cambiados(child, tracks, out);
  }
}

std::string Xml(const char* text) {
  std::string out;
  for (const char* p = text; *p != 0; ++p) {
    switch (*p) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += *p;
    }
  }
  return out;
}

std::string Punto(const char* tag, const TPuntoCoord& c, int64_t time) {
  char line[256];
  std::snprintf(line, sizeof(line), "<%s lat=\"%.6f\" lon=\"%.6f\"><ele>%.1f</ele>", tag, c.Lat(), c.Lon(),
                c.Alt());
  std::string out = line;
  if (time > 0) {
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm utc{};
    gmtime_r(&t, &utc);
    std::strftime(line, sizeof(line), "<time>%Y-%m-%dT%H:%M:%SZ</time>", &utc);
    out += line;
  }
  return out;
}

std::string Gpx(const TElementoGPS& obj) {
  std::string body;
  const std::string name = "<name>" + Xml(obj.Name().Get_str()) + "</name>";
  if (obj.GetTipo() == kTipoBaliza) {
    const TBaliza& waypoint = static_cast<const TBaliza&>(obj);
    body = Punto("wpt", waypoint.coord, 0) + name + "<sym>" + Xml(waypoint.Simbolo().Get_str()) + "</sym></wpt>\n";
  } else {
    const bool track = obj.GetTipo() == kTipoTrack;
    body = track ? "<trk>" + name + "<trkseg>\n" : "<rte>" + name + "\n";
    for (const TTrackRutaBase::TPunto& p : static_cast<const TTrackRutaBase&>(obj).Puntos())
      body += Punto(track ? "trkpt" : "rtept", p.coord, p.time) + (track ? "</trkpt>\n" : "</rtept>\n");
    body += track ? "</trkseg></trk>\n" : "</rte>\n";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<gpx version=\"1.1\" creator=\"ZunteWayfen\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n" +
         body + "</gpx>\n";
}

// A file name from an object name: characters a path cannot hold become "_".
std::string NombreFichero(const char* name) {
  std::string out;
  for (const char* p = name; *p != 0; ++p)
    out += std::string("\\/:*?\"<>|").find(*p) == std::string::npos && static_cast<unsigned char>(*p) >= ' ' ? *p
                                                                                                           : '_';
  if (out.empty() || out == "." || out == "..") out = "unnamed";
  return out + ".gpx";
}

bool EscribeEn(const TStringNomFitx& path, const TElementoGPS& obj, DString& error) {
  const std::string text = Gpx(obj);
  TFicheroITV file;
  if (!file.Abre(DString(path), kFitxWrite | kFitxBinary | kFitxTempWrite, &error)) return false;
  const bool written = file.WriteBlock(text.data(), static_cast<int32_t>(text.size()));
  DString closeError;
  if (file.CierraEx(written, &closeError) && written) return true;
  error = "Cannot write ";
  error << path;
  return false;
}

bool Escribe(const DString& folder, const TElementoGPS& obj, DString& error) {
  TStringNomFitx path;
  path.Set_Path_y_Fitx(folder.Get_str(), NombreFichero(obj.Name().Get_str()).c_str());
  return EscribeEn(path, obj, error);
}

bool CreaCarpeta(const DString& folder) {
  std::u16string wide;
  const int n = MultiByteToWideChar(CP_UTF8, 0, folder.Get_str(), -1, nullptr, 0);
  wide.resize(size_t(n > 0 ? n : 1));
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, folder.Get_str(), -1, &wide[0], n);
  return CreateDirectoryW(wide.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace

bool TDatos_Zuntemap::Guarda_Como(const TElementoGPS& obj, const CDString& path, DString& error) {
  if (!Guardable(&obj)) {
    error = "Only waypoints, tracks and routes can be saved";
    return false;
  }
  return EscribeEn(TStringNomFitx(path), obj, error);
}

DString TDatos_Zuntemap::GetCarpetaGuardados() const {
  if (!m_carpetaGuardados.IsEmpty()) return m_carpetaGuardados;
  TStringNomFitx folder;
  if (!folder.Set_Path_AppData()) return DString();
  folder.cd("Saved");
  return folder;
}

int TDatos_Zuntemap::Guarda_Elementos_autoguardar() {
  VectorP<TElementoGPS> tracks(10, 10, false);
  if (GetRaiz() != nullptr) Cambiados(GetRaiz(), true, tracks);
  Guarda_Elementos(tracks, true);
  int saved = 0;
  for (int i = 0; i < tracks.Count(); ++i) saved += tracks.At(i)->IsModified() ? 0 : 1;
  return saved;
}

void TDatos_Zuntemap::GetElemParaGuardar(VectorP<TElementoGPS>& objects) const {
  if (GetRaiz() != nullptr) Cambiados(GetRaiz(), false, objects);
}

bool TDatos_Zuntemap::Guarda_Elementos(const VectorP<TElementoGPS>& objects, bool /*quiet*/,
                                       DString* error) {
  const DString folder = GetCarpetaGuardados();
  DString reason;
  if (folder.IsEmpty() || !CreaCarpeta(folder)) {
    if (error != nullptr) *error = DString("Cannot create the folder for saved data: ") + folder;
    return false;
  }
  bool ok = true;
  for (int i = 0; i < objects.Count(); ++i) {
    TElementoGPS* obj = objects.At(i);
    if (!ElementoGPS_EsValido(obj) || !Guardable(obj)) continue;
    DString failed;
    if (Escribe(folder, *obj, failed)) {
      obj->SetModified(false);
    } else {
      if (reason.IsEmpty()) reason = failed;
      ok = false;
    }
  }
  if (error != nullptr) *error = reason;
  return ok;
}
