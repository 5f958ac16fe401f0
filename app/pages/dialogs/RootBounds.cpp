/*
 * Resolves links in a path and tests containment name by name, so callers pass both the path and
 * the folder through RealPath before RealPathInside compares them.
 */
#include "RootBounds.h"

#include <system_error>

#include "SafeSave.h"

namespace root_bounds {

std::filesystem::path RealPath(const DString& path) {
  std::error_code code;
  const std::filesystem::path native(EngineNativePath(path.Get_str()));
  std::filesystem::path real = std::filesystem::weakly_canonical(native, code);
  if (!code) return real;
  real = std::filesystem::weakly_canonical(native.parent_path(), code);
  return code ? std::filesystem::path() : real / native.filename();
}

bool RealPathInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  if (path.empty() || folder.empty()) return false;
  auto p = path.begin();
  // Whole names are compared, so /a/bc is not inside /a/b, which a plain text prefix test would
  // accept.
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // a final separator
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

}  // namespace root_bounds
