// The map files the user opened come back at the next start: the map list
// of the saved-data folder names each one, written as a map opens and as
// one is deleted from the tree.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "DatosZuntemap.h"
#include "EngineRequests.h"
#include "Idioma.h"
#include "ListaLineas.h"
#include "LogWriter.h"
#include "MapaRaster.h"
#include "SafeSave.h"
#include "StringNomFitx.h"
#include "UserTextFile.h"

namespace {

constexpr size_t kMaxBytesMapas = 1024 * 1024;
TStringNomFitx RutaMapas(const DString& folder) {
  TStringNomFitx path;
  path.Set_Path_y_Fitx(folder.Get_str(), TDatos_Zuntemap::kArchivoMapas);
  return path;
}

bool LeeListaMapas(const DString& folder, std::vector<std::string>& paths, DString& error) {
  return LoadUserTextFile(
      RutaMapas(folder).Get_str(), kMaxBytesMapas, "Map list", "the maps opened do not come back",
      [&paths](const std::string& text, DString& reason) { return TDatos_Zuntemap::LeeMapas(text, paths, reason); },
      error);
}

// The user hears, in their language, that the map opened now will not be
// there at the next start, and why.
void TellNotKept(const CDString& path, const DString& reason) {
  DString text;
  TIdiomas::Global().TextoClave("{K150}", text);
  text << path << " (" << reason << ")";
  PideMessageBox(text.Get_str(), "", kMessageBoxNoWait, 0, nullptr);
}

}  // namespace

bool TDatos_Zuntemap::LeeMapas(const std::string& text, std::vector<std::string>& paths, DString& error) {
  return LeeListaLineas(text, kCabeceraMapas, paths, error);
}

int TDatos_Zuntemap::AbreMapaRaster(const CDString& path, DString& error) {
  if (PonMapaRaster(path, error) == 0) return 0;
  DString notKept;
  if (!AnotaMapa(path.Get_str(), true, notKept)) TellNotKept(path, notKept);
  return 1;
}

bool TDatos_Zuntemap::MapaAbierto(const char* path) const {
  const TElementoGPS* maps = GetCarpetaMapas();
  for (int i = 0; maps != nullptr && i < maps->NumHijos(); ++i) {
    const auto* map = dynamic_cast<const TMapaFichero*>(maps->Hijo(i));
    if (map != nullptr && map->Raster() != nullptr && map->Fichero().Strcmp(path) == 0) return true;
  }
  return false;
}

bool TDatos_Zuntemap::AnotaMapa(const char* path, bool opened, DString& error) const {
  const DString folder = GetCarpetaGuardados();
  std::vector<std::string> paths;
  DString unread;
  if (!LeeListaMapas(folder, paths, unread)) LogLine(unread.Get_str());
  // A file opened again (a second map of it, or once more at start) is
  // listed once.
  auto found = std::find(paths.begin(), paths.end(), std::string(path));
  if (opened == (found != paths.end())) return true;
  if (opened) {
    paths.push_back(path);
  } else {
    paths.erase(found);
  }
  std::error_code code;
  std::filesystem::create_directories(EngineNativePath(folder.Get_str()), code);
  if (SaveFileSafely(EngineNativePath(RutaMapas(folder).Get_str()), EscribeListaLineas(kCabeceraMapas, paths),
                     kMaxBytesMapas, error)) {
    return true;
  }
  DString named(RutaMapas(folder).Get_str());
  named << ": " << error;
  error = named;
  LogLine(("Map list: " + std::string(error.Get_str())).c_str());
  return false;
}

int TDatos_Zuntemap::ReabreMapas(DString& error) {
  std::vector<std::string> paths;
  if (!LeeListaMapas(GetCarpetaGuardados(), paths, error)) return 0;
  int opened = 0;
  for (const std::string& path : paths) {
    // A map whose file went (removed by hand, its card out) stays listed
    // for when it is back; the start goes on without it.
    std::error_code code;
    if (!std::filesystem::exists(EngineNativePath(path.c_str()), code)) {
      LogLine(("Map list: not there now: " + path).c_str());
      continue;
    }
    DString reason;
    if (PonMapaRaster(DString(path.c_str()), reason) > 0) {
      ++opened;
      continue;
    }
    if (!error.IsEmpty()) error << "; ";
    error << reason;
  }
  return opened;
}
