#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "NativeFs.h"
#include "winerror_.h"
#include "winfile.h"

namespace {

// The stdio mode of a Windows mode text ("r", "w" or "a", then "+", "b" or
// "t" in any order); empty when the text is not one.
std::string StdioMode(const WCHAR* mode, bool& update) {
  if (mode[0] != u'r' && mode[0] != u'w' && mode[0] != u'a') return {};
  update = false;
  for (const WCHAR* c = mode + 1; *c; ++c) {
    if (*c == u'+') {
      update = true;
    } else if (*c != u'b' && *c != u't') {
      return {};
    }
  }
  std::string stdio(1, static_cast<char>(mode[0]));
  if (update) stdio += '+';
  return stdio + "be";  // binary (a no-op here) and close-on-exec
}

int ErrnoOfLastError() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_ALREADY_EXISTS: return EACCES;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_INVALID_PARAMETER: return EINVAL;
    default: return EIO;
  }
}

}  // namespace

FILE* _wfopen(const WCHAR* name, const WCHAR* mode) {
  bool update = false;
  const std::string stdio = name && mode ? StdioMode(mode, update) : std::string();
  if (stdio.empty()) {
    errno = EINVAL;
    return nullptr;
  }
  const std::string native = zw_path::ToNative(name);
  if (native.empty()) {
    errno = ENOENT;
    return nullptr;
  }
  struct stat st;
  if (stat(native.c_str(), &st) == 0 &&
      (S_ISDIR(st.st_mode) || ((mode[0] != u'r' || update) && zw_fs::IsReadOnly(st)))) {
    errno = EACCES;
    return nullptr;
  }
  return fopen(native.c_str(), stdio.c_str());
}

int _wremove(const WCHAR* name) {
  if (DeleteFileW(name)) return 0;
  errno = ErrnoOfLastError();
  return -1;
}

int _wrename(const WCHAR* from, const WCHAR* to) {
  if (MoveFileW(from, to)) return 0;
  errno = ErrnoOfLastError();
  return -1;
}

int _fseeki64(FILE* stream, int64_t offset, int origin) { return fseeko(stream, offset, origin); }

int64_t _ftelli64(FILE* stream) { return ftello(stream); }
