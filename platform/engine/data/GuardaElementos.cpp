// Saving the data tree's changed objects as GPX files, one per object.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "DatosZuntemap.h"
#include "FitxUtils.h"
#include "Idioma.h"
#include "LogWriter.h"
#include "SafeSave.h"
#include "StoreNotices.h"
#include "StringNomFitx.h"
#include "XmlEscape.h"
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
  AppendXmlEscaped(out, text);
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
  std::string name = "<name>" + Xml(obj.Name().Get_str()) + "</name>";
  if (!obj.Origen().IsEmpty()) name += "<src>" + Xml(obj.Origen().Get_str()) + "</src>";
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

// The length of the UTF-8 character at p (1 to 4), 0 when the bytes there
// are not one.
int Utf8Length(const unsigned char* p) {
  int length = 0;
  unsigned int lowest = 0;
  if (p[0] < 0x80) return 1;
  if ((p[0] & 0xE0) == 0xC0) length = 2, lowest = 0x80;
  else if ((p[0] & 0xF0) == 0xE0) length = 3, lowest = 0x800;
  else if ((p[0] & 0xF8) == 0xF0) length = 4, lowest = 0x10000;
  else return 0;
  unsigned int code = p[0] & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    code = (code << 6) | (p[i] & 0x3F);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return code < lowest || code > 0x10FFFF || surrogate ? 0 : length;
}

// The file name an object's name gives, without its extension: characters
// a path cannot hold, control characters and bytes that are no UTF-8
// become "_"; cut, at a character's start, so that any file system takes it.
std::string BaseFichero(const char* name) {
  constexpr size_t kMaxBytes = 120;
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(name);
  while (*p != 0) {
    const int length = Utf8Length(p);
    std::string piece = length == 0 ? "_" : std::string(reinterpret_cast<const char*>(p), size_t(length));
    if (length == 1 && (*p < ' ' || std::string("\\/:*?\"<>|").find(char(*p)) != std::string::npos)) piece = "_";
    if (out.size() + piece.size() > kMaxBytes) break;
    out += piece;
    p += length == 0 ? 1 : length;
  }
  if (out.find_first_not_of(". ") == std::string::npos) out = "unnamed";
  return out;
}

// The object's file in folder: its own file while its name still gives that
// file, else the first file name of its name that no file holds yet, so that
// two objects of one name never share a file.
std::string FicheroLibre(const DString& folder, const TElementoGPS& obj) {
  const std::string base = BaseFichero(obj.Name().Get_str());
  const std::string own = obj.ArchivoGuardado().Get_str();
  if (own == base + ".gpx") return own;
  // "<base> (n).gpx": its own still while its name gives that base.
  const std::string numbered = base + " (";
  if (own.compare(0, numbered.size(), numbered) == 0 && own.size() > numbered.size() + 5 &&
      own.compare(own.size() - 5, 5, ").gpx") == 0 &&
      own.find_first_not_of("0123456789", numbered.size()) == own.size() - 5)
    return own;
  for (int n = 1;; ++n) {
    const std::string file = n == 1 ? base + ".gpx" : base + " (" + std::to_string(n) + ").gpx";
    TStringNomFitx path;
    path.Set_Path_y_Fitx(folder.Get_str(), file.c_str());
    if (!TFitxUtils::FileExistsOnDisk(path)) return file;
  }
}

// The failure text names the file as the platform writes it, with the reason.
bool EscribeEn(const TStringNomFitx& path, const TElementoGPS& obj, DString& error) {
  const std::string native = EngineNativePath(path.Get_str());
  DString reason;
  if (SaveFileSafely(native, Gpx(obj), static_cast<size_t>(TDatos_Zuntemap::kMaxGpxBytes), reason)) return true;
  error = SaveFailureText(native, reason);
  return false;
}

// Writes the object to its file; a file it was saved to before under
// another name goes once the new one is complete.
bool Escribe(const DString& folder, TElementoGPS& obj, DString& error) {
  const std::string file = FicheroLibre(folder, obj);
  TStringNomFitx path;
  path.Set_Path_y_Fitx(folder.Get_str(), file.c_str());
  if (!EscribeEn(path, obj, error)) return false;
  const DString old(obj.ArchivoGuardado());
  obj.SetArchivoGuardado(file.c_str());
  if (old.IsEmpty() || old.Strcmp(file.c_str()) == 0) return true;
  TStringNomFitx oldPath;
  oldPath.Set_Path_y_Fitx(folder.Get_str(), old.Get_str());
  if (!TFitxUtils::Delete_File(oldPath) && TFitxUtils::FileExistsOnDisk(oldPath)) {
    DString line("Saved data: cannot remove the earlier file ");
    line << oldPath;
    LogLine(line.Get_str());
  }
  return true;
}

// False with the system's reason when the folder is not there afterwards.
bool CreaCarpeta(const DString& folder, DString& reason) {
  std::u16string wide;
  const int n = MultiByteToWideChar(CP_UTF8, 0, folder.Get_str(), -1, nullptr, 0);
  wide.resize(size_t(n > 0 ? n : 1));
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, folder.Get_str(), -1, &wide[0], n);
  if (CreateDirectoryW(wide.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) return true;
  const int code = errno;
  reason = code != 0 ? std::strerror(code) : "the folder cannot be created";
  return false;
}

}  // namespace

bool TDatos_Zuntemap::Guarda_Como(const TElementoGPS& obj, const CDString& path, DString& error) {
  if (!Guardable(&obj)) {
    error = TIdiomas::Global().NombreMotor("Only waypoints, tracks and routes can be saved");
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

int TDatos_Zuntemap::Guarda_Elementos_autoguardar(VectorP<TElementoGPS>* saved) {
  VectorP<TElementoGPS> tracks(10, 10, false);
  if (GetRaiz() != nullptr) Cambiados(GetRaiz(), true, tracks);
  DString error;
  if (!Guarda_Elementos(tracks, true, &error)) {
    DString line("Saved data: a recorded track could not be saved: ");
    line << error;
    LogLine(line.Get_str());
  }
  int count = 0;
  for (int i = 0; i < tracks.Count(); ++i) {
    TElementoGPS* track = tracks.At(i);
    if (!ElementoGPS_EsValido(track) || track->IsModified()) continue;
    ++count;
    if (saved != nullptr) saved->Insert(track);
  }
  return count;
}

void TDatos_Zuntemap::GetElemParaGuardar(VectorP<TElementoGPS>& objects) const {
  if (GetRaiz() == nullptr) return;
  Cambiados(GetRaiz(), false, objects);
  // Left changed only when their auto-save failed: the user decides.
  Cambiados(GetRaiz(), true, objects);
}

bool TDatos_Zuntemap::Guarda_Elementos(const VectorP<TElementoGPS>& objects, bool /*quiet*/,
                                       DString* error) {
  const DString folder = GetCarpetaGuardados();
  DString reason;
  DString folderReason("no folder for saved data");
  if (folder.IsEmpty() || !CreaCarpeta(folder, folderReason)) {
    if (error != nullptr) *error = SaveFailureText(EngineNativePath(folder.Get_str()), folderReason);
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
