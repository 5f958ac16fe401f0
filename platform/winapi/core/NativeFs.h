// Helpers shared by the file services: mapping a caller's path, reading the
// entry behind it, and turning POSIX answers into Windows ones.
#pragma once
#include <sys/stat.h>

#include <string>

#include "winfile.h"

namespace zw_fs {

// The native path of name (zw_path::ToNative). False, with the last error
// set, for a null or empty name.
bool MapPath(LPCWSTR name, std::string& native);

// The entry's attributes as GetFileAttributesW reports them.
DWORD AttributesOf(const struct stat& st);
// The read-only attribute: no write permission for the owner. (Permission
// bits, not access(): under a privileged user everything is writable.)
bool IsReadOnly(const struct stat& st);

FILETIME ToFileTime(const timespec& time);
timespec ToTimespec(const FILETIME& time);

// Opens native as open(2) does, but never waits for another process: an
// entry that is no file (a pipe, a socket) is refused at once with EACCES,
// as a handheld's folders hold only files and folders. Character devices
// open as files.
int OpenFile(const std::string& native, int flags, mode_t mode);

// Sets the last error for a failed call on native: for ENOENT,
// ERROR_PATH_NOT_FOUND when the folder of the entry is missing too, else
// ERROR_FILE_NOT_FOUND; other errno values as zw_error::FromErrno.
void SetErrorFor(int err, const std::string& native);

}  // namespace zw_fs
