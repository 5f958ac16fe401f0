/*
 * Provides wide-character stdio calls on top of POSIX. Opening turns the Windows mode into a stdio
 * mode, derives the open flags from that, and wraps the descriptor in a stream. Removing and
 * renaming go through the Win32 calls, whose last error is then turned back into errno.
 */
#include <fcntl.h>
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
  // The order of the suffixes is lost here: "rt+" and "r+t" both give "r+b".
  std::string stdio(1, static_cast<char>(mode[0]));
  if (update) stdio += '+';
  return stdio + "b";  // binary: a no-op here
}

// The open(2) flags of a stdio mode.
int OpenFlags(const std::string& stdio) {
  // "w+" gives O_RDWR with O_CREAT and O_TRUNC; plain "a" gives O_WRONLY with O_CREAT and
  // O_APPEND.
  const bool update = stdio.find('+') != std::string::npos;
  const int access = update ? O_RDWR : stdio[0] == 'r' ? O_RDONLY : O_WRONLY;
  const int creation = stdio[0] == 'w' ? O_CREAT | O_TRUNC : stdio[0] == 'a' ? O_CREAT | O_APPEND : 0;
  return access | creation | O_CLOEXEC;
}

// Must run straight after the failed call, before something else sets the thread's last error.
// Codes not listed become EIO.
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
  // A failed stat is no refusal: the file may be about to be created, and otherwise the open
  // reports the error.
  if (stat(native.c_str(), &st) == 0 &&
      (S_ISDIR(st.st_mode) || ((mode[0] != u'r' || update) && zw_fs::IsReadOnly(st)))) {
    errno = EACCES;
    return nullptr;
  }
  constexpr mode_t kNewFileMode = 0666;  // less the process's umask, as fopen makes it
  const int fd = zw_fs::OpenFile(native, OpenFlags(stdio), kNewFileMode);
  if (fd < 0) return nullptr;
  FILE* stream = fdopen(fd, stdio.c_str());
  // fdopen takes over the descriptor only when it succeeds; without this close a failure would
  // leak it.
  if (stream == nullptr) close(fd);
  return stream;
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
