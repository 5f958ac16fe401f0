/*
 * Translates between POSIX and Windows views of a file: paths, attributes, times and errors.
 * MapPath yields the native path that OpenFile and SetErrorFor work on. OpenFile leaves its
 * failure in errno, while MapPath and SetErrorFor set the Windows last error, so errno must be
 * read before another call changes it. Nothing is kept between calls.
 */
#include "NativeFs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "winerror_.h"

namespace zw_fs {
namespace {

// 100-nanosecond units between 1601-01-01 and 1970-01-01.
constexpr int64_t kUnixEpochInFileTime = 116444736000000000LL;
constexpr int64_t kUnitsPerSecond = 10000000;

// The folder that holds a path, as a path of its own ("." for a bare name,
// "/" for a name in the root).
std::string ParentFolderOf(const std::string& native) {
  const size_t slash = native.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return native.substr(0, slash);
}

}  // namespace

bool MapPath(LPCWSTR name, std::string& native) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  native = zw_path::ToNative(name);
  if (native.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  return true;
}

DWORD AttributesOf(const struct stat& st) {
  DWORD attributes = 0;
  if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if (IsReadOnly(st)) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

bool IsReadOnly(const struct stat& st) { return (st.st_mode & S_IWUSR) == 0; }

FILETIME ToFileTime(const timespec& time) {
  const int64_t units = kUnixEpochInFileTime + static_cast<int64_t>(time.tv_sec) * kUnitsPerSecond +
                        time.tv_nsec / 100;
  // Times before 1601 have no unsigned form and become 0.
  const uint64_t value = units < 0 ? 0 : static_cast<uint64_t>(units);
  return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

timespec ToTimespec(const FILETIME& time) {
  const uint64_t value = (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  // Clearing the top bit keeps the value non-negative, so the subtraction cannot overflow.
  const int64_t units = static_cast<int64_t>(value & 0x7FFFFFFFFFFFFFFFULL) - kUnixEpochInFileTime;
  int64_t seconds = units / kUnitsPerSecond;
  int64_t rest = units % kUnitsPerSecond;
  // Division truncates toward zero, but tv_nsec must not be negative: units of -1 give second -1
  // and 999999900 ns.
  if (rest < 0) {
    rest += kUnitsPerSecond;
    --seconds;
  }
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(seconds);
  ts.tv_nsec = static_cast<long>(rest * 100);
  return ts;
}

int OpenFile(const std::string& native, int flags, mode_t mode) {
  int fd;
  do {
    // Without O_NONBLOCK, opening a pipe would wait here for its other end.
    fd = open(native.c_str(), flags | O_NONBLOCK, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // A pipe without a reader or a socket, opened to write.
    if (errno == ENXIO) errno = EACCES;
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode))) {
    close(fd);
    // Set after close, which may itself change errno.
    errno = EACCES;
    return -1;
  }
  // Later reads and writes block again unless the caller asked for O_NONBLOCK.
  if ((flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

void SetErrorFor(int err, const std::string& native) {
  if (err == ENOENT) {
    struct stat st;
    const bool folderThere = stat(ParentFolderOf(native).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    SetLastError(folderThere ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
    return;
  }
  zw_error::SetFromErrno(err);
}

}  // namespace zw_fs
