/*
 * Carries out Win32 calls that work on file names: attributes, delete, move, copy, folders and
 * disk space. Each call maps its Windows name to a native path, does the POSIX work, and on
 * failure returns FALSE or an invalid value with the last error set. Checks that Windows makes but
 * POSIX does not, such as refusing to delete a read-only file, are made explicitly before the
 * system call. A move falls back to the copy code when the target lies on another file system.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>
#include <vector>

#include "NativeFs.h"
#include "PathInternal.h"
#include "winerror_.h"
#include "winfile.h"

namespace {

// Closes a descriptor when the copy leaves, whichever way it leaves.
class Descriptor {
 public:
  // Takes ownership of fd; a negative value from a failed open is allowed and is not closed.
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Gives the descriptor up and leaves -1 behind, so the destructor does not close it a second
  // time.
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

bool WriteAll(int fd, const char* data, size_t size) {
  // write may accept fewer bytes than offered, so the rest is offered again until nothing is left.
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, yet the caller translates errno after a failure.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool CopyContent(int in, int out) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t n = read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(out, buffer.data(), static_cast<size_t>(n))) return false;
  }
}

// The target checks of a copy, made before the target is touched.
bool MayCopyOnto(const std::string& to, const struct stat& source, bool failIfExists) {
  struct stat st;
  // A target that cannot be examined counts as absent; the later open reports any real obstacle.
  if (stat(to.c_str(), &st) != 0) return true;
  if (failIfExists) {
    SetLastError(ERROR_FILE_EXISTS);
    return false;
  }
  // Equal device and inode mean one file under two names, such as a hard link. Opening it with
  // O_TRUNC would empty the source before it is read.
  if (st.st_dev == source.st_dev && st.st_ino == source.st_ino) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return false;
  }
  if (S_ISDIR(st.st_mode) || zw_fs::IsReadOnly(st)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return true;
}

// Copies content, permissions and times. A failed copy leaves no target.
bool CopyNative(const std::string& from, const std::string& to, bool failIfExists) {
  Descriptor in(open(from.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat source;
  if (in.get() < 0 || fstat(in.get(), &source) != 0) {
    zw_fs::SetErrorFor(errno, from);
    return false;
  }
  if (S_ISDIR(source.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  if (!MayCopyOnto(to, source, failIfExists)) return false;
  // O_EXCL also catches a target that appears after the check above; the open then fails with
  // EEXIST.
  const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (failIfExists ? O_EXCL : 0);
  // Only the owner has access while the content is being written; the source's permissions follow
  // at the end.
  Descriptor out(open(to.c_str(), flags, 0600));
  if (out.get() < 0) {
    if (errno == EEXIST) {
      SetLastError(ERROR_FILE_EXISTS);
    } else {
      zw_fs::SetErrorFor(errno, to);
    }
    return false;
  }
  const timespec times[2] = {source.st_atim, source.st_mtim};
  // The times are set after the content because writing would change them again. close belongs to
  // the chain since some file systems report a write error only there.
  const bool copied = CopyContent(in.get(), out.get()) && fchmod(out.get(), source.st_mode & 07777) == 0 &&
                      futimens(out.get(), times) == 0 && close(out.Release()) == 0;
  if (!copied) {
    zw_error::SetFromErrno(errno);
    unlink(to.c_str());
  }
  return copied;
}

// A rename that refuses to replace an existing target, atomically where the
// file system allows it.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // These two errors mean that the file system lacks the flag or the kernel lacks the call, so the
  // plain way is tried. Other errors, EEXIST among them, are final.
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat st;
  if (lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return rename(from.c_str(), to.c_str()) == 0;
}

// The folder part of a path with its trailing '/' ("" for a bare name), to
// put another name after.
std::string FolderPrefixOf(const std::string& native) {
  // "/a/b.txt" gives "/a/", and "b.txt" gives "".
  const size_t slash = native.find_last_of('/');
  return slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
}

// The target of a move. When it names the source itself under another case
// (the mapping found the source), the move changes the case of the name.
bool MoveTarget(const std::string& from, const struct stat& source, LPCWSTR to, std::string& target) {
  if (!zw_fs::MapPath(to, target)) return false;
  struct stat st;
  // lstat looks at the name itself, so a symbolic link counts as an existing target even when it
  // points nowhere.
  if (lstat(target.c_str(), &st) != 0) return true;
  // The same inode is not enough: a second hard link has another path and is refused like any
  // existing target.
  if (st.st_dev != source.st_dev || st.st_ino != source.st_ino || target != from) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return false;
  }
  // The mapped path carries the name as it is on disk, so the last part is replaced by the
  // spelling the caller asked for.
  target = FolderPrefixOf(target) + zw_path::detail::LastNameAsWritten(to);
  return true;
}

// The native path of name and its status; false, with the error set, when
// the path does not map or nothing is there.
bool StatOf(LPCWSTR name, std::string& native, struct stat& st) {
  if (!zw_fs::MapPath(name, native)) return false;
  // Follows symbolic links, so attributes describe the file pointed to; deleting and moving use
  // lstat and act on the link itself.
  if (stat(native.c_str(), &st) == 0) return true;
  zw_fs::SetErrorFor(errno, native);
  return false;
}

}  // namespace

DWORD GetFileAttributesW(LPCWSTR name) {
  std::string native;
  struct stat st;
  if (!StatOf(name, native, st)) return INVALID_FILE_ATTRIBUTES;
  return zw_fs::AttributesOf(st);
}

BOOL GetFileAttributesExW(LPCWSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID info) {
  if (level != GetFileExInfoStandard || !info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string native;
  struct stat st;
  if (!StatOf(name, native, st)) return FALSE;
  auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(info);
  data->dwFileAttributes = zw_fs::AttributesOf(st);
  // struct stat has no creation time, so the last write time is given instead.
  data->ftCreationTime = zw_fs::ToFileTime(st.st_mtim);
  data->ftLastAccessTime = zw_fs::ToFileTime(st.st_atim);
  data->ftLastWriteTime = zw_fs::ToFileTime(st.st_mtim);
  const uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
  // A size of 5 GiB, 0x140000000, is split into high 1 and low 0x40000000.
  data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(size);
  return TRUE;
}

BOOL SetFileAttributesW(LPCWSTR name, DWORD attributes) {
  std::string native;
  struct stat st;
  if (!StatOf(name, native, st)) return FALSE;
  const mode_t permissions = st.st_mode & 07777;
  // Setting read-only clears all three write bits, 0644 to 0444; removing it gives write
  // permission back to the owner alone, 0444 to 0644. Other attributes have no effect.
  const mode_t wanted = (attributes & FILE_ATTRIBUTE_READONLY) ? permissions & ~0222 : permissions | S_IWUSR;
  if (wanted != permissions && chmod(native.c_str(), wanted) != 0) {
    zw_error::SetFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

BOOL DeleteFileW(LPCWSTR name) {
  std::string native;
  if (!zw_fs::MapPath(name, native)) return FALSE;
  struct stat st;
  if (lstat(native.c_str(), &st) != 0) {
    zw_fs::SetErrorFor(errno, native);
    return FALSE;
  }
  // unlink depends on the permissions of the folder, not of the file, so a read-only file has to
  // be refused here.
  if (S_ISDIR(st.st_mode) || zw_fs::IsReadOnly(st)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (unlink(native.c_str()) != 0) {
    zw_fs::SetErrorFor(errno, native);
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFileW(LPCWSTR from, LPCWSTR to) {
  std::string source, target;
  if (!zw_fs::MapPath(from, source)) return FALSE;
  struct stat st;
  if (lstat(source.c_str(), &st) != 0) {
    zw_fs::SetErrorFor(errno, source);
    return FALSE;
  }
  if (!MoveTarget(source, st, to, target)) return FALSE;
  // An equal path here means the name is already spelled as asked, so nothing is left to do.
  if (target == source || RenameNoReplace(source, target)) return TRUE;
  if (errno == EXDEV && S_ISREG(st.st_mode)) {
    // Another file system: copy, then remove the source, as Windows does.
    if (!CopyNative(source, target, true)) return FALSE;
    if (unlink(source.c_str()) == 0) return TRUE;
    // Saved because removing the copy may overwrite errno. The copy goes so that a failed move
    // leaves just the source.
    const int err = errno;
    unlink(target.c_str());
    zw_error::SetFromErrno(err);
    return FALSE;
  }
  if (errno == EEXIST) {
    SetLastError(ERROR_ALREADY_EXISTS);
  } else {
    zw_fs::SetErrorFor(errno, target);
  }
  return FALSE;
}

BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists) {
  std::string source, target;
  if (!zw_fs::MapPath(from, source) || !zw_fs::MapPath(to, target)) return FALSE;
  return CopyNative(source, target, failIfExists != FALSE) ? TRUE : FALSE;
}

BOOL CreateDirectoryW(LPCWSTR name, LPSECURITY_ATTRIBUTES) {
  std::string native;
  if (!zw_fs::MapPath(name, native)) return FALSE;
  if (mkdir(native.c_str(), 0777) != 0) {
    zw_fs::SetErrorFor(errno, native);
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR name) {
  std::string native;
  if (!zw_fs::MapPath(name, native)) return FALSE;
  if (rmdir(native.c_str()) != 0) {
    if (errno == ENOTDIR) {
      SetLastError(ERROR_DIRECTORY);
    } else if (errno == EEXIST || errno == ENOTEMPTY) {
      SetLastError(ERROR_DIR_NOT_EMPTY);
    } else {
      zw_fs::SetErrorFor(errno, native);
    }
    return FALSE;
  }
  return TRUE;
}

BOOL GetDiskFreeSpaceExW(LPCWSTR folder, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER total,
                         PULARGE_INTEGER totalFree) {
  // A null folder asks about the file system of the working folder.
  std::string native = ".";
  if (folder && !zw_fs::MapPath(folder, native)) return FALSE;
  struct statvfs vfs;
  if (statvfs(native.c_str(), &vfs) != 0) {
    zw_fs::SetErrorFor(errno, native);
    return FALSE;
  }
  // The block counts are in units of f_frsize: 1000 blocks of 4096 give 4096000 bytes. f_bavail
  // leaves out blocks reserved for privileged users, so it can be below f_bfree.
  const ULONGLONG unit = vfs.f_frsize;
  if (freeToCaller) freeToCaller->QuadPart = vfs.f_bavail * unit;
  if (total) total->QuadPart = vfs.f_blocks * unit;
  if (totalFree) totalFree->QuadPart = vfs.f_bfree * unit;
  return TRUE;
}
