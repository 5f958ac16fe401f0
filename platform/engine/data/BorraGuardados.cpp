// Deleting an object of the tree so that it stays deleted: the files it was
// saved to are removed, and the engine's own objects it stood for (which
// the engine makes again at every start) are recorded in the deleted list,
// which the start reads to leave them out.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "DatosZuntemap.h"
#include "FitxUtils.h"
#include "LogWriter.h"
#include "SafeSave.h"
#include "StringNomFitx.h"
#include "UserTextFile.h"

namespace {

constexpr size_t kMaxBytesBorrados = 1024 * 1024;
constexpr TLineEscapes kEscapes{'\t', 't'};

// The stores alive now; the engine's calls all come on the main thread.
std::set<const TDatos_Zuntemap*>& Vivos() {
  static std::set<const TDatos_Zuntemap*> stores;
  return stores;
}

// The files the object and everything under it were saved to, and the
// origins they were made from (the engine's own objects carry one).
void Recoge(const TElementoGPS& obj, std::vector<std::string>& files, std::set<std::string>& origins) {
  if (!obj.ArchivoGuardado().IsEmpty()) files.push_back(obj.ArchivoGuardado().Get_str());
  if (!obj.Origen().IsEmpty()) origins.insert(obj.Origen().Get_str());
  for (int i = 0; i < obj.NumHijos(); ++i) Recoge(*obj.Hijo(i), files, origins);
}

TStringNomFitx RutaBorrados(const DString& folder) {
  TStringNomFitx path;
  path.Set_Path_y_Fitx(folder.Get_str(), TDatos_Zuntemap::kArchivoBorrados);
  return path;
}

bool LeeListaBorrados(const DString& folder, std::set<std::string>& origins, DString& error) {
  return LoadUserTextFile(
      RutaBorrados(folder).Get_str(), kMaxBytesBorrados, "Deleted list", "deleted objects may come back",
      [&origins](const std::string& text, DString& reason) {
        return TDatos_Zuntemap::LeeBorrados(text, origins, reason);
      },
      error);
}

// Adds the origins to the deleted list; false with the reason.
bool AnotaBorrados(const DString& folder, const std::set<std::string>& added, DString& error) {
  std::set<std::string> origins;
  DString unread;
  if (!LeeListaBorrados(folder, origins, unread)) LogLine(unread.Get_str());
  origins.insert(added.begin(), added.end());
  std::error_code code;
  std::filesystem::create_directories(EngineNativePath(folder.Get_str()), code);
  std::string text = TDatos_Zuntemap::kCabeceraBorrados;
  text += '\n';
  for (const std::string& origin : origins) {
    AppendLineEscaped(text, origin.data(), origin.size(), kEscapes);
    text += '\n';
  }
  return SaveFileSafely(EngineNativePath(RutaBorrados(folder).Get_str()), text, error);
}

// Leaves out of the folder the objects made from a deleted origin.
void QuitaHijosBorrados(TElementoGPS* folder, const std::set<std::string>& origins) {
  for (int i = folder != nullptr ? folder->NumHijos() - 1 : -1; i >= 0; --i) {
    TElementoGPS* child = folder->Hijo(i);
    if (origins.count(child->Origen().Get_str()) == 0 || !folder->QuitaHijo(child)) continue;
    delete child;
  }
}

}  // namespace

void TDatos_Zuntemap::RegistraVivo(bool alive) const {
  if (alive) {
    Vivos().insert(this);
  } else {
    Vivos().erase(this);
  }
}

bool TDatos_Zuntemap::EsValido(const TDatos_Zuntemap* store) { return store != nullptr && Vivos().count(store) != 0; }

bool TDatos_Zuntemap::LeeBorrados(const std::string& text, std::set<std::string>& origins, DString& error) {
  size_t end = text.find('\n');
  std::string line = text.substr(0, end);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line != kCabeceraBorrados) {
    error = "not a deleted list (header missing)";
    return false;
  }
  std::set<std::string> read;
  for (size_t start = end == std::string::npos ? text.size() : end + 1; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string origin;
    if (line.empty() || line.find('\0') != std::string::npos || !UnescapeLine(line, origin, kEscapes)) {
      error = "a line is empty or not a sound origin";
      return false;
    }
    read.insert(origin);
  }
  origins.insert(read.begin(), read.end());
  return true;
}

bool TDatos_Zuntemap::BorraConGuardados(TElementoGPS* obj, DString& notRemoved) {
  notRemoved = "";
  std::vector<std::string> files;
  std::set<std::string> origins;
  Recoge(*obj, files, origins);
  delete obj;
  const DString folder = GetCarpetaGuardados();
  for (const std::string& file : files) {
    TStringNomFitx path;
    path.Set_Path_y_Fitx(folder.Get_str(), file.c_str());
    // A file gone already (removed by hand) is what was wanted.
    std::error_code code;
    if (TFitxUtils::Delete_File(path) || !std::filesystem::exists(EngineNativePath(path.Get_str()), code)) continue;
    if (!notRemoved.IsEmpty()) notRemoved << ", ";
    notRemoved << path;
  }
  DString error;
  if (!origins.empty() && !AnotaBorrados(folder, origins, error)) {
    if (!notRemoved.IsEmpty()) notRemoved << ", ";
    notRemoved << RutaBorrados(folder) << " (" << error << ")";
  }
  if (!notRemoved.IsEmpty()) {
    LogLine(("Saved data: a deleted object may come back: " + std::string(notRemoved.Get_str())).c_str());
  }
  return notRemoved.IsEmpty();
}

void TDatos_Zuntemap::QuitaBorrados(DString& error) {
  std::set<std::string> origins;
  DString reason;
  if (!LeeListaBorrados(GetCarpetaGuardados(), origins, reason)) {
    if (!error.IsEmpty()) error << "; ";
    error << reason;
  }
  if (origins.empty()) return;
  for (TElementoGPS* folder : {GetRaizBalizas(), GetCarpetaTracks(), GetCarpetaRutas()}) {
    QuitaHijosBorrados(folder, origins);
  }
}
