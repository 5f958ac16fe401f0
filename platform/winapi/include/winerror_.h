// Stand-in declarations: the thread's last error and the error codes the
// stand-in services report.
#pragma once
#include "wintypes.h"

// Plain integer codes, so that they compare cleanly both with the DWORD of
// GetLastError and with the LONG results of the registry calls.
constexpr long NO_ERROR = 0;
constexpr long ERROR_SUCCESS = 0;
constexpr long ERROR_INVALID_FUNCTION = 1;
constexpr long ERROR_FILE_NOT_FOUND = 2;
constexpr long ERROR_PATH_NOT_FOUND = 3;
constexpr long ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr long ERROR_ACCESS_DENIED = 5;
constexpr long ERROR_INVALID_HANDLE = 6;
constexpr long ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr long ERROR_INVALID_DATA = 13;
constexpr long ERROR_OUTOFMEMORY = 14;
constexpr long ERROR_NOT_SAME_DEVICE = 17;
constexpr long ERROR_NO_MORE_FILES = 18;
constexpr long ERROR_WRITE_PROTECT = 19;
constexpr long ERROR_GEN_FAILURE = 31;
constexpr long ERROR_SHARING_VIOLATION = 32;
constexpr long ERROR_HANDLE_EOF = 38;
constexpr long ERROR_NOT_SUPPORTED = 50;
constexpr long ERROR_FILE_EXISTS = 80;
constexpr long ERROR_INVALID_PARAMETER = 87;
constexpr long ERROR_DISK_FULL = 112;
constexpr long ERROR_CALL_NOT_IMPLEMENTED = 120;
constexpr long ERROR_INSUFFICIENT_BUFFER = 122;
constexpr long ERROR_INVALID_NAME = 123;
constexpr long ERROR_MOD_NOT_FOUND = 126;
constexpr long ERROR_PROC_NOT_FOUND = 127;
constexpr long ERROR_NEGATIVE_SEEK = 131;
constexpr long ERROR_DIR_NOT_EMPTY = 145;
constexpr long ERROR_BUSY = 170;
constexpr long ERROR_ALREADY_EXISTS = 183;
constexpr long ERROR_FILENAME_EXCED_RANGE = 206;
constexpr long ERROR_MORE_DATA = 234;
constexpr long ERROR_NO_MORE_ITEMS = 259;
constexpr long ERROR_DIRECTORY = 267;
constexpr long ERROR_INVALID_FLAGS = 1004;
constexpr long ERROR_BADDB = 1009;
constexpr long ERROR_NO_UNICODE_TRANSLATION = 1113;
constexpr long ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr long ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr long ERROR_CLASS_DOES_NOT_EXIST = 1411;
constexpr long ERROR_CLASS_HAS_WINDOWS = 1412;
constexpr long ERROR_TIMEOUT = 1460;

// Per thread, as on Windows.
DWORD GetLastError();
void SetLastError(DWORD code);

namespace zw_error {
// The error code that matches a POSIX errno value (ERROR_GEN_FAILURE for
// values without a counterpart).
DWORD FromErrno(int err);
// SetLastError(FromErrno(err)).
void SetFromErrno(int err);
}  // namespace zw_error
