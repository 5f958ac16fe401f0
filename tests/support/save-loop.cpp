// The storage side of scripts/kill-saves. "save-loop save" saves the
// user's stores (places, settings, logins) of the application-data folder
// over and over, each time with other contents, until it is killed.
// "save-loop check" then does what the program's start does with those
// files (removes what interrupted saves left, loads each store) and prints
// "torn <n> left-over <n>": stores that did not load whole, and files
// beside them that are neither a store nor one of the program's own.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "AlmacenLugares.h"
#include "ConfigFile.h"
#include "CredentialStore.h"
#include "SafeSave.h"
#include "StringNomFitx.h"

namespace {

// A few hundred kilobytes to a few megabytes: a save takes long enough to
// be killed in the middle.
void FillPlaces(unsigned round, TLugaresUsuario& lists) {
  lists.Vacia();
  const unsigned count = 200 + (round * 7919u) % 3000u;
  for (unsigned i = 0; i < count; ++i) {
    TGeoCode place;
    place.tipo = kGeoFavorito;
    const std::string name = "Place " + std::to_string(round) + "/" + std::to_string(i) + std::string(i % 400, 'n');
    place.nombre = name.c_str();
    place.localidad = "Portavella";
    lists.favoritos.Insert(place);
  }
}

int Save(const std::string& folder) {
  DString error;
  TLugaresUsuario lists;
  for (unsigned round = 1;; ++round) {
    FillPlaces(round, lists);
    TAlmacenLugares::Save(TAlmacenLugares::DefaultPath().Get_str(), lists, error);
    TConfigStore settings;
    settings.Set("Round", static_cast<int32_t>(round));
    settings.Set("Filler", std::string(1000 + (round * 104729u) % 900000u, 'f').c_str());
    TConfigFile::Save(TConfigFile::DefaultPath().Get_str(), settings, error);
    TCredentialStore& logins = TCredentialStore::Global();
    logins.Settings().Set("Round", static_cast<int32_t>(round));
    logins.Save(error);
    if (round == 1) std::printf("saving in %s\n", folder.c_str());
    std::fflush(stdout);
  }
}

int Check(const std::string& folder) {
  RemoveInterruptedSaves(folder);
  int torn = 0;
  DString error;
  TLugaresUsuario lists;
  if (!TAlmacenLugares::Load(TAlmacenLugares::DefaultPath().Get_str(), lists, error)) ++torn;
  TConfigStore settings;
  if (!TConfigFile::Load(TConfigFile::DefaultPath().Get_str(), settings, error)) ++torn;
  TCredentialStore logins;
  if (!logins.Load(folder + "/Credentials.dat", error)) ++torn;
  if (torn > 0) std::fprintf(stderr, "torn: %s\n", error.Get_str());
  const std::set<std::string> stores = {"Places.txt", "ZunteConfig.txt", "Credentials.dat"};
  int leftOver = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (stores.count(name) == 0 && entry.is_regular_file() && name.find(".log") == std::string::npos) {
      std::fprintf(stderr, "left over: %s\n", name.c_str());
      ++leftOver;
    }
  }
  std::printf("torn %d left-over %d\n", torn, leftOver);
  return torn == 0 && leftOver == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  TStringNomFitx probe("x");
  probe.Set_Path_AppData();
  const std::string folder = EngineNativePath(probe.npath().Get_str());
  std::filesystem::create_directories(folder);
  if (argc == 2 && std::strcmp(argv[1], "save") == 0) return Save(folder);
  if (argc == 2 && std::strcmp(argv[1], "check") == 0) return Check(folder);
  std::fprintf(stderr, "usage: save-loop save|check (in $XDG_DATA_HOME/ZunteWayfen)\n");
  return 2;
}
