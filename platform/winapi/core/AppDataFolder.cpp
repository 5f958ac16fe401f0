/*
 * Works out the user's data folder, tries to create it, and returns it in Windows form. The base
 * is XDG_DATA_HOME, or else .local/share below a home folder taken from HOME, the user database
 * or, failing both, /tmp.
 */
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "winfile.h"

namespace {

std::string HomeFolder() {
  const char* home = getenv("HOME");
  if (home && home[0] == '/') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return "/tmp";
}

std::string DataHome() {
  const char* xdg = getenv("XDG_DATA_HOME");
  // A relative value is ignored like an unset one.
  std::string base = xdg && xdg[0] == '/' ? std::string(xdg) : HomeFolder() + "/.local/share";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base;
}

// mkdir -p; whether it worked shows when the folder is used.
void MakeFolders(const std::string& folder) {
  // Starts past the root slash: "/a/b" makes "/a", then "/a/b".
  for (size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
    mkdir(folder.substr(0, slash).c_str(), 0777);
    if (slash == std::string::npos) return;
  }
}

}  // namespace

namespace zw_platform {

std::u16string AppDataFolder() {
  const std::string folder = DataHome() + "/ZunteWayfen";
  MakeFolders(folder);
  return zw_path::FromNative(folder);
}

}  // namespace zw_platform
