// What the file and folder pages share to keep a restricted request inside
// its roots: paths compared with their links resolved, so that a link
// inside a root cannot lead out of it.
#pragma once

#include <filesystem>

#include "DString.h"

namespace root_bounds {

// The path with its links resolved, as far as it exists; a name the file
// system cannot take (too long) is kept as it is below its resolved folder.
// Empty when not even the folder resolves.
std::filesystem::path RealPath(const DString& path);
// Whether the resolved path is the resolved folder or lies below it; false
// when either is empty.
bool RealPathInside(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace root_bounds
