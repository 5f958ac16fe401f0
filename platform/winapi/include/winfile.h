// Stand-in declarations: files, folders, searches, the C runtime's wide file
// calls, the file name of a module, and the path mapping that every
// stand-in uses at the boundary to the Linux file system.
//
// Paths are Windows paths: "\" (and "/") separate folders, a leading "\" is
// the file-system root. See zw_path::ToNative for how they reach the disk.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

#include "winsync.h"
#include "wintime.h"
#include "wintypes.h"

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;

constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;

constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;

constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;

// Accepted and ignored (no security, no overlapped transfers).
struct SECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
struct OVERLAPPED;
typedef OVERLAPPED* LPOVERLAPPED;

struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwOID;
  WCHAR cFileName[MAX_PATH];
};
typedef WIN32_FIND_DATAW* LPWIN32_FIND_DATAW;

enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard, GetFileExMaxInfoLevel };

struct WIN32_FILE_ATTRIBUTE_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
};
typedef WIN32_FILE_ATTRIBUTE_DATA* LPWIN32_FILE_ATTRIBUTE_DATA;

union ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  } u;
  ULONGLONG QuadPart;
};
typedef ULARGE_INTEGER* PULARGE_INTEGER;

// Handles of open files. A file that carries the read-only attribute cannot
// be opened for writing (ERROR_ACCESS_DENIED); a folder cannot be opened.
// OPEN_ALWAYS and CREATE_ALWAYS report ERROR_ALREADY_EXISTS (with success)
// when the file was there. Close with CloseHandle.
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD creation, DWORD flagsAndAttributes, HANDLE templateFile);
// Both move everything asked for unless the file ends (reading) or the disk
// refuses (writing); *done tells how much moved.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD done, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD size, LPDWORD done, LPOVERLAPPED overlapped);
// Returns the low 32 bits of the new position (the high ones in *distanceHigh
// when given). A position before the start fails with ERROR_NEGATIVE_SEEK;
// without distanceHigh, one beyond 32 bits fails with ERROR_INVALID_PARAMETER.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
BOOL SetEndOfFile(HANDLE file);
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
// Creation time is the last write time; setting it is ignored.
BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite);
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess,
                 const FILETIME* lastWrite);

// FILE_ATTRIBUTE_DIRECTORY for folders, FILE_ATTRIBUTE_READONLY for entries
// without write permission, FILE_ATTRIBUTE_NORMAL for any other file.
DWORD GetFileAttributesW(LPCWSTR name);
// The attributes, times and size of a file or folder without opening it
// (GetFileExInfoStandard fills a WIN32_FILE_ATTRIBUTE_DATA). Times as
// GetFileTime gives them, to 100 ns; a folder's size is 0. Any other level
// fails with ERROR_INVALID_PARAMETER.
BOOL GetFileAttributesExW(LPCWSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID info);
// Only FILE_ATTRIBUTE_READONLY has an effect.
BOOL SetFileAttributesW(LPCWSTR name, DWORD attributes);
BOOL DeleteFileW(LPCWSTR name);
// Fails with ERROR_ALREADY_EXISTS when the target exists (under any case).
BOOL MoveFileW(LPCWSTR from, LPCWSTR to);
// Copies content, permissions and last write time; with failIfExists an
// existing target fails with ERROR_FILE_EXISTS.
BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists);
BOOL CreateDirectoryW(LPCWSTR name, LPSECURITY_ATTRIBUTES security);
BOOL RemoveDirectoryW(LPCWSTR name);
BOOL GetDiskFreeSpaceExW(LPCWSTR folder, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER total,
                         PULARGE_INTEGER totalFree);

// Searches one folder for the names that match the last part of the pattern
// (zw_path::MatchesPattern), in case-insensitive name order; "." and ".."
// are never listed. No match: INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND.
HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data);
// FALSE with ERROR_NO_MORE_FILES after the last name.
BOOL FindNextFileW(HANDLE search, LPWIN32_FIND_DATAW data);
BOOL FindClose(HANDLE search);

// The file of a module in "\" form: the running program for a null module or
// GetModuleHandleW(nullptr), else a library of LoadLibraryW or
// GetModuleHandleW (ERROR_MOD_NOT_FOUND for any other value). A buffer that
// is too small receives the truncated, terminated path; the result is then
// the buffer size, with ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);

// The C runtime's wide file calls. The stream behind the FILE* is the
// ordinary one (fread, fwrite, fsetpos, ...). Mode texts as Windows accepts
// them: "r", "w" or "a", then any of "+", "b", "t". Writing to a read-only
// file or opening a folder fails with EACCES.
FILE* _wfopen(const WCHAR* name, const WCHAR* mode);
int _wremove(const WCHAR* name);
// Fails with EACCES when the target exists.
int _wrename(const WCHAR* from, const WCHAR* to);
int _fseeki64(FILE* stream, int64_t offset, int origin);
int64_t _ftelli64(FILE* stream);

namespace zw_path {
// The Linux path of a Windows path:
// - "\" and "/" separate folders; repeated separators count once; a leading
//   separator is the root of the file system;
// - "\windows\fonts" (any case) is the folder of the default TrueType fonts;
// - trailing dots and blanks of each name are dropped ("." and ".." stay);
// - when the path does not exist as written, each name is matched against
//   the disk ignoring case, so that opening, querying and overwriting reach
//   the entry that exists under another case; what matches nothing stays as
//   written;
// - a program "X.exe" that does not exist resolves to "X" when that exists.
// Text is UTF-16 in and UTF-8 out. Native bytes that are not UTF-8 travel as
// U+DC80..U+DCFF, so FromNative and ToNative round-trip any native name.
std::string ToNative(const WCHAR* path);
// "/" becomes "\"; UTF-8 becomes UTF-16.
std::u16string FromNative(const std::string& native);
// Windows wildcards, ignoring case: "*" any run, "?" one character; a
// pattern ending in ".*" also matches the name without that part, so "*.*"
// matches every name.
bool MatchesPattern(std::u16string_view name, std::u16string_view pattern);
// The Linux folder that "\windows\fonts" stands for.
const char* FontsFolder();
}  // namespace zw_path

namespace zw_platform {
// The application-data folder in "\" form, without a final "\":
// $XDG_DATA_HOME/ZunteWayfen when that variable holds an absolute path, else
// ~/.local/share/ZunteWayfen. Created when missing. Read anew on every call,
// so that tests can point it elsewhere.
std::u16string AppDataFolder();
}  // namespace zw_platform
