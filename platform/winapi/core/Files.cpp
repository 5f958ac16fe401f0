/*
 * Implements Win32 file handles over POSIX descriptors. CreateFileW checks the request, opens the
 * file and stores a FileObject behind a new handle; the other calls look that object up and work
 * on its descriptor. Reads, writes and seeks share the position the kernel keeps for the
 * descriptor. The access asked for at opening is kept in the object and checked before data or
 * times are changed. Failures are reported through the last error, which some calls also set on
 * success.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "NativeFs.h"
#include "winerror_.h"
#include "winfile.h"

namespace {

// An open file behind a handle; the descriptor closes with the last user.
class FileObject : public zw_handle::Object {
 public:
  // Takes ownership of fd, which must be open because the destructor closes it unconditionally.
  FileObject(int fd, DWORD access) : fd_(fd), access_(access) {}
  ~FileObject() override { close(fd_); }
  FileObject(const FileObject&) = delete;
  FileObject& operator=(const FileObject&) = delete;

  int fd() const { return fd_; }
  bool CanRead() const { return (access_ & GENERIC_READ) != 0; }
  bool CanWrite() const { return (access_ & GENERIC_WRITE) != 0; }

 private:
  int fd_;
  DWORD access_;
};

// The shared pointer keeps the descriptor open for the whole call, even if the handle is closed
// meanwhile.
std::shared_ptr<FileObject> FindFile(HANDLE handle) {
  std::shared_ptr<FileObject> file = zw_handle::FindAs<FileObject>(handle);
  if (!file) SetLastError(ERROR_INVALID_HANDLE);
  return file;
}

// The file of a read or write, after the checks both make; null with the
// last error set when the transfer cannot start.
std::shared_ptr<FileObject> TransferFile(HANDLE handle, const void* buffer, DWORD size,
                                         LPOVERLAPPED overlapped, bool write) {
  std::shared_ptr<FileObject> file = FindFile(handle);
  if (!file) return nullptr;
  // Overlapped transfers are refused. A null buffer is accepted only for a transfer of zero bytes.
  if (overlapped || (!buffer && size)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!(write ? file->CanWrite() : file->CanRead())) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return file;
}

int OpenFlags(DWORD access, DWORD creation) {
  int flags = O_CLOEXEC;
  if ((access & GENERIC_READ) && (access & GENERIC_WRITE)) {
    flags |= O_RDWR;
  } else if (access & GENERIC_WRITE) {
    flags |= O_WRONLY;
  } else {
    // Also taken when neither right is asked for, since open needs some mode; CanRead still
    // refuses reads on such a handle.
    flags |= O_RDONLY;
  }
  switch (creation) {
    case CREATE_NEW: return flags | O_CREAT | O_EXCL;
    case CREATE_ALWAYS: return flags | O_CREAT | O_TRUNC;
    case OPEN_ALWAYS: return flags | O_CREAT;
    case TRUNCATE_EXISTING: return flags | O_TRUNC;
    default: return flags;
  }
}

// The refusals Windows makes before touching the file: folders, existing
// targets of CREATE_NEW, read-only files about to be written, missing files.
bool MayOpen(const std::string& native, DWORD access, DWORD creation, bool& existed) {
  struct stat st;
  existed = stat(native.c_str(), &st) == 0;
  if (!existed) {
    // Only these two modes need the file to be there; the others contain O_CREAT and may go on.
    if (creation != OPEN_EXISTING && creation != TRUNCATE_EXISTING) return true;
    zw_fs::SetErrorFor(ENOENT, native);
    return false;
  }
  // Both of these modes empty an existing file, so they count as writing even without
  // GENERIC_WRITE.
  const bool writes = (access & GENERIC_WRITE) || creation == CREATE_ALWAYS ||
                      creation == TRUNCATE_EXISTING;
  // Comes before the CREATE_NEW test, so an existing folder gives ERROR_ACCESS_DENIED, not
  // ERROR_FILE_EXISTS.
  if (S_ISDIR(st.st_mode) || (writes && zw_fs::IsReadOnly(st))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  if (creation == CREATE_NEW) {
    SetLastError(ERROR_FILE_EXISTS);
    return false;
  }
  return true;
}

int64_t CurrentPosition(int fd) { return lseek(fd, 0, SEEK_CUR); }

}  // namespace

HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD /*shareMode*/, LPSECURITY_ATTRIBUTES,
                   DWORD creation, DWORD flagsAndAttributes, HANDLE /*templateFile*/) {
  // The range test relies on the creation modes being consecutive numbers, from CREATE_NEW to
  // TRUNCATE_EXISTING.
  if (creation < CREATE_NEW || creation > TRUNCATE_EXISTING ||
      (creation == TRUNCATE_EXISTING && !(access & GENERIC_WRITE))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string native;
  bool existed = false;
  if (!zw_fs::MapPath(name, native) || !MayOpen(native, access, creation, existed)) {
    return INVALID_HANDLE_VALUE;
  }
  // The mode applies to later opens, so a file created as read-only can still be written through
  // this handle.
  const mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  const int fd = zw_fs::OpenFile(native, OpenFlags(access, creation), mode);
  if (fd < 0) {
    // Reached when the file appeared between the check in MayOpen and the exclusive open.
    if (errno == EEXIST) {
      SetLastError(ERROR_FILE_EXISTS);
    } else {
      zw_fs::SetErrorFor(errno, native);
    }
    return INVALID_HANDLE_VALUE;
  }
  HANDLE handle = zw_handle::Insert(std::make_shared<FileObject>(fd, access));
  // The last error is set on success too: it is how a caller learns whether the file was there
  // before.
  const bool reportExisting = existed && (creation == OPEN_ALWAYS || creation == CREATE_ALWAYS);
  SetLastError(reportExisting ? ERROR_ALREADY_EXISTS : NO_ERROR);
  return handle;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD done, LPOVERLAPPED overlapped) {
  // Cleared before the checks, so a refused call reports no bytes.
  if (done) *done = 0;
  const std::shared_ptr<FileObject> object = TransferFile(file, buffer, size, overlapped, false);
  if (!object) return FALSE;
  auto* bytes = static_cast<char*>(buffer);
  DWORD total = 0;
  while (total < size) {
    const ssize_t n = read(object->fd(), bytes + total, size - total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      zw_error::SetFromErrno(errno);
      // Bytes that arrived before the error are still counted for the caller.
      if (done) *done = total;
      return FALSE;
    }
    // The end of the file is not an error: asking for 100 bytes with 40 left gives TRUE and 40,
    // and the next call TRUE and 0.
    if (n == 0) break;
    total += static_cast<DWORD>(n);
  }
  if (done) *done = total;
  return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD size, LPDWORD done, LPOVERLAPPED overlapped) {
  if (done) *done = 0;
  const std::shared_ptr<FileObject> object = TransferFile(file, buffer, size, overlapped, true);
  if (!object) return FALSE;
  const auto* bytes = static_cast<const char*>(buffer);
  DWORD total = 0;
  while (total < size) {
    const ssize_t n = write(object->fd(), bytes + total, size - total);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes leaves errno unset, so a full disk is reported in its place.
      zw_error::SetFromErrno(n < 0 ? errno : ENOSPC);
      if (done) *done = total;
      return FALSE;
    }
    total += static_cast<DWORD>(n);
  }
  if (done) *done = total;
  return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
  const std::shared_ptr<FileObject> object = FindFile(file);
  if (!object) return INVALID_SET_FILE_POINTER;
  // The low half goes through uint32_t so that its sign does not spill into the high half. High 1
  // with low 0 moves by 4 GiB; high -1 with low 0xFFFFFFFE moves by -2. Without a high half the
  // distance is a signed 32-bit number.
  const int64_t move =
      distanceHigh ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                          static_cast<uint32_t>(distance))
                   : distance;
  int64_t origin = 0;
  struct stat st;
  if (method == FILE_CURRENT) {
    origin = CurrentPosition(object->fd());
  } else if (method == FILE_END) {
    // -1 marks a failure, and errno still holds its cause when the error is set below.
    origin = fstat(object->fd(), &st) == 0 ? st.st_size : -1;
  } else if (method != FILE_BEGIN) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  int64_t target = 0;
  if (origin < 0 || __builtin_add_overflow(origin, move, &target)) {
    SetLastError(origin < 0 ? zw_error::FromErrno(errno) : ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  // Without a high half the caller could not be told a position past 32 bits, so such a move is
  // refused before the position changes.
  if (target < 0 || (!distanceHigh && target > 0xFFFFFFFFLL)) {
    SetLastError(target < 0 ? ERROR_NEGATIVE_SEEK : ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (lseek(object->fd(), target, SEEK_SET) < 0) {
    zw_error::SetFromErrno(errno);
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(target) >> 32);
  // 0xFFFFFFFF is both the failure value and a possible low half, as for position 0x1FFFFFFFF; the
  // cleared last error tells the two apart.
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(target);
}

BOOL SetEndOfFile(HANDLE file) {
  const std::shared_ptr<FileObject> object = FindFile(file);
  if (!object) return FALSE;
  if (!object->CanWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // The file ends at the current position: it is cut there, or extended with zero bytes when the
  // position lies past the end.
  const int64_t position = CurrentPosition(object->fd());
  if (position < 0 || ftruncate(object->fd(), position) != 0) {
    zw_error::SetFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
  const std::shared_ptr<FileObject> object = FindFile(file);
  if (!object) return INVALID_FILE_SIZE;
  struct stat st;
  if (fstat(object->fd(), &st) != 0) {
    zw_error::SetFromErrno(errno);
    return INVALID_FILE_SIZE;
  }
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
  // As with SetFilePointer, a low half equal to INVALID_FILE_SIZE is a real size when the last
  // error is NO_ERROR.
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(size);
}

BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite) {
  const std::shared_ptr<FileObject> object = FindFile(file);
  if (!object) return FALSE;
  struct stat st;
  if (fstat(object->fd(), &st) != 0) {
    zw_error::SetFromErrno(errno);
    return FALSE;
  }
  // The last write time is used here as well, in agreement with GetFileAttributesExW.
  if (creation) *creation = zw_fs::ToFileTime(st.st_mtim);
  if (lastAccess) *lastAccess = zw_fs::ToFileTime(st.st_atim);
  if (lastWrite) *lastWrite = zw_fs::ToFileTime(st.st_mtim);
  return TRUE;
}

// The creation time is ignored, since futimens sets just the access and write times.
BOOL SetFileTime(HANDLE file, const FILETIME* /*creation*/, const FILETIME* lastAccess,
                 const FILETIME* lastWrite) {
  const std::shared_ptr<FileObject> object = FindFile(file);
  if (!object) return FALSE;
  if (!object->CanWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  timespec times[2] = {};
  // UTIME_OMIT leaves a time as it is, so a null argument changes nothing; a plain zero would set
  // it to 1970.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_nsec = UTIME_OMIT;
  if (lastAccess) times[0] = zw_fs::ToTimespec(*lastAccess);
  if (lastWrite) times[1] = zw_fs::ToTimespec(*lastWrite);
  if (futimens(object->fd(), times) != 0) {
    zw_error::SetFromErrno(errno);
    return FALSE;
  }
  return TRUE;
}
