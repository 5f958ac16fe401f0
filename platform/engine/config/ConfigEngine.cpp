/*
 * Connects the settings with the disk. Load and Save move the store between memory and the file
 * that FilePath chooses, leaving the format to TConfigFile. Crea_Carpetas creates the folders the
 * settings name, and Decodifica_MacrosZuntemap puts those folders into texts in place of macros
 * such as %TRACKS%. ListaCampos finds a field list by its key and returns it with its Offered
 * partner.
 */
#include "ConfigEngine.h"

#include <cstring>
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
  // The error code decides, not the return value: create_directories also returns false for a
  // folder that exists already.
  if (!code) return true;
  DString line("TConfig: cannot create folder ");
  line << folder << ": " << code.message().c_str();
  LogLine(line.Get_str());
  return false;
}

// The folder of a macro: the configured one, else sub in the
// application-data folder (itself for an empty sub).
DString MacroFolder(const TstringConfig* setting, const char* sub) {
  if (setting != nullptr && !setting->GetValor().IsEmpty()) return setting->GetValor();
  TStringNomFitx folder;
  // With no application-data folder the result is empty, and the macro then simply disappears from
  // the text.
  if (!folder.Set_Path_AppData()) return DString();
  if (sub[0] != 0) folder.cd(sub);
  return folder;
}

}  // namespace

bool TConfig::Decodifica_MacrosZuntemap(DString& text) const {
  struct Macro {
    const char* name;
    const TstringConfig* setting;
    const char* sub;
  };
  const Macro macros[] = {{"%APPDATA%", nullptr, ""},
                          {"%DATA%", &dataFolder, ""},
                          {"%TRACKS%", &tracksFolder, "Tracks"},
                          {"%PHOTOS%", &photoFolder, "Photos"}};
  bool changed = false;
  for (const Macro& macro : macros) {
    const int n = static_cast<int>(std::strlen(macro.name));
    for (int at = 0; at + n <= text.Length();) {
      if (Dstrnicmp(text.Get_str() + at, macro.name, n) != 0) {
        ++at;
        continue;
      }
      const DString folder = MacroFolder(macro.setting, macro.sub);
      DString out(text.SubString(0, at));
      out << folder << text.SubString(at + n);
      text = out;
      // Continues behind the inserted folder, so this macro is not looked for inside its own
      // replacement and the loop ends. With "%DATA%\a" and the folder "D:\Maps", at goes from 0 to
      // 7. Macros further down the table still scan the inserted text.
      at += folder.Length();
      changed = true;
    }
  }
  return changed;
}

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
  // The call stands before "&& ok" so that a failure does not stop the remaining folders from
  // being tried.
  ok = CreateFolder(dataFolder.GetValor()) && ok;
  ok = CreateFolder(photoFolder.GetValor()) && ok;
  ok = CreateFolder(tracksFolder.GetValor()) && ok;
  // The standard subfolders are created even when the settings point to other places.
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

TConfig::TListaCampos TConfig::ListaCampos(const DString& name) {
  // Every list here holds several fields (kind word 1).
  constexpr int32_t kVariosCampos = 1;
  struct Entry {
    TstringConfig* lista;
    const TstringConfig* ofrecidos;
  };
  const Entry entries[] = {{&fieldList401, &fieldList401Offered},
                           {&fieldList2634, &fieldList2634Offered},
                           {&fieldList2634Kind17, &fieldList2634Kind17Offered},
                           {&fieldList2634Other, &fieldList2634OtherOffered},
                           {&trainingPage, &trainingPageOffered}};
  for (const Entry& entry : entries) {
    if (name.Strcmp(entry.lista->Key()) == 0) return TListaCampos{entry.lista, entry.ofrecidos, kVariosCampos};
  }
  // An unknown name gives a default TListaCampos, not an error.
  return TListaCampos{};
}
