#include "ConfigEngine.h"

#include <system_error>
#include <filesystem>

#include "ConfigFile.h"
#include "LogWriter.h"
#include "SafeSave.h"
#include "StringNomFitx.h"

namespace {

// Creates a folder given in the system's "\" form; an empty text is fine.
bool CreateFolder(const DString& folder) {
  if (folder.IsEmpty()) return true;
  std::error_code code;
  std::filesystem::create_directories(EngineNativePath(folder.Get_str()), code);
  if (!code) return true;
  DString line("TConfig: cannot create folder ");
  line << folder << ": " << code.message().c_str();
  LogLine(line.Get_str());
  return false;
}

}  // namespace

TConfig::TConfig(TConfigStore* store)
    : m_store(store != nullptr ? store : &TConfigStore::Global()) {}

DString TConfig::FilePath() const {
  return m_path.IsEmpty() ? TConfigFile::DefaultPath() : m_path;
}

bool TConfig::Load(DString& error) {
  return TConfigFile::Load(FilePath().Get_str(), *m_store, error);
}

bool TConfig::Save(DString& error) const {
  return TConfigFile::Save(FilePath().Get_str(), *m_store, error);
}

bool TConfig::Crea_Carpetas(bool force) {
  bool ok = true;
  ok = CreateFolder(dataFolder.GetValor()) && ok;
  ok = CreateFolder(photoFolder.GetValor()) && ok;
  ok = CreateFolder(tracksFolder.GetValor()) && ok;
  if (force) {
    TStringNomFitx appData;
    appData.Set_Path_AppData();
    for (const char* sub : {"Tracks", "Photos", "Screenshots"}) {
      TStringNomFitx folder;
      folder.Set_Path_y_Fitx(appData.Get_str(), sub);
      ok = CreateFolder(folder) && ok;
    }
  }
  return ok;
}

DString TConfig::ServidorWeb() const {
  return DString("www.zuntewayfen.example");
}
